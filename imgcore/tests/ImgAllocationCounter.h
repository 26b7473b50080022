#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own entry; GCC installs no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

// Bytes the heap handed out since the counter was made. The AddressSanitizer build, the
// one the test command runs, reports every allocation to a hook; other builds cannot
// count and give -1, so their tests check results only.
class ImgAllocationCounter {
public:
    ImgAllocationCounter() : m_start(Install()) {}
    int64_t Bytes() const { return m_start < 0 ? -1 : int64_t(Total().load()) - m_start; }

private:
    static std::atomic<uint64_t>& Total() {
        static std::atomic<uint64_t> total{0};
        return total;
    }
#if defined(__SANITIZE_ADDRESS__)
    static void OnMalloc(const volatile void*, size_t size) { Total() += size; }
    static void OnFree(const volatile void*) {}
    static int64_t Install() {
        static std::once_flag once;
        std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree); });
        return int64_t(Total().load());
    }
#else
    static int64_t Install() { return -1; }
#endif

    int64_t m_start;
};
