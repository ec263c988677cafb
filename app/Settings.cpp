#include "app/Settings.hpp"

#include "common/PathRules.hpp"
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "platform/FileOps.hpp"
#include "platform/IniFile.hpp"

#include <cstdlib>
#include <sys/stat.h>

bool SavedNameStored = false;

namespace {

const char* const kCaption = "Settings File Error";

// The errno of a settings file that existed but could not be read at start-up. Saving over it
// would replace favourites this run never saw, so SaveSettings refuses while it is set.
int StartupReadError = 0;

// Points IniFile at the open file for the hooks, and never past its lifetime.
class TOpenIniFile {
  public:
    explicit TOpenIniFile(TIniFile& ini) { IniFile = &ini; }
    ~TOpenIniFile() { IniFile = nullptr; }
    TOpenIniFile(const TOpenIniFile&) = delete;
    TOpenIniFile& operator=(const TOpenIniFile&) = delete;
};

void ReportNotSaved(int err) {
    ShowMessageBox(kCaption,
                   "The settings were not saved, because the settings file " + IniPath +
                       " cannot be read (" + TIniFile::LoadErrorText(err) +
                       "). The file was left unchanged.",
                   TMsgKind::Error);
}

} // namespace

void InitPaths() {
    if (ConfigFileExists(LocalDir + "writeconfighere")) {
        LocalConfig = true;
        IniPath = LocalDir + "marlix.ini";
        return;
    }
    const char* home = std::getenv("HOME");
    ConfigDir = ExcludeTrailingSeparator(home ? home : "") + "/" + ".marlix/";
    IniPath = ConfigDir + "marlix.ini";
    (void)::mkdir(ExcludeTrailingSeparator(ConfigDir).c_str(), 0777);
}

void LoadSettings() {
    TIniFile ini(IniPath);
    StartupReadError = ini.LoadError();
    if (StartupReadError) {
        ShowMessageBox(kCaption,
                       "The settings file " + IniPath + " cannot be read (" +
                           TIniFile::LoadErrorText(StartupReadError) +
                           "), so the default settings are used.",
                       TMsgKind::Warning);
    }
    TOpenIniFile open(ini);
    // No stored value can hold a line end, so that default marks a missing key.
    const std::string name = ini.ReadString("General", "Name", "\n");
    SavedNameStored = name != "\n";
    SavedName = SavedNameStored ? name : "player";
    OAConfigFile = ini.ReadString("General", "OAConfigFile", "");
    if (LoadFavoritesHook)
        LoadFavoritesHook();
}

void SaveSettings() {
    if (StartupReadError) {
        ReportNotSaved(StartupReadError);
        return;
    }
    TIniFile ini(IniPath);
    if (ini.LoadError()) {
        ReportNotSaved(ini.LoadError());
        return;
    }
    {
        TOpenIniFile open(ini);
        ini.WriteString("General", "Name", PlayerName);
        ini.WriteString("General", "OAConfigFile", OAConfigFile);
        if (SaveFavoritesHook)
            SaveFavoritesHook();
    }
    if (const int err = ini.UpdateFile()) {
        ShowMessageBox(kCaption,
                       "The settings could not be saved to " + IniPath + " (" + ErrorText(err) +
                           ").",
                       TMsgKind::Error);
    }
}
