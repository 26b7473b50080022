/*
 * Turns the editor's raw parameters into decoder options and finishes the developed picture.
 * OptionsOf sets up the decoding, Tone then changes contrast and saturation on the decoded pixels,
 * and Sharpen works on the bitmap. The three finishing levels index small tables whose entry 0
 * means no change, and linear development skips both finishing steps.
 */
#include "TQRawDevelopment.h"

#include "LBitmap.h"
#include "RAWParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Red, green, blue and second green of the fixed lights, daylight to flash.
constexpr std::array<std::array<float, 4>, 5> kLightMultipliers{{
    {2.05f, 1.0f, 1.45f, 1.0f},  // daylight
    {2.25f, 1.0f, 1.30f, 1.0f},  // cloudy
    {1.35f, 1.0f, 2.45f, 1.0f},  // tungsten
    {1.75f, 1.0f, 2.05f, 1.0f},  // fluorescent
    {2.15f, 1.0f, 1.35f, 1.0f},  // flash
}};
// Indexed directly by the noise setting, so it needs an entry for each value from 0 to
// MaxNoiseRemoval.
constexpr std::array<float, 5> kNoiseThresholds{0, 100, 200, 400, 800};
// Low, normal, high.
constexpr std::array<double, 4> kContrastStrengths{0, 0.15, 0.30, 0.50};
constexpr std::array<double, 4> kSaturationScales{1, 1.10, 1.25, 1.45};
constexpr std::array<int, 4> kSharpenAmounts{0, 40, 80, 150};

// Anything outside 1 to 3 becomes 0, so the result can index the four-entry tables without a
// further check.
int LevelOf(int32_t value) { return value >= 1 && value <= 3 ? int(value) : 0; }

// The S-curve x - s sin(2 pi x) / (2 pi) of [0, 1] onto itself: steeper by 1 + s at the
// middle, flatter at the ends, rising for every s below 1.
template <typename T>
std::vector<T> ContrastCurve(double strength) {
    constexpr double top = double(std::numeric_limits<T>::max());
    // One entry for each value of T, 256 or 65536, so that a pixel value is its own index.
    std::vector<T> curve(size_t(top) + 1);
    for (size_t i = 0; i < curve.size(); ++i) {
        const double x = double(i) / top;
        // With strength 0.5 in 8 bits, entry 64 becomes 44 and entry 191 becomes 211, while both
        // ends stay where they are.
        const double y = x - strength * std::sin(2 * std::numbers::pi * x) / (2 * std::numbers::pi);
        curve[i] = T(std::lround(std::clamp(y, 0.0, 1.0) * top));
    }
    return curve;
}

template <typename T>
void ToneRows(QImage& pixels, int channels, double contrast, double saturation) {
    constexpr double top = double(std::numeric_limits<T>::max());
    const std::vector<T> curve = ContrastCurve<T>(contrast);
    for (int y = 0; y < pixels.height(); ++y) {
        // Each row is fetched anew because QImage may pad rows beyond their last pixel.
        T* p = reinterpret_cast<T*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x, p += channels) {
            // The grey is the plain mean after the curve, taken before any channel is overwritten.
            // Curved values 200, 100 and 60 give 120; a scale of 1.25 then makes them 220, 95 and
            // 45, with the mean unchanged unless a value is clamped.
            const double grey = (double(curve[p[0]]) + curve[p[1]] + curve[p[2]]) / 3.0;
            // A fourth channel, as in RGBX64, is stepped over and keeps its value.
            for (int c = 0; c < 3; ++c) {
                const double v = grey + (double(curve[p[c]]) - grey) * saturation;
                p[c] = T(std::lround(std::clamp(v, 0.0, top)));
            }
        }
    }
}

} // namespace

SImgRawOptions CTQRawDevelopment::OptionsOf(const CRAWParameters& parameters) {
    SImgRawOptions options;
    options.linear = parameters.Linear != 0;
    options.autoBrightness = parameters.AutoLevels != 0;
    options.cameraWhiteBalance = parameters.WhiteBalance == CRAWParameters::WhiteBalanceAsShot;
    options.autoWhiteBalance = parameters.WhiteBalance == CRAWParameters::WhiteBalanceAutomatic;
    if (parameters.WhiteBalance >= CRAWParameters::WhiteBalanceDaylight &&
        parameters.WhiteBalance <= CRAWParameters::WhiteBalanceFlash) {
        // The table rows must follow the order of the white balance constants from daylight to
        // flash.
        const auto& light = kLightMultipliers[size_t(parameters.WhiteBalance - CRAWParameters::WhiteBalanceDaylight)];
        std::copy(light.begin(), light.end(), options.multipliers);
    } else if (!options.autoWhiteBalance) {
        // As shot and unknown values both end here, so some white balance is always chosen.
        options.cameraWhiteBalance = true;
    }
    options.medianPasses = parameters.SuppressFalseColor ? 3 : 0;
    // A setting out of range leaves the threshold at the default of SImgRawOptions.
    if (parameters.NoiseRemoval >= 0 && parameters.NoiseRemoval <= CRAWParameters::MaxNoiseRemoval)
        options.noiseThreshold = kNoiseThresholds[size_t(parameters.NoiseRemoval)];
    return options;
}

void CTQRawDevelopment::Tone(const CRAWParameters& parameters, QImage& pixels) {
    if (parameters.Linear)
        return;
    const double contrast = kContrastStrengths[size_t(LevelOf(parameters.Contrast))];
    const double saturation = kSaturationScales[size_t(LevelOf(parameters.Saturation))];
    // Comparing doubles exactly works because both come straight from the tables.
    if (contrast == 0 && saturation == 1)
        return;
    if (pixels.format() == QImage::Format_BGR888)
        ToneRows<uint8_t>(pixels, 3, contrast, saturation);
    else if (pixels.format() == QImage::Format_RGBX64)
        ToneRows<uint16_t>(pixels, 4, contrast, saturation);
}

int CTQRawDevelopment::Sharpen(const CRAWParameters& parameters, LBitmap& bitmap) {
    const int amount = kSharpenAmounts[size_t(LevelOf(parameters.Sharpness))];
    if (parameters.Linear || amount == 0)
        return LBase::Success;
    return bitmap.UnsharpMask(amount, 1, 0, LBitmap::ColorSpaceRGB);
}
