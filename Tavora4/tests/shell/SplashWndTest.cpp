/*
 * Drives the static interface of CSplashWnd: switching the splash on and off, showing it over an
 * owner, hiding it and letting it expire after its delay. Enabled flag, close delay and current
 * window belong to the class rather than to a test object, so the fixture's destructor puts them
 * back. Showing needs the enabled flag first and is refused while a window exists. Picture and
 * version text are checked by comparing a grab of the window with the bare resource.
 */
#include "ShellAppFixture.h"

#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "shell/SplashWnd.h"

#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QElapsedTimer>
#include <QThread>

namespace {

// Runs the event loop until the splash window is gone, at most a few seconds.
bool WaitForSplashToGo() {
    QElapsedTimer timer;
    timer.start();
    while (CSplashWnd::Current() && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Deferred deletions posted outside a running event loop are not carried out by
        // processEvents alone, so they are sent by hand; otherwise a closed window could stay
        // current until the time is up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    // Asked afresh, so that running out of the 3000 ms gives false.
    return CSplashWnd::Current() == nullptr;
}

class SplashWndTest : public ShellAppFixture {
protected:
    // Closing comes first and the flush second, so that a window left by a failed test is gone
    // before the next one asks for its own. The delay goes back to 10000 ms because one test
    // shortens it.
    ~SplashWndTest() override {
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSplashWnd::EnableSplashScreen(false);
        CSplashWnd::SetCloseDelay(std::chrono::milliseconds(10000));
    }
};

TEST_F(SplashWndTest, OneWindowShowsOnlyWhileEnabled) {
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(m_main.get()));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(m_main.get()));
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::SplashScreen));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(m_main.get()));
    EXPECT_EQ(CSplashWnd::Current(), splash);
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(nullptr));

    // Hiding obeys the enabled flag as showing does: while it is off, HideSplashScreen leaves the
    // window visible.
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::HideSplashScreen();
    EXPECT_TRUE(splash->isVisible());
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::HideSplashScreen();
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(SplashWndTest, CentresOverTheShownOwnerElseOverTheScreen) {
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(m_main.get()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Halving odd widths and heights may move a centre by a pixel in each direction, hence the
    // tolerance of 2.
    EXPECT_LE((CSplashWnd::Current()->geometry().center() - screen.center()).manhattanLength(), 2);
    CSplashWnd::Current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    m_main->setGeometry(10, 20, 900, 700);
    m_main->show();
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(m_main.get()));
    EXPECT_LE((CSplashWnd::Current()->geometry().center() - m_main->frameGeometry().center())
                  .manhattanLength(),
              2);
}

TEST_F(SplashWndTest, TheVersionIsWrittenBelowThePicture) {
    const QString program = m_env.Home() + u"/Tavora4"_qs;
    WriteFile(program, "program");
    CTavoraApp::SetProgramFile(program);
    // The program file is static too; the guard resets it even when an ASSERT leaves the test
    // early.
    const auto restore = qScopeGuard([] { CTavoraApp::SetProgramFile(QString()); });
    EXPECT_EQ(CSplashWnd::VersionText(), u"Version 4.0.0.0"_qs);
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(nullptr));
    const QImage shown = CSplashWnd::Current()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    RegisterTavora4Pictures();
    const QIcon icon = CTQResources::Icon(IdSplashPicture);
    const QImage bare =
        icon.pixmap(icon.availableSizes().front()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), bare.size());
    // Rows 0 to 267 must equal the picture exactly; only the strip from row 268 to the bottom may
    // differ, and it must, since the version is written there.
    const QRect above(0, 0, bare.width(), 268);
    const QRect text(0, 268, bare.width(), bare.height() - 268);
    EXPECT_EQ(shown.copy(above), bare.copy(above));
    EXPECT_NE(shown.copy(text), bare.copy(text));
}

TEST_F(SplashWndTest, AfterItsDelayTheWindowGoesAndTheGreetingIsPosted) {
    AddTemplates();
    RecordingView* view = ViewOf(OpenDatabase());
    view->handled = {26};
    CSplashWnd::SetCloseDelay(std::chrono::milliseconds(20));
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(m_main.get()));
    CSplashWnd::HideSplashScreen();
    EXPECT_TRUE(WaitForSplashToGo());
    // The wait stops as soon as the window is gone, so one more pass delivers the command that was
    // posted on its way out.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->commands, 1);
}

} // namespace
