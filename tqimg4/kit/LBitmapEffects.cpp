// The editor's effect filters of our own: each reads the unchanged pixels and writes the
// colour channels, leaving the fourth byte of 32-bit pixels alone.
#include "LBitmap.h"

#include "LKitPalette.h"
#include "LKitPixelStep.h"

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

// Green is at offset 1 in both orders. AverageFilter and MotionBlur treat the colours alike, so
// they can pass false without asking for the order; whatever calls LevelOf needs the true one.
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
    // The weights add up to 256, so the shift by 8 is their division and white stays 255. Pure red
    // gives 255 * 77 >> 8 = 76.
    return (pixel[layout.red] * 77 + pixel[1] * 150 + pixel[layout.blue] * 29) >> 8;
}

// Every colour byte of a pixel to one value.
template <int Colours>
void Paint(uchar* pixel, uchar value) {
    for (int c = 0; c < Colours; ++c)
        pixel[c] = value;
}

// The first and last offset of a window of `side` pixels around its pixel.
struct SWindow {
    int low;
    int high;
};

// An odd side is centred: 5 gives -2..2. An even side reaches one pixel further to the left and
// up: 4 gives -2..1.
SWindow WindowOf(int side) {
    const int low = -(side / 2);
    return {low, low + side - 1};
}

} // namespace

// Gives every block of size by size pixels its mean colour. The means are taken over whole blocks,
// so next to a region's edge they include pixels outside the region.
int LBitmap::Mosaic(int size) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (size < 2)
        return Success;
    const QImage before = RgnBackup();
    const int width = GetWidth();
    const int height = GetHeight();
    // With passes the pixel step as a type, which makes kStep a compile-time constant and gives
    // the inner loops fixed bounds.
    LKitPixelStep::With(m_pixels.depth() / 8, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        constexpr int kColours = LKitPixelStep::ColoursOf(kStep);
        for (int top = 0; top < height; top += size) {
            const int bottom = std::min(height, top + size);
            for (int left = 0; left < width; left += size) {
                // Blocks start at the top left and are cut at the right and bottom edges: a width
                // of 10 with size 4 gives blocks of 4, 4 and 2.
                const int right = std::min(width, left + size);
                int64_t sums[kColours] = {};
                // The block is summed completely before any of it is painted. As blocks do not
                // overlap, the filter needs no copy of the image to read from.
                for (int y = top; y < bottom; ++y) {
                    const uchar* row = m_pixels.constScanLine(y);
                    for (int x = left; x < right; ++x)
                        for (int c = 0; c < kColours; ++c)
                            sums[c] += row[x * kStep + c];
                }
                // The pixels really in the block, fewer at the edges; dividing by size * size
                // would darken the cut blocks.
                const int64_t count = int64_t(bottom - top) * (right - left);
                uchar mean[kColours];
                for (int c = 0; c < kColours; ++c)
                    mean[c] = uchar((sums[c] + count / 2) / count);
                for (int y = top; y < bottom; ++y) {
                    uchar* row = m_pixels.scanLine(y);
                    for (int x = left; x < right; ++x)
                        for (int c = 0; c < kColours; ++c)
                            row[x * kStep + c] = mean[c];
                }
            }
        }
    });
    KeepOutsideRgn(before);
    return Success;
}

// Replaces each pixel by the mean of a square window around it. Sizes 0 and 1 succeed without a
// change.
int LBitmap::AverageFilter(int dimension) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    // The upper limit also keeps the column sums within 32 bits: 1000 rows of 255 make 255000.
    if (dimension < 0 || dimension > 1000)
        return Report(ErrorInvalidParameter);
    if (dimension < 2)
        return Success;
    const SLayout layout = LayoutOf(m_pixels, false);
    const SWindow window = WindowOf(dimension);
    const int width = GetWidth();
    const int height = GetHeight();
    // Shares its data with m_pixels until the first scanLine below detaches the latter. It thus
    // keeps the unchanged pixels, both for reading and for KeepOutsideRgn at the end.
    const QImage source = m_pixels;
    const int64_t count = int64_t(dimension) * dimension;
    // Per output row: the column sums of the window's rows, then their sums along the row;
    // one row of sums is all the memory the filter takes.
    std::vector<int32_t> columns(size_t(width) * size_t(layout.colours));
    for (int y = 0; y < height; ++y) {
        std::fill(columns.begin(), columns.end(), 0);
        for (int k = window.low; k <= window.high; ++k) {
            // Rows beyond the edge repeat the edge row, so each window has exactly dimension *
            // dimension samples and count holds at the borders too.
            const uchar* row = source.constScanLine(std::clamp(y + k, 0, height - 1));
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < layout.colours; ++c)
                    columns[size_t(x) * size_t(layout.colours) + size_t(c)] += row[x * layout.step + c];
        }
        uchar* out = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < layout.colours; ++c) {
                int64_t sum = 0;
                // Adding up finished column sums costs dimension steps per colour instead of
                // dimension squared. With dimension 3, x = 0 uses column 0 twice and column 1
                // once.
                for (int k = window.low; k <= window.high; ++k)
                    sum += columns[size_t(std::clamp(x + k, 0, width - 1)) * size_t(layout.colours) + size_t(c)];
                out[x * layout.step + c] = uchar((sum + count / 2) / count);
            }
    }
    KeepOutsideRgn(source);
    return Success;
}

