// Writing a player name into one game config file without ever risking the file: the new content is
// built in temp.new beside it and renamed over it, so the path always names a complete file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The longest name the game keeps: it writes a setting back only while `seta <setting> "<value>"`
// and its line end fit in 1,024 bytes, which also keeps the line within one console command.
constexpr std::size_t MaxConfigNameBytes = 1010;

// False when the game's config file cannot hold name: a double quote would end the value early
// and the game would run the rest as console commands; CR, LF and NUL split or cut the line; a
// name over MaxConfigNameBytes is cut by the console, which runs the rest as commands, and dropped
// by the game's own rewrite. why, when given, receives a sentence for the user that names the
// offending character, or the length and the limit.
bool NameFitsConfigLine(const std::string& name, std::string* why);

// What a save did. The caller tells the user; nothing here opens a box.
enum class TSaveStatus {
    Saved,        // the file holds the name; the old content is its backup
    Created,      // a new file holding the name line alone
    NameRefused,  // the name cannot stand in the file; why says so, nothing was written
    Missing,      // no file, in an existing folder: ask, then save again with createMissing
    CannotOpen,   // the file could not be opened, or temp.new not created beside it
    ReadFailed,   // the old file could not be read
    WriteFailed,  // the new file could not be written (or the created one put in place)
    CloseFailed,  // the old file could not be closed
    FinishFailed, // the new file could not be flushed, synced or closed
    RenameFailed, // the new file could not take the path; the old one and its backup stay
    Busy,         // another save into the same folder, by any process, went on for too long
};

// What the backup path holds once a save that reached its end (Saved, RenameFailed) is over.
enum class TBackupState {
    None,    // nothing that is a file
    OldFile, // the config as it was before this save
    Earlier, // what it held before this save (an earlier save's backup): this save made none
};

struct TSaveResult {
    TSaveStatus status = TSaveStatus::Saved;
    std::string path;              // as given
    std::string backupPath;        // Saved, RenameFailed: <folder>//<file>.bak of the file saved
    TBackupState backup = TBackupState::None; // what backupPath holds
    std::string why;               // NameRefused: the sentence for the user
    bool oldFileNotClosed = false; // ReadFailed, WriteFailed: closing the old file failed too

    bool Ok() const { return status == TSaveStatus::Saved || status == TSaveStatus::Created; }
};

// Rewrites path with the value of every name command set to name, or the name line added when it
// has none (see CopyWithName); the previous content stays at <folder>//<file>.bak. A link at path
// is followed: the file it names is rewritten and keeps its permission bits and, where the
// process may, its owner. A missing file in an existing folder gives Missing, unless
// createMissing: then it is created with the name line alone. Whatever fails, the file is as it
// was and no temp.new is left. A save that another one into the same folder is making (in this
// process or another) waits for it to end first, and gives Busy when it does not end in time.
TSaveResult SaveNameToConfig(const std::string& path, const std::string& name,
                             bool createMissing = false);

// The same safe replacement for a file the game runs but never rewrites (autoexec.cfg, a file
// run by exec): only the name commands that start on one of lines (from 1) get name, every other
// byte stays, nothing is added; a missing file stays missing (Missing).
TSaveResult SaveNameAtLines(const std::string& path, const std::string& name,
                            const std::vector<std::size_t>& lines);
