// The editor's effect filters of our own: each reads the unchanged pixels and writes the
// colour channels, leaving the fourth byte of 32-bit pixels alone.
#include "LBitmap.h"

#include "LKitPalette.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Colour bytes per pixel, the step from one pixel to the next and where red lies.
struct SLayout {
    int colours;
    int step;
    int red;
    int blue;
};

SLayout LayoutOf(const QImage& image, bool redFirst) {
    const int step = image.depth() / 8;
    const int colours = std::min(step, 3);
    if (colours == 1)
        return {1, step, 0, 0};
    return {colours, step, redFirst ? 0 : 2, redFirst ? 2 : 0};
}

// The brightness of a pixel on 0..255.
int LevelOf(const uchar* pixel, const SLayout& layout) {
    if (layout.colours == 1)
        return pixel[0];
    return (pixel[layout.red] * 77 + pixel[1] * 150 + pixel[layout.blue] * 29) >> 8;
}

// The first and last offset of a window of `side` pixels around its pixel.
struct SWindow {
    int low;
    int high;
};

SWindow WindowOf(int side) {
    const int low = -(side / 2);
    return {low, low + side - 1};
}

} // namespace

int LBitmap::Mosaic(int size) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (size < 2)
        return Success;
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    const QImage before = RgnBackup();
    for (int top = 0; top < GetHeight(); top += size) {
        const int bottom = std::min(GetHeight(), top + size);
        for (int left = 0; left < GetWidth(); left += size) {
            const int right = std::min(GetWidth(), left + size);
            int64_t sums[3] = {};
            for (int y = top; y < bottom; ++y) {
                const uchar* row = m_pixels.constScanLine(y);
                for (int x = left; x < right; ++x)
                    for (int c = 0; c < layout.colours; ++c)
                        sums[c] += row[x * layout.step + c];
            }
            const int64_t count = int64_t(bottom - top) * (right - left);
            for (int y = top; y < bottom; ++y) {
                uchar* row = m_pixels.scanLine(y);
                for (int x = left; x < right; ++x)
                    for (int c = 0; c < layout.colours; ++c)
                        row[x * layout.step + c] = uchar((sums[c] + count / 2) / count);
            }
        }
    }
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::AverageFilter(int dimension) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (dimension < 0 || dimension > 1000)
        return Report(ErrorInvalidParameter);
    if (dimension < 2)
        return Success;
    const SLayout layout = LayoutOf(m_pixels, false);
    const SWindow window = WindowOf(dimension);
    const int width = GetWidth();
    const int height = GetHeight();
    const QImage source = m_pixels;
    const int64_t count = int64_t(dimension) * dimension;
    // Per output row: the column sums of the window's rows, then their sums along the row;
    // one row of sums is all the memory the filter takes.
    std::vector<int32_t> columns(size_t(width) * size_t(layout.colours));
    for (int y = 0; y < height; ++y) {
        std::fill(columns.begin(), columns.end(), 0);
        for (int k = window.low; k <= window.high; ++k) {
            const uchar* row = source.constScanLine(std::clamp(y + k, 0, height - 1));
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < layout.colours; ++c)
                    columns[size_t(x) * size_t(layout.colours) + size_t(c)] += row[x * layout.step + c];
        }
        uchar* out = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < layout.colours; ++c) {
                int64_t sum = 0;
                for (int k = window.low; k <= window.high; ++k)
                    sum += columns[size_t(std::clamp(x + k, 0, width - 1)) * size_t(layout.colours) + size_t(c)];
                out[x * layout.step + c] = uchar((sum + count / 2) / count);
            }
    }
    KeepOutsideRgn(source);
    return Success;
}

int LBitmap::Oilify(int size) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (size < 1 || size > 255)
        return Report(ErrorInvalidParameter);
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    const SWindow window = WindowOf(size);
    const QImage source = m_pixels;
    const int width = GetWidth();
    const int height = GetHeight();
    // Counts and sums by level, cleared after each pixel only where the window touched them.
    std::array<int, 256> counts{};
    std::array<std::array<int64_t, 3>, 256> sums{};
    std::vector<int> touched;
    for (int y = 0; y < height; ++y) {
        uchar* out = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int dy = window.low; dy <= window.high; ++dy) {
                const uchar* row = source.constScanLine(std::clamp(y + dy, 0, height - 1));
                for (int dx = window.low; dx <= window.high; ++dx) {
                    const uchar* pixel = row + std::clamp(x + dx, 0, width - 1) * layout.step;
                    const int level = LevelOf(pixel, layout);
                    if (counts[size_t(level)]++ == 0)
                        touched.push_back(level);
                    for (int c = 0; c < layout.colours; ++c)
                        sums[size_t(level)][size_t(c)] += pixel[c];
                }
            }
            // The darkest of the most common levels, so that ties always go the same way.
            int best = touched.front();
            for (const int level : touched)
                if (counts[size_t(level)] > counts[size_t(best)] ||
                    (counts[size_t(level)] == counts[size_t(best)] && level < best))
                    best = level;
            for (int c = 0; c < layout.colours; ++c)
                out[x * layout.step + c] =
                    uchar((sums[size_t(best)][size_t(c)] + counts[size_t(best)] / 2) / counts[size_t(best)]);
            for (const int level : touched) {
                counts[size_t(level)] = 0;
                sums[size_t(level)] = {};
            }
            touched.clear();
        }
    }
    KeepOutsideRgn(source);
    return Success;
}

