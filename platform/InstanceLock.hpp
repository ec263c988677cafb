// One running Marlix per settings file. The first process takes an advisory lock (flock) on a
// file beside the settings file, links followed: marlix.ini.lock. A lock belongs to the file, not
// to a path, so every start that reaches it contends for the same one, whatever path, mount or
// network namespace it comes through, and the kernel drops it when the holder ends, however it
// ends. The empty lock file stays. The holder also listens on an abstract unix socket named after the user
// and the settings folder's device and inode, its messenger: a later process that finds the lock
// taken asks there for the window to be presented. That socket exists per network namespace, so
// a start in another one can only wait.
//
// In a folder this process cannot write to, where no lock file exists and none can be made, no
// save can replace the settings file either, and the settings file itself is locked. Where no
// file can be locked at all (no settings folder, a file system without locks), the socket is the
// lock, as far as it reaches: LockError says why.
#pragma once

#include "platform/UniqueFd.hpp"

#include <functional>
#include <string>

class TInstanceLock {
  public:
    enum class TResult { Taken, Busy, Unavailable };

    explicit TInstanceLock(const std::string& settingsPath);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Taken: this process holds the lock now (or held it already). Busy: another process holds
    // it. Unavailable: neither a file nor the socket could be locked, so nothing is guarded.
    TResult Acquire();

    // After Acquire: 0 when a file is locked; else the error that kept every file from being
    // locked, and then the socket alone keeps other starts off, only those in this network
    // namespace (or, when Unavailable, nothing does).
    int LockError() const { return lockError_; }
    // The lock file beside the settings file, links followed; set by Acquire.
    const std::string& LockPath() const { return lockPath_; }

    // For a process that found the lock Busy: asks the holder to present its window, passing the
    // desktop's start-up notification id (may be empty). True when it answered that it did,
    // within timeoutMs.
    bool AskToPresent(const std::string& startupId, int timeoutMs);

    // The listening socket while the lock is held (-1 otherwise, or when no socket could be
    // made): readable when a request waits. The caller watches it on its event loop and calls
    // AnswerRequest then.
    int ListeningFd() const { return fd_.Get(); }

    // Answers one waiting request, if any: present gets the start-up id and says whether it
    // presented a window. Only requests of this user's processes that still wait are heard. A
    // holder that stops calling this keeps the lock, so later starts wait rather than read
    // settings this one has yet to write.
    void AnswerRequest(const std::function<bool(const std::string& startupId)>& present);

  private:
    std::string settingsPath_;
    std::string lockPath_;
    std::string name_; // the socket's name, its leading NUL included
    TUniqueFd lock_;   // the locked file, while held
    TUniqueFd fd_;     // the listening socket, while held
    int lockError_ = 0;
    bool held_ = false;
};
