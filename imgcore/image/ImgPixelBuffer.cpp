#include "ImgPixelBuffer.h"

#include "ImgKeptBuffers.h"

#include <memory>
#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this the heap serves: on 16 threads at once it reused buffers of up to 2.4 MB
// (1024 x 768) without faults, but not of 5.8 MB. From 1 MiB on, kept buffers serve as
// fast, so where between the two the heap starts to fault matters little.
constexpr size_t kLargeBuffer = size_t(1) << 20;

// Enough for each of the loads that the loaders run at once on 16 cores to find the
// buffer of its last round; 128 MiB holds 22 buffers of 1600 x 1200 pixels or one of 24 MP.
constexpr size_t kKeptCount = 32;
constexpr size_t kKeptBytes = size_t(128) << 20;
// The largest buffer kept at all.
constexpr size_t kMaxKept = size_t(512) << 20;

// Never destroyed: an image freed late in the process's exit still gives its buffer back.
CImgKeptBuffers& Kept() {
    static CImgKeptBuffers* const kept =
        std::make_unique<CImgKeptBuffers>(kKeptCount, kKeptBytes, kMaxKept).release();
    return *kept;
}

void Release(void* info) {
    const std::unique_ptr<CImgKeptBuffers::SBuffer> buffer(
        static_cast<CImgKeptBuffers::SBuffer*>(info));
    Kept().Give(*buffer);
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
    auto buffer = std::make_unique<CImgKeptBuffers::SBuffer>(Kept().Take(bytes));
    if (!buffer->data)
        *buffer = CImgKeptBuffers::SBuffer{MapAligned(bytes), bytes};
    if (!buffer->data)
        return {};
    QImage image(static_cast<uchar*>(buffer->data), width, height, bytesPerLine, format, Release,
                 buffer.get());
    if (image.isNull()) {
        Kept().Give(*buffer);
        return {};
    }
    buffer.release();
    return image;
}
