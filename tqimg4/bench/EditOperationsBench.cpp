// The editor's operations on a 24-megapixel 24-bit image: those the imaging core does
// against the core called directly on the same pixels, the others against a plain
// single-thread loop written here. Every run starts from a fresh copy of the pixels.
#include "ImgBlur.h"
#include "ImgDepth.h"
#include "ImgFixtures.h"
#include "ImgRank.h"
#include "ImgTone.h"
#include "LBitmap.h"
#include "LBitmapPalette.h"
#include "LBitmapShear.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Built on the first call and kept for the whole run. The callers below fetch it before the timed
// loop starts, so making the pattern is not measured. The format is three bytes a pixel, blue
// first, which the plain loops rely on.
const QImage& Photo() {
    static const QImage photo = fixtures::Pattern(6000, 4000).convertToFormat(QImage::Format_BGR888);
    return photo;
}

// A full-HD frame for the dithering, whose plain loop searches the whole palette.
const QImage& Frame() {
    static const QImage frame = fixtures::Pattern(1920, 1080).convertToFormat(QImage::Format_BGR888);
    return frame;
}

// Times a kit operation. The pixels enter a bitmap once, before the loop, and each pass works on a
// copy of that bitmap, so a result never feeds the next pass. A code other than Success marks the
// benchmark as failed and ends it.
void RunKit(benchmark::State& state, const QImage& pixels, const std::function<int(LBitmap&)>& operation) {
    LBitmap source;
    if (source.SetImage(pixels) != LBase::Success) {
        state.SkipWithError("no bitmap");
        return;
    }
    for (auto _ : state) {
        // The copy is made with the clock running, so what it costs is part of the figure, as in
        // RunDirect.
        LBitmap bitmap = source;
        if (operation(bitmap) != LBase::Success) {
            state.SkipWithError("operation failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

// The counterpart of RunKit for work on a bare QImage: the operation changes or replaces the image
// it is handed and returns false on failure.
void RunDirect(benchmark::State& state, const QImage& pixels, const std::function<bool(QImage&)>& operation) {
    for (auto _ : state) {
        // This only shares the pixels. The first scanLine call on `work` makes the real copy,
        // inside the timed operation, and leaves `pixels` untouched for the next pass. An
        // operation that only reads `work` never pays for that copy.
        QImage work = pixels;
        if (!operation(work)) {
            state.SkipWithError("operation failed");
            break;
        }
        // Handing over the pixel pointer keeps the compiler from dropping work whose result nobody
        // reads.
        benchmark::DoNotOptimize(work.constBits());
    }
}

// Operations with an imaging-core counterpart.

void BM_KitChangeIntensity(benchmark::State& state) {
    // The kit gets 200 where the core gets 20 below; the sharpen, contrast and saturation rows
    // further down keep the same factor of ten. Both numbers of a pair have to change together, or
    // the two benchmarks no longer ask for the same strength.
    RunKit(state, Photo(), [](LBitmap& b) { return b.ChangeIntensity(200); });
}
void BM_CoreBrightness(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) { return CImgTone::Brightness(p, 20) == EImgStatus::Ok; });
}
void BM_KitGaussianFilter(benchmark::State& state) {
    // The kit's 6 is paired with the 2.0 passed to the core below.
    RunKit(state, Photo(), [](LBitmap& b) { return b.GaussianFilter(6); });
}
void BM_CoreGaussian(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) { return CImgBlur::Gaussian(p, 2.0) == EImgStatus::Ok; });
}
void BM_KitRemoveNoise(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return b.RemoveNoise(3); });
}
void BM_CoreMedian(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) { return CImgRank::Median(p, 3) == EImgStatus::Ok; });
}
void BM_KitColorResOptimized256(benchmark::State& state) {
    RunKit(state, Photo(),
           [](LBitmap& b) { return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, LBitmapPalette::OptimizedPalette); });
}
void BM_CoreMedianCut256(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) {
        // MedianCut returns a new image instead of changing its argument, so the result replaces
        // `p`, and a null image counts as failure.
        p = CImgDepth::MedianCut(p, 256);
        return !p.isNull();
    });
}

