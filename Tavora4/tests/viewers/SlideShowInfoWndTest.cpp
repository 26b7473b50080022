/*
 * Checks the parts of the slide show's information window that work without the window itself:
 * ordering and collecting colour codes, building the configuration, stepping the toolbar choice
 * and drawing the swatches. Collecting takes two callbacks, one for a file's category ids and one
 * for a single category, and a fake table stands behind both. Drawing goes to a small image whose
 * pixels are then examined.
 */
#include "viewers/SlideShowInfoWnd.h"
#include "GuiTestApplication.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "viewers/SlideShowSettings.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <map>
#include <gtest/gtest.h>

namespace {

using Info = CSlideShowInfoWnd;

std::vector<QString> Names(const Info::ColorCodes& codes) {
    std::vector<QString> names;
    for (const Info::SColorCode& code : codes)
        names.push_back(code.Name);
    return names;
}

TEST(SlideShowInfoWndTest, ColorCodesOrderByCodeUnitsCaseSensitive) {
    const struct {
        QString lower, higher;
    } cases[] = {
        {"Zebra", "apple"},
        {"Tag", "Tag2"},
        // A surrogate pair (U+1F600) sorts before U+FF01 by code units.
        {QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\uFF01")},
    };
    for (const auto& c : cases) {
        // The lower name gets the higher id, 9 against 1, so an order that looked at the id first
        // would fail. In the first pair Z (0x5A) is below a (0x61), in the last 0xD83D is below
        // 0xFF01.
        EXPECT_TRUE(Info::SColorCode(9, 0, c.lower) < Info::SColorCode(1, 0, c.higher)) << c.lower.toStdString();
        EXPECT_FALSE(Info::SColorCode(1, 0, c.higher) < Info::SColorCode(9, 0, c.lower));
    }
    // The names are equal and id 1 is below 2, so a true result here would mean that the id breaks
    // ties.
    EXPECT_FALSE(Info::SColorCode(1, 0xFF, "Same") < Info::SColorCode(2, 0, "Same"));
}

// The categories of file 7, read from a table; ids without an entry cannot be read.
struct FakeCategories {
    // What the first callback returns. A test sets it to something other than Ok to make the
    // file's category list unreadable.
    uint32_t fileGroupsResult = TQErr::Ok;
    std::vector<uint32_t> ofFile;
    std::map<uint32_t, std::tuple<QString, uint32_t, COLORREF>> groups;

    Info::ColorCodes Collect(int32_t show = 1) const {
        return Info::CollectColorCodes(
            show, 7,
            [this](uint32_t file, std::vector<uint32_t>& ids) {
                EXPECT_EQ(file, 7u);
                // The ids are handed over even when the result is a failure, so the collecting
                // code has to go by the result and not by an empty list.
                ids = ofFile;
                return fileGroupsResult;
            },
            [this](uint32_t id, CTQGroup& group) {
                // An id that is in ofFile but not in groups acts as a category that cannot be
                // read.
                const auto found = groups.find(id);
                if (found == groups.end())
                    return uint32_t(10002);
                group.Name() = std::get<0>(found->second);
                group.Flags() = std::get<1>(found->second);
                group.Color() = std::get<2>(found->second);
                return TQErr::Ok;
            });
    }
};

TEST(SlideShowInfoWndTest, ColorCodesOfColourCodedReadableCategoriesByName) {
    FakeCategories fake;
    // Id 3 has no entry and is skipped. Bit 0x1 of the flags decides for the others: 0x2 lacks it,
    // so Hidden drops out, while 0x3 contains it, so Zebra stays.
    fake.ofFile = {1, 2, 3, 4, 5};
    fake.groups = {{1, {"apple", 0x1, 0x0000FF}},
                   {2, {"Hidden", 0x2, 0x00FF00}},
                   {4, {"Zebra", 0x3, 0xFF0000}},
                   {5, {"Mango", 0x1, 0x00FFFF}}};
    const Info::ColorCodes codes = fake.Collect();
    // Sorted by code units, M and Z come before the lower-case a, whatever the order of the ids.
    EXPECT_EQ(Names(codes), (std::vector<QString>{"Mango", "Zebra", "apple"}));
    EXPECT_EQ(codes[1].Id, 4u);
    EXPECT_EQ(codes[1].Color, 0xFF0000u);
}

TEST(SlideShowInfoWndTest, NoColorCodesWhenSwitchedOffOrUnreadable) {
    FakeCategories fake;
    fake.ofFile = {1};
    fake.groups = {{1, {"apple", 0x1, 0}}};
    // The same category would be listed with the option on, so the empty result comes from the
    // switch alone.
    EXPECT_TRUE(fake.Collect(0).empty());
    fake.fileGroupsResult = 10002;
    EXPECT_TRUE(fake.Collect().empty());
    // The result is set back to Ok, so that the last check depends only on the missing flag bit.
    fake.fileGroupsResult = TQErr::Ok;
    fake.groups = {{1, {"apple", 0x0, 0}}};
    EXPECT_TRUE(fake.Collect().empty());
}

TEST(SlideShowInfoWndTest, ConfigTakesTheInformationAreasOptions) {
    SSlideShowSettings options;
    // The two background colours differ, which shows that the configuration takes the information
    // area's one.
    options.backgroundColor = 0x111111;
    options.infoBackgroundColor = 0x222222;
    options.textColor = 0x333333;
    options.infoTemplate = "<b>{Image.Name}</b>";
    options.toolbarMode = 1;
    // Made-up addresses that are only compared. MakeConfig must pass these pointers on without
    // dereferencing them.
    auto* engine = reinterpret_cast<CTQWinEngine*>(uintptr_t(0x10));
    auto* document = reinterpret_cast<CTavoraDoc*>(uintptr_t(0x20));
    const Info::SConfig config = Info::MakeConfig(options, engine, document);
    EXPECT_EQ(config.BackColor, 0x222222u);
    EXPECT_EQ(config.TextColor, 0x333333u);
    EXPECT_EQ(config.InfoTemplate, "<b>{Image.Name}</b>");
    EXPECT_EQ(config.Toolbar, 1);
    EXPECT_EQ(config.Engine, engine);
    EXPECT_EQ(config.Document, document);
}

TEST(SlideShowInfoWndTest, ThreeToolbarCommandsComeBack) {
    // Three steps lead back to the start for each of 0, 1 and 2. A stored choice outside that
    // range goes to 0 instead.
    for (int32_t choice : {0, 1, 2})
        EXPECT_EQ(Info::NextToolbarChoice(Info::NextToolbarChoice(Info::NextToolbarChoice(choice))), choice);
    for (int32_t stored : {3, 5, -1})
        EXPECT_EQ(Info::NextToolbarChoice(stored), 0) << stored;
}

TEST(SlideShowInfoWndTest, SwatchesCloseUpAndEndAtTheRowsEdge) {
    GuiTestApplication();
    QImage image(40, 10, QImage::Format_RGB32);
    // A new QImage has undefined contents; the white fill makes pixels that nothing was drawn on
    // recognisable.
    image.fill(Qt::white);
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(200, 200, 200));
    palette.setColor(QPalette::Dark, QColor(50, 50, 50));
    // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    const Info::ColorCodes codes = {{1, 0x0000FF, "a"}, {2, 0x00FF00, "b"}, {3, 0xFF0000, "c"}};
    QPainter painter(&image);
    // Room for two swatches and a little: the third is not drawn.
    EXPECT_EQ(Info::DrawColorCodes(painter, codes, QRect(2, 1, 20, 8), palette), 2u);
    painter.end();
    // The row covers x 2 to 21 and y 1 to 8, and a swatch is as wide as the row is high, 8 pixels.
    // The first takes x 2 to 9 and the second 10 to 17; a third would need 18 to 25, so x 20 stays
    // white.
    EXPECT_EQ(image.pixelColor(5, 4), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(13, 4), QColor(0, 255, 0));
    // The left and top edges are drawn in the palette's Light colour, the right and bottom edges
    // in Dark.
    EXPECT_EQ(image.pixelColor(2, 4), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(5, 1), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(9, 4), QColor(50, 50, 50));
    EXPECT_EQ(image.pixelColor(5, 8), QColor(50, 50, 50));
    EXPECT_EQ(image.pixelColor(20, 4), QColor(Qt::white));
}

} // namespace
