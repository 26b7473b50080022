/*
 * Keeps the editor's command parameters in step with the profile by walking tables instead of
 * naming each field in each method. Reset, Load and Save share kInts for plain integers and
 * kFramerSides for the border; print sizes, the aspect flag and the image size are handled by hand
 * beside them. A new integer setting thus needs one row in kInts, while a setting of another type
 * needs a line in all three methods.
 */
#include "imageeditor/TQImgSettings.h"

#include "TQProfile.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using S = CTQImgSettings;

// As a minimum this rejects nothing, since no int32_t is smaller.
constexpr int32_t kAny = std::numeric_limits<int32_t>::min();

// One stored integer: its key, its field, its value after Reset, its value when missing,
// and the least value taken from the profile.
struct SIntKey {
    // The key is the name in the profile, so renaming one makes values stored under the old name
    // read as missing.
    const char* key;
    // A pointer to member, so one row serves whichever settings object the loop runs on.
    int32_t S::*field;
    int32_t reset;
    int32_t missing;
    int32_t minimum;
};

struct SFramerKey {
    const char* key;
    int32_t S::SFramerRect::*side;
};

// Columns are key, field, reset, missing, minimum. Where reset and missing differ, a new object
// and a loaded one differ too: UnsharpAmount is 0 after Reset but 20 after Load from an empty
// profile. Rows with minimum 1 are the sizes, percents and resolutions.
const SIntKey kInts[] = {
    {"Type", &S::Type, 0, 0, kAny},
    {"Width", &S::Width, 320, 320, 1},
    {"Height", &S::Height, 200, 200, 1},
    {"PercWidth", &S::PercWidth, 100, 100, 1},
    {"PercHeight", &S::PercHeight, 100, 100, 1},
    {"FixedWidth", &S::FixedWidth, 800, 800, 1},
    {"FixedHeight", &S::FixedHeight, 600, 600, 1},
    {"DPIRes", &S::DPIRes, 72, 72, 1},
    {"Res", &S::Res, 72, 72, 1},
    {"PrintUnits", &S::PrintUnits, 0, 0, kAny},
    {"ResUnits", &S::ResUnits, 0, 0, kAny},
    {"Method", &S::Method, 0, 0, kAny},
    {"Brightness", &S::Brightness, 0, 0, kAny},
    {"Contrast", &S::Contrast, 0, 0, kAny},
    {"Gamma", &S::Gamma, 100, 100, kAny},
    {"HistoContrast", &S::HistoContrast, 0, 0, kAny},
    {"Hue", &S::Hue, 0, 0, kAny},
    {"Saturation", &S::Saturation, 0, 0, kAny},
    {"Lightness", &S::Lightness, 0, 0, kAny},
    {"Posterize", &S::Posterize, 4, 4, kAny},
    {"Solarize", &S::Solarize, 0, 0, kAny},
    {"Mosaic", &S::Mosaic, 3, 3, kAny},
    {"Oilify", &S::Oilify, 4, 4, kAny},
    {"Noise", &S::Noise, 200, 200, kAny},
    {"NoiseChannel", &S::NoiseChannel, 0, 0, kAny},
    {"Sharpen", &S::Sharpen, 0, 0, kAny},
    {"Soften", &S::Soften, 0, 0, kAny},
    {"Blur", &S::Blur, 0, 0, kAny},
    {"RemoveNoise", &S::RemoveNoise, 0, 0, kAny},
    {"IntensityDetectLow", &S::IntensityDetectLow, 0, 0, kAny},
    {"IntensityDetectHi", &S::IntensityDetectHi, 255, 255, kAny},
    {"EmbossDirection", &S::EmbossDirection, 0, 0, kAny},
    {"EmbossDepth", &S::EmbossDepth, 500, 500, kAny},
    {"AutoTrim", &S::AutoTrim, 0, 0, kAny},
    {"FramerType", &S::FramerType, 0, 0, kAny},
    {"FramerSym", &S::FramerSym, 1, 0, kAny},
    {"FramerColor", &S::FramerColor, 0x0000FFFF, int32_t(0xFFFF0000u), kAny},
    {"RemapRed", &S::RemapRed, 0, 0, kAny},
    {"RemapGreen", &S::RemapGreen, 0, 0, kAny},
    {"RemapBlue", &S::RemapBlue, 0, 0, kAny},
    {"HMSHi", &S::HMSHi, 100, 100, kAny},
    {"HMSMid", &S::HMSMid, 50, 50, kAny},
    {"HMSShadow", &S::HMSShadow, 0, 0, kAny},
    {"UnsharpAmount", &S::UnsharpAmount, 0, 20, kAny},
    {"UnsharpRadius", &S::UnsharpRadius, 0, 10, kAny},
    {"UnsharpThreshold", &S::UnsharpThreshold, 0, 5, kAny},
    {"GaussianBlur", &S::GaussianBlur, 20, 20, kAny},
    {"MotionBlurVal", &S::MotionBlurVal, 20, 20, kAny},
    {"MotionBlurRadius", &S::MotionBlurRadius, 180, 180, kAny},
    {"MotionBlurMode", &S::MotionBlurMode, 0, 0, kAny},
    {"RedEyeColor", &S::RedEyeColor, 0, 0, kAny},
    {"RedEyeThreshold", &S::RedEyeThreshold, 0, 0, kAny},
    {"RedEyeLightness", &S::RedEyeLightness, 100, 0, kAny},
    {"RedEyeMode", &S::RedEyeMode, 0, 0, kAny},
};