// Operations of our own against plain loops.

void BM_KitInvert(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return b.Invert(); });
}
void BM_LoopInvert(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) {
        for (int y = 0; y < p.height(); ++y) {
            uchar* row = p.scanLine(y);
            // The three channels are treated alike, so the loop runs over width * 3 bytes and
            // stops before any padding at the end of the row.
            for (int x = 0; x < p.width() * 3; ++x)
                row[x] = uchar(255 - row[x]);
        }
        return true;
    });
}

void BM_KitShear(benchmark::State& state) {
    // The angle is in hundredths of a degree: 1500 stands against the 15.0 degrees of the loop
    // below, and 0xFFFFFF against its fill value of 255.
    RunKit(state, Photo(), [](LBitmap& b) { return LBitmapShear::Shear(b, 1500, true, 0xFFFFFF); });
}
void BM_LoopShear(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) {
        const double slope = std::tan(15.0 * M_PI / 180.0);
        // The last row moves furthest, so its shift is the extra width: 3999 * tan(15°) is about
        // 1071.5, rounded to 1072, and the result is 7072 pixels wide.
        const int grow = int(std::lround((p.height() - 1) * slope));
        QImage out(p.width() + grow, p.height(), QImage::Format_BGR888);
        for (int y = 0; y < p.height(); ++y) {
            const int shift = int(std::lround(y * slope));
            uchar* row = out.scanLine(y);
            for (int x = 0; x < out.width(); ++x) {
                // Walking over the output and asking where each pixel came from gives every output
                // pixel exactly one value; positions outside the source row become white.
                const int from = x - shift;
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = from >= 0 && from < p.width() ? p.constScanLine(y)[from * 3 + c] : 255;
            }
        }
        p = out;
        return !p.isNull();
    });
}

void BM_KitDitherWeb(benchmark::State& state) {
    RunKit(state, Frame(), [](LBitmap& b) {
        return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, LBitmapPalette::WebPalette | LBitmapPalette::FloydSteinberg);
    });
}
// Floyd-Steinberg to the same 216-colour cube, the nearest entry searched for each pixel.
void BM_LoopDitherWeb(benchmark::State& state) {
    // An entry's index is red * 36 + green * 6 + blue, each a step from 0 to 5 worth 51. Index 100
    // gives steps 2, 4 and 4, the colour (102, 204, 204).
    std::vector<QRgb> palette;
    for (int i = 0; i < 216; ++i)
        palette.push_back(qRgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51));
    RunDirect(state, Frame(), [&palette](QImage& p) {
        const QImage rgb = p.convertToFormat(QImage::Format_RGB32);
        QImage out(rgb.size(), QImage::Format_Indexed8);
        // One spare column on either side and one spare row at the bottom take the error pushed
        // past the edges, so the spreading below needs no border tests. What lands there is never
        // read as part of a pixel.
        std::vector<int> error(size_t(rgb.width() + 2) * rgb.height() * 3 + size_t(rgb.width() + 2) * 3, 0);
        // The x + 1 skips the spare left column, which makes x = -1 a valid position.
        const auto at = [&](int x, int y, int c) -> int& {
            return error[(size_t(y) * size_t(rgb.width() + 2) + size_t(x + 1)) * 3 + size_t(c)];
        };
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb pixel = rgb.pixel(x, y);
                int v[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                // The stored error is in sixteenths, because the weights 7, 3, 5 and 1 below add
                // up to 16. An error of 20 sends 140 to the right neighbour, which adds 140 / 16 =
                // 8 there. The clamp keeps the wanted colour within a byte before the search.
                for (int c = 0; c < 3; ++c)
                    v[c] = std::clamp(v[c] + at(x, y, c) / 16, 0, 255);
                int best = 0, bestDistance = INT_MAX;
                for (int i = 0; i < 216; ++i) {
                    const int dr = qRed(palette[size_t(i)]) - v[0], dg = qGreen(palette[size_t(i)]) - v[1],
                              db = qBlue(palette[size_t(i)]) - v[2];
                    // The strict comparison leaves a tie with the lowest index.
                    if (dr * dr + dg * dg + db * db < bestDistance) {
                        bestDistance = dr * dr + dg * dg + db * db;
                        best = i;
                    }
                }
                // The output holds palette indices, not colours.
                out.scanLine(y)[x] = uchar(best);
                // The error is measured from the clamped value, not from the original pixel, so
                // whatever the clamp cut off is not passed on.
                const int e[3] = {v[0] - qRed(palette[size_t(best)]), v[1] - qGreen(palette[size_t(best)]),
                                  v[2] - qBlue(palette[size_t(best)])};
                // The error goes only to pixels not yet visited, the right neighbour and three in
                // the row below. This fixes the scan order: left to right, top to bottom.
                for (int c = 0; c < 3; ++c) {
                    at(x + 1, y, c) += e[c] * 7;
                    at(x - 1, y + 1, c) += e[c] * 3;
                    at(x, y + 1, c) += e[c] * 5;
                    at(x + 1, y + 1, c) += e[c];
                }
            }
        p = out;
        return true;
    });
}