int LBitmap::MotionBlur(int length, int hundredths, bool unidirectional) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (length < 1 || length > 1000)
        return Report(ErrorInvalidParameter);
    if (length == 1)
        return Success;
    // Counter-clockwise from the right, as angles are drawn with y upwards.
    const double angle = hundredths / 100.0 * std::numbers::pi / 180.0;
    const double dx = std::cos(angle);
    const double dy = -std::sin(angle);
    const int first = unidirectional ? 0 : -((length - 1) / 2);
    std::vector<QPoint> offsets;
    for (int k = first; k < first + length; ++k)
        offsets.emplace_back(int(std::lround(k * dx)), int(std::lround(k * dy)));
    const SLayout layout = LayoutOf(m_pixels, false);
    const QImage source = m_pixels;
    const int width = GetWidth();
    const int height = GetHeight();
    for (int y = 0; y < height; ++y) {
        uchar* out = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int sums[3] = {};
            for (const QPoint& offset : offsets) {
                const uchar* pixel = source.constScanLine(std::clamp(y + offset.y(), 0, height - 1)) +
                                     std::clamp(x + offset.x(), 0, width - 1) * layout.step;
                for (int c = 0; c < layout.colours; ++c)
                    sums[c] += pixel[c];
            }
            for (int c = 0; c < layout.colours; ++c)
                out[x * layout.step + c] = uchar((sums[c] + length / 2) / length);
        }
    }
    KeepOutsideRgn(source);
    return Success;
}

int LBitmap::IntensityDetect(int low, int high) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (low < 0 || high > 255 || low > high)
        return Report(ErrorInvalidParameter);
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    const QImage before = RgnBackup();
    for (int y = 0; y < GetHeight(); ++y) {
        uchar* row = m_pixels.scanLine(y);
        for (int x = 0; x < GetWidth(); ++x) {
            uchar* pixel = row + x * layout.step;
            const int level = LevelOf(pixel, layout);
            std::fill(pixel, pixel + layout.colours, uchar(level >= low && level <= high ? 255 : 0));
        }
    }
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::Emboss(int direction, int depth) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    static constexpr QPoint kLight[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    if (direction < 0 || direction > 7 || depth < 0 || depth > 1000)
        return Report(ErrorInvalidParameter);
    const QPoint light = kLight[direction];
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    const QImage source = m_pixels;
    const int width = GetWidth();
    const int height = GetHeight();
    const auto level = [&](int x, int y) {
        return LevelOf(source.constScanLine(std::clamp(y, 0, height - 1)) + std::clamp(x, 0, width - 1) * layout.step,
                       layout);
    };
    for (int y = 0; y < height; ++y) {
        uchar* row = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int difference = level(x + light.x(), y + light.y()) - level(x - light.x(), y - light.y());
            const int v = std::clamp(128 + difference * depth / 100, 0, 255);
            std::fill(row + x * layout.step, row + x * layout.step + layout.colours, uchar(v));
        }
    }
    KeepOutsideRgn(source);
    return Success;
}

int LBitmap::AutoTrim(int threshold) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (threshold < 0 || threshold > 255)
        return Report(ErrorInvalidParameter);
    const SLayout layout = LayoutOf(m_pixels, false);
    const uchar* corner = m_pixels.constScanLine(0);
    const auto differs = [&](int x, int y) {
        const uchar* pixel = m_pixels.constScanLine(y) + x * layout.step;
        for (int c = 0; c < layout.colours; ++c)
            if (std::abs(pixel[c] - corner[c]) > threshold)
                return true;
        return false;
    };
    int left = GetWidth();
    int right = -1;
    int top = GetHeight();
    int bottom = -1;
    for (int y = 0; y < GetHeight(); ++y)
        for (int x = 0; x < GetWidth(); ++x)
            if (differs(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
    const QRect kept(QPoint(left, top), QPoint(right, bottom));
    if (right < 0 || kept == m_pixels.rect())
        return Success;
    QImage trimmed = m_pixels.copy(kept);
    if (trimmed.isNull())
        return Report(ErrorNoMemory);
    m_pixels = std::move(trimmed);
    FreeRgn();
    return Success;
}
