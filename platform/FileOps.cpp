#include "platform/FileOps.hpp"

#include "app/PathRules.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

int CloseFd(int fd) {
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}

int FsyncParentDir(const std::string& path) {
    std::string dir = DirectoryPart(path);
    if (dir.empty())
        dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    CloseFd(fd);
    return err;
}

int CreateFresh(const std::string& path, mode_t mode, int& fd) {
    fd = -1;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return errno;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return fd < 0 ? errno : 0;
}

int ResolveSymlinks(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
        if (n < 0)
            return errno;
        std::string link(buf.data(), static_cast<std::size_t>(n));
        target = link[0] == '/' ? link : DirectoryPart(target) + link;
    }
    return ELOOP;
}

void CopyOwnerAndMode(int fd, uid_t uid, gid_t gid, mode_t mode) {
    // Ownership first: a chown by a non-root user may clear set-id bits, which fchmod then restores.
    if (::fchown(fd, uid, gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), gid);
    (void)!::fchmod(fd, mode & 07777);
}

int ReplaceFileContents(const std::string& path, const std::string& content) {
    std::string target;
    if (int err = ResolveSymlinks(path, target))
        return err;

    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errno;

    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        CopyOwnerAndMode(fd, old.st_uid, old.st_gid, old.st_mode);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)!::fchmod(fd, 0666 & ~mask);
    }

    int err = WriteAll(fd, content.data(), content.size());
    if (!err && ::fsync(fd) != 0)
        err = errno;
    const int closeErr = CloseFd(fd);
    if (!err)
        err = closeErr;
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return err;
    }
    FsyncParentDir(target);
    return 0;
}

std::string ErrorText(int err) { return std::strerror(err); }
