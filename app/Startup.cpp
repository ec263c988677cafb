#include "app/Startup.hpp"

#include "app/Settings.hpp"
#include "app/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/NameLine.hpp"
#include "names/Glyphs.hpp"
#include "platform/widgets/MessageBox.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"

#include <gtkmm/main.h>

namespace {

// Members are built in declaration order, which is the order the windows must be created in, and
// destroyed only after the settings have been written.
struct TWindows {
    TfrmMain main;
    TfrmAbout about;
    TfrmFav fav;
    TfrmCfg cfg;
    TfrmModSelect modSelect;
};

} // namespace

void InitModules() {
    ModList.clear();
    SelectedMods.clear();
    InitFavModule();
}

void ShowSavedName() {
    frmMain->edName.SetText(SavedName);
}

int RunApplication() {
    InstallMessageBoxPresenter();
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
