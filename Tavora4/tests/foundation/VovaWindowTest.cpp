/*
 * Runs a CVovaWindow inside a small parent widget and checks its loading, messages, context menu,
 * focus and tips. A test first changes any setting that is taken over at creation, then calls
 * Create, sends the pane events or files, and reads the outcome from the pane itself. Settings
 * that are looked up at each load can be changed later. The subclass answers the context menu by
 * itself, and the command chosen there travels through the event queue to the main window of the
 * base fixture.
 */
#include "foundation/VovaWindow.h"

#include "ImgFixtures.h"
#include "PaneTestApp.h"
#include "TQImgEngine.h"
#include "TQURI.h"
#include "TempFolder.h"
#include "res/Tavora4Menus.h"
#include "shell/RessourceCache.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A pane that records its context menus instead of showing them, and has a tip.
class CTestVovaWindow : public CVovaWindow {
public:
    int menus = 0;
    QStringList items;
    QString tip;

    // The result says whether there is a tip at all, so a pane whose tip was not set offers none.
    bool GetTipText(QString& text) override {
        text = tip;
        return !tip.isEmpty();
    }

protected:
    // Plays the user who picks Copy at once: no menu is shown that would wait for input, and the
    // id returned is the command the pane then passes on.
    uint32_t TrackPopupMenu(QMenu& menu, const QPoint&) override {
        ++menus;
        for (const QAction* action : menu.actions())
            items << action->text();
        return Tavora4Menus::CopyCommand;
    }
};

class VovaWindowTest : public PaneAppFixture {
protected:
    // The pane is placed by hand and not by the layout. The stretch pushes the line edit to the
    // bottom, where it gives Tab a place to go.
    void SetUp() override {
        m_parent.resize(240, 260);
        auto* layout = new QVBoxLayout(&m_parent);
        m_next = new QLineEdit(&m_parent);
        layout->addStretch();
        layout->addWidget(m_next);
    }
    // Kept out of SetUp so that a test can change settings or the pane before the window is made.
    // A failed assertion here leaves only this method, not the test that called it.
    void Create() {
        ASSERT_TRUE(m_pane.CreateAndSubclass(&m_parent, &m_engine, 7, QRect(0, 0, 200, 200),
                                             CTQImgBaseWindow::StyleVisible));
        m_parent.show();
    }
    QString WriteJpeg(const char16_t* name, int width, int height) {
        const QString path = m_dir.Path(name);
        WriteFile(path, fixtures::MakeJpeg(Solid(width, height, qRgb(0, 200, 0))));
        return path;
    }
    // The point is in viewport coordinates, and the event goes to the viewport, as a real one
    // would in a scroll area.
    void ContextMenu(QContextMenuEvent::Reason reason, QPoint at) {
        QContextMenuEvent event(reason, at, m_pane.viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_pane.viewport(), &event);
    }

    TempFolder m_dir;
    CTQImgEngine m_engine;
    QWidget m_parent;
    QLineEdit* m_next = nullptr;
    // Declared after the parent and the engine, so it is destroyed before them. The parent would
    // otherwise delete its child widgets, and this one is a member that was not made with new.
    CTestVovaWindow m_pane;
};

} // namespace

TEST_F(VovaWindowTest, InitTakesTheDisplayOptions) {
    Settings().MonitorGamma = 180;
    Settings().HighQualityResampling = 1;
    // This mode must not last: with HighQualityResampling on, creation replaces it by
    // DisplayResample.
    m_pane.SetDisplayMode(LBitmapWindow::DisplayMode1024);
    Create();
    EXPECT_EQ(m_pane.Gamma(), 180u);
    EXPECT_EQ(m_pane.DisplayMode(), uint32_t(LBitmapWindow::DisplayResample));
    EXPECT_TRUE(m_pane.IsKeyBoardEnabled());
    EXPECT_FALSE(m_pane.acceptDrops());
    EXPECT_TRUE(m_pane.IsOnDrawCallbackEnabled());
}

TEST_F(VovaWindowTest, OnlyFileAddressesLoadButEveryOneSetsTheBackground) {
    Create();
    m_app->GetResourceCache().ThCtrlBkColor = RGB(10, 20, 30);
    for (const char16_t* address : {u"ftp://host/a.jpg", u"http://host/a.jpg"}) {
        // Back to black before each address, so the colour found afterwards was set by that very
        // call, although the call returns false.
        m_pane.SetBackColor(Qt::black);
        EXPECT_FALSE(m_pane.LoadFromURI(CTQURI(QString::fromUtf16(address), false), 0));
        EXPECT_EQ(m_pane.BackColor(), QColor(10, 20, 30));
    }
}

