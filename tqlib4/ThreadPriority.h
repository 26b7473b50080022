#pragma once

#include <sys/types.h>

// Linux has no per-thread priorities for ordinary threads; the nearest is the thread's
// nice value. The platform's priority levels (idle -15 ... time-critical 15) map to an
// offset of the nice value the thread inherited.
namespace TQThreadPriority {

// The nice offset of a priority: lower priorities raise the nice value, higher ones lower it.
int NiceOffset(int priority);
// Best effort: lowering the nice value needs CAP_SYS_NICE or a raised RLIMIT_NICE, so a
// refused change leaves the thread as it was (false). errno is kept.
bool SetThreadNice(pid_t tid, int nice);
// The thread's current nice value (0 when it cannot be read).
int ThreadNice(pid_t tid);

} // namespace TQThreadPriority
