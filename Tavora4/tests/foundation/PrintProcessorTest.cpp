/*
 * Checks the page layout record of the print processor: its margins in different units, its
 * starting values, and its way to the profile and back. SerializeProfile works in both directions,
 * storing when its first argument is true and loading when it is false. The tests that use the
 * profile redirect it to a temporary file first and then compare either the stored texts or the
 * record loaded by a processor. Some run under a German locale, because numbers in the profile
 * must not depend on the user's settings.
 */
#include "TQProfile.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "foundation/TQPrintProcessor.h"

#include <gtest/gtest.h>

namespace {

const QString Section = u"TQPrint\\PageLayout"_qs;

class PrintProcessorTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    // The profile's file is set for the whole process, so it is changed back here, while m_folder
    // still exists.
    void TearDown() override { CTQProfile::SetFile(QString()); }
    TempFolder m_folder;
};

struct Margins {
    double left, right, top, bottom;
};

// GetMargins fills four references in the order left, right, top, bottom, which is easily confused
// with the left, top, right, bottom used elsewhere.
Margins MarginsIn(const CTQPrintProcessor& processor, int32_t units) {
    Margins m{};
    processor.GetMargins(units, m.left, m.right, m.top, m.bottom);
    return m;
}

TEST(PrintProcessorMarginsTest, MarginsConvertThroughMillimetres) {
    CTQPrintProcessor processor;
    SPageLayout& layout = processor.PageLayout();
    layout.Units = SPageLayout::Centimeters;
    layout.MarginLeft = 2.0;
    layout.MarginRight = 1.0;
    layout.MarginTop = 0.5;
    layout.MarginBottom = 25.4;
    const Margins inches = MarginsIn(processor, SPageLayout::Inches);
    // 2 cm are 20 mm, and 20 / 25.4 gives 0.787401 inches. The bottom margin of 25.4 cm is 254 mm,
    // exactly 10 inches.
    EXPECT_DOUBLE_EQ(inches.left, 2.0 * 10 / 25.4);
    EXPECT_NEAR(inches.left, 0.787401, 1e-6);
    EXPECT_DOUBLE_EQ(inches.right, 10 / 25.4);
    EXPECT_DOUBLE_EQ(inches.top, 5 / 25.4);
    EXPECT_DOUBLE_EQ(inches.bottom, 10.0);
    const Margins mm = MarginsIn(processor, SPageLayout::Millimeters);
    EXPECT_DOUBLE_EQ(mm.left, 20.0);
    EXPECT_DOUBLE_EQ(mm.bottom, 254.0);

    // The stored unit comes back as stored, in the order left, right, top, bottom.
    const Margins same = MarginsIn(processor, SPageLayout::Centimeters);
    // Compared exactly, since no conversion may take place when the units agree; a detour through
    // millimetres could change the last bits.
    EXPECT_EQ(same.left, 2.0);
    EXPECT_EQ(same.right, 1.0);
    EXPECT_EQ(same.top, 0.5);
    EXPECT_EQ(same.bottom, 25.4);
}

TEST(PrintProcessorMarginsTest, ANewRecordIsCentredAndNotFitted) {
    // The layout is copied: the temporary processor is gone after this statement, and a reference
    // into it would dangle.
    const SPageLayout layout = CTQPrintProcessor().PageLayout();
    EXPECT_FALSE(layout.FitToPage);
    EXPECT_TRUE(layout.Center);
    EXPECT_EQ(layout.Scale, 100);
    EXPECT_EQ(layout.MarginLeft, 20.0);
    EXPECT_EQ(layout.MarginBottom, 20.0);
    EXPECT_EQ(layout.Units, SPageLayout::Millimeters);
    EXPECT_EQ(layout.ColorMode, SPageLayout::Color);
    EXPECT_FALSE(layout.Negative);
}

