// Small POSIX file services that return errno values (0 for success) instead of raising.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Reads what is there, up to size bytes, retrying EINTR; got is 0 at the end of the file.
int ReadSome(int fd, char* data, std::size_t size, std::size_t& got);

// Writes all of data, retrying short writes and EINTR.
int WriteAll(int fd, const char* data, std::size_t size);


// fsync of the folder a path lies in (the text before its last "/", "." when it has none), so a
// rename or link made there survives a crash.
int FsyncParentDir(const std::string& path);

// Creates path for writing with O_EXCL, never following a link: an existing entry of that name
// (file or symbolic link) is removed first. The new file gets mode (before the umask).
int CreateFresh(const std::string& path, mode_t mode, int& fd);

// The path a chain of symbolic links at path ends at, resolved relative to each link's folder;
// path itself when it is no link. Fails with ELOOP on a cycle.
int ResolveSymlinks(const std::string& path, std::string& target);

// Renames newFile over target and keeps target's previous content at backup, so that target
// always names a complete file and, afterwards, never the same file as backup: target is
// hard-linked (or, when linking fails for any reason, copied) to backup + ".new" (an old file or
// link of that name removed first, never followed), newFile renamed over target, and only then
// backup + ".new" renamed over backup. A backup that cannot be made is no error; the older one
// then stays. The result is the rename over target's: when it fails, target is untouched and so
// is backup (only a backup that was a second name of target becomes a copy of it). backupMade,
// when given, tells whether backup now holds target's previous content. No backup + ".new"
// remains either way; newFile is the caller's to remove.
int RenameKeepingBackup(const std::string& newFile, const std::string& target,
                        const std::string& backup, bool* backupMade = nullptr);

// An advisory lock on a folder, for every process that saves into it through fixed temporary
// names there: held, no other holder can share those names. The kernel drops it when the holder
// ends, however it ends, and it leaves no file behind. Released on destruction.
class TFolderLock {
  public:
    TFolderLock() = default;
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock, waiting up to waitMs for another holder to let it go. 0 once held;
    // EWOULDBLOCK when another holder kept it for the whole wait; other errors when the folder
    // cannot be opened or its file system has no locks.
    int Acquire(const std::string& folder, int waitMs);

  private:
    int fd_ = -1;
};

// mkdir of path alone, its parents not made, with mode (before the umask).
int MakeFolder(const std::string& path, mode_t mode);

// Removes the entry at path: a file, or a link (never its target); never a folder.
int RemoveFile(const std::string& path);

// The text of the symbolic link at path, whatever its length.
int ReadLink(const std::string& path, std::string& text);

// Creates folder and every missing folder above it, each with mode (before the umask); 0 when
// folder exists as a folder afterwards.
int MakeFolders(const std::string& folder, mode_t mode);

// The working folder's path (getcwd).
int WorkingFolderPath(std::string& path);

// The entry names of a folder in the order the system lists them, "." and ".." left out.
int ListFolder(const std::string& dir, std::vector<std::string>& names);

// Gives fd the permission bits of st_mode and, where the process may, the owner and group.
void CopyOwnerAndMode(int fd, uid_t uid, gid_t gid, mode_t mode);


// A file as the system knows it, whatever links and names lead to it.
struct TFileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const TFileId& o) const { return dev == o.dev && ino == o.ino; }
};

// The file at path, links followed; none when it cannot be reached.
std::optional<TFileId> FileIdOf(const std::string& path);

// Enough of a file's status to see that anything wrote to it or put another file in its place.
struct TFileStamp {
    TFileId id;
    off_t size;
    long long mtime, ctime; // nanoseconds
    bool operator==(const TFileStamp& o) const {
        return id == o.id && size == o.size && mtime == o.mtime && ctime == o.ctime;
    }
};

// The file at path, links followed; none when it cannot be reached.
std::optional<TFileStamp> FileStampOf(const std::string& path);

// The path with every link, "." and ".." resolved (realpath); fails where any part is missing.
int RealPath(const std::string& path, std::string& real);

// A descriptor that becomes readable when the process pid ends (pidfd_open), or -1 where the
// system has none.
int OpenProcessExitFd(int pid);

// strerror text for an errno value.
std::string ErrorText(int err);
