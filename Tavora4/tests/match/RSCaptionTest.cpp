/*
 * Checks a caption widget: how it formats the selection totals, how much width it reserves for the
 * info text, its height and the colours it paints. The fixture sets a US locale, known colours and
 * a flat background before it creates the caption, so that texts and pixels compare with exact
 * values. Tests either read the caption's getters or grab it into an image and collect the colours
 * of an area.
 */
#include "PaneTestApp.h"
#include "TQGUIWinDefs.h"
#include "UserLocaleGuard.h"
#include "match/RSCaption.h"
#include "shell/RessourceCache.h"

#include <set>

namespace {

class RSCaptionTest : public PaneAppFixture {
protected:
    RSCaptionTest() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
        m_app->GetResourceCache().Load();
        Resources().CaptionColor = RGB(0, 0, 200);
        Resources().CaptionTextColor = RGB(255, 255, 255);
        Resources().CaptionFilteredTextColor = RGB(255, 0, 0);
        Settings().GradientUI = false;
        m_parent.resize(600, 60);
        EXPECT_TRUE(m_caption.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 600, 40}, &m_parent, 3302));
    }

    CRessourceCache& Resources() { return m_app->GetResourceCache(); }
    // The caption takes the size as two 32-bit halves: 5 GB (5,368,709,120) goes in as high 1 and
    // low 1,073,741,824.
    void SetSize(uint64_t bytes, uint32_t count = 3) {
        m_caption.SetSelectionTotals(count, uint32_t(bytes), uint32_t(bytes >> 32));
    }
    // The alpha byte is masked off, so results compare with plain 0xRRGGBB values.
    std::set<QRgb> Colours(const QRect& area) {
        const QImage image = m_caption.grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::set<QRgb> colours;
        // QRect's bottom and right lie inside the area, hence the inclusive loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                colours.insert(image.pixel(x, y) & 0xFFFFFFu);
        return colours;
    }

    UserLocaleGuard m_locale;
    // Declared before the caption so that it is destroyed after it; a QWidget parent would
    // otherwise delete a child that is a member.
    QWidget m_parent;
    CRSCaption m_caption;
};

// One megabyte exactly still reads as 1,024.00 KB; one byte more switches the unit. A size of zero
// gives no text, even with one file selected.
TEST_F(RSCaptionTest, SelectionTotalsShowKilobytesUpToOneMegabyteAndMegabytesAbove) {
    const struct {
        uint32_t count;
        uint64_t size;
        QString text;
    } cases[] = {
        {3, 1'048'576, u"  (3 / 1,024.00 KB)"_qs},
        {3, 1'048'577, u"  (3 / 1.00 MB)"_qs},
        {1234, 2048, u"  (1,234 / 2.00 KB)"_qs},
        {1, 0, QString()},
        {0, 0, QString()},
        // Beyond four gigabytes the high half counts.
        {2, 5ull * 1024 * 1'048'576, u"  (2 / 5,120.00 MB)"_qs},
    };
    const QFontMetrics gui(Resources().GUIFont);
    m_caption.SetInfoText(u"5 images"_qs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SetSize(c.size, c.count);
        EXPECT_EQ(m_caption.FormatSelectionTotals(), c.text);
        // The wider of the two texts decides the width, plus 24 pixels.
        EXPECT_EQ(m_caption.GetInfoWidth(),
                  std::max(gui.horizontalAdvance(u"5 images"_qs), gui.horizontalAdvance(c.text)) + 24);
    }
}

TEST_F(RSCaptionTest, SelectionTotalsFollowTheUserLocale) {
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& [size, text] : {std::pair{uint64_t(1'048'576), u"  (12.345 / 1.024,00 KB)"_qs},
                                     std::pair{uint64_t(1'048'577), u"  (12.345 / 1,00 MB)"_qs}}) {
        SetSize(size, 12'345);
        EXPECT_EQ(m_caption.FormatSelectionTotals(), text);
    }
}

TEST_F(RSCaptionTest, TheHeightIsTheCaptionFontsHeightPlusSixteen) {
    EXPECT_EQ(m_caption.GetHeight(), QFontMetrics(Resources().BoldFont).height() + 16);
}

TEST_F(RSCaptionTest, TheTextTakesTheFilteredColourWhileAFilterIsOn) {
    m_caption.SetTitle(u"Results for Interactive Selection [1] (3 results)"_qs);
    m_caption.SetInfoText(u"5 images"_qs);
    const QRect inside = m_caption.rect().adjusted(8, 8, -8, -8);
    const QRgb white = 0xFFFFFF;
    const QRgb red = 0xFF0000;
    EXPECT_TRUE(Colours(inside).count(white));
    EXPECT_FALSE(Colours(inside).count(red));
    m_caption.SetFiltered(true);
    EXPECT_TRUE(Colours(inside).count(red));
    EXPECT_FALSE(Colours(inside).count(white));
}

TEST_F(RSCaptionTest, TheBackgroundIsFlatWithoutTheGradientOptionAndShadedWithIt) {
    // One pixel row: more than ten colours in it means that the gradient runs from left to right.
    const QRect band(2, 2, 590, 1);
    EXPECT_EQ(Colours(band), std::set<QRgb>{0x0000C8});
    Settings().GradientUI = true;
    EXPECT_GT(Colours(band).size(), 10u);
}

TEST_F(RSCaptionTest, ALongTitleEndsInAnEllipsisBeforeTheInfoText) {
    m_caption.SetInfoText(u"12,345 images"_qs);
    m_caption.SetTitle(QString(200, u'W'));
    // The title's area ends where the info text's reserved width begins.
    const int titleEnd = m_caption.width() - 8 - m_caption.GetInfoWidth();
    // Eight columns right after the title's area must hold background only, 0xC8 being the blue of
    // 200.
    const QRect gap(titleEnd, 8, 8, m_caption.height() - 16);
    EXPECT_EQ(Colours(gap), std::set<QRgb>{0x0000C8});
}

} // namespace
