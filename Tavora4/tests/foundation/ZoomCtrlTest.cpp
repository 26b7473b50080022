/*
 * Checks a control with a row of four zoom buttons that does no zooming itself. A click becomes a
 * ZoomMessage to the parent with the button's code, 0 to 3, as its first parameter, and the
 * parent's reply comes back as the result of OnCommand. The first tests use a plain recording
 * parent; the tip test needs the main frame, which supplies the texts and shows them in its status
 * line.
 */
#include "foundation/ZoomCtrl.h"
#include "KSWindowMessageEvent.h"
#include "MainFrameFixture.h"
#include "TQGUIWinDefs.h"
#include "ToolTipTestSupport.h"
#include "WidgetImage.h"
#include "res/Tavora4Strings.h"

#include <QDialog>
#include <QTest>
#include <vector>

namespace {

// A parent that records the zoom codes it is sent and answers with a reply of its own.
class ZoomParent : public QWidget {
public:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto& m = static_cast<KSWindowMessageEvent&>(*event);
        if (m.Message() == CZoomCtrl::ZoomMessage()) {
            codes.push_back(m.WParam());
            EXPECT_EQ(m.LParam(), 0);
            // A reply that depends on the code shows that OnCommand returns the parent's own
            // answer: code 2 gives 102.
            m.SetReply(intptr_t(100 + m.WParam()));
        }
        return true;
    }
    std::vector<uintptr_t> codes;
};

class ZoomCtrlTest : public ::testing::Test {
protected:
    // Runs before the fixture object is made, whose widget members need the application to exist.
    static void SetUpTestSuite() { GuiTestApplication(); }
    void SetUp() override {
        m_parent.resize(200, 60);
        ASSERT_TRUE(m_zoom.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 110, 28}, &m_parent, 1002));
        m_parent.show();
    }
    ZoomParent m_parent;
    // Comes after the parent, so it is destroyed first and the parent does not delete it as a
    // child.
    CZoomCtrl m_zoom;
};

TEST_F(ZoomCtrlTest, FourButtonsInARowWithTheirIdsAndPictures) {
    EXPECT_EQ(m_zoom.objectName(), u"ZoomCtrl"_qs);
    EXPECT_EQ(m_zoom.GetDlgCtrlID(), 1002u);
    // Each button is 24 wide with a gap of 2, so the left edges are 26 apart.
    const int lefts[] = {2, 28, 54, 80};
    for (size_t i = 0; i < 4; ++i) {
        const QToolButton& button = m_zoom.GetButton(i);
        EXPECT_EQ(button.geometry(), QRect(lefts[i], 2, 24, 24)) << i;
        EXPECT_EQ(CTQWnd::GetDlgCtrlID(&button), CZoomCtrl::ZoomInId + i);
        EXPECT_FALSE(button.icon().isNull()) << i;
    }
    EXPECT_EQ(m_zoom.GetButton(3).geometry().left() + m_zoom.GetButton(3).width(), 104);
    // Between and beside the buttons the control shows the button face.
    const QImage image = WidgetImage(m_zoom);
    const QColor face = m_zoom.palette().color(QPalette::Button);
    // Point 27 lies in the gap between the first button, which ends at 25, and the second, which
    // starts at 28; point 106 lies beyond the last, which ends before 104.
    for (const QPoint& p : {QPoint(0, 0), QPoint(27, 10), QPoint(106, 20)})
        EXPECT_EQ(image.pixelColor(p), face) << p.x();
}

TEST_F(ZoomCtrlTest, AClickSendsItsCodeAndChangesNothingItself) {
    const QImage before = WidgetImage(m_zoom);
    for (size_t code = 0; code < 4; ++code)
        QTest::mouseClick(&m_zoom.GetButton(code), Qt::LeftButton);
    EXPECT_EQ(m_parent.codes, (std::vector<uintptr_t>{0, 1, 2, 3}));
    EXPECT_EQ(WidgetImage(m_zoom), before);
    EXPECT_EQ(m_zoom.GetButton(2).geometry(), QRect(54, 2, 24, 24));

    m_parent.codes.clear();
    EXPECT_EQ(m_zoom.OnCommand(CZoomCtrl::FitId), 102);
    // An id that belongs to none of the buttons returns 0 and sends the parent nothing.
    EXPECT_EQ(m_zoom.OnCommand(1712), 0);
    EXPECT_EQ(m_parent.codes, (std::vector<uintptr_t>{2}));
}

class ZoomCtrlTipTest : public MainFrameFixture {};

TEST_F(ZoomCtrlTipTest, AButtonsTipComesFromTheMainFrame) {
    CMainFrame& frame = Frame();
    RegisterTavora4Strings();
    QDialog dialog;
    CZoomCtrl zoom;
    ASSERT_TRUE(zoom.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 110, 28}, &dialog, 1002));
    dialog.show();
    const QString tips[] = {u"Zoom In"_qs, u"Zoom Out"_qs, u"Fit to window"_qs, u"Zoom to original size"_qs};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownToolTip(&zoom.GetButton(i)), tips[i]);
        // Showing a tip also puts its text into the frame's status line.
        EXPECT_EQ(frame.GetStatusText(), tips[i]);
    }
}

} // namespace
