/*
 * Checks the texts the application builds for times, file sizes and image dimensions, and the
 * default list of image attributes. The formatters run on an application object with fresh
 * settings and under a fixed US locale, because digit grouping and the decimal sign follow the
 * user's locale. The attribute list needs neither and is tested without the fixture.
 */
#include "GuiTestApplication.h"
#include "UserLocaleGuard.h"
#include "shell/ImageAttributes.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class DisplayFormatsTest : public testing::Test {
protected:
    // The dimension test reaches through GetSettings right away, so settings must be installed
    // before a test body runs.
    DisplayFormatsTest() { m_app.SetSettings(std::make_unique<CSettings>()); }

    QApplication& m_application = GuiTestApplication();
    UserLocaleGuard m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    CTavoraApp m_app;
};

TEST_F(DisplayFormatsTest, RemainingTimesTurnIntoMinutesRoundedUpAboveOneMinute) {
    struct Case {
        int32_t seconds;
        bool remaining;
        QString text;
    };
    // Up to 60 seconds the text stays in seconds; above that it counts begun minutes, so 61 gives
    // 2 and 121 gives 3. There are no hours: 3600 gives 60 minutes. For the largest 32-bit value,
    // 2147483647 / 60 is a little over 35791394 and rounds up, which a 32-bit sum of seconds and
    // 59 could not hold.
    const Case cases[] = {
        {60, true, u"Remaining: 60 seconds"_qs},
        {61, true, u"Remaining: 2 minutes"_qs},
        {120, true, u"Remaining: 2 minutes"_qs},
        {121, true, u"Remaining: 3 minutes"_qs},
        {5, false, u"Estimated time to complete: 5 seconds"_qs},
        {3600, false, u"Estimated time to complete: 60 minutes"_qs},
        {2147483647, true, u"Remaining: 35791395 minutes"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_app.FormatRemainingTime(c.seconds, c.remaining), c.text) << c.seconds;
}

TEST_F(DisplayFormatsTest, FileSizesSwitchUnitAboveEachPowerOf1024) {
    struct Case {
        int64_t bytes;
        QString text;
    };
    // The unit changes only above the limit: 1048576 bytes are still 1,024.00 KB, and one byte
    // more gives 1.00 MB. KB is the smallest unit, so 512 bytes show as 0.50 KB, and a negative
    // size keeps its sign.
    const Case cases[] = {
        {1048576, u"1,024.00 KB"_qs},
        {1048577, u"1.00 MB"_qs},
        {1073741824, u"1,024.00 MB"_qs},
        {1073741825 + 536870912, u"1.50 GB"_qs},
        {512, u"0.50 KB"_qs},
        {-2048, u"-2.00 KB"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_app.FormatFileSize(c.bytes), c.text) << c.bytes;
}

TEST_F(DisplayFormatsTest, DimensionsFollowTheUnitsAndResolutionOfTheSettings) {
    struct Case {
        int32_t units;
        int32_t dpi;
        QString pattern;
        QString text;
    };
    // At 300 dpi, 3000 pixels are 10 inches or 25.40 cm, and 2000 pixels are 6.67 inches or 16.93
    // cm. A pattern places #w, #h and #u freely and may repeat them; an empty one gives width x
    // height and the unit.
    const Case cases[] = {
        {0, 72, QString(), u"3,000 x 2,000 px"_qs},
        {2, 300, QString(), u"25.40 x 16.93 cm"_qs},
        {1, 300, u"#w by #h"_qs, u"10.00 by 6.67"_qs},
        {3, 300, u"#h#u/#w#u"_qs, u"169.33mm/254.00mm"_qs},
        {7, 300, QString(), u"3,000 x 2,000 px"_qs},   // an unknown unit shows pixels
        {1, 0, QString(), u"41.67 x 27.78 in"_qs},      // no resolution counts as 72
    };
    for (const Case& c : cases) {
        m_app.GetSettings()->Data.DimensionUnits = c.units;
        m_app.GetSettings()->Data.DisplayDPI = c.dpi;
        EXPECT_EQ(m_app.FormatDimensions(3000, 2000, c.pattern), c.text) << c.units;
    }
    // This guard replaces the US locale until the test ends. The numbers match the centimetre case
    // above, so only the decimal comma may differ.
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    m_app.GetSettings()->Data.DimensionUnits = 2;
    m_app.GetSettings()->Data.DisplayDPI = 300;
    EXPECT_EQ(m_app.FormatDimensions(3000, 2000, QString()), u"25,40 x 16,93 cm"_qs);
}

TEST(ImageAttributesTest, TheDefaultListHasTheAttributesInTheirOrder) {
    // The list starts with an entry of its own, so a size of 27 instead of 28 proves that filling
    // replaces the old content.
    std::vector<CImageAttributes::SAttribute> list = {{1, u"old"_qs}};
    CImageAttributes::FillDefaultList(list);
    ASSERT_EQ(list.size(), 27u);
    EXPECT_EQ(list[0], (CImageAttributes::SAttribute{48001, u"File Name"_qs}));
    // The order is not that of the ids: 48020 and 48021 come before 48003. That is why entries are
    // checked by position.
    EXPECT_EQ(list[2], (CImageAttributes::SAttribute{48020, u"File Name w/o Extension"_qs}));
    EXPECT_EQ(list[3], (CImageAttributes::SAttribute{48021, u"Friendly Folder Name"_qs}));
    EXPECT_EQ(list[4], (CImageAttributes::SAttribute{48003, u"File URI"_qs}));
    EXPECT_EQ(list[20], (CImageAttributes::SAttribute{48019, u"Media ID"_qs}));
    EXPECT_EQ(list[21], (CImageAttributes::SAttribute{48022, u"Rating"_qs}));
    EXPECT_EQ(list[26], (CImageAttributes::SAttribute{48027, u"Categories (incl. indirect, fully qualified)"_qs}));
    for (const auto& attribute : list)
        EXPECT_FALSE(attribute.name.isEmpty()) << attribute.id;
}

} // namespace
