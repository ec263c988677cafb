// Where the settings file lives, and reading it at start-up and writing it at exit: the name,
// the game config file and the favourites of the session model. What went wrong is returned; the
// caller tells the user.
#pragma once

#include "model/Model.hpp"
#include "model/UntoldSaveFile.hpp"

#include <cstddef>
#include <string>
#include <vector>

class TIniFile;

// A settings file that could not be written at exit.
struct TSettingsFailure {
    enum class TKind {
        NotRead,    // it existed but could not be read, so it was left as it was
        NotWritten, // the new file could not take its place
        Refused,    // a value holds a line break, which the file cannot hold; nothing was written
        TooLarge,   // the file would be larger than start-up reads back; nothing was written
    };
    TKind kind;
    std::string path;
    std::string reason;  // NotRead, NotWritten: why, in the user's words
    std::string section; // Refused: where the value would have gone
    std::string key;
    std::size_t size = 0; // TooLarge: the bytes the file would have taken
};

// The settings file as Save would write it now with one more favourite.
struct TSettingsRoom {
    bool fits;        // no larger than start-up reads back (kIniMaxFileSize)
    std::size_t size; // its bytes, exactly
};

// Whether the settings file can keep value (no line break), so a window can refuse a value at
// once instead of the save at exit refusing the whole file.
bool SettingsCanHold(const std::string& value);

// The name a settings file stores, as Load read it.
struct TStoredName {
    std::string name = "player"; // "player" when the file stores none
    bool stored = false;         // whether it stores one, even an empty one
};

// What Load read of the name, and why a file that exists could not be read, in the user's
// words (empty when it was read).
struct TSettingsLoad {
    TStoredName saved;
    std::string error;
};

class TSettings {
  public:
    explicit TSettings(TModel& model) : model_(model) {}
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // Local settings (marlix.ini in the working folder) when an entry writeconfighere exists
    // there, else $HOME/.marlix/marlix.ini; creates that folder, one level only, ignoring every
    // failure. Sets the model's IniPath and LocalConfig.
    void InitPaths();

    // OAConfigFile and the favourites from the model's IniPath into the model; the stored name
    // is returned for start-up to give the model (see ShowSavedName), and kept nowhere here. A
    // file that exists but cannot be read gives the defaults and keeps Save from overwriting it.
    TSettingsLoad Load();

    // The batch save whose outcome the last run could not show, as the file keeps it; empty when
    // there is none. Save keeps it in the file until LastRunSaveTold, and writes instead the
    // model's UntoldBatch when this run has one.
    const TUntoldSave& LastRunSave() const { return lastRunSave_; }
    void LastRunSaveTold() { lastRunSave_ = {}; }

    // For a stored name the name box cannot hold: Save leaves the stored name in the file as it
    // is (and copies it from there to the next start's file), unless PlayerName changes before
    // then.
    void KeepSavedNameOutOfTheBox();

    // Writes PlayerName, OAConfigFile, the favourites and a save whose outcome no one has seen,
    // replacing the file in one atomic step.
    // After a switch of places the settings also go to the file the next start reads, when that
    // does not exist yet. A file larger than start-up reads back is not written. Every failure
    // leaves the old file whole and is returned.
    std::vector<TSettingsFailure> Save();

    // What the settings file would take if Save wrote it now with name added to the favourites,
    // measured from the file as it is, so that a favourite the file could not be read back with
    // is refused when it is added. A file that cannot be read is not measured (fits, size 0): Save
    // leaves it as it is.
    TSettingsRoom RoomForFavorite(const std::string& name) const;

  private:
    // This run's settings, with these favourites, into the model of the file at path.
    void PutSettings(TIniFile& ini, const std::string& path, const TStringList& favorites) const;
    TUntoldSave UntoldSave() const; // the one the file is to keep
    bool WriteSettings(const std::string& path, std::vector<TSettingsFailure>& failures);
    std::string SwitchedSettingsPath() const;

    TModel& model_;
    // The errno of a settings file that existed but could not be read at start-up. Saving over it
    // would replace favourites this run never saw, so Save refuses while it is set.
    int startupReadError_ = 0;
    // Set while the stored name is kept out of the box: PlayerName as it was then, only to tell
    // whether it changed. Saving keeps the stored name while PlayerName is still that.
    bool keepingSavedName_ = false;
    std::string nameWhenKept_;
    TUntoldSave lastRunSave_;
};
