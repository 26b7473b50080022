// A scan's workers decode images into buffers of megabytes on many threads at once. glibc
// raises its mmap threshold each time such a buffer is freed, so the next ones come from the
// threads' own heaps, which keep their pages after the free: a 16-worker scan held about
// 300 MB and stayed near 950 MB resident. A fixed threshold keeps every block of 1 MiB or
// more in a mapping of its own, given back when it is freed; smaller blocks are unchanged.
#include "TQMallocPolicy.h"

#include <malloc.h>

void TQSetMallocPolicy() {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
