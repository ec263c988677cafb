// Small POSIX file services that return errno values (0 for success) instead of raising.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// Writes all of data, retrying short writes and EINTR.
int WriteAll(int fd, const char* data, std::size_t size);

// close() that reports its status; EINTR counts as closed.
int CloseFd(int fd);

// fsync of the folder a path lies in (the text before its last "/", "." when it has none), so a
// rename or link made there survives a crash.
int FsyncParentDir(const std::string& path);

// Creates path for writing with O_EXCL, never following a link: an existing entry of that name
// (file or symbolic link) is removed first. The new file gets mode (before the umask).
int CreateFresh(const std::string& path, mode_t mode, int& fd);

// The path a chain of symbolic links at path ends at, resolved relative to each link's folder;
// path itself when it is no link. Fails with ELOOP on a cycle.
int ResolveSymlinks(const std::string& path, std::string& target);

// Makes backup name the content of from, replacing the file there only in the last step: from is
// hard-linked, or when linking fails for any reason copied, to backup + ".new" (an old file or
// link of that name is removed first, never followed), which is then renamed over backup. On any
// failure the old backup is left as it was and no backup + ".new" remains.
int ReplaceBackup(const std::string& from, const std::string& backup);

// The entry names of a folder in the order the system lists them, "." and ".." left out.
int ListFolder(const std::string& dir, std::vector<std::string>& names);

// Gives fd the permission bits of st_mode and, where the process may, the owner and group.
void CopyOwnerAndMode(int fd, uid_t uid, gid_t gid, mode_t mode);

// Replaces the file at path with content in one step: writes "<file>.new" beside it (created
// afresh, never through a link, so a crash leaves at most that one file and the next call replaces
// it), with the old file's permission bits (0666 less the umask when there is none yet), fsyncs it
// and renames it over path. A link at path is followed, so the file it names is replaced and the
// link stays. On failure the old file is untouched and no temporary file is left.
int ReplaceFileContents(const std::string& path, const std::string& content);

// strerror text for an errno value.
std::string ErrorText(int err);
