/*
 * Replaces the program's allocation functions with wrappers that forward to glibc's internal entry
 * points and keep two shared atomic totals. Blocks handed out pass through Added, which raises the
 * total in use and perhaps the peak; blocks given back pass through Removed first. HeapCounter
 * reads these totals.
 */
#include "HeapCounter.h"

#include <atomic>
#include <malloc.h>

// The C library's own allocator under the standard names: every block that passes is
// counted by its usable size, so that a benchmark can weigh what a structure holds.

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialized, so allocations made by static constructors before main are already
// counted.
std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_peak{0};

void* Added(void* block) {
    if (block) {
        // fetch_add returns the old total, so the size is added again: 100 in use plus a 24-byte
        // block gives 124.
        const size_t now = g_inUse.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
        size_t peak = g_peak.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
        // one.
        while (now > peak && !g_peak.compare_exchange_weak(peak, now))
            ;
    }
    return block;
}

void Removed(void* block) {
    if (block)
        g_inUse.fetch_sub(malloc_usable_size(block));
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    return Added(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) {
    return Added(__libc_calloc(count, size));
}

void* realloc(void* block, size_t size) {
    Removed(block);
    return Added(__libc_realloc(block, size));
}

void free(void* block) {
    // The usable size can be read only while the block is still allocated.
    Removed(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
    return Added(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) {
    return Added(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* block = Added(__libc_memalign(alignment, size));
    // Failure is reported by the return value, and *out stays untouched.
    if (!block)
        return 12; // ENOMEM
    *out = block;
    return 0;
}

} // extern "C"

size_t HeapCounter::InUse() {
    return g_inUse.load();
}

size_t HeapCounter::Peak() {
    return g_peak.load();
}

void HeapCounter::ResetPeak() {
    g_peak.store(g_inUse.load());
}
