// Tone and sharpness operations: they change the colour channels of every pixel and
// leave the fourth byte of 32-bit pixels alone.
#include "LBitmap.h"

#include "LKitPalette.h"
#include "LKitPixelStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Colour bytes per pixel and the step from one pixel to the next.
struct SChannels {
    int colours;
    int step;
};

// Depths of 8, 24 and 32 bits give 1, 3 and 3 colour bytes; only the step counts the fourth byte.
SChannels ChannelsOf(const QImage& image) {
    const int step = image.depth() / 8;
    return {std::min(step, 3), step};
}

// Gaussian weights of one side and the centre, summing to 1 over the whole kernel.
std::vector<float> GaussianKernel(int radius) {
    // The spread is half the radius, but at least 0.5: radius 10 gives 5 and radius 1 gives 0.5.
    const double sigma = std::max(0.5, radius / 2.0);
    std::vector<float> weights(size_t(radius) + 1);
    double sum = 0;
    for (int i = 0; i <= radius; ++i) {
        weights[size_t(i)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        // Only one side is stored, so weights off the centre count twice. Radius 1 has raw weights
        // 1 and 0.135, a sum of 1.271, and in the end 0.787 and 0.107.
        sum += i == 0 ? weights[0] : 2.0 * weights[size_t(i)];
    }
    for (float& w : weights)
        w = float(w / sum);
    return weights;
}

// One channel blurred along rows, then along columns, edges repeated.
std::vector<float> Blur(const std::vector<float>& plane, int width, int height,
                        const std::vector<float>& kernel) {
    // A Gaussian can be split into a pass along rows and one along columns: radius 10 costs 21 +
    // 21 products per pixel instead of 441. The kernel must have the form GaussianKernel gives it,
    // centre first and then one side.
    const int radius = int(kernel.size()) - 1;
    std::vector<float> across(plane.size());
    std::vector<float> out(plane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[size_t(std::abs(k))] *
                       plane[size_t(y) * size_t(width) + size_t(std::clamp(x + k, 0, width - 1))];
            across[size_t(y) * size_t(width) + size_t(x)] = sum;
        }
    // Reads the finished first pass, not the plane, and needs its rows below y as well; the passes
    // therefore cannot share one loop.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[size_t(std::abs(k))] *
                       across[size_t(std::clamp(y + k, 0, height - 1)) * size_t(width) + size_t(x)];
            out[size_t(y) * size_t(width) + size_t(x)] = sum;
        }
    return out;
}

} // namespace

std::array<uint8_t, 256> LBitmap::GammaTable(unsigned gamma) {
    // Gamma counts in hundredths, and 0 is taken as 100, which avoids a division by zero. Gamma
    // 200 gives exponent 0.5, which lifts level 64 to 128; levels 0 and 255 stay put.
    const double exponent = 100.0 / (gamma == 0 ? 100 : gamma);
    std::array<uint8_t, 256> table {};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(std::lround(255.0 * std::pow(v / 255.0, exponent)));
    return table;
}

int LBitmap::GammaCorrect(unsigned gamma) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (gamma == 0)
        return Report(ErrorInvalidParameter);
    // The table would map each level to itself.
    if (gamma == 100)
        return Success;
    return MapChannels(GammaTable(gamma));
}

// Sends every colour byte through the table. The caller must have expanded a palette already, as
// GammaCorrect does; otherwise the table would be applied to palette indexes.
int LBitmap::MapChannels(const std::array<uint8_t, 256>& table) {
    const QImage before = RgnBackup();
    const int width = m_pixels.width();
    const int height = m_pixels.height();
    LKitPixelStep::With(m_pixels.depth() / 8, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        constexpr int kColours = LKitPixelStep::ColoursOf(kStep);
        for (int y = 0; y < height; ++y) {
            uchar* row = m_pixels.scanLine(y);
            if constexpr (kStep == kColours) {
                // Without a fourth byte a row's colour bytes follow each other.
                for (int i = 0; i < width * kStep; ++i)
                    row[i] = table[row[i]];
            } else {
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < kColours; ++c)
                        row[x * kStep + c] = table[row[x * kStep + c]];
            }
        }
    });
    KeepOutsideRgn(before);
    return Success;
}

