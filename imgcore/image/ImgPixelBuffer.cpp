#include "ImgPixelBuffer.h"

#include <memory>
#include <mutex>
#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this the faults of ordinary pages cost little next to the decode.
constexpr size_t kLargeBuffer = size_t(8) << 20;

// The largest mapping kept for reuse.
constexpr size_t kMaxKept = size_t(512) << 20;

struct SMapping {
    void* data = nullptr;
    size_t bytes = 0;
};

// The last large buffer given back, kept for the next decode: images of one camera
// come one after another, and a kept buffer needs neither faults nor zeroing.
struct SKept {
    std::mutex mutex;
    SMapping mapping;
};

SKept& Kept() {
    static SKept kept;
    return kept;
}

void Release(void* info) {
    const std::unique_ptr<SMapping> mapping(static_cast<SMapping*>(info));
    SMapping old = *mapping;
    if (mapping->bytes <= kMaxKept) {
        const std::lock_guard lock(Kept().mutex);
        std::swap(old, Kept().mapping);
    }
    if (old.data)
        munmap(old.data, old.bytes);
}

// The kept buffer when it holds `bytes` without wasting more than half as much again.
SMapping TakeKept(size_t bytes) {
    const std::lock_guard lock(Kept().mutex);
    SMapping& kept = Kept().mapping;
    if (!kept.data || kept.bytes < bytes || kept.bytes - bytes > bytes / 2)
        return {};
    return std::exchange(kept, SMapping());
}

// A mapping of `bytes` starting on a huge-page boundary; null when mapping fails.
void* MapAligned(size_t bytes) {
    const size_t length = bytes + kHugePage;
    void* raw = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const uintptr_t end = start + length, used = aligned + bytes; end > used)
        munmap(reinterpret_cast<void*>(used), end - used);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

QImage CImgPixelBuffer::Allocate(int width, int height, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(std::max(0, height));
    if (width <= 0 || height <= 0 || bytes < kLargeBuffer)
        return QImage(width, height, format);
    auto mapping = std::make_unique<SMapping>(TakeKept(bytes));
    if (!mapping->data)
        *mapping = SMapping{MapAligned(bytes), bytes};
    if (!mapping->data)
        return {};
    QImage image(static_cast<uchar*>(mapping->data), width, height, bytesPerLine, format, Release,
                 mapping.get());
    if (image.isNull()) {
        munmap(mapping->data, mapping->bytes);
        return {};
    }
    mapping.release();
    return image;
}
