#include "platform/TempFile.hpp"

#include "platform/FileOps.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Renames from to to unless to exists. Where the file system cannot do that in one step, a hard
// link refuses an existing name as well; only where it has no links either do the check and the
// rename leave a moment between them.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from.c_str(), to.c_str()) == 0) {
        (void)::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

TTempFile::~TTempFile() {
    fd_.Close();
    if (owned_)
        ::unlink(path_.c_str());
}

int TTempFile::Create(const std::string& path, mode_t mode) {
    path_ = path;
    int fd = -1;
    const int err = CreateFresh(path, mode, fd);
    fd_ = TUniqueFd(fd);
    owned_ = err == 0;
    return err;
}

int TTempFile::Finish() {
    const int err = ::fsync(fd_.Get()) == 0 ? 0 : errno;
    const int closeErr = fd_.Close();
    return err ? err : closeErr;
}

int TTempFile::Commit(const std::string& target, bool replace) {
    const int err = replace ? (::rename(path_.c_str(), target.c_str()) == 0 ? 0 : errno)
                            : RenameNoReplace(path_, target);
    // owned_ stays set here, so a failed rename still ends with the temporary file removed.
    if (err)
        return err;
    owned_ = false;
    FsyncParentDir(target);
    return 0;
}

int TTempFile::CommitKeepingBackup(const std::string& target, const std::string& backup,
                                   bool* backupMade) {
    const int err = RenameKeepingBackup(path_, target, backup, backupMade);
    owned_ = owned_ && err != 0;
    return err;
}

int ReplaceFileContents(const std::string& path, const std::string& content) {
    std::string target;
    if (int err = ResolveSymlinks(path, target))
        return err;
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    TTempFile temp;
    // 0666 less the umask for a new file; an existing one's mode is copied below.
    if (int err = temp.Create(target + ".new", hadOld ? 0600 : 0666))
        return err;
    // Done before any content is written, while the file is still open to its owner alone.
    if (hadOld)
        CopyOwnerAndMode(temp.Fd(), old.st_uid, old.st_gid, old.st_mode);
    if (int err = WriteAll(temp.Fd(), content.data(), content.size()))
        return err;
    if (int err = temp.Finish())
        return err;
    return temp.Commit(target);
}