// Sharpens by moving each colour away from its blurred value, by amount percent of the difference
// between them.
int LBitmap::UnsharpMask(int amount, int radius, int threshold, int colorSpace) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (colorSpace != ColorSpaceRGB)
        return Report(ErrorNotSupported);
    if (amount < 0 || radius < 1 || radius > 1000 || threshold < 0)
        return Report(ErrorInvalidParameter);
    const int width = m_pixels.width();
    const int height = m_pixels.height();
    const SChannels channels = ChannelsOf(m_pixels);
    const QImage before = RgnBackup();
    const std::vector<float> kernel = GaussianKernel(radius);
    // One plane serves all the channels in turn. Round c writes only the bytes of channel c, so
    // the next round still reads unchanged values.
    std::vector<float> plane(size_t(width) * size_t(height));
    for (int c = 0; c < channels.colours; ++c) {
        for (int y = 0; y < height; ++y) {
            const uchar* row = m_pixels.constScanLine(y);
            for (int x = 0; x < width; ++x)
                plane[size_t(y) * size_t(width) + size_t(x)] = row[x * channels.step + c];
        }
        const std::vector<float> blurred = Blur(plane, width, height, kernel);
        for (int y = 0; y < height; ++y) {
            uchar* row = m_pixels.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                const float difference = plane[i] - blurred[i];
                // Small differences stay as they are, to leave nearly even areas alone. A
                // difference equal to the threshold is already sharpened.
                if (std::fabs(difference) < float(threshold))
                    continue;
                // With a value of 120, a blurred value of 100 and amount 50, the result is 120 +
                // 20 * 50 / 100 = 130.
                const float v = plane[i] + difference * float(amount) / 100.0f;
                // The limits are long because std::clamp needs all its arguments of one type and
                // lround returns long. Rounding and clamping come before the cast, which would
                // wrap.
                row[x * channels.step + c] = uchar(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::SpatialFilter(int filter) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    // The weights of the centre, the four side and the four corner neighbours.
    int centre = 0, side = 0, corner = 0;
    if (filter == FilterEdgeEnhance) {
        // In both filters the weights add up to 0, so even areas turn black and what remains are
        // pixels brighter than their surroundings. A centre of 100 with four sides of 90 gives 400
        // - 360 = 40.
        centre = 4;
        side = -1;
    } else if (filter == FilterEdgeEnhanceMore) {
        centre = 8;
        side = corner = -1;
    } else {
        return Report(ErrorNotSupported);
    }
    const int width = m_pixels.width();
    const int height = m_pixels.height();
    const SChannels channels = ChannelsOf(m_pixels);
    // The row above has already been overwritten when row y is worked out, so the neighbours must
    // come from a copy.
    const QImage source = m_pixels.copy();
    const QImage before = RgnBackup();
    for (int y = 0; y < height; ++y) {
        // Outside the image the edge row is repeated, and left and right below do the same for
        // columns, so the weights still add up to 0 at the border.
        const uchar* above = source.constScanLine(std::max(0, y - 1));
        const uchar* here = source.constScanLine(y);
        const uchar* below = source.constScanLine(std::min(height - 1, y + 1));
        uchar* out = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int left = std::max(0, x - 1) * channels.step;
            const int at = x * channels.step;
            const int right = std::min(width - 1, x + 1) * channels.step;
            for (int c = 0; c < channels.colours; ++c) {
                const int sides = above[at + c] + below[at + c] + here[left + c] + here[right + c];
                const int corners = above[left + c] + above[right + c] + below[left + c] + below[right + c];
                const int sum = centre * here[at + c] + side * sides + corner * corners;
                // A pixel darker than its neighbours gives a negative sum, which becomes 0 instead
                // of wrapping to a bright value.
                out[at + c] = uchar(std::clamp(sum, 0, 255));
            }
        }
    }
    KeepOutsideRgn(before);
    return Success;
}
