// LibRaw's Debian build runs its development loops on OpenMP teams. On a machine whose
// cores the parallel tests already take, every team start waits for spinning threads
// (some 40 ms per development of even a tiny image), so the tests run those loops on
// the calling thread.
#include <omp.h>

namespace {

struct SOneOpenMpThread {
    SOneOpenMpThread() { omp_set_num_threads(1); }
} const kOneOpenMpThread;

} // namespace