// Three repetitions make the library report mean, median and deviation beside the single runs,
// which shows how far a difference within a pair can be trusted.
BENCHMARK(BM_KitChangeIntensity)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreBrightness)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitGaussianFilter)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreGaussian)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitRemoveNoise)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreMedian)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitColorResOptimized256)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreMedianCut256)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitInvert)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoopInvert)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitShear)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoopShear)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitDitherWeb)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoopDitherWeb)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The photo inside a white frame of 200 pixels, for the trim.
const QImage& FramedPhoto() {
    static const QImage framed = [] {
        QImage image(6000, 4000, QImage::Format_BGR888);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The drawing is 5600 by 3600, so the offset of 200 leaves a frame of 200 pixels on all
        // four sides of the 6000 by 4000 image.
        painter.drawImage(200, 200, fixtures::Pattern(5600, 3600));
        return image;
    }();
    return framed;
}

// The plain loops below read blue-first 24-bit rows; levels weigh red, green and blue
// as the kit does.
int Level(const uchar* pixel) { return (pixel[2] * 77 + pixel[1] * 150 + pixel[0] * 29) >> 8; }

// One byte of level per pixel, packed without row padding, so the index is y * width + x and not
// based on the image's stride. The weights in Level add up to 256, so white stays 255 and a result
// always fits a byte.
std::vector<uint8_t> LevelPlane(const QImage& p) {
    const int width = p.width(), height = p.height();
    std::vector<uint8_t> levels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = p.constScanLine(y);
        for (int x = 0; x < width; ++x)
            levels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(Level(row + x * 3));
    }
    return levels;
}

// Sends every colour byte through one table shared by the three channels; equalize, stretch,
// posterize and solarize differ only in the table they build.
void MapBytes(QImage& p, const std::array<uint8_t, 256>& table) {
    const int bytes = p.width() * 3;
    for (int y = 0; y < p.height(); ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < bytes; ++x)
            row[x] = table[row[x]];
    }
}

// Counts the bytes of all three channels in a single histogram, so the tables made from it move
// red, green and blue alike. The counts add up to width * height * 3.
std::array<int64_t, 256> ByteCounts(const QImage& p) {
    std::array<int64_t, 256> counts{};
    const int bytes = p.width() * 3;
    for (int y = 0; y < p.height(); ++y) {
        const uchar* row = p.constScanLine(y);
        for (int x = 0; x < bytes; ++x)
            ++counts[row[x]];
    }
    return counts;
}

