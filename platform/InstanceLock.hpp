// One running Marlix per settings file. The first process binds an abstract unix socket named
// after the user and the settings file's path, links followed, so that a settings file reached
// through a link shares the name of the file it names; the name is freed by the kernel when that
// process ends, however it ends. A later process finds the name taken and asks the first, over
// the same socket, to present its window.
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

    // Taken: this process holds the name now (or held it already). Busy: another process of this
    // user holds it. Unavailable: no socket could be made, so nothing can be guarded.
    TResult Acquire();

    // For a process that found the name Busy: asks the holder to present its window, passing the
    // desktop's start-up notification id (may be empty). True when it answered that it did,
    // within timeoutMs.
    bool AskToPresent(const std::string& startupId, int timeoutMs);

    // The listening socket while the name is held (-1 otherwise): readable when a request waits.
    // The caller watches it on its event loop and calls AnswerRequest then.
    int ListeningFd() const { return fd_.Get(); }

    // Answers one waiting request, if any: present gets the start-up id and says whether it
    // presented a window. Only requests of this user's processes that still wait are heard. A
    // holder that stops calling this keeps the name, so later starts wait rather than read
    // settings this one has yet to write.
    void AnswerRequest(const std::function<bool(const std::string& startupId)>& present);

  private:
    std::string name_; // the abstract socket's name, its leading NUL included
    TUniqueFd fd_;
};
