// Loads the settings file at <ini>, then saves it with the given name, game config path and
// favourites, the way start-up and shut-down do. Every message box goes to standard error; the
// exit status is 3 when any box was shown, so a script can tell a reported failure from success.
//   settings_save <ini> <name> <config> [favourite...]
#include "common/MessageBoxes.hpp"
#include "model/Model.hpp"
#include "model/Settings.hpp"
#include "ui/Reports.hpp"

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
    TModel model;
    TSettings settings(model);
    model.SetIniPath(argv[1]);
    ReportSettingsLoad(model.IniPath(), settings.Load().error);
    model.SetPlayerName(argv[2]);
    model.SetOAConfigFile(argv[3]);
    model.ClearFavorites();
    model.AddFavorites(TStringList(argv + 4, argv + argc));
    ReportSettingsSave(settings.Save());
    return shown ? 3 : 0;
}
