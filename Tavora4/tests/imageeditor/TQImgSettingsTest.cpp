/*
 * Checks how the image editor's settings travel to and from the profile: what a reset stores, what
 * a load gives for missing, malformed or too small values, and what a round trip keeps. Each test
 * works on a profile file in its own temporary folder, and most write raw text to a key or save
 * one settings object, then look at a freshly loaded object or at the stored text. The defaults
 * come in two sets, those of a new or reset object and those of a load that finds no key, and they
 * differ for some fields.
 */
#include "imageeditor/TQImgSettings.h"

#include "TQProfile.h"
#include "TempFolder.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kSection = QStringLiteral("TQImgSettings");

class TQImgSettingsTest : public ::testing::Test {
protected:
    // The profile is reached through static calls, so it is pointed at this test's folder before
    // any settings object is loaded or saved.
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override {
        // The profile file and the default locale are process-wide and would otherwise carry over
        // into later tests; the folder member is still alive at this point.
        CTQProfile::SetFile(QString());
        QLocale::setDefault(QLocale::c());
    }

    // Reads the whole section back as text. The map sorts by key, so a comparison does not depend
    // on the order in the file, and a key too many fails it as surely as one missing.
    std::map<QString, QString> Stored() const {
        std::map<QString, QString> stored;
        for (const QString& key : CTQProfile::ChildKeys(kSection))
            stored[key] = CTQProfile::GetValue(kSection, key).toString();
        return stored;
    }

    TempFolder m_folder;
};

} // namespace

TEST_F(TQImgSettingsTest, ResetThenSaveWritesEveryKeyWithItsResetValue) {
    // The stored form counts as well as the value: flags are written as 0 or 1 and print sizes
    // with six decimals.
    const std::map<QString, QString> golden = {
        {u"Type"_qs, u"0"_qs}, {u"Width"_qs, u"320"_qs}, {u"Height"_qs, u"200"_qs},
        {u"PercWidth"_qs, u"100"_qs}, {u"PercHeight"_qs, u"100"_qs}, {u"FixedWidth"_qs, u"800"_qs},
        {u"FixedHeight"_qs, u"600"_qs}, {u"DPIRes"_qs, u"72"_qs}, {u"PrintWidth"_qs, u"4.000000"_qs},
        {u"PrintHeight"_qs, u"4.000000"_qs}, {u"Res"_qs, u"72"_qs}, {u"PrintUnits"_qs, u"0"_qs},
        {u"ResUnits"_qs, u"0"_qs}, {u"Method"_qs, u"0"_qs}, {u"KeepAspect"_qs, u"1"_qs},
        {u"Brightness"_qs, u"0"_qs}, {u"Contrast"_qs, u"0"_qs}, {u"Gamma"_qs, u"100"_qs},
        {u"HistoContrast"_qs, u"0"_qs}, {u"Hue"_qs, u"0"_qs}, {u"Saturation"_qs, u"0"_qs},
        {u"Lightness"_qs, u"0"_qs}, {u"Posterize"_qs, u"4"_qs}, {u"Solarize"_qs, u"0"_qs},
        {u"Mosaic"_qs, u"3"_qs}, {u"Oilify"_qs, u"4"_qs}, {u"Noise"_qs, u"200"_qs},
        {u"NoiseChannel"_qs, u"0"_qs}, {u"Sharpen"_qs, u"0"_qs}, {u"Soften"_qs, u"0"_qs},
        {u"Blur"_qs, u"0"_qs}, {u"RemoveNoise"_qs, u"0"_qs}, {u"IntensityDetectLow"_qs, u"0"_qs},
        {u"IntensityDetectHi"_qs, u"255"_qs}, {u"EmbossDirection"_qs, u"0"_qs},
        {u"EmbossDepth"_qs, u"500"_qs}, {u"AutoTrim"_qs, u"0"_qs}, {u"FramerType"_qs, u"0"_qs},
        {u"FramerRect.left"_qs, u"4"_qs}, {u"FramerRect.top"_qs, u"4"_qs},
        {u"FramerRect.right"_qs, u"4"_qs}, {u"FramerRect.bottom"_qs, u"4"_qs},
        {u"FramerSym"_qs, u"1"_qs}, {u"FramerColor"_qs, u"65535"_qs}, {u"RemapRed"_qs, u"0"_qs},
        {u"RemapGreen"_qs, u"0"_qs}, {u"RemapBlue"_qs, u"0"_qs}, {u"HMSHi"_qs, u"100"_qs},
        {u"HMSMid"_qs, u"50"_qs}, {u"HMSShadow"_qs, u"0"_qs}, {u"UnsharpAmount"_qs, u"0"_qs},
        {u"UnsharpRadius"_qs, u"0"_qs}, {u"UnsharpThreshold"_qs, u"0"_qs},
        {u"GaussianBlur"_qs, u"20"_qs}, {u"MotionBlurVal"_qs, u"20"_qs},
        {u"MotionBlurRadius"_qs, u"180"_qs}, {u"MotionBlurMode"_qs, u"0"_qs},
        {u"RedEyeColor"_qs, u"0"_qs}, {u"RedEyeThreshold"_qs, u"0"_qs},
        {u"RedEyeLightness"_qs, u"100"_qs}, {u"RedEyeMode"_qs, u"0"_qs},
    };
    // A map silently drops a repeated key, so the count catches a duplicate or lost row in the
    // table above.
    ASSERT_EQ(golden.size(), 61u);
    CTQImgSettings settings;
    // Moves a field off its default, so the 320 expected for Width can only come from Reset.
    settings.Width = 1;
    settings.Reset();
    settings.Save();
    EXPECT_EQ(Stored(), golden);
}