// Finds the most common brightness level in the window around each pixel and writes the mean
// colour of just the window's pixels at that level. Size 1 has only the pixel itself in its window
// and changes nothing.
int LBitmap::Oilify(int size) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (size < 1 || size > 255)
        return Report(ErrorInvalidParameter);
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    const SWindow window = WindowOf(size);
    // The copy stays unchanged once m_pixels detaches on its first scanLine; windows of later
    // pixels must not see colours already written.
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
                    // The count is tested before it is raised, so a level enters the list only at
                    // its first pixel and the list holds no repeats.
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
            // The divisor cannot be 0: the window has at least one pixel, and levels in the list
            // were counted at least once. Half the count is added to round the mean.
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

// Averages the pixels along a line through each pixel. The angle is in hundredths of a degree, so
// 4500 is 45 degrees.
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
    // Negated because image rows count downwards: at 90 degrees dy is -1, which is one row up.
    const double dy = -std::sin(angle);
    // A line in both directions is centred, with the odd pixel on the forward side: length 5 runs
    // -2..2, length 4 runs -1..2. In one direction it starts at the pixel itself.
    const int first = unidirectional ? 0 : -((length - 1) / 2);
    std::vector<QPoint> offsets;
    // Rounding can give the same offset twice: at 45 degrees, steps 1 and 2 both land on (1, -1).
    // That pixel then counts twice, and the number of offsets stays equal to length, the divisor
    // below.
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
                // Both coordinates are held inside the image, so a line leaving it goes on reading
                // edge pixels and still yields length samples.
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

// Turns pixels whose brightness lies in low..high white and the others black, both limits
// included: with 100..200, level 100 becomes 255 and level 99 becomes 0.
int LBitmap::IntensityDetect(int low, int high) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (low < 0 || high > 255 || low > high)
        return Report(ErrorInvalidParameter);
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    // Each result depends on its own pixel alone, read just before it is painted, so the work can
    // be done in place.
    const QImage before = RgnBackup();
    const int width = GetWidth();
    const int height = GetHeight();
    LKitPixelStep::With(layout.step, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        for (int y = 0; y < height; ++y) {
            uchar* pixel = m_pixels.scanLine(y);
            for (int x = 0; x < width; ++x, pixel += kStep) {
                const int level = LevelOf(pixel, layout);
                Paint<LKitPixelStep::ColoursOf(kStep)>(pixel, uchar(level >= low && level <= high ? 255 : 0));
            }
        }
    });
    KeepOutsideRgn(before);
    return Success;
}

