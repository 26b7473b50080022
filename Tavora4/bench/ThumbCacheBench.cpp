// The thumbnail cache of a grid: the memory it holds when its lookups fill it with
// thumbnails of one size (up to the pixel budget, and when asked for 1000 of the largest
// size it keeps), and its hit rate and time per painted frame when a grid pages through
// the 1,000,000-file benchmark catalog, every file with a stored 160 x 120 thumbnail
// decoded by the document engine.
#include "BigThumbDatabase.h"
#include "thumbs/ThumbCache.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

using namespace bigthumbs;

// A cache whose every file has a stored thumbnail of one size, decoded into a new image
// of that size with every pixel written, as a decoder does.
class SizedCache : public CThumbCache {
public:
    explicit SizedCache(QSize size) : CThumbCache(nullptr), m_size(size) {}

protected:
    uint32_t GetThumb(uint32_t file, CTQThumb& thumb) override {
        const unsigned char bytes[] = {1, 2, 3, 4};
        thumb = CTQThumb(file);
        thumb.Create(uint32_t(m_size.width()), uint32_t(m_size.height()), 1, sizeof bytes, bytes);
        return 10001;
    }
    uint32_t ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap, unsigned,
                          const CTQWinEngine::SScaleInfo&, const CTQWinEngine::SThumbUSMParams*,
                          bool) override {
        bitmap = std::make_unique<QImage>(m_size, QImage::Format_RGB32);
        bitmap->fill(QColor::fromRgb(QRgb(thumb.Oid() * 2654435761u)));
        return 10001;
    }

private:
    QSize m_size;
};

// The bytes the process has allocated and not freed: freed memory that the allocator
// keeps for reuse does not count, as it would in the resident size.
int64_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
}

// 1000 lookups of distinct files whose thumbnails are of the size given by the index:
// 160 x 120 (1000 entries fit the budget), 256 x 192 (the budget binds), 640 x 320 (the
// largest size kept).
void BM_ThumbCacheMemory(benchmark::State& state) {
    Application();
    const QSize sizes[] = {{160, 120}, {256, 192}, {640, 320}};
    const QSize size = sizes[state.range(0)];
    size_t entries = 0;
    int64_t pixels = 0;
    int64_t peak = 0;
    int64_t heap = 0;
    for (auto _ : state) {
        const int64_t before = HeapBytes();
        SizedCache cache(size);
        SThumbBitmapRef result;
        for (uint32_t file = 1; file <= 1000; ++file) {
            cache.GetThumbBitmap(file, result);
            peak = std::max<int64_t>(peak, cache.GetTotal());
        }
        result.Reset();
        heap = HeapBytes() - before;
        entries = cache.GetCount();
        pixels = cache.GetTotal();
    }
    state.counters["entries"] = double(entries);
    state.counters["pixel_MB"] = double(pixels) * 4 / 1e6;
    state.counters["peak_pixel_MB"] = double(peak) * 4 / 1e6;
    state.counters["heap_MB"] = double(heap) / 1e6;
}
BENCHMARK(BM_ThumbCacheMemory)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// How a grid pages: columns x rows of cells painted per frame (the last row partly
// shown), the rows it moves on per frame, how often each position is painted (a repaint
// after the scroll), the frames after which it turns round (0: never), and the display
// sharpening of the settings (the default 5, or off).
struct SPaging {
    uint32_t columns;
    uint32_t rows;
    uint32_t step;
    int paints;
    int turnAfter;
    int32_t sharpening;
};

// 0: the mouse wheel, three rows a frame; 1: page down; 2: page down, 50 pages, and back
// up; 3: page down with a repaint of each page; 4: the same with pages of 60 x 30 cells
// (64-pixel thumbnails on a 3840 x 2160 screen: 1,800 cells, more than the cache holds);
// 5: page down without sharpening.
constexpr SPaging Pagings[] = {
    {10, 7, 3, 1, 0, 5},  {10, 7, 6, 1, 0, 5},    {10, 7, 6, 1, 50, 5},
    {10, 7, 6, 2, 0, 5},  {60, 30, 30, 2, 0, 5}, {10, 7, 6, 1, 0, 0},
};

void BM_ThumbCachePaging(benchmark::State& state) {
    SBigDatabase& big = Big();
    const SPaging& paging = Pagings[state.range(0)];
    TavoraApp()->GetSettings()->Data.DisplaySharpening = paging.sharpening;
    CountingCache cache(&big.engine);
    const uint32_t perFrame = paging.columns * paging.rows;
    const uint32_t lastRow = Files / paging.columns - paging.rows;
    int64_t lookups = 0;
    int64_t row = 0;
    int64_t direction = 1;
    int frame = 0;
    SThumbBitmapRef result;
    // As the view fills them for its file list.
    cache.GetThumbSetInfo() = {StoredSize.width(), StoredSize.width(), StoredSize.height(),
                               StoredSize.height()};
    for (auto _ : state) {
        for (int paint = 0; paint < paging.paints; ++paint) {
            const uint32_t first = uint32_t(row) * paging.columns;
            for (uint32_t cell = 0; cell < perFrame; ++cell) {
                cache.GetThumbBitmap(first + cell + 1, result);
                benchmark::DoNotOptimize(result.Bitmap.constBits());
            }
            lookups += perFrame;
        }
        if (paging.turnAfter > 0 && ++frame % paging.turnAfter == 0)
            direction = -direction;
        row = std::clamp<int64_t>(row + direction * paging.step, 0, lastRow);
    }
    state.counters["hit_rate"] = lookups ? 1.0 - double(cache.misses) / double(lookups) : 0.0;
    state.counters["lookups_per_frame"] = double(perFrame) * paging.paints;
    state.counters["misses_per_frame"] = double(cache.misses) / double(state.iterations());
    state.counters["entries"] = double(cache.GetCount());
    state.counters["pixel_MB"] = double(cache.GetTotal()) * 4 / 1e6;
}
BENCHMARK(BM_ThumbCachePaging)
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Iterations(400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbCachePaging)->Arg(4)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