TEST_F(PrintProcessorTest, AnEmptySectionLoadsFittedNotCentredWithTwentyMillimetres) {
    CTQPrintProcessor processor;
    // Loading replaces the values of the new record even when no key is stored: FitToPage turns
    // from false to true and Center from true to false. The two sets of defaults differ and must
    // be kept apart.
    processor.SerializeProfile(false, Section);
    const SPageLayout& layout = processor.PageLayout();
    EXPECT_TRUE(layout.FitToPage);
    EXPECT_FALSE(layout.Center);
    EXPECT_EQ(layout.Scale, 100);
    EXPECT_EQ(layout.Units, SPageLayout::Millimeters);
    EXPECT_EQ(layout.ColorMode, SPageLayout::Color);
    EXPECT_FALSE(layout.Negative);
    for (double margin :
         {layout.MarginLeft, layout.MarginTop, layout.MarginRight, layout.MarginBottom})
        EXPECT_EQ(margin, 20.0);
}

TEST_F(PrintProcessorTest, StoredTextsReadInTheCLocale) {
    struct Case {
        const char16_t* stored;
        double margin;
    };
    // The longest leading number counts and the rest is ignored: "12,5" stops at the comma and
    // gives 12, " 7.25mm" skips the space and stops at the unit. Text without a number gives 0,
    // not the 20 of a missing key.
    const Case cases[] = {
        {u"abc", 0.0},   {u"", 0.0},         {u"12.5", 12.5},
        {u"12,5", 12.0}, {u" 7.25mm", 7.25}, {u"-3", -3.0},
    };
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        CTQProfile::WriteString(Section, u"MarginL"_qs, QString::fromUtf16(c.stored));
        CTQPrintProcessor processor;
        processor.SerializeProfile(false, Section);
        EXPECT_EQ(processor.PageLayout().MarginLeft, c.margin)
            << QString::fromUtf16(c.stored).toStdString();
    }
}

TEST_F(PrintProcessorTest, BooleansReadAnyNonZeroAndAreWrittenAsOne) {
    CTQProfile::WriteInt(Section, u"FitToPage"_qs, 5);
    CTQProfile::WriteInt(Section, u"Center"_qs, -1);
    CTQProfile::WriteInt(Section, u"Negative"_qs, 0);
    CTQPrintProcessor processor;
    processor.SerializeProfile(false, Section);
    EXPECT_TRUE(processor.PageLayout().FitToPage);
    EXPECT_TRUE(processor.PageLayout().Center);
    EXPECT_FALSE(processor.PageLayout().Negative);
    processor.SerializeProfile(true, Section);
    // Each fallback differs from the value expected, so a key that was not written would fail the
    // test.
    EXPECT_EQ(CTQProfile::GetInt(Section, u"FitToPage"_qs, 0), 1);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"Center"_qs, 0), 1);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"Negative"_qs, 9), 0);
}

TEST_F(PrintProcessorTest, MarginsAreWrittenWithAPointWhateverTheUsersLocale) {
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    CTQPrintProcessor processor;
    SPageLayout& layout = processor.PageLayout();
    layout.MarginTop = 12.5;
    layout.MarginRight = 0.1234567;
    layout.Scale = 75;
    layout.Units = SPageLayout::Inches;
    layout.ColorMode = SPageLayout::Grayscale;
    layout.Negative = true;
    processor.SerializeProfile(true, Section);
    // Six decimals are written, so 0.1234567 is stored as 0.123457. The left margin was not
    // touched and shows the record's own 20.
    EXPECT_EQ(CTQProfile::GetString(Section, u"MarginL"_qs), u"20.000000"_qs);
    EXPECT_EQ(CTQProfile::GetString(Section, u"MarginT"_qs), u"12.500000"_qs);
    EXPECT_EQ(CTQProfile::GetString(Section, u"MarginR"_qs), u"0.123457"_qs);

    CTQPrintProcessor loaded;
    loaded.SerializeProfile(false, Section);
    const SPageLayout& back = loaded.PageLayout();
    // The stored zero counts here; a missing key would have loaded as true.
    EXPECT_FALSE(back.FitToPage);
    EXPECT_TRUE(back.Center);
    EXPECT_EQ(back.Scale, 75);
    EXPECT_EQ(back.MarginTop, 12.5);
    EXPECT_EQ(back.MarginRight, 0.123457);
    EXPECT_EQ(back.Units, SPageLayout::Inches);
    EXPECT_EQ(back.ColorMode, SPageLayout::Grayscale);
    EXPECT_TRUE(back.Negative);
}

} // namespace
