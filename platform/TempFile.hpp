// A file written afresh under a name of its own and then renamed into another's place, so that
// the place holds either the old file or the whole new one. Until Commit has renamed it, the file
// is removed when the object goes, on every path out of the caller.
#pragma once

#include "platform/UniqueFd.hpp"

#include <string>
#include <sys/types.h>

class TTempFile {
  public:
    TTempFile() = default;
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    // CreateFresh of path with mode (before the umask), open for writing. Nothing is removed
    // later when this fails: an entry of that name may be someone else's.
    int Create(const std::string& path, mode_t mode);
    int Fd() const { return fd_.Get(); }

    // fsyncs and closes the file; the first failing status. The file is closed either way.
    int Finish();

    // Renames the finished file over target, or with replace false only where target names
    // nothing (EEXIST otherwise), then fsyncs target's folder so the rename survives a crash.
    int Commit(const std::string& target, bool replace = true);
    // Renames the finished file over target, the file there becoming backup
    // (RenameKeepingBackup, which also says what backupMade means).
    int CommitKeepingBackup(const std::string& target, const std::string& backup,
                            bool* backupMade = nullptr);

  private:
    TUniqueFd fd_;
    std::string path_;
    bool owned_ = false; // created here and not yet renamed away
};

// Replaces the file at path with content in one step: writes "<file>.new" beside it (created
// afresh, never through a link, so a crash leaves at most that one file and the next call replaces
// it), with the old file's permission bits (0666 less the umask when there is none yet), fsyncs it
// and renames it over path. A link at path is followed, so the file it names is replaced and the
// link stays. On failure the old file is untouched and no temporary file is left.
int ReplaceFileContents(const std::string& path, const std::string& content);
