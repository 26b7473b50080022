// The tone and filter calls; each acts within the session's operation rectangle.
#include "PolyImagePro.h"

#include "PIPOperations.h"

#include "ImgBlur.h"
#include "ImgLayout.h"
#include "ImgMask.h"
#include "ImgRank.h"
#include "ImgTone.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Strength arguments given as doubles, limited before they become integers.
int Strength(double value) {
    // The range check has to come before the cast, because converting a double that does not fit
    // an int is undefined in C++. So 1e9 becomes 1000, 2.9 is cut to 2, and NaN or an infinity
    // gives 0, not a limit.
    return std::isfinite(value) ? int(std::clamp(value, -1000.0, 1000.0)) : 0;
}

// Halves the caller's radius into the sigma that the Gaussian code takes, so 5 gives 2.5. A NaN or
// infinite radius gives 0; a negative one is halved like any other and passed on.
double Sigma(double radius) {
    return std::isfinite(radius) ? radius / 2 : 0;
}

} // namespace

// Tone calls such as this one pass 0 as the second argument of InArea, since a pixel's new value
// needs no neighbours. The lambda copies the arguments and returns the status of the CImgTone
// call, which InArea turns into the call's result.
int32_t cOpHSVAdjust(uint32_t session, int16_t hue, int16_t saturation, int16_t value) {
    return CPIPOperations::InArea(session, 0, [=](QImage& pixels) {
        return CImgTone::AdjustHsv(pixels, hue, saturation, value);
    });
}

int32_t cOpRGBAdjust(uint32_t session, int16_t red, int16_t green, int16_t blue) {
    return CPIPOperations::InArea(
        session, 0, [=](QImage& pixels) { return CImgTone::AdjustRgb(pixels, red, green, blue); });
}

int32_t cOpGammaAdjust(uint32_t session, double exponent) {
    return CPIPOperations::InArea(
        session, 0, [=](QImage& pixels) { return CImgTone::Gamma(pixels, exponent); });
}

int32_t cOpContrast(uint32_t session, int16_t amount) {
    return CPIPOperations::InArea(
        session, 0, [=](QImage& pixels) { return CImgTone::Contrast(pixels, amount); });
}

int32_t cOpBrightness(uint32_t session, int16_t amount) {
    return CPIPOperations::InArea(
        session, 0, [=](QImage& pixels) { return CImgTone::Brightness(pixels, amount); });
}

int32_t cOpAutoContrast(uint32_t session, double clipPercent) {
    return CPIPOperations::InArea(session, 0, [=](QImage& pixels) {
        // A NaN or infinite percentage is replaced by 0 here, so AutoContrast is only given finite
        // numbers. Finite values outside 0 to 100 are passed on as they are.
        return CImgTone::AutoContrast(pixels, std::isfinite(clipPercent) ? clipPercent : 0);
    });
}

int32_t cOpAutoLevel(uint32_t session, double clipPercent) {
    return CPIPOperations::InArea(session, 0, [=](QImage& pixels) {
        return CImgTone::AutoLevel(pixels, std::isfinite(clipPercent) ? clipPercent : 0);
    });
}

int32_t cOpAdjustLevels(uint32_t session, uint16_t redBlack, uint16_t redMid, uint16_t redWhite,
                        uint16_t greenBlack, uint16_t greenMid, uint16_t greenWhite,
                        uint16_t blueBlack, uint16_t blueMid, uint16_t blueWhite) {
    // The order is black, mid, white for red, then green, then blue, so green's mid value sits at
    // index 4. Levels takes the nine values by position, and a swap here would change the wrong
    // channel without any error.
    const std::array<int, 9> levels = {redBlack,   redMid,    redWhite, greenBlack, greenMid,
                                       greenWhite, blueBlack, blueMid,  blueWhite};
    // The array is captured by reference, so this relies on InArea having finished with the lambda
    // by the time it returns.
    return CPIPOperations::InArea(session, 0,
                                  [&](QImage& pixels) { return CImgTone::Levels(pixels, levels); });
}

int32_t cOpGrayScale(uint32_t session) {
    // This goes through Change and not InArea because the two cases differ: with an operation
    // rectangle the pixels are greyed in place, and without one the whole image gets new pixels
    // from Grey.
    return CPIPOperations::Change(session, [](CPIPSession& s, CImgImage& image) {
        if (const QRect area = CPIPOperations::OpRect(s); !area.isEmpty())
            return CImgArea::Apply(image, area, 0,
                                   [](QImage& pixels) { return CImgTone::GreyInPlace(pixels); });
        // The mask is taken before SetPixels replaces the pixels and is put back afterwards, so
        // the transparency is not lost with the old pixels. A failed Grey returns before the image
        // is touched.
        const QImage mask = CImgMask::Of(image);
        QImage grey = CImgTone::Grey(CImgLayout::Workable(image.Pixels()));
        if (grey.isNull())
            return EImgStatus::OutOfMemory;
        image.SetPixels(std::move(grey));
        image.SetAlphaPlane(mask);
        return EImgStatus::Ok;
    });
}

int32_t cOpSharpen(uint32_t session, double strength) {
    return CPIPOperations::InArea(
        session, 1, [=](QImage& pixels) { return CImgBlur::Sharpen(pixels, Strength(strength)); });
}

int32_t cOpSoften(uint32_t session, double strength) {
    return CPIPOperations::InArea(
        session, 1, [=](QImage& pixels) { return CImgBlur::Soften(pixels, Strength(strength)); });
}

int32_t cOpGaussianBlurEx(uint32_t session, double radius) {
    const double sigma = Sigma(radius);
    // Reach and Gaussian must be given the same sigma, because the reach tells InArea how far the
    // blur looks beyond a pixel. Computing sigma once, outside the lambda, keeps the two in step.
    return CPIPOperations::InArea(session, CImgBlur::Reach(sigma), [=](QImage& pixels) {
        return CImgBlur::Gaussian(pixels, sigma);
    });
}

int32_t cOpUnsharpMaskEx(uint32_t session, double radius, uint8_t amount, uint8_t threshold) {
    const double sigma = Sigma(radius);
    return CPIPOperations::InArea(session, CImgBlur::Reach(sigma), [=](QImage& pixels) {
        return CImgBlur::UnsharpMask(pixels, sigma, amount, threshold);
    });
}

int32_t cOpReduceNoise(uint32_t session, int16_t strength) {
    return CPIPOperations::InArea(
        session, 1, [=](QImage& pixels) { return CImgRank::ReduceNoise(pixels, strength); });
}

int32_t cOpMedianFilter(uint32_t session, int16_t side) {
    // A window of side 5 looks 2 pixels to each side of its centre, hence the division by 2. The
    // clamp covers only this reach: a side of 0 or -3 counts as 1 and gives reach 0, while Median
    // receives the caller's side unchanged.
    return CPIPOperations::InArea(session, std::clamp<int>(side, 1, CImgRank::kMaxSide) / 2,
                                  [=](QImage& pixels) { return CImgRank::Median(pixels, side); });
}
