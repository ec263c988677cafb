#include "app/Settings.hpp"

#include "common/PathRules.hpp"
#include "common/Places.hpp"
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "platform/FileOps.hpp"
#include "platform/IniFile.hpp"

#include <string>
#include <sys/stat.h>

bool SavedNameStored = false;

namespace {

const char* const kCaption = "Settings File Error";

// The errno of a settings file that existed but could not be read at start-up. Saving over it
// would replace favourites this run never saw, so SaveSettings refuses while it is set.
int StartupReadError = 0;

// Set while the stored name is kept out of the box: PlayerName as it was then. Saving keeps the
// stored name while PlayerName is still that.
bool KeepingSavedName = false;
std::string NameWhenKept;

// Points IniFile at the open file for the hooks, and never past its lifetime.
class TOpenIniFile {
  public:
    explicit TOpenIniFile(TIniFile& ini) { IniFile = &ini; }
    ~TOpenIniFile() { IniFile = nullptr; }
    TOpenIniFile(const TOpenIniFile&) = delete;
    TOpenIniFile& operator=(const TOpenIniFile&) = delete;
};

void ReportNotSaved(const std::string& path, int err) {
    ShowMessageBox(kCaption,
                   "The settings were not saved, because the settings file " + path +
                       " cannot be read (" + TIniFile::LoadErrorText(err) +
                       "). The file was left unchanged.",
                   TMsgKind::Error);
}

// The refused value in the user's words.
std::string RefusedValueText(const TIniFile::TRefusedWrite& refused) {
    if (refused.section == "General" && refused.key == "Name")
        return "the name";
    if (refused.section == "General" && refused.key == "OAConfigFile")
        return "the config file path";
    if (refused.section == "Favorites")
        return "favorite " + refused.key;
    return "the value of " + refused.key;
}

} // namespace

void InitPaths() {
    // The data folder of an installed Marlix is the package's: a marker there is not the user's.
    if (!WorkingFolderIsInstallTree() && ConfigFileExists(LocalDir + "writeconfighere")) {
        LocalConfig = true;
        IniPath = LocalDir + "marlix.ini";
        return;
    }
    ConfigDir = PerUserDir();
    IniPath = ConfigDir + "marlix.ini";
    (void)::mkdir(ExcludeTrailingSeparator(ConfigDir).c_str(), 0777);
}

void LoadSettings() {
    TIniFile ini(IniPath);
    StartupReadError = ini.LoadError();
    KeepingSavedName = false;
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

namespace {

// Writes this run's settings into the file at path, read again first so that what the program
// does not manage stays. False, after an error box, when that fails.
bool WriteSettings(const std::string& path) {
    TIniFile ini(path);
    if (ini.LoadError()) {
        ReportNotSaved(path, ini.LoadError());
        return false;
    }
    {
        TOpenIniFile open(ini);
        // The file the kept name came from holds it as it is; a copy made elsewhere gets it.
        if (!KeepingSavedName || PlayerName != NameWhenKept)
            ini.WriteString("General", "Name", PlayerName);
        else if (path != IniPath)
            ini.WriteString("General", "Name", SavedName);
        ini.WriteString("General", "OAConfigFile", OAConfigFile);
        if (SaveFavoritesHook)
            SaveFavoritesHook();
    }
    if (const auto& refused = ini.Refused()) {
        ShowMessageBox(kCaption,
                       "The settings were not saved, because " + RefusedValueText(*refused) +
                           " holds a line break, which the settings file " + path +
                           " cannot hold. The file was left unchanged.",
                       TMsgKind::Error);
        return false;
    }
    if (const int err = ini.UpdateFile()) {
        ShowMessageBox(kCaption,
                       "The settings could not be saved to " + path + " (" + ErrorText(err) + ").",
                       TMsgKind::Error);
        return false;
    }
    return true;
}

// The file the next start will read, when the user switched places during this run and that
// file does not exist yet; else empty. Copying the settings there keeps the next start from
// beginning with the defaults.
std::string SwitchedSettingsPath() {
    const bool startedLocal = IniPath == LocalDir + "marlix.ini";
    if (LocalConfig == startedLocal)
        return "";
    std::string path = LocalDir + "marlix.ini";
    if (!LocalConfig) {
        (void)::mkdir(ExcludeTrailingSeparator(PerUserDir()).c_str(), 0777);
        path = PerUserDir() + "marlix.ini";
    }
    return ConfigFileExists(path) ? "" : path;
}

} // namespace

void KeepSavedNameOutOfTheBox(std::size_t shownBytes, std::size_t capacity) {
    KeepingSavedName = true;
    NameWhenKept = PlayerName;
    ShowMessageBox(kCaption,
                   "The name stored in the settings file " + IniPath + " takes " +
                       std::to_string(shownBytes) + " bytes in the name box, which holds " +
                       std::to_string(capacity) +
                       ", so it is not shown. The settings file keeps it.",
                   TMsgKind::Warning);
}

void SaveSettings() {
    if (StartupReadError) {
        ReportNotSaved(IniPath, StartupReadError);
        return;
    }
    if (!WriteSettings(IniPath))
        return;
    const std::string switched = SwitchedSettingsPath();
    if (!switched.empty())
        WriteSettings(switched);
}
