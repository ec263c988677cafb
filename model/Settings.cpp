#include "model/Settings.hpp"

#include "common/Places.hpp"
#include "gamecfg/GamePaths.hpp"
#include "model/FavoritesFile.hpp"
#include "platform/FileOps.hpp"
#include "platform/IniFile.hpp"
#include "platform/PathRules.hpp"

#include <string>

void TSettings::InitPaths() {
    // The data folder of an installed Marlix is the package's: a marker there is not the user's.
    if (!WorkingFolderIsInstallTree() && ConfigFileExists(LocalDir + "writeconfighere")) {
        model_.SetLocalConfig(true);
        model_.SetIniPath(LocalDir + "marlix.ini");
        return;
    }
    model_.SetConfigDir(PerUserDir());
    model_.SetIniPath(model_.ConfigDir() + "marlix.ini");
    (void)MakeFolder(ExcludeTrailingSeparator(model_.ConfigDir()), 0777);
}

TSettingsLoad TSettings::Load() {
    TIniFile ini(model_.IniPath());
    startupReadError_ = ini.LoadError();
    keepingSavedName_ = false;
    TSettingsLoad loaded;
    // No stored value can hold a line end, so that default marks a missing key.
    const std::string name = ini.ReadString("General", "Name", "\n");
    if (name != "\n")
        loaded.saved = {name, true};
    model_.SetOAConfigFile(ini.ReadString("General", "OAConfigFile", ""));
    LoadFavorites(ini, model_);
    lastRunSave_ = LoadUntoldSave(ini);
    if (startupReadError_)
        loaded.error = TIniFile::LoadErrorText(startupReadError_);
    return loaded;
}

void TSettings::PutSettings(TIniFile& ini, const std::string& path,
                            const TStringList& favorites) const {
    // The file the kept name came from holds it as it is; a copy made elsewhere gets it from there.
    if (!keepingSavedName_ || model_.PlayerName() != nameWhenKept_)
        ini.WriteString("General", "Name", model_.PlayerName());
    else if (path != model_.IniPath())
        ini.WriteString("General", "Name",
                        TIniFile(model_.IniPath()).ReadString("General", "Name", ""));
    ini.WriteString("General", "OAConfigFile", model_.OAConfigFile());
    SaveFavorites(favorites, ini);
    SaveUntoldSave(UntoldSave(), ini);
}

TUntoldSave TSettings::UntoldSave() const {
    return model_.UntoldBatch().Empty() ? lastRunSave_ : UntoldSaveOf(model_.UntoldBatch());
}

// Writes this run's settings into the file at path, read again first so that what the program
// does not manage stays. False when that fails.
bool TSettings::WriteSettings(const std::string& path, std::vector<TSettingsFailure>& failures) {
    TIniFile ini(path);
    if (ini.LoadError()) {
        failures.push_back({TSettingsFailure::TKind::NotRead, path,
                            TIniFile::LoadErrorText(ini.LoadError()), "", "", 0});
        return false;
    }
    PutSettings(ini, path, model_.Favorites());
    // The paths of a save's outcome never cost the settings their place: past the bound only
    // its counts are kept.
    if (ini.TextSize() > kIniMaxFileSize) {
        TUntoldSave counted = UntoldSave();
        counted.saved.clear();
        counted.notSaved.clear();
        SaveUntoldSave(counted, ini);
    }
    if (const auto& refused = ini.Refused()) {
        failures.push_back(
            {TSettingsFailure::TKind::Refused, path, "", refused->section, refused->key, 0});
        return false;
    }
    if (const std::size_t size = ini.TextSize(); size > kIniMaxFileSize) {
        failures.push_back({TSettingsFailure::TKind::TooLarge, path, "", "", "", size});
        return false;
    }
    if (const int err = ini.UpdateFile()) {
        failures.push_back({TSettingsFailure::TKind::NotWritten, path, ErrorText(err), "", "", 0});
        return false;
    }
    return true;
}

TSettingsRoom TSettings::RoomForFavorite(const std::string& name) const {
    TIniFile ini(model_.IniPath());
    if (startupReadError_ || ini.LoadError())
        return {true, 0};
    TStringList favorites = model_.Favorites();
    favorites.push_back(name);
    PutSettings(ini, model_.IniPath(), favorites);
    const std::size_t size = ini.TextSize();
    return {size <= kIniMaxFileSize, size};
}

// The file the next start will read, when the user switched places during this run and that
// file does not exist yet; else empty. Copying the settings there keeps the next start from
// beginning with the defaults.
std::string TSettings::SwitchedSettingsPath() const {
    const bool startedLocal = model_.IniPath() == LocalDir + "marlix.ini";
    if (model_.LocalConfig() == startedLocal)
        return "";
    std::string path = LocalDir + "marlix.ini";
    if (!model_.LocalConfig()) {
        (void)MakeFolder(ExcludeTrailingSeparator(PerUserDir()), 0777);
        path = PerUserDir() + "marlix.ini";
    }
    return ConfigFileExists(path) ? "" : path;
}

void TSettings::KeepSavedNameOutOfTheBox() {
    keepingSavedName_ = true;
    nameWhenKept_ = model_.PlayerName();
}

std::vector<TSettingsFailure> TSettings::Save() {
    std::vector<TSettingsFailure> failures;
    if (startupReadError_) {
        failures.push_back({TSettingsFailure::TKind::NotRead, model_.IniPath(),
                            TIniFile::LoadErrorText(startupReadError_), "", "", 0});
        return failures;
    }
    if (!WriteSettings(model_.IniPath(), failures))
        return failures;
    const std::string switched = SwitchedSettingsPath();
    if (!switched.empty())
        WriteSettings(switched, failures);
    return failures;
}

bool SettingsCanHold(const std::string& value) {
    return TIniFile::CanHold(value);
}