// Rounds first and clamps after: 127.5 becomes 128, -3.2 becomes 0 and 300 becomes 255. The bounds
// are long because std::clamp needs them in the type lround returns.
uint8_t Rounded(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Each tile is summed completely before it is written, so the work can be done in place. `size`
// must be positive, or the loops do not advance.
bool LoopMosaic(QImage& p, int size) {
    for (int top = 0; top < p.height(); top += size)
        for (int left = 0; left < p.width(); left += size) {
            // Tiles at the right and bottom edges may be smaller, and `count` follows their real
            // area.
            const int bottom = std::min(p.height(), top + size);
            const int right = std::min(p.width(), left + size);
            int64_t sums[3] = {};
            for (int y = top; y < bottom; ++y) {
                const uchar* row = p.constScanLine(y);
                for (int x = left; x < right; ++x)
                    for (int c = 0; c < 3; ++c)
                        sums[c] += row[x * 3 + c];
            }
            const int64_t count = int64_t(bottom - top) * (right - left);
            // Adding half the count rounds to nearest: 256 pixels with the sum 25728 average 100.5
            // and give 101.
            for (int y = top; y < bottom; ++y) {
                uchar* row = p.scanLine(y);
                for (int x = left; x < right; ++x)
                    for (int c = 0; c < 3; ++c)
                        row[x * 3 + c] = uchar((sums[c] + count / 2) / count);
            }
        }
    return true;
}

// The window's levels counted afresh for each pixel; the darkest of the most common wins.
bool LoopOilify(QImage& p, int size) {
    // The windows must see unchanged neighbours, so reading goes to a deep copy while `p` is
    // overwritten.
    const QImage source = p.copy();
    const std::vector<uint8_t> levels = LevelPlane(source);
    // A size of 5 covers offsets -2 to 2; an even size of 4 covers -2 to 1, one more to the left
    // and top.
    const int width = p.width(), height = p.height(), low = -(size / 2);
    std::array<int, 256> counts{};
    std::array<std::array<int64_t, 3>, 256> sums{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Level 255 starts with a count of zero, so the first darker level counted replaces
            // it, and a window of pure white rightly keeps it. After the window the count of
            // `best` is at least one, which the division below needs.
            int best = 255;
            for (int dy = low; dy < low + size; ++dy)
                for (int dx = low; dx < low + size; ++dx) {
                    // Positions beyond the border repeat the nearest edge pixel, so a window
                    // always holds size * size samples.
                    const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
                    const int level = levels[size_t(sy) * size_t(width) + size_t(sx)];
                    ++counts[size_t(level)];
                    for (int c = 0; c < 3; ++c)
                        sums[size_t(level)][size_t(c)] += source.constScanLine(sy)[sx * 3 + c];
                    if (counts[size_t(level)] > counts[size_t(best)] ||
                        (counts[size_t(level)] == counts[size_t(best)] && level < best))
                        best = level;
                }
            for (int c = 0; c < 3; ++c)
                p.scanLine(y)[x * 3 + c] =
                    uchar((sums[size_t(best)][size_t(c)] + counts[size_t(best)] / 2) / counts[size_t(best)]);
            // Only the levels this window touched are reset, which is cheaper than clearing both
            // tables for each pixel. The walk must match the counting loops exactly, or leftovers
            // would leak into the next window.
            for (int dy = low; dy < low + size; ++dy)
                for (int dx = low; dx < low + size; ++dx) {
                    const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
                    const size_t level = levels[size_t(sy) * size_t(width) + size_t(sx)];
                    counts[level] = 0;
                    sums[level] = {};
                }
        }
    return true;
}

// Lit from the north-east: the level ahead of the light less the level behind it.
bool LoopEmboss(QImage& p, int depth) {
    // The levels are taken before any pixel is written, so the rows can be overwritten while later
    // rows still compare original values.
    const std::vector<uint8_t> levels = LevelPlane(p);
    const int width = p.width(), height = p.height();
    const auto at = [&](int x, int y) {
        return int(levels[size_t(std::clamp(y, 0, height - 1)) * size_t(width) + size_t(std::clamp(x, 0, width - 1))]);
    };
    for (int y = 0; y < height; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // A flat area becomes mid-grey 128. With depth 100 a level difference of 60 gives 188,
            // with depth 50 it gives 158, and a difference of -200 at full depth is cut to 0.
            const int v = std::clamp(128 + (at(x + 1, y - 1) - at(x - 1, y + 1)) * depth / 100, 0, 255);
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = uchar(v);
        }
    }
    return true;
}

