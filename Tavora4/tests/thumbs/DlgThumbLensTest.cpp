/*
 * Opens a thumbnail size popup on a shared SThumbZoom record, works its slider, mode buttons and
 * close button, and checks what reaches the record. A test fills m_zoom first and then calls Open,
 * because the popup takes its mode and slider position from the record while it opens. A slider
 * change ends the popup and writes the record, whereas closing it or clicking its background
 * leaves the record as it was.
 */
#include "PaneTestApp.h"
#include "thumbs/DlgThumbLens.h"

#include <QTest>
#include <memory>

namespace {

class DlgThumbLensTest : public PaneAppFixture {
protected:
    // Set m_zoom before calling this, since OnInitDialog turns the record into mode, range and
    // position. The caller owns the popup and must keep the pointer while it reads the result.
    std::unique_ptr<CDlgThumbLens> Open(int32_t largest = 120) {
        auto popup = std::make_unique<CDlgThumbLens>(m_zoom, 30, 40, std::pair<int32_t, int32_t>{80, largest}, nullptr);
        popup->OnInitDialog();
        popup->show();
        return popup;
    }
    static std::vector<QString> Texts(const CDlgThumbLens& popup) {
        return {popup.Text(CDlgThumbLens::IdMinimum), popup.Text(CDlgThumbLens::IdValue),
                popup.Text(CDlgThumbLens::IdMaximum)};
    }

