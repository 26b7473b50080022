// The tone and filter operations: each forwards to one library call, which keeps to the
// operation rectangle.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

// The filters share this gate. Image demands a loaded image and records an error if there is none,
// Session quietly returns false without a session, and None passes the call on regardless. With
// exact only a result of 1 counts as success; otherwise any nonzero result does. The image info is
// not refreshed here, so an operation that changes size or depth has to do that itself, as
// GrayScale does.
bool KSPIP::LibraryCall(ECallGuard guard, bool exact, const std::function<int32_t()>& call) {
    if (guard == ECallGuard::Image && !NeedsImage())
        return false;
    if (guard == ECallGuard::Session && m_session == 0)
        return false;
    return Guarded(__LINE__, [&] {
        const int32_t result = call();
        return exact ? result == 1 : result != 0;
    });
}

bool KSPIP::AdjustHSV(int16_t hue, int16_t saturation, int16_t value) {
    // Three zero shifts change nothing, so the library is spared and the answer is true even with
    // no image loaded.
    if (hue == 0 && saturation == 0 && value == 0)
        return true;
    return LibraryCall(ECallGuard::None, false,
                       [&] { return cOpHSVAdjust(m_session, hue, saturation, value); });
}

bool KSPIP::AdjustRGB(int16_t red, int16_t green, int16_t blue) {
    // Unlike AdjustHSV there is no shortcut for zeros: the call goes to the library even when the
    // three amounts are 0.
    return LibraryCall(ECallGuard::None, false,
                       [&] { return cOpRGBAdjust(m_session, red, green, blue); });
}

bool KSPIP::AdjustGamma(double exponent) {
    return LibraryCall(ECallGuard::Session, true,
                       [&] { return cOpGammaAdjust(m_session, exponent); });
}

bool KSPIP::AdjustContrast(int16_t amount) {
    return LibraryCall(ECallGuard::Session, true, [&] { return cOpContrast(m_session, amount); });
}

bool KSPIP::AdjustBrightness(int16_t amount) {
    return LibraryCall(ECallGuard::Session, true, [&] { return cOpBrightness(m_session, amount); });
}

bool KSPIP::AutoContrast(double clipPercent) {
    return LibraryCall(ECallGuard::Session, true,
                       [&] { return cOpAutoContrast(m_session, clipPercent); });
}

bool KSPIP::AutoLevel(double clipPercent) {
    return LibraryCall(ECallGuard::Session, true,
                       [&] { return cOpAutoLevel(m_session, clipPercent); });
}

// The nine values go on unchanged, grouped by channel as low, middle, high. Keep that order: they
// share one type, so the compiler won't notice a swap.
bool KSPIP::AdjustLevels(uint16_t redLow, uint16_t redMid, uint16_t redHigh, uint16_t greenLow,
                         uint16_t greenMid, uint16_t greenHigh, uint16_t blueLow, uint16_t blueMid,
                         uint16_t blueHigh) {
    return LibraryCall(ECallGuard::Session, true, [&] {
        return cOpAdjustLevels(m_session, redLow, redMid, redHigh, greenLow, greenMid, greenHigh,
                               blueLow, blueMid, blueHigh);
    });
}

// Applies one set of levels to the three channels alike. The middle value is cut to 16 bits, so it
// has to lie between 0 and 65535; 65536 would arrive as 0.
bool KSPIP::AdjustLevels(uint16_t low, int middle, uint16_t high) {
    return AdjustLevels(low, uint16_t(middle), high, low, uint16_t(middle), high, low,
                        uint16_t(middle), high);
}

bool KSPIP::Sharpen(double strength) {
    return LibraryCall(ECallGuard::None, false, [&] { return cOpSharpen(m_session, strength); });
}

bool KSPIP::Soften(double strength) {
    return LibraryCall(ECallGuard::None, false, [&] { return cOpSoften(m_session, strength); });
}

// Demands an image, so calling it on an empty object leaves the no-image error set, while Sharpen
// and Soften go straight to the library. Copy with a soft edge and CreateAlphaSoftShadow rely on
// it to grade their masks.
bool KSPIP::GaussianBlur(double radius) {
    return LibraryCall(ECallGuard::Image, false,
                       [&] { return cOpGaussianBlurEx(m_session, radius); });
}

bool KSPIP::UnsharpMask(double radius, uint8_t amount, uint8_t threshold) {
    return LibraryCall(ECallGuard::Image, false,
                       [&] { return cOpUnsharpMaskEx(m_session, radius, amount, threshold); });
}

// Only a result of 1 counts as done here and in Median, while the blur and the unsharp mask take
// any nonzero result.
bool KSPIP::NoiseRemoval(int16_t strength) {
    return LibraryCall(ECallGuard::Image, true,
                       [&] { return cOpReduceNoise(m_session, strength); });
}

bool KSPIP::Median(int16_t side) {
    return LibraryCall(ECallGuard::Image, true, [&] { return cOpMedianFilter(m_session, side); });
}

// Stays outside LibraryCall because the info must be read again after the conversion. That happens
// whether or not the library succeeded, so the result is kept in a variable first.
bool KSPIP::GrayScale() {
    return Guarded(__LINE__, [&] {
        const bool done = cOpGrayScale(m_session) != 0;
        FillImageInfo(false, nullptr, 0, true);
        return done;
    });
}