// Framer borders: 4 after Reset and when missing.
const SFramerKey kFramerSides[] = {
    {"FramerRect.left", &S::SFramerRect::left},
    {"FramerRect.top", &S::SFramerRect::top},
    {"FramerRect.right", &S::SFramerRect::right},
    {"FramerRect.bottom", &S::SFramerRect::bottom},
};
constexpr int32_t kFramerBorder = 4;
constexpr double kPrintSize = 4.0;
constexpr double kLeastPrintSize = 0.01;

const QString& ProfileSection() {
    static const QString section = QString::fromLatin1(CTQImgSettings::Section);
    return section;
}

QString Key(const char* key) { return QString::fromLatin1(key); }

// "%f" in the C locale, whatever the user's.
QString FormatPrintSize(double value) { return QString::number(value, 'f', 6); }

// The number at the start of the text, read in the C locale (leading blanks and a plus
// sign allowed, as the C library reads it); `fallback` when it starts with none, or it is
// not finite or below the least print size.
double ParsePrintSize(const QString& text, double fallback) {
    // Trimming and dropping one plus sign is needed because std::from_chars accepts neither
    // leading blanks nor a plus.
    QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // Text after the number is ignored, so "8.5 in" gives 8.5. A decimal comma ends the number:
    // "0,5" reads as 0, falls below 0.01 and gives the fallback. The finite test is needed because
    // from_chars also accepts "inf" and "nan".
    if (error != std::errc() || end == bytes.constData() || !std::isfinite(value) || value < kLeastPrintSize)
        return fallback;
    return value;
}

double ReadPrintSize(const char* key) {
    // The default goes through the same text form, so a missing key is parsed like a stored one
    // and gives 4.0.
    return ParsePrintSize(CTQProfile::GetString(ProfileSection(), Key(key), FormatPrintSize(kPrintSize)), kPrintSize);
}

} // namespace

void CTQImgSettings::Reset() {
    for (const SIntKey& k : kInts)
        this->*k.field = k.reset;
    ImageWidth = 320;
    ImageHeight = 200;
    PrintWidth = PrintHeight = kPrintSize;
    KeepAspect = true;
    for (const SFramerKey& k : kFramerSides)
        FramerRect.*k.side = kFramerBorder;
}

void CTQImgSettings::Load() {
    // Gives the image size its 320 x 200, as no key is read for it.
    Reset();
    for (const SIntKey& k : kInts) {
        const int32_t value = CTQProfile::GetInt(ProfileSection(), Key(k.key), k.missing);
        // A value that is too small is replaced, not clamped: a stored Width of 0 becomes 320, not
        // 1.
        this->*k.field = value < k.minimum ? k.missing : value;
    }
    for (const SFramerKey& k : kFramerSides)
        FramerRect.*k.side = CTQProfile::GetInt(ProfileSection(), Key(k.key), kFramerBorder);
    PrintWidth = ReadPrintSize("PrintWidth");
    PrintHeight = ReadPrintSize("PrintHeight");
    KeepAspect = CTQProfile::GetInt(ProfileSection(), Key("KeepAspect"), 1) != 0;
}

// Writes fields as they are, without the minimum check; Load applies that on the way back in.
void CTQImgSettings::Save() const {
    for (const SIntKey& k : kInts)
        CTQProfile::WriteInt(ProfileSection(), Key(k.key), this->*k.field);
    for (const SFramerKey& k : kFramerSides)
        CTQProfile::WriteInt(ProfileSection(), Key(k.key), FramerRect.*k.side);
    CTQProfile::WriteString(ProfileSection(), Key("PrintWidth"), FormatPrintSize(PrintWidth));
    CTQProfile::WriteString(ProfileSection(), Key("PrintHeight"), FormatPrintSize(PrintHeight));
    CTQProfile::WriteInt(ProfileSection(), Key("KeepAspect"), KeepAspect ? 1 : 0);
}

// Converts DPIRes only, not Res. With 28 per centimetre, 28 x 2.54 = 71.12 gives 71; with 3 per
// millimetre, 76.2 gives 76. Unknown units are taken as per inch.
int32_t CTQImgSettings::GetResolutionDpi() const {
    switch (ResUnits) {
    case 1:
        return int32_t(DPIRes * 2.54);
    case 2:
        return int32_t(DPIRes * 25.4);
    default:
        return DPIRes;
    }
}
