/*
 * Wraps POSIX file calls, and builds on them the replacement of a file that keeps its old contents
 * as a backup. The int results are 0 or an errno value, except OpenProcessExitFd's, which is a
 * descriptor or -1. RenameKeepingBackup stages the old file under a second name, renames the new
 * file into place, then turns the staged name into the backup; the fsyncs of the folders come
 * last. The copy it falls back on runs through CreateFresh, ReadSome and WriteAll. TFolderLock
 * holds its lock for as long as its descriptor stays open.
 */
#include "platform/FileOps.hpp"

#include "platform/PathRules.hpp"
#include "platform/UniqueFd.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int CopyFdContents(int from, int to) {
    std::vector<char> buf(64 * 1024);
    for (;;) {
        std::size_t n = 0;
        if (int err = ReadSome(from, buf.data(), buf.size(), n))
            return err;
        if (n == 0)
            return 0;
        if (int err = WriteAll(to, buf.data(), n))
            return err;
    }
}

// Copies the content, permission bits and (where the process may) owner of from into out.
int CopyFileInto(const std::string& from, int out) {
    const TUniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!in.IsOpen() || ::fstat(in.Get(), &st) != 0)
        return errno;
    CopyOwnerAndMode(out, st.st_uid, st.st_gid, st.st_mode);
    return CopyFdContents(in.Get(), out);
}

// from copied into a new file to, created fresh (see CreateFresh), fsynced and closed.
int CopyFileTo(const std::string& from, const std::string& to) {
    int fd = -1;
    // With 0600 the new file is closed to other users until CopyFileInto gives it the mode of
    // from.
    if (int err = CreateFresh(to, 0600, fd))
        return err;
    TUniqueFd out(fd);
    int err = CopyFileInto(from, fd);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    // Closing can report a write error too, so its result counts, but an earlier error wins. After
    // a failure the partly written file stays, and the caller has to unlink it.
    const int closeErr = out.Close();
    return err ? err : closeErr;
}

} // namespace

// A read broken off by a signal is repeated. got may be less than size, 0 means the end of the
// file, and on an error it is left unset.
int ReadSome(int fd, char* data, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

// write may take only part: of 100 bytes it may accept 60, and the loop then offers the other 40.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// A created or renamed name is an entry of its folder, so it takes an fsync of the folder, not of
// the file, to make it last through a crash.
int FsyncParentDir(const std::string& path) {
    std::string dir = DirectoryPart(path);
    if (dir.empty())
        dir = ".";
    const TUniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen() || ::fsync(fd.Get()) != 0)
        return errno;
    return 0;
}

int CreateFresh(const std::string& path, mode_t mode, int& fd) {
    fd = -1;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return errno;
    // O_EXCL makes the open fail with EEXIST if something took the name after the unlink, so an
    // existing file or link is never written through.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return fd < 0 ? errno : 0;
}

int ResolveSymlinks(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        // A name that does not exist ends the walk as well, so a dangling link gives the path it
        // points to and 0.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string link;
        if (int err = ReadLink(target, link))
            return err;
        // A relative link counts from the folder the link lies in, not from the working folder.
        target = !link.empty() && link[0] == '/' ? link : DirectoryPart(target) + link;
    }
    return ELOOP;
}

int RenameKeepingBackup(const std::string& newFile, const std::string& target,
                        const std::string& backup, bool* backupMade) {
    if (backupMade)
        *backupMade = false;
    const std::string staged = backup + ".new";
    bool haveStaged = ::unlink(staged.c_str()) == 0 || errno == ENOENT;
    // A hard link keeps the old contents reachable once target is renamed over, without copying
    // them; the copy serves where linking fails. With neither, as when target does not exist yet,
    // the save goes on without a backup.
    if (haveStaged)
        haveStaged = ::link(target.c_str(), staged.c_str()) == 0 || CopyFileTo(target, staged) == 0;
    // rename replaces the name in one step, so target names the old file or the new one at any
    // moment.
    if (::rename(newFile.c_str(), target.c_str()) != 0) {
        const int err = errno;
        // The old file keeps its name, and the older backup is all there is of the file before
        // it, so it stays. Only a backup that is a second name of the config (a save killed
        // before its backup's rename) becomes a copy, so the game's writes in place miss it.
        const std::optional<TFileId> old = FileIdOf(target);
        if (old && FileIdOf(backup) == old) {
            (void)::unlink(staged.c_str());
            if (CopyFileTo(target, staged) == 0 && ::rename(staged.c_str(), backup.c_str()) == 0)
                FsyncParentDir(backup);
        }
        ::unlink(staged.c_str());
        return err;
    }
    // A rename between two names of one file does nothing, which happens when a save was killed
    // before its backup's rename and the backup was a second name of the config then: the staged
    // name has to go here.
    const bool made = haveStaged && ::rename(staged.c_str(), backup.c_str()) == 0;
    if (backupMade)
        *backupMade = made;
    ::unlink(staged.c_str());
    FsyncParentDir(target);
    if (DirectoryPart(backup) != DirectoryPart(target))
        FsyncParentDir(backup);
    return 0;
}