// A new object and a load without keys disagree on purpose of this check: UnsharpAmount goes from
// 0 to 20, FramerSym from 1 to 0 and RedEyeLightness from 100 to 0. Replacing one set of defaults
// by the other would break it.
TEST_F(TQImgSettingsTest, AnEmptyProfileGivesTheMissingKeyValues) {
    CTQImgSettings settings;
    EXPECT_EQ(settings.UnsharpAmount, 0);
    EXPECT_EQ(settings.FramerSym, 1);
    EXPECT_EQ(settings.RedEyeLightness, 100);
    settings.Load();
    EXPECT_EQ(settings.UnsharpAmount, 20);
    EXPECT_EQ(settings.UnsharpRadius, 10);
    EXPECT_EQ(settings.UnsharpThreshold, 5);
    EXPECT_EQ(settings.FramerSym, 0);
    EXPECT_EQ(settings.RedEyeLightness, 0);
    EXPECT_EQ(uint32_t(settings.FramerColor), 0xFFFF0000u);
    EXPECT_EQ(settings.Width, 320);
    EXPECT_EQ(settings.PrintWidth, 4.0);
    EXPECT_TRUE(settings.KeepAspect);
    // Loading only reads: the values used for missing keys are not written back to the profile.
    EXPECT_TRUE(Stored().empty());
}

TEST_F(TQImgSettingsTest, PrintSizesAreReadInTheCLocaleWhateverTheUsers) {
    // German writes the decimal separator as a comma, so parsing or formatting by the user's
    // locale would give different results below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Leading space, a plus sign and trailing text are accepted, as in "7.5cm". Text without a
    // number, zero, negative, not-a-number and overflowing values give 4.0, the value for a
    // missing key.
    struct SCase {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"4.500000", 4.5}, {u" +12.25", 12.25}, {u"7.5cm", 7.5}, {u"4,5", 4.0},
        {u"abc", 4.0}, {u"", 4.0}, {u"0", 4.0}, {u"-3", 4.0}, {u"nan", 4.0}, {u"1e999", 4.0},
    };
    for (const SCase& c : cases) {
        CTQProfile::WriteString(kSection, u"PrintWidth"_qs, QString::fromUtf16(c.text));
        CTQImgSettings settings;
        settings.Load();
        // Exact comparison works because 4.5, 12.25 and 7.5 have exact binary forms.
        EXPECT_EQ(settings.PrintWidth, c.value) << QString::fromUtf16(c.text).toStdString();
    }
    // The writing direction, still under the German default: a point and six decimals.
    CTQImgSettings settings;
    settings.PrintHeight = 2.75;
    settings.Save();
    EXPECT_EQ(CTQProfile::GetString(kSection, u"PrintHeight"_qs), u"2.750000"_qs);
}

