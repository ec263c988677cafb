// Loads the settings file at <ini>, then saves it with the given name, game config path and
// favourites, the way start-up and shut-down do. Every message box goes to standard error; the
// exit status is 3 when any box was shown, so a script can tell a reported failure from success.
//   settings_save <ini> <name> <config> [favourite...]
#include "app/Settings.hpp"
#include "common/uCommon.hpp"
#include "tests/tools/settings_favorites.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: settings_save <ini> <name> <config> [favourite...]\n");
        return 2;
    }
    bool shown = false;
    SetMessagePresenter([&shown](const std::string& caption, const std::string& text, TMsgKind,
                                 const TStringList&) {
        shown = true;
        std::fprintf(stderr, "box: %s: %s\n", caption.c_str(), text.c_str());
        return 0;
    });
    LoadFavoritesHook = LoadTestFavorites;
    SaveFavoritesHook = SaveTestFavorites;
    IniPath = argv[1];
    LoadSettings();
    PlayerName = argv[2];
    OAConfigFile = argv[3];
    TestFavorites.assign(argv + 4, argv + argc);
    SaveSettings();
    return shown ? 3 : 0;
}