bool LoopMotionBlur(QImage& p, int length, double degrees) {
    const QImage source = p.copy();
    const double angle = degrees * M_PI / 180.0;
    // The line is centred on the pixel: length 15 runs from -7 to 7, length 16 from -7 to 8.
    const int first = -((length - 1) / 2);
    std::vector<std::array<int, 2>> steps;
    // The offsets are the same for each pixel, so they are worked out once. The sine is negated
    // because y grows downwards: at 45 degrees, k = 7 gives (5, -5), up and to the right. Rounding
    // can produce the same offset twice; the repeats stay, so there are always `length` samples to
    // divide by.
    for (int k = first; k < first + length; ++k)
        steps.push_back({int(std::lround(k * std::cos(angle))), int(std::lround(-k * std::sin(angle)))});
    const int width = p.width(), height = p.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sums[3] = {};
            for (const std::array<int, 2>& step : steps) {
                const int sx = std::clamp(x + step[0], 0, width - 1);
                const int sy = std::clamp(y + step[1], 0, height - 1);
                for (int c = 0; c < 3; ++c)
                    sums[c] += source.constScanLine(sy)[sx * 3 + c];
            }
            for (int c = 0; c < 3; ++c)
                p.scanLine(y)[x * 3 + c] = uchar((sums[c] + length / 2) / length);
        }
    return true;
}

// Sums the whole window anew for each channel of each pixel, so the cost grows with the square of
// `dimension`: 25 reads a byte for 5. The source copy keeps averaged pixels out of later windows.
bool LoopAverage(QImage& p, int dimension) {
    const QImage source = p.copy();
    const int width = p.width(), height = p.height(), low = -(dimension / 2);
    const int count = dimension * dimension;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = low; dy < low + dimension; ++dy)
                    for (int dx = low; dx < low + dimension; ++dx)
                        sum += source.constScanLine(std::clamp(y + dy, 0, height - 1))[std::clamp(x + dx, 0, width - 1) * 3 + c];
                p.scanLine(y)[x * 3 + c] = uchar((sum + count / 2) / count);
            }
    return true;
}

bool LoopIntensityDetect(QImage& p, int low, int high) {
    const int width = p.width();
    for (int y = 0; y < p.height(); ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The level is read before the three bytes are overwritten, and no other pixel depends
            // on them, so no copy is needed. Both bounds belong to the range: 64 and 192
            // themselves turn white.
            const int level = Level(row + x * 3);
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = uchar(level >= low && level <= high ? 255 : 0);
        }
    }
    return true;
}

bool LoopAutoTrim(QImage& p, int threshold) {
    // The top left pixel sets the border colour. The pointer looks into `p` itself and holds only
    // while `p` is left unchanged, which is so until the final copy.
    const uchar* corner = p.constScanLine(0);
    const int width = p.width(), height = p.height();
    // The bounds start inside out, so the first differing pixel sets all four.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = p.constScanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(row[x * 3 + c] - corner[c]) > threshold) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    // Rows are visited downwards, so the latest hit is already the lowest and
                    // needs no max.
                    bottom = y;
                }
    }
    // A QRect made from two points includes both corners: (200, 200) to (5799, 3799) is 5600 by
    // 3600. If no pixel differs from the corner, the rectangle stays inside out, the copy is null
    // and the run counts as failed.
    p = p.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
    return !p.isNull();
}