// Shades each pixel by the brightness of its neighbour towards the light less that of the opposite
// one. The result is grey in all colour channels.
int LBitmap::Emboss(int direction, int depth) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    // Steps to the neighbour on the light's side, with y downwards: 0 is up, and the numbers go on
    // clockwise to 7, up and left.
    static constexpr QPoint kLight[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    if (direction < 0 || direction > 7 || depth < 0 || depth > 1000)
        return Report(ErrorInvalidParameter);
    const QPoint light = kLight[direction];
    const SLayout layout = LayoutOf(m_pixels, GetColorOrder() == OrderRGB);
    const QImage before = RgnBackup();
    const int width = GetWidth();
    const int height = GetHeight();
    // The grey of each difference of two levels, -255..255.
    std::array<uint8_t, 511> shade{};
    // Equal neighbours give middle grey, 128. With depth 100 a difference of 50 gives 178; with
    // depth 200 it gives 228. Depth 0 makes the whole picture 128.
    for (int d = -255; d <= 255; ++d)
        shade[size_t(d + 255)] = uint8_t(std::clamp(128 + d * depth / 100, 0, 255));
    // The levels of three rows, taken before a row changes (its neighbours read it), each
    // with its end levels repeated once more beyond the edge.
    const size_t span = size_t(width) + 2;
    // Only the rows y - 1, y and y + 1 are needed at once, so row y + 1 may overwrite the slot of
    // row y - 2.
    std::vector<uint8_t> ring(3 * span);
    LKitPixelStep::With(layout.step, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        // The extra 1 makes indexes -1 and width valid, which a light from the side reads at the
        // first and last pixel.
        const auto levelsOf = [&](int y) { return ring.data() + size_t(y % 3) * span + 1; };
        const auto take = [&](int y) {
            const uchar* pixel = m_pixels.constScanLine(y);
            uint8_t* levels = levelsOf(y);
            for (int x = 0; x < width; ++x, pixel += kStep)
                levels[x] = uint8_t(LevelOf(pixel, layout));
            levels[-1] = levels[0];
            levels[width] = levels[width - 1];
        };
        take(0);
        for (int y = 0; y < height; ++y) {
            // Must come before row y is painted and after row y - 1 is done with. Row y's own
            // levels were taken one round earlier, while its pixels were still unchanged.
            if (y + 1 < height)
                take(y + 1);
            // At the top and bottom the missing neighbour row is replaced by the edge row itself.
            // Shifting the pointers by light.x() lets the loop use the same x for both sides.
            const uint8_t* ahead = levelsOf(std::clamp(y + light.y(), 0, height - 1)) + light.x();
            const uint8_t* behind = levelsOf(std::clamp(y - light.y(), 0, height - 1)) - light.x();
            uchar* pixel = m_pixels.scanLine(y);
            for (int x = 0; x < width; ++x, pixel += kStep)
                Paint<LKitPixelStep::ColoursOf(kStep)>(pixel, shade[size_t(ahead[x] - behind[x] + 255)]);
        }
    });
    KeepOutsideRgn(before);
    return Success;
}

// Cuts off the border that matches the top left pixel within the threshold. A picture with no
// differing pixel is kept whole.
int LBitmap::AutoTrim(int threshold) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (threshold < 0 || threshold > 255)
        return Report(ErrorInvalidParameter);
    const int width = GetWidth();
    const int height = GetHeight();
    // The bounds start crossed, so the first differing row sets all four, and a right of -1
    // afterwards means that none was found.
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    LKitPixelStep::With(m_pixels.depth() / 8, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        const uchar* corner = m_pixels.constScanLine(0);
        const auto differs = [&](const uchar* pixel) {
            // One channel beyond the threshold is enough. At threshold 10 a difference of 10 still
            // counts as border and 11 does not.
            for (int c = 0; c < LKitPixelStep::ColoursOf(kStep); ++c)
                if (std::abs(pixel[c] - corner[c]) > threshold)
                    return true;
            return false;
        };
        // Each row is read from the left up to its first differing pixel and from the right
        // down to its last one or the rightmost found so far: the middle cannot move a bound.
        for (int y = 0; y < height; ++y) {
            const uchar* row = m_pixels.constScanLine(y);
            int first = 0;
            while (first < width && !differs(row + first * kStep))
                ++first;
            if (first == width)
                continue;
            int last = width - 1;
            // With right at 80 and first at 20, a row of 100 pixels is read from 99 down to 80 at
            // most, since pixels further left could not raise right.
            while (last > std::max(first, right) && !differs(row + last * kStep))
                --last;
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
    });
    const QRect kept(QPoint(left, top), QPoint(right, bottom));
    if (right < 0 || kept == m_pixels.rect())
        return Success;
    // Copied aside, so that m_pixels is still whole if memory runs out.
    QImage trimmed = m_pixels.copy(kept);
    if (trimmed.isNull())
        return Report(ErrorNoMemory);
    m_pixels = std::move(trimmed);
    // Freed only when the picture has really been cut, as its pixels then have new coordinates.
    FreeRgn();
    return Success;
}
