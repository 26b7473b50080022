/*
 * Tests the cache that keeps laid-out text lines for the cells, by its count of layouts made and
 * by the lines it hands out. A line is found by serial and slot, and is used again only if text,
 * width and font are still the same. Expected widths come from the metrics of the system's font,
 * so they hold on machines with different fonts.
 */
#include "thumbs/TIIconTextCache.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

QFont GuiFont() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace

// What each lookup of a line keeps and what it lays out again, from an empty cache of
// three lines.
TEST(TIIconTextCacheTest, ALineIsLaidOutAgainOnlyWhenItsTextWidthOrFontChangedOrItAgedOut) {
    const QFont font = GuiFont();
    QFont larger = font;
    // The height of a font in pixels, doubled, is sure to give another size than the one it came
    // from.
    larger.setPixelSize(QFontMetrics(font).height() * 2);
    struct SCase {
        const char* what;
        uint64_t serial;
        uint8_t slot;
        const char16_t* text;
        int width;
        bool larger;
        bool laidOut;
    };
    // The rows share one cache, so each depends on those before it and their order matters. After
    // "another cell" it is full with (1, 0), (1, 1) and (2, 0); a new text or width replaces a
    // line under its own key, and only (3, 0) pushes one out.
    const SCase cases[] = {
        {"first line", 1, 0, u"pic.jpg", 200, false, true},
        {"the same again", 1, 0, u"pic.jpg", 200, false, false},
        {"another slot of the cell", 1, 1, u"pic.jpg", 200, false, true},
        {"another cell", 2, 0, u"pic.jpg", 200, false, true},
        {"a new text under the same serial", 1, 0, u"pix.jpg", 200, false, true},
        {"the new text again", 1, 0, u"pix.jpg", 200, false, false},
        {"a narrower cell", 1, 0, u"pix.jpg", 20, false, true},
        // Three lines held: the least recently drawn (serial 1, slot 1) goes.
        {"a fourth line", 3, 0, u"x", 200, false, true},
        {"the line drawn last stays", 1, 0, u"pix.jpg", 20, false, false},
        {"the oldest went", 1, 1, u"pic.jpg", 200, false, true},
        {"another font empties the cache", 1, 0, u"pix.jpg", 20, true, true},
        {"in the new font it is kept", 1, 0, u"pix.jpg", 20, true, false},
        {"nothing of the old font is left", 3, 0, u"x", 200, false, true},
    };
    CTIIconTextCache cache(3);
    for (const SCase& c : cases) {
        // The counter only grows, so the difference belongs to this one lookup.
        const uint64_t before = cache.GetLayouts();
        const QString text = QString::fromUtf16(c.text);
        const CTIIconTextCache::SLine& line = cache.Line(c.serial, c.slot, text, c.width, c.larger ? larger : font);
        EXPECT_EQ(cache.GetLayouts() - before, c.laidOut ? 1u : 0u) << c.what;
        EXPECT_EQ(line.Source, text) << c.what;
        EXPECT_LE(cache.GetCount(), 3u) << c.what;
    }
}

// A text that does not fit is cut with "..." to the width, and its advance is what is
// drawn; one that fits is drawn whole.
TEST(TIIconTextCacheTest, ATextWiderThanTheCellIsCutToIt) {
    const QFont font = GuiFont();
    const QFontMetrics metrics(font);
    const QString name = u"holiday-by-the-sea-in-the-summer-of-the-long-drought.jpg"_qs;
    const int whole = metrics.horizontalAdvance(name);
    CTIIconTextCache cache;
    struct SCase {
        int width;
        bool cut;
    };
    // A width equal to the text's own must not cut it. At 12 pixels there may be no room even for
    // the dots, so an empty text is accepted too.
    for (const SCase c : {SCase{whole, false}, SCase{whole + 40, false}, SCase{whole / 2, true}, SCase{12, true}}) {
        // Serial and slot stay the same, so each width has to replace the line of the one before.
        const CTIIconTextCache::SLine& line = cache.Line(1, 0, name, c.width, font);
        EXPECT_LE(line.Advance, c.width) << c.width;
        EXPECT_EQ(line.Text.text() != name, c.cut) << c.width;
        EXPECT_EQ(line.Advance, metrics.horizontalAdvance(line.Text.text())) << c.width;
        if (c.cut) {
            EXPECT_TRUE(line.Text.text().isEmpty() || line.Text.text().endsWith(QChar(0x2026))) << c.width;
        }
    }
}