TFolderLock::~TFolderLock() {
    if (fd_ >= 0)
        CloseFd(fd_);
}

// Locks the open folder itself, so no lock file is left behind. flock has no time limit of its
// own, so it is tried without blocking every 10 ms; waitMs 0 tries once, and running out of time
// returns EWOULDBLOCK. Calling it while the lock is held returns 0 at once.
int TFolderLock::Acquire(const std::string& folder, int waitMs) {
    if (fd_ >= 0)
        return 0;
    TUniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            // The lock belongs to the open descriptor, so fd_ must take it over before fd goes out
            // of scope.
            fd_ = fd.Release();
            return 0;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return err;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int MakeFolder(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int ReadLink(const std::string& path, std::string& text) {
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0)
            return errno;
        // readlink adds no terminator and cuts silently, so only a count below the buffer size
        // proves the text whole: 255 bytes are taken, 256 lead to a second read with 512.
        if (static_cast<std::size_t>(n) < buf.size()) {
            text.assign(buf.data(), static_cast<std::size_t>(n));
            return 0;
        }
        buf.resize(buf.size() * 2); // perhaps cut: read again with room to spare
    }
}

int WorkingFolderPath(std::string& path) {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return errno;
    path = cwd;
    std::free(cwd);
    return 0;
}

int ListFolder(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return errno;
    for (;;) {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart. After an error names keeps the entries read so far.
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e)
            break;
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    const int err = errno;
    ::closedir(d);
    return err;
}

// Best effort: failures are ignored. When the owner may not be changed, the group alone is tried,
// as an id of -1 leaves the user as it is. The mask drops the file type, so 0100644 sets 0644.
void CopyOwnerAndMode(int fd, uid_t uid, gid_t gid, mode_t mode) {
    // Ownership first: a chown by a non-root user may clear set-id bits, which fchmod then
    // restores.
    if (::fchown(fd, uid, gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), gid);
    (void)!::fchmod(fd, mode & 07777);
}

// stat follows symlinks, and hard links share device and inode, so two names of one file compare
// equal.
std::optional<TFileId> FileIdOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TFileId{st.st_dev, st.st_ino};
}

std::optional<TFileStamp> FileStampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    const auto ns = [](const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
    // The change time also catches an edit whose modification time was set back afterwards.
    return TFileStamp{{st.st_dev, st.st_ino}, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

int RealPath(const std::string& path, std::string& real) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return errno;
    real = resolved;
    std::free(resolved);
    return 0;
}

// The descriptor polls readable once the process ends, and the caller has to close it.
int OpenProcessExitFd(int pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

std::string ErrorText(int err) {
    return std::strerror(err);
}

int MakeFolders(const std::string& folder, mode_t mode) {
    struct stat st;
    if (folder.empty() || (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return 0;
    // The parent ends before the last slash that has a name after it: "/a/b/" gives "/a". A slash
    // at 0 means the parent is the root, which needs no making.
    const std::size_t slash = folder.find_last_not_of('/') == std::string::npos
                                  ? std::string::npos
                                  : folder.rfind('/', folder.find_last_not_of('/'));
    if (slash != std::string::npos && slash > 0)
        if (const int err = MakeFolders(folder.substr(0, slash), mode))
            return err;
    // EEXIST may mean that another process was quicker, or that a plain file has the name; the
    // stat below tells which.
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
        return errno;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}
