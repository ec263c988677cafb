#include "gamecfg/ConfigRewrite.hpp"

#include "gamecfg/NameAtLines.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"
#include "platform/FileTests.hpp"
#include "platform/PathRules.hpp"
#include "platform/TempFile.hpp"
#include "platform/TextFile.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace {

// How long a save waits for another save into the same folder to end. A save holds the lock only
// while it copies and renames, which even for a large file takes well under a second.
constexpr int kLockWaitMs = 5000;

// lines: null for every name command of the file, else only those starting on these lines.
TSaveResult SaveLocked(const std::string& path, const std::string& target,
                       const std::string& folder, const std::string& name, bool createMissing,
                       const std::vector<std::size_t>* lines = nullptr);

TSaveResult Result(TSaveStatus status, const std::string& path) {
    TSaveResult result;
    result.status = status;
    result.path = path;
    return result;
}

const char* DescribeForbidden(char c) {
    switch (c) {
    case '"':
        return "a double quote (\"), which would end the name early in the game's config file; "
               "the game would then run the rest of the name as console commands";
    case '\r':
        return "a carriage return, which would split the name line of the game's config file";
    case '\n':
        return "a line feed, which would split the name line of the game's config file";
    default:
        return "a NUL byte, which would cut the name line of the game's config file short";
    }
}

// Opens the file to copy from. Only regular files and folders get through: a folder fails at the
// first read like any unreadable file, while a FIFO or device could block or never end.
int OpenOldFile(const std::string& path, TUniqueFd& fd, struct stat& st) {
    const int err = OpenForReading(path, fd, st);
    if (err || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return err;
    fd.Close();
    return EINVAL;
}

// Copies in to the writer with every name command, or those starting on lines, given name.
TSaveStatus CopyGivingTheName(TLineReader& reader, TLineWriter& writer, const std::string& name,
                              const std::vector<std::size_t>* lines) {
    switch (lines ? CopyWithNameAt(reader, writer, name, *lines)
                  : CopyWithName(reader, writer, name)) {
    case TCopyResult::Ok:
        return TSaveStatus::Saved;
    case TCopyResult::ReadFailed:
        return TSaveStatus::ReadFailed;
    case TCopyResult::NoSafePlace:
        return TSaveStatus::NameRefused;
    case TCopyResult::WriteFailed:
        break;
    }
    return TSaveStatus::WriteFailed;
}

// Flushes, fsyncs and closes the new file; the first failing status, 0 when all went well.
int FinishNewFile(TLineWriter& writer, TTempFile& file) {
    if (!writer.Flush())
        return writer.Error();
    return file.Finish();
}

// A player who has never started the game has no config file yet: the name line alone, made
// where the path names a file in an existing folder and the user agrees, is enough for the game.
// Written as a save writes, through temp.new, with the mode the game gives a new file. It never
// replaces a file: one that appeared while the question was open (the game started meanwhile)
// is saved into as any existing config is.
TSaveResult Create(const std::string& path, const std::string& target, const std::string& folder,
                   const std::string& name) {
    const std::string newPath = folder + "temp.new";
    int err = 0;
    {
        TTempFile out;
        if (out.Create(newPath, 0666) != 0)
            return Result(TSaveStatus::CannotOpen, path);
        TLineWriter writer(out.Fd());
        err = writer.WriteLine(MakeNameLine(name)) ? FinishNewFile(writer, out) : writer.Error();
        if (!err)
            err = out.Commit(target, false);
    } // what a failure left at temp.new is gone before the save below makes its own there
    if (err == EEXIST)
        return SaveLocked(path, target, folder, name, true);
    return Result(err ? TSaveStatus::WriteFailed : TSaveStatus::Created, path);
}

} // namespace

bool NameFitsConfigLine(const std::string& name, std::string* why) {
    static const std::string forbidden("\"\r\n\0", 4);
    const std::size_t at = name.find_first_of(forbidden);
    if (at == std::string::npos && name.size() <= MaxConfigNameBytes)
        return true;
    if (why && at != std::string::npos)
        *why = "The name cannot be saved: character " + std::to_string(at + 1) + " is " +
               DescribeForbidden(name[at]) + ". No changes were made.";
    else if (why)
        *why = "The name cannot be saved: it is " + std::to_string(name.size()) +
               " bytes long, and the game's config file holds names of at most " +
               std::to_string(MaxConfigNameBytes) +
               " bytes. The game would run the rest of a longer name as console commands. No "
               "changes were made.";
    return false;
}