TEST_F(TQImgSettingsTest, ResolutionInDotsPerInch) {
    // The result is cut, not rounded: 118 in unit 1 is 118 * 2.54 = 299.72 and gives 299. Unit 2
    // multiplies by 25.4, so 10 gives 254. Unit 0 and the unknown unit 7 leave the number as it
    // is.
    struct SCase {
        int dpiRes;
        int units;
        int dpi;
    } cases[] = {{118, 1, 299}, {72, 0, 72}, {10, 2, 254}, {300, 7, 300}};
    for (const SCase& c : cases) {
        CTQImgSettings settings;
        settings.DPIRes = c.dpiRes;
        settings.ResUnits = c.units;
        EXPECT_EQ(settings.GetResolutionDpi(), c.dpi) << c.dpiRes << " " << c.units;
    }
}

TEST_F(TQImgSettingsTest, ValuesSurviveASaveAndALoad) {
    // The values differ from the defaults, so a field that was not saved or not loaded shows. The
    // rectangle's four sides differ from each other, which would reveal a mix-up of left and
    // bottom.
    CTQImgSettings saved;
    saved.PercWidth = 50;
    saved.PercHeight = 75;
    saved.KeepAspect = false;
    saved.FramerRect = {1, 2, 3, 9};
    saved.PrintWidth = 8.125;
    saved.MotionBlurRadius = -45;
    saved.ImageWidth = 1234;
    saved.Save();
    CTQImgSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.PercWidth, 50);
    EXPECT_EQ(loaded.PercHeight, 75);
    EXPECT_FALSE(loaded.KeepAspect);
    EXPECT_EQ(loaded.FramerRect.left, 1);
    EXPECT_EQ(loaded.FramerRect.bottom, 9);
    EXPECT_EQ(loaded.PrintWidth, 8.125);
    EXPECT_EQ(loaded.MotionBlurRadius, -45);
    // ImageWidth is not part of the profile: the 1234 set above is gone after the load and no key
    // was written for it.
    EXPECT_EQ(loaded.ImageWidth, 320);
    EXPECT_FALSE(Stored().contains(u"ImageWidth"_qs));
}

// A damaged profile's sizes and resolutions below the resize dialog's range read as if
// missing, so the dialog never divides by zero.
TEST_F(TQImgSettingsTest, ResizeValuesBelowTheirRangeReadAsMissing) {
    struct SCase {
        const char16_t* key;
        const char16_t* text;
        // A pointer to member lets a single loop check a different field in each row.
        int32_t CTQImgSettings::*field;
        int32_t value;
    } cases[] = {
        {u"Res", u"abc", &CTQImgSettings::Res, 72},
        {u"Res", u"0", &CTQImgSettings::Res, 72},
        {u"PercWidth", u"0", &CTQImgSettings::PercWidth, 100},
        {u"Width", u"-5", &CTQImgSettings::Width, 320},
        {u"DPIRes", u"0", &CTQImgSettings::DPIRes, 72},
        {u"FixedHeight", u"0", &CTQImgSettings::FixedHeight, 600},
        {u"Res", u"1", &CTQImgSettings::Res, 1},
        {u"Brightness", u"-50", &CTQImgSettings::Brightness, -50},
    };
    // The keys of earlier rows stay in the profile, so each row looks only at the field it has
    // just written. Res shows the edge of the range: 0 falls back to 72, while 1 is kept.
    // Brightness may be negative, so -50 survives.
    for (const SCase& c : cases) {
        CTQProfile::WriteString(kSection, QString::fromUtf16(c.key), QString::fromUtf16(c.text));
        CTQImgSettings settings;
        settings.Load();
        EXPECT_EQ(settings.*c.field, c.value) << QString::fromUtf16(c.key).toStdString() << " "
                                              << QString::fromUtf16(c.text).toStdString();
    }
}
