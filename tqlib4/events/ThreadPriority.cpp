#include "ThreadPriority.h"

#include "KSDelegate.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>

namespace TQThreadPriority {

int NiceOffset(int priority) {
    if (priority <= KSDelegate::PriorityIdle)
        return 19;
    if (priority <= KSDelegate::PriorityLowest)
        return 10;
    if (priority < KSDelegate::PriorityNormal)
        return 5;
    if (priority == KSDelegate::PriorityNormal)
        return 0;
    if (priority == KSDelegate::PriorityAboveNormal)
        return -5;
    if (priority < KSDelegate::PriorityTimeCritical)
        return -10;
    return -20;
}

bool SetThreadNice(pid_t tid, int nice) {
    const int savedErrno = errno;
    const bool ok = setpriority(PRIO_PROCESS, static_cast<id_t>(tid), std::clamp(nice, -20, 19)) == 0;
    errno = savedErrno;
    return ok;
}

int ThreadNice(pid_t tid) {
    const int savedErrno = errno;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    const int result = errno == 0 ? nice : 0;
    errno = savedErrno;
    return result;
}

} // namespace TQThreadPriority
