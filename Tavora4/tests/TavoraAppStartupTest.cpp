#include "GuiTestApplication.h"
#include "InstanceGuard.h"
#include "MainFrame.h"
#include "Settings.h"
#include "StartupTestSupport.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TavoraApp.h"
#include "WFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

const QString Settings = u"Settings"_qs;

class TavoraAppStartupTest : public testing::Test {
protected:
    TavoraAppStartupTest() {
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
    }
    ~TavoraAppStartupTest() override {
        CTavoraApp::SetModifierQuery({});
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString AppLog() {
        m_app->GetLog().Flush();
        return ReadLogFile(m_env.LogFolder() + u"TAVORA4_LOG.LOG"_qs);
    }
    // The lines of the log in this order, each after the one before.
    void ExpectInOrder(const QString& log, std::initializer_list<const char16_t*> lines) {
        qsizetype at = 0;
        for (const char16_t* line : lines) {
            const qsizetype found = log.indexOf(QString::fromUtf16(line), at);
            ASSERT_GE(found, 0) << QString::fromUtf16(line).toStdString();
            at = found;
        }
    }

    StartupEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
};

TEST_F(TavoraAppStartupTest, FirstStartShowsTheMainWindowAndExitSavesTheUsersState) {
    ASSERT_TRUE(m_app->InitInstance());
    const QString log = AppLog();
    ExpectInOrder(log, {u"# Logfile opened.", u"Tavora 4, (c) Kestrane", u"Processor Architecture: ",
                        u"Physical Memory: ", u"Temporary folder: '", u"Executable located at: ",
                        u"KSSQVersion: ", u"List of required libraries", u"Time Zone Information: ",
                        u"+ InitInstance begin", u"  Settings loaded", u"  File Links loaded",
                        u"+ Running Startup checks", u"- Startup checks finished with success",
                        u"  Variable parser started", u"  Workspaces loaded",
                        u"  OLE and Shell registration completed", u"  Image Engine started",
                        u"  Command line processing completed", u"- InitInstance completed"});
    CMainFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), u"Tavora"_qs);
    ASSERT_EQ(frame->menuBar()->actions().size(), 4);
    EXPECT_EQ(frame->menuBar()->actions()[0]->text(), u"&File"_qs);
    EXPECT_EQ(frame->GetStatusText(), u"For Help, press F1"_qs);
    EXPECT_FALSE(m_app->IsIdleLocked());
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"RSV"_qs, 0), 4);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"AppVerTag"_qs, 0), 1);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"AutoMouseWheel"_qs, 0), 1);
    EXPECT_EQ(CTQProfile::GetString(QString(), u"AppPath"_qs, QString()), CTavoraApp::GetAppFolder());
    EXPECT_EQ(CTQProfile::GetString(Settings, u"HelpFileName"_qs, QString()),
              CTavoraApp::GetAppFolder() + u"help/index.html"_qs);
    for (const char16_t* folder : {u"Backgrounds", u"Presets", u"Scripts", u"UserTools"})
        EXPECT_TRUE(QFileInfo(m_env.AppData() + QString::fromUtf16(folder)).isDir());
    EXPECT_TRUE(QFileInfo::exists(m_env.DataHome() + u"/applications/tavora4.desktop"_qs));
    EXPECT_TRUE(QFileInfo::exists(m_env.DataHome() + u"/mime/packages/tavora4.xml"_qs));
    EXPECT_TRUE(m_env.Boxes().empty());

    EXPECT_EQ(m_app->ExitInstance(), 0);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"FirstRun"_qs, 0), 3);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"FRVER"_qs, 0), 3630);
    EXPECT_FALSE(CTQProfile::GetBinary(Settings, u"User"_qs).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_env.AppData() + u"Tavora4.tqv"_qs));
    EXPECT_TRUE(QFileInfo::exists(m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs));
    EXPECT_TRUE(AppLog().trimmed().endsWith(u"- ExitInstance completed"_qs));
}

// A second copy of the same user: the box, FALSE, and an exit that writes only the marks.
TEST_F(TavoraAppStartupTest, AnotherRunningCopyRefusesTheStart) {
    QDir().mkpath(m_env.RuntimeFolder());
    CWFile other;
    ASSERT_TRUE(other.Open(m_env.RuntimeFolder() + u"TavoraIsRunningMutx4"_qs,
                           GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS));
    struct Case {
        QString file;
    };
    for (const Case& c : {Case{}, Case{m_env.Home() + u"/a.tqd4"_qs}}) {
        CTavoraApp app;
        EXPECT_FALSE(app.InitInstance(c.file));
        app.ExitInstance();
    }
    ASSERT_EQ(m_env.Boxes().size(), 2u);
    EXPECT_TRUE(m_env.Boxes()[0].startsWith(u"Another copy of Tavora is currently running!"_qs));
    EXPECT_EQ(m_env.Boxes()[1], m_env.Boxes()[0]);
    EXPECT_EQ(CTQProfile::ChildKeys(Settings), (QStringList{u"FRVER"_qs, u"FirstRun"_qs}));
    EXPECT_FALSE(QFileInfo::exists(m_env.AppData() + u"Tavora4.tqv"_qs));
}

// The running copy, listening on its own thread, receives the file and no box shows.
TEST_F(TavoraAppStartupTest, AStartWithAFileHandsItToTheRunningCopy) {
    QString received;
    std::atomic<bool> listening = false;
    std::thread running([&] {
        CInstanceGuard guard;
        QEventLoop loop;
        ASSERT_TRUE(guard.Acquire([&](const QString& path) {
            received = path;
            loop.quit();
        }));
        listening = true;
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        loop.exec();
    });
    while (!listening)
        std::this_thread::yield();
    const QString file = m_env.Home() + u"/photos.tqd4"_qs;
    EXPECT_FALSE(m_app->InitInstance(file));
    running.join();
    EXPECT_EQ(received, file);
    EXPECT_TRUE(m_env.Boxes().empty());
}

// CTRL held and Yes: no database, no application script.
TEST_F(TavoraAppStartupTest, CtrlAndYesStartsWithoutDatabaseAndScript) {
    CTavoraApp::SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    QString question;
    TQMessageBox::SetHandler([&](const QString& text, uint32_t, uint32_t) {
        question = text;
        return IDYES;
    });
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(question.startsWith(u"Tavora has detected that you are holding down the CTRL key."_qs));
    EXPECT_TRUE(AppLog().contains(u"User holds down <CTRL> while starting Tavora."_qs));
    EXPECT_FALSE(m_app->GetSettings()->Data.AppScriptEvents);
    EXPECT_TRUE(m_app->GetSettings()->Data.DBScriptEvents);
    m_app->ExitInstance();
}

} // namespace