namespace {

// The save itself, with the folder's lock held. target is path with its links followed, folder
// the folder prefix of target.
TSaveResult SaveLocked(const std::string& path, const std::string& target,
                       const std::string& folder, const std::string& name, bool createMissing,
                       const std::vector<std::size_t>* lines) {
    const std::string newPath = folder + "temp.new";

    // The old file is opened first, so a file that cannot be read leaves no temp.new behind.
    TUniqueFd in;
    struct stat old;
    const int openErr = OpenOldFile(target, in, old);
    if (openErr == ENOENT && IsFolder(DirectoryPart(target)))
        return createMissing && !lines ? Create(path, target, folder, name)
                             : Result(TSaveStatus::Missing, path);
    TTempFile out;
    if (openErr != 0 || out.Create(newPath, 0600) != 0)
        return Result(TSaveStatus::CannotOpen, path);
    // Created 0600 and widened only to the old file's bits: the file may hold an rcon password.
    if (S_ISREG(old.st_mode))
        CopyOwnerAndMode(out.Fd(), old.st_uid, old.st_gid, old.st_mode);

    TLineReader reader(in.Get());
    TLineWriter writer(out.Fd());
    TSaveResult copied = Result(CopyGivingTheName(reader, writer, name, lines), path);
    if (copied.status == TSaveStatus::NameRefused)
        copied.why = "The name cannot be saved into: " + path +
                     ". It holds \"*/\", and this file ends inside a /* comment that the game "
                     "would then end early, running the commented-out text as commands. Close the "
                     "comment in the file or change the name. No changes were made.";
    if (in.Close() != 0) {
        if (copied.Ok())
            copied.status = TSaveStatus::CloseFailed;
        else
            copied.oldFileNotClosed = true;
    }
    if (!copied.Ok())
        return copied;
    if (FinishNewFile(writer, out) != 0)
        return Result(TSaveStatus::FinishFailed, path);

    // The path names a complete file at every moment, and the old file becomes the backup only
    // once the new one has the path. A save goes on without a backup when none can be made; the
    // result says what the backup path holds then.
    bool backupMade = false;
    const std::string backupPath = folder + "/" + FileNamePart(target) + ".bak";
    TSaveResult done = Result(out.CommitKeepingBackup(target, backupPath, &backupMade) == 0
                                  ? TSaveStatus::Saved
                                  : TSaveStatus::RenameFailed,
                              path);
    done.backupPath = backupPath;
    done.backup = backupMade                    ? TBackupState::OldFile
                  : IsRegularFile(backupPath) ? TBackupState::Earlier
                                              : TBackupState::None;
    return done;
}

} // namespace

namespace {

TSaveResult SaveWithLock(const std::string& path, const std::string& name, bool createMissing,
                         const std::vector<std::size_t>* lines) {
    TSaveResult refused = Result(TSaveStatus::NameRefused, path);
    if (!NameFitsConfigLine(name, &refused.why))
        return refused;

    // A link is rewritten through: the file it names is replaced, and the link stays a link.
    std::string target;
    if (ResolveSymlinks(path, target) != 0)
        target = path; // opening it then fails with the link error
    const std::string folder = IncludeTrailingSeparator(DirectoryPart(target));

    // Every save into a folder holds its lock from the first look at the file to the last
    // rename, so that two saves, from any processes, never share temp.new and the backup's
    // temporary name: the second waits for the first and then copies the file the first wrote.
    // A folder that cannot be locked (unreadable, or on a file system without locks) is saved
    // into unguarded.
    TFolderLock lock;
    if (lock.Acquire(folder, kLockWaitMs) == EWOULDBLOCK)
        return Result(TSaveStatus::Busy, path);
    return SaveLocked(path, target, folder, name, createMissing, lines);
}

} // namespace

TSaveResult SaveNameToConfig(const std::string& path, const std::string& name,
                             bool createMissing) {
    return SaveWithLock(path, name, createMissing, nullptr);
}

TSaveResult SaveNameAtLines(const std::string& path, const std::string& name,
                            const std::vector<std::size_t>& lines) {
    return SaveWithLock(path, name, false, &lines);
}