bool LoopEqualize(QImage& p) {
    const std::array<int64_t, 256> counts = ByteCounts(p);
    // Each entry becomes the number of bytes at or below its value, and the last one the total. A
    // value with half of all bytes at or below it maps to 127.5, rounded to 128. The image must
    // not be empty, since the total is the divisor.
    std::array<int64_t, 256> below{};
    std::partial_sum(counts.begin(), counts.end(), below.begin());
    std::array<uint8_t, 256> table{};
    for (size_t v = 0; v < 256; ++v)
        table[v] = Rounded(255.0 * double(below[v]) / double(below[255]));
    MapBytes(p, table);
    return true;
}

bool LoopStretch(QImage& p) {
    const std::array<int64_t, 256> counts = ByteCounts(p);
    // Finds the darkest and brightest byte in use and spreads that range over 0 to 255: with 50
    // and 200, the value 125 becomes 128. The image needs at least two different byte values,
    // because their distance is the divisor.
    int low = 0, high = 255;
    while (low < 255 && counts[size_t(low)] == 0)
        ++low;
    while (high > 0 && counts[size_t(high)] == 0)
        --high;
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = Rounded(255.0 * (v - low) / (high - low));
    MapBytes(p, table);
    return true;
}

bool LoopCountColors(const QImage& p, int64_t& count) {
    // One bit for each possible 24-bit colour, 2 MB in all, allocated anew on each call and so
    // part of the measured time.
    std::vector<bool> seen(size_t(1) << 24);
    count = 0;
    const int width = p.width();
    for (int y = 0; y < p.height(); ++y) {
        const uchar* row = p.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Red is the highest byte of the key: red 1, green 2, blue 3 give 65536 + 512 + 3 =
            // 66051. Any one-to-one packing would give the same count.
            const size_t key = size_t(row[x * 3 + 2]) << 16 | size_t(row[x * 3 + 1]) << 8 | row[x * 3];
            if (!seen[key]) {
                seen[key] = true;
                ++count;
            }
        }
    }
    return true;
}

// Moves each value to the nearest of `levels` evenly spaced steps. Four levels are 0, 85, 170 and
// 255, so 100 becomes 85 and 128 becomes 170. At least two levels are needed, as levels - 1 is a
// divisor.
std::array<uint8_t, 256> PosterizeTable(int levels) {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = Rounded(std::round(v * (levels - 1) / 255.0) * 255.0 / (levels - 1));
    return table;
}

// Inverts values from the threshold up and keeps those below it: at 128, 127 stays, 128 becomes
// 127 and 200 becomes 55.
std::array<uint8_t, 256> SolarizeTable(int threshold) {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(v >= threshold ? 255 - v : v);
    return table;
}

// Each kit operation beside its baseline, measured in the same run on the same pixels:
// the imaging core called directly where the kit hands the work to it, else a plain
// single-thread loop.
struct SComparison {
    // The two names form the benchmark names: "Sharpen" with "Core" is registered as BM_KitSharpen
    // and BM_CoreSharpen.
    const char* name;
    const char* baseline;
    // A function and not an image, so that the pixels are made when a benchmark runs and not while
    // the table is registered.
    const QImage& (*pixels)();
    // The two sides report differently: the kit returns a code that RunKit compares with Success,
    // the baseline returns true when it worked.
    std::function<int(LBitmap&)> kit;
    std::function<bool(QImage&)> direct;
};