TEST_F(VovaWindowTest, ResolutionZeroTakesTheSettings) {
    Create();
    const QString path = WriteJpeg(u"big.jpg", 1600, 1200);
    struct SCase {
        int resolution;
        int settings;
        int expectedWidth;
    };
    // With both at 0 the image keeps its full 1600. A resolution of 0 falls back on the setting,
    // 200, and a resolution of its own, 400, wins over it.
    const SCase cases[] = {{0, 0, 1600}, {0, 200, 200}, {400, 200, 400}};
    for (const SCase& c : cases) {
        Settings().PreviewLoadResolution = c.settings;
        ASSERT_TRUE(m_pane.LoadFromURI(CTQURI(path, false), c.resolution));
        EXPECT_EQ(m_pane.Bitmap().GetWidth(), c.expectedWidth) << c.resolution << " " << c.settings;
        EXPECT_EQ(m_pane.Bitmap().GetBitsPerPixel(), 32);
    }
}

TEST_F(VovaWindowTest, ALoadClearsTheMessageAFailedOneKeepsBoth) {
    Create();
    const QString good = WriteJpeg(u"good.jpg", 40, 30);
    const QString damaged = m_dir.Path(u"damaged.jpg");
    // Begins as a JPEG does but has no picture after that, so the load fails over the contents and
    // not over a missing file.
    WriteFile(damaged, QByteArray("\xFF\xD8\xFF\xE0 not a picture"));
    m_pane.ShowMessage(u"Loading..."_qs);
    ASSERT_TRUE(m_pane.LoadFromURI(CTQURI(good, false), 0));
    EXPECT_TRUE(m_pane.Message().isEmpty());
    m_pane.ShowMessage(u"Kept"_qs);
    EXPECT_FALSE(m_pane.LoadFromURI(CTQURI(damaged, false), 0));
    EXPECT_EQ(m_pane.Message(), u"Kept"_qs);
    // The width of the good picture: the failed load has not replaced it.
    EXPECT_EQ(m_pane.Bitmap().GetWidth(), 40);
}

TEST_F(VovaWindowTest, ALongMessageWrapsInWhite) {
    Create();
    m_pane.ShowMessage(u"This message is far too long to fit on one line of so narrow a pane"_qs);
    const QImage shown = Shown(m_pane);
    // The first and last rows that hold a white pixel, -1 while none has been found. Rows are
    // scanned from the top, so the first is set once and the last keeps moving down.
    int firstWhite = -1;
    int lastWhite = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 255, 255)) {
                firstWhite = firstWhite < 0 ? y : firstWhite;
                lastWhite = y;
            }
    ASSERT_GE(firstWhite, 0);
    const int lineHeight = QFontMetrics(m_app->GetResourceCache().GUIFont).height();
    // The white pixels of a single line cannot spread over more rows than its height, so a larger
    // distance means that the text has wrapped.
    EXPECT_GT(lastWhite - firstWhite, lineHeight + 2);
}

TEST_F(VovaWindowTest, TheMenuNeedsAnImageAndAPointInTheWindow) {
    Create();
    ContextMenu(QContextMenuEvent::Mouse, {50, 50});
    EXPECT_EQ(m_pane.menus, 0);
    ASSERT_TRUE(m_pane.SetHandle(Solid(40, 30, qRgb(1, 2, 3))));
    // A request from the keyboard opens nothing even with an image set and the same point given.
    ContextMenu(QContextMenuEvent::Keyboard, {50, 50});
    EXPECT_EQ(m_pane.menus, 0);
    ContextMenu(QContextMenuEvent::Mouse, {50, 50});
    ASSERT_EQ(m_pane.menus, 1);
    EXPECT_EQ(m_pane.items, QStringList({u"&Copy"_qs, u"Copy &Name"_qs}));
    // The command is posted and not sent, so it reaches the main window only when its queue is
    // emptied.
    QCoreApplication::sendPostedEvents(&m_main);
    EXPECT_EQ(m_main.commands, std::vector<uint32_t>{Tavora4Menus::CopyCommand});
}

TEST_F(VovaWindowTest, TabMovesTheFocusOn) {
    Create();
    m_pane.setFocus();
    // Asks the parent for its focus child, which is known even when the test's window is not the
    // active one.
    ASSERT_EQ(m_parent.focusWidget(), &m_pane);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&m_pane, &tab);
    EXPECT_EQ(m_parent.focusWidget(), m_next);
}

TEST_F(VovaWindowTest, HandsOverTheImageAndTipsOnEveryMove) {
    Create();
    ASSERT_TRUE(m_pane.SetHandle(Solid(100, 50, qRgb(1, 2, 3))));
    // Sends a move without a button and returns the cursor the pane has chosen by then.
    const auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, m_pane.viewport()->mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_pane.viewport(), &event);
        return m_pane.viewport()->cursor().shape();
    };
    // The middle of the pane lies over the image and shows the hand; the corner lies beside it and
    // shows the arrow.
    EXPECT_EQ(move({100, 100}), Qt::PointingHandCursor);
    EXPECT_EQ(move({5, 5}), Qt::ArrowCursor);
    m_pane.tip = u"a.jpg"_qs;
    // Sent by hand, so the test need not wait for the delay before a tip.
    QHelpEvent help(QEvent::ToolTip, {100, 100}, m_pane.viewport()->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(m_pane.viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"a.jpg"_qs);
    QToolTip::hideText();
    // The tip's window goes now, not with the application at exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
