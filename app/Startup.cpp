#include "app/Startup.hpp"

#include "app/Settings.hpp"
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/NameLine.hpp"
#include "names/Glyphs.hpp"
#include "platform/widgets/MessageBox.hpp"

#include <gtkmm/main.h>

void InitModules() {
    ModList.clear();
    SelectedMods.clear();
    InitFavModule();
}

void ShowSavedName() {
    const std::size_t shown = TEdit::DisplaySize(SavedName);
    if (shown > TEdit::kMaxDisplayBytes) {
        KeepSavedNameOutOfTheBox(shown, TEdit::kMaxDisplayBytes);
        return;
    }
    // Without a stored name the box starts with the game's own, so that a save keeps it.
    if (!SavedNameStored && !PlayerName.empty())
        SavedName = PlayerName;
    frmMain->edName.SetText(SavedName);
}

int RunApplication() {
    SetMessagePresenter(PresentMessageBox);
    if (!LoadCharImages()) {
        return 1;
    }
    TWindows windows;
    LoadSettings();
    CheckConfigFile();
    ReadNameFromConfig();
    ShowSavedName();
    Gtk::Main::run(windows.main);
    SaveSettings();
    return 0;
}
