/*
 * Opens a popup dialog over another window and checks what ends it with cancel and what must leave
 * it open. Apart from the modal run, each test calls Open first and then feeds it mouse, key or
 * window events. ExpectCancelled is the common end: the popup is hidden, and the active popup, the
 * mouse grab and the timer are released.
 */
#include "shell/DialogPopup.h"
#include "GuiTestApplication.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <gtest/gtest.h>

namespace {

// A window that counts the mouse presses it receives.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    // Qt reports the second press of a double click as this event instead of a press, so it has to
    // be counted too.
    void mouseDoubleClickEvent(QMouseEvent*) override { ++presses; }
};

// A window behind, and a popup with an edit and a button at (300, 300) over it.
class DialogPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        behind.setGeometry(0, 0, 500, 500);
        behind.show();
        popup = std::make_unique<CDialogPopup>(7000, &behind);
        edit = new QLineEdit(popup.get());
        edit->setGeometry(5, 5, 80, 20);
        button = new QPushButton(QStringLiteral("Pick"), popup.get());
        button->setGeometry(5, 30, 80, 20);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        popup->setGeometry(300, 300, 100, 60);
    }
    void Open() {
        popup->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.get()));
        // The edit takes the focus only after the window is exposed; the key test relies on typed
        // letters landing there.
        edit->setFocus();
    }
    void ExpectCancelled() {
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->result(), CDialogPopup::IdCancel);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_FALSE(popup->IsTimerActive());
    }

    // The first member, because Qt allows no widget to be constructed before the application
    // object exists.
    QApplication& application = GuiTestApplication();
    PressCounter behind;
    // Declared after behind and so destroyed before it, while the window it was created over still
    // exists.
    std::unique_ptr<CDialogPopup> popup;
    // The edit and the button are children of the popup, which deletes them; these pointers hold
    // only as long as it lives.
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    int buttonClicks = 0;
};

TEST_F(DialogPopupTest, RunsAsAPopupWithItsTimer) {
    Open();
    EXPECT_EQ(QApplication::activePopupWidget(), popup.get());
    EXPECT_TRUE(popup->IsTimerActive());
    EXPECT_FALSE(popup->IsCapturing());
}

TEST_F(DialogPopupTest, AClickOutsideEndsItWithCancel) {
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
    } cases[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                 {QEvent::MouseButtonDblClick, Qt::LeftButton},
                 {QEvent::MouseButtonPress, Qt::RightButton},
                 {QEvent::MouseButtonDblClick, Qt::RightButton}};
    for (const auto& c : cases) {
        Open();
        // Relative to the popup, this lies 20 pixels left of its edge. The event goes to the popup
        // itself, since Qt delivers clicks outside an open popup to that popup.
        const QPoint outside(-20, 10);
        QMouseEvent click(c.type, outside, popup->mapToGlobal(outside), c.button, c.button, Qt::NoModifier);
        QApplication::sendEvent(popup.get(), &click);
        ExpectCancelled();
        // The same popup is opened again in the next round, whose check must not read the result
        // of this one.
        popup->setResult(0);
    }
}

TEST_F(DialogPopupTest, AClickOnAnotherWindowReachesOnlyThePopup) {
    Open();
    // Through the window system, as a real click comes: Qt hands it to the popup.
    QTest::mouseClick(behind.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    ExpectCancelled();
    // The click that ends the popup is used up by it and must not act on the window underneath.
    EXPECT_EQ(behind.presses, 0);
}

TEST_F(DialogPopupTest, AClickInsideReachesTheControls) {
    Open();
    // The point is inside the 100 by 60 popup but below the button, which ends at y = 50, and
    // right of both controls, which end at x = 85. A click on bare ground must not close the
    // popup.
    QTest::mouseClick(popup.get(), Qt::LeftButton, {}, QPoint(95, 55));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(DialogPopupTest, EscapeEndsItOtherKeysReachTheFocus) {
    Open();
    // The keys go to the popup's window, not to the edit, so the text "ab" shows that they were
    // passed on to the focus widget.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_B})
        QTest::keyClick(popup->windowHandle(), key);
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_TRUE(popup->isVisible());
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
    ExpectCancelled();
}

TEST_F(DialogPopupTest, TheCancelModeEndsIt) {
    for (QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowBlocked}) {
        Open();
        // Handed over directly, these events do not depend on the platform's window handling; two
        // later tests bring about the real situations.
        QEvent cancel(type);
        QApplication::sendEvent(popup.get(), &cancel);
        ExpectCancelled();
        popup->setResult(0);
    }
}

TEST_F(DialogPopupTest, ActivatingAnotherWindowEndsIt) {
    Open();
    QWidget other;
    other.setGeometry(600, 0, 100, 100);
    other.show();
    other.activateWindow();
    // Activation reaches the popup through the event loop at a time of the platform's choosing, so
    // the test polls for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 10000));
    ExpectCancelled();
}

TEST_F(DialogPopupTest, APopupOfAControlKeepsItOpen) {
    Open();
    // The list becomes a second popup on top of the first. Neither its opening nor its closing may
    // count as losing the activation.
    QWidget list(edit, Qt::Popup);
    list.setGeometry(310, 330, 50, 50);
    list.show();
    QTest::qWait(10);
    EXPECT_TRUE(popup->isVisible());
    list.hide();
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(DialogPopupTest, AModalWindowEndsIt) {
    Open();
    QDialog modal(&behind);
    modal.setModal(true);
    modal.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 10000));
    ExpectCancelled();
}

TEST_F(DialogPopupTest, RunModallyItReturnsCancel) {
    // exec does not return before the popup ends, so the key press is queued first and runs inside
    // its event loop.
    QTimer::singleShot(0, popup.get(), [this] { QTest::keyClick(popup.get(), Qt::Key_Escape); });
    EXPECT_EQ(popup->exec(), CDialogPopup::IdCancel);
    ExpectCancelled();
}

TEST_F(DialogPopupTest, TheTimerFollowsTheCursor) {
    Open();
    QCursor::setPos(popup->geometry().center() + QPoint(200, 0));
    // Some platforms ignore setPos, so the test gives the move three timer periods and skips if
    // the cursor is elsewhere. With the cursor outside, the timer has to start the capture; back
    // at the centre, it has to end it.
    QTest::qWait(3 * CDialogPopup::TimerPeriodMs);
    if (QCursor::pos() != popup->geometry().center() + QPoint(200, 0))
        GTEST_SKIP() << "the platform does not move the cursor";
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->IsCapturing(); }, 10000));
    QCursor::setPos(popup->geometry().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->IsCapturing(); }, 10000));
}

} // namespace