const std::vector<SComparison>& Comparisons() {
    // The table is static because the registered benchmarks keep references to its rows. The
    // arguments of a row belong together in their own units: the motion blur's 4500 is 45.0
    // degrees, and a negative Sharpen is set against the core's Soften.
    static const std::vector<SComparison> rows = {
        {"Sharpen", "Core", Photo, [](LBitmap& b) { return b.Sharpen(500); },
         [](QImage& p) { return CImgBlur::Sharpen(p, 50) == EImgStatus::Ok; }},
        {"Soften", "Core", Photo, [](LBitmap& b) { return b.Sharpen(-500); },
         [](QImage& p) { return CImgBlur::Soften(p, 50) == EImgStatus::Ok; }},
        {"Contrast", "Core", Photo, [](LBitmap& b) { return b.ChangeContrast(300); },
         [](QImage& p) { return CImgTone::Contrast(p, 30) == EImgStatus::Ok; }},
        {"Hue", "Core", Photo, [](LBitmap& b) { return b.ChangeHue(60); },
         [](QImage& p) { return CImgTone::AdjustHsv(p, 60, 0, 0) == EImgStatus::Ok; }},
        {"Saturation", "Core", Photo, [](LBitmap& b) { return b.ChangeSaturation(400); },
         [](QImage& p) { return CImgTone::AdjustHsv(p, 0, 40, 0) == EImgStatus::Ok; }},
        {"Mosaic", "Loop", Photo, [](LBitmap& b) { return b.Mosaic(16); }, [](QImage& p) { return LoopMosaic(p, 16); }},
        {"Oilify", "Loop", Photo, [](LBitmap& b) { return b.Oilify(5); }, [](QImage& p) { return LoopOilify(p, 5); }},
        {"Emboss", "Loop", Photo, [](LBitmap& b) { return b.Emboss(1, 100); }, [](QImage& p) { return LoopEmboss(p, 100); }},
        {"Posterize", "Loop", Photo, [](LBitmap& b) { return b.Posterize(4); },
         [](QImage& p) {
             // The table is built within the timed run, but its 256 entries weigh little against
             // 72 million bytes.
             MapBytes(p, PosterizeTable(4));
             return true;
         }},
        {"Solarize", "Loop", Photo, [](LBitmap& b) { return b.Solarize(128); },
         [](QImage& p) {
             MapBytes(p, SolarizeTable(128));
             return true;
         }},
        {"MotionBlur", "Loop", Photo, [](LBitmap& b) { return b.MotionBlur(15, 4500, false); },
         [](QImage& p) { return LoopMotionBlur(p, 15, 45.0); }},
        {"Average", "Loop", Photo, [](LBitmap& b) { return b.AverageFilter(5); },
         [](QImage& p) { return LoopAverage(p, 5); }},
        {"IntensityDetect", "Loop", Photo, [](LBitmap& b) { return b.IntensityDetect(64, 192); },
         [](QImage& p) { return LoopIntensityDetect(p, 64, 192); }},
        {"AutoTrim", "Loop", FramedPhoto, [](LBitmap& b) { return b.AutoTrim(10); },
         [](QImage& p) { return LoopAutoTrim(p, 10); }},
        {"Equalize", "Loop", Photo, [](LBitmap& b) { return b.HistoEqualize(0); }, LoopEqualize},
        {"Stretch", "Loop", Photo, [](LBitmap& b) { return b.StretchIntensity(); }, LoopStretch},
        {"CountColors", "Loop", Photo,
         [](LBitmap& b) {
             int64_t count = 0;
             const int code = b.CountColors(count);
             // The count is the real result here, so it is handed over explicitly; the pixel
             // pointer passed on by RunKit would not keep the counting alive.
             benchmark::DoNotOptimize(count);
             return code;
         },
         [](QImage& p) {
             int64_t count = 0;
             const bool counted = LoopCountColors(p, count);
             benchmark::DoNotOptimize(count);
             return counted;
         }},
    };
    return rows;
}

// Registers two benchmarks a row, the kit's directly before its baseline. The lambdas capture the
// row by reference and run long after this function has returned. The return value exists only so
// that a constant can be initialised with the call.
bool RegisterComparisons() {
    for (const SComparison& row : Comparisons()) {
        benchmark::RegisterBenchmark(("BM_Kit" + std::string(row.name)).c_str(),
                                     [&row](benchmark::State& state) { RunKit(state, row.pixels(), row.kit); })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(("BM_" + std::string(row.baseline) + row.name).c_str(),
                                     [&row](benchmark::State& state) { RunDirect(state, row.pixels(), row.direct); })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3);
    }
    return true;
}

// Initialising this constant performs the registration before main starts, when the library has
// yet to run its list. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool registered = RegisterComparisons();

} // namespace
