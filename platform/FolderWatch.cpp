#include "platform/FolderWatch.hpp"

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

int TFolderWatch::Open() {
    fd_ = TUniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    return fd_.IsOpen() ? 0 : errno;
}

int TFolderWatch::Add(const std::string& folder) {
    constexpr uint32_t kWrites = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                 IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    if (!fd_.IsOpen())
        return EBADF;
    return ::inotify_add_watch(fd_.Get(), folder.c_str(), kWrites) < 0 ? errno : 0;
}

void TFolderWatch::Drain() {
    alignas(inotify_event) char buffer[4096];
    while (::read(fd_.Get(), buffer, sizeof buffer) > 0) {
    }
}