    // The popup writes its result here, so the record has to outlive it. As a fixture member it
    // does, because a test's local popup is destroyed first.
    SThumbZoom m_zoom;
};

TEST_F(DlgThumbLensTest, TheStoredSizeChoosesTheModeAndTheSlidersRange) {
    struct SCase {
        SThumbZoom zoom;
        int32_t largest;
        bool percentage;
        int minimum;
        int maximum;
        int position;
        std::vector<QString> texts;
    };
    // One slider step is 2% or 10 pixels: a scale of 0.5 sits at 25, a fixed size of 160 at 16. A
    // largest size of 1024 gives 102 steps, so the top is 1020px, while 120 still gives a range up
    // to 200px. Stored values outside the range are pulled to its ends, 3.0 to 100% and 10 to
    // 40px.
    const SCase cases[] = {
        {{0, 0.5}, 120, true, 1, 50, 25, {u"2%"_qs, u"50%"_qs, u"100%"_qs}},
        {{0, 1.0}, 120, true, 1, 50, 50, {u"2%"_qs, u"100%"_qs, u"100%"_qs}},
        {{0, 3.0}, 120, true, 1, 50, 50, {u"2%"_qs, u"100%"_qs, u"100%"_qs}},
        {{160, 1.0}, 120, false, 4, 20, 16, {u"40px"_qs, u"160px"_qs, u"200px"_qs}},
        {{300, 1.0}, 1024, false, 4, 102, 30, {u"40px"_qs, u"300px"_qs, u"1020px"_qs}},
        {{10, 1.0}, 1024, false, 4, 102, 4, {u"40px"_qs, u"40px"_qs, u"1020px"_qs}},
    };
    for (const SCase& c : cases) {
        m_zoom = c.zoom;
        const auto popup = Open(c.largest);
        const QSlider& slider = *popup->Slider();
        EXPECT_EQ(popup->IsPercentage(), c.percentage) << c.zoom.fixedSize << " " << c.zoom.scale;
        EXPECT_EQ(popup->Mode(CDlgThumbLens::IdFixedSize)->isChecked(), !c.percentage);
        EXPECT_EQ(slider.minimum(), c.minimum);
        EXPECT_EQ(slider.maximum(), c.maximum);
        EXPECT_EQ(slider.value(), c.position);
        EXPECT_EQ(slider.pageStep(), c.percentage ? 2 : 10);
        EXPECT_EQ(slider.tickInterval(), c.percentage ? 2 : 10);
        EXPECT_EQ(Texts(*popup), c.texts);
        EXPECT_EQ(popup->pos(), QPoint(30, 40));
        EXPECT_TRUE(popup->windowTitle().isEmpty());
    }
}

TEST_F(DlgThumbLensTest, AKeyOnTheSliderWritesTheNewSizeAtOnceAndEndsThePopup) {
    struct SCase {
        SThumbZoom zoom;
        Qt::Key key;
        SThumbZoom written;
    };
    // From position 25, Right goes to 26, which is 0.52, and PageDown goes back two steps to 23,
    // which is 0.46. PageUp from 160 would reach 26 but stops at 20, hence 200. The member that
    // does not belong to the mode keeps its value.
    const SCase cases[] = {
        {{0, 0.5}, Qt::Key_Right, {0, 0.52}},
        {{0, 0.5}, Qt::Key_PageDown, {0, 0.46}},
        {{0, 0.5}, Qt::Key_End, {0, 1.0}},
        {{160, 1.0}, Qt::Key_Left, {150, 1.0}},
        {{160, 1.0}, Qt::Key_Home, {40, 1.0}},
        {{160, 1.0}, Qt::Key_PageUp, {200, 1.0}},
    };
    for (const SCase& c : cases) {
        m_zoom = c.zoom;
        const auto popup = Open();
        popup->Slider()->setFocus();
        QTest::keyClick(popup->Slider(), c.key);
        EXPECT_EQ(popup->result(), CDlgThumbLens::ResultWritten) << c.key;
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(m_zoom.fixedSize, c.written.fixedSize) << c.key;
        EXPECT_DOUBLE_EQ(m_zoom.scale, c.written.scale) << c.key;
    }
}

TEST_F(DlgThumbLensTest, DraggingTheHandleChangesOnlyTheTextUntilItIsReleased) {
    m_zoom = {0, 0.5};
    const auto popup = Open();
    QSlider& slider = *popup->Slider();
    // Marking the handle as held makes the position changes count as a drag. Position 45 already
    // reads 90%, but the record stays at 0.5 until the handle is let go.
    slider.setSliderDown(true);
    slider.setSliderPosition(40);
    slider.setSliderPosition(45);
    EXPECT_EQ(popup->Text(CDlgThumbLens::IdValue), u"90%"_qs);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_DOUBLE_EQ(m_zoom.scale, 0.5);
    slider.setSliderDown(false);
    EXPECT_EQ(popup->result(), CDlgThumbLens::ResultWritten);
    EXPECT_DOUBLE_EQ(m_zoom.scale, 0.9);
    EXPECT_EQ(m_zoom.fixedSize, 0);
}

TEST_F(DlgThumbLensTest, SwitchingModeAndClosingLeavesTheRecord) {
    m_zoom = {0, 0.5};
    const auto popup = Open(1024);
    // The record has no fixed size here, so the switch starts at the lower end, 40px. Switching
    // back finds 50% again.
    QTest::mouseClick(popup->Mode(CDlgThumbLens::IdFixedSize), Qt::LeftButton);
    EXPECT_FALSE(popup->IsPercentage());
    EXPECT_EQ(Texts(*popup), (std::vector<QString>{u"40px"_qs, u"40px"_qs, u"1020px"_qs}));
    QTest::mouseClick(popup->Mode(CDlgThumbLens::IdPercentage), Qt::LeftButton);
    EXPECT_EQ(Texts(*popup), (std::vector<QString>{u"2%"_qs, u"50%"_qs, u"100%"_qs}));
    QTest::mouseClick(popup->Mode(CDlgThumbLens::IdFixedSize), Qt::LeftButton);
    // Return must not end the popup. This is checked before the close button is used, so the
    // result read afterwards comes from that click.
    QTest::keyClick(popup.get(), Qt::Key_Return);
    EXPECT_TRUE(popup->isVisible());
    QTest::mouseClick(popup->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(popup->result(), CDlgThumbLens::IdCancel);
    EXPECT_EQ(m_zoom.fixedSize, 0);
    EXPECT_DOUBLE_EQ(m_zoom.scale, 0.5);
}

TEST_F(DlgThumbLensTest, AClickOnTheBackgroundEndsThePopupWithoutWriting) {
    m_zoom = {160, 1.0};
    const auto popup = Open();
    // Two pixels in from the bottom right corner the click meets the popup itself and not one of
    // its controls.
    QTest::mouseClick(popup.get(), Qt::LeftButton, {}, QPoint(popup->width() - 2, popup->height() - 2));
    EXPECT_EQ(popup->result(), CDlgThumbLens::ResultBackground);
    EXPECT_EQ(m_zoom.fixedSize, 160);
    EXPECT_DOUBLE_EQ(m_zoom.scale, 1.0);
}

} // namespace
