#include "platform/ThreadPriority.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void LowerThisThreadsPriority() {
    // On Linux the nice value belongs to each thread, named by its thread id.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    (void)!::setpriority(PRIO_PROCESS, tid, 19);
}
