/*
 * Takes the application through InitInstance and ExitInstance and checks the log, the profile, the
 * user's files, the main window and the message boxes after normal, refused and stopped starts.
 * One fixture holds the application; a second one derives from it and adds a database template
 * before the start, so that opened files show up as documents. Other copies of the program are
 * played by a held lock file or by threads that use CInstanceGuard or its socket. The last test
 * runs the built program as a process of its own and ends it by a signal.
 */
#include "FakeDatabaseDocument.h"
#include "FakeVolumeProvider.h"
#include "GuiTestApplication.h"
#include "RecordingView.h"
#include "StartupTestSupport.h"
#include "TQMemoryStatus.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TempFolder.h"
#include "WFile.h"
#include "WheelTestSupport.h"
#include "res/ProgramIcon.h"
#include "shell/InstanceGuard.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLocalSocket>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <csignal>
#include <thread>

namespace {

const QString Settings = u"Settings"_qs;

class TavoraAppStartupTest : public testing::Test {
protected:
    // The environment is a member and so exists before this body; the application is built last,
    // when both the environment and the GUI application are there.
    TavoraAppStartupTest() {
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
    }
    ~TavoraAppStartupTest() override {
        // The query is static and would outlive this application, so it is cleared for the next
        // test.
        CTavoraApp::SetModifierQuery({});
        m_app.reset();
        // No event loop runs after a test, so objects waiting for deleteLater are deleted here,
        // while the environment still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Flushes first because the application keeps the log open. It needs m_app, so tests that
    // reset m_app cannot call it.
    QString AppLog() {
        m_app->GetLog().Flush();
        return ReadLogFile(m_env.LogFolder() + u"TAVORA4_LOG.LOG"_qs);
    }
    // The lines of the log in this order, each after the one before.
    void ExpectInOrder(const QString& log, std::initializer_list<const char16_t*> lines) {
        qsizetype at = 0;
        for (const char16_t* line : lines) {
            const qsizetype found = log.indexOf(QString::fromUtf16(line), at);
            // A failed assertion leaves only this helper, not the calling test. The found position
            // is never negative afterwards, so it can serve as the next starting point.
            ASSERT_GE(found, 0) << QString::fromUtf16(line).toStdString();
            at = found;
        }
    }

    StartupEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
};

// The start is judged by its log, window, profile and files; ExitInstance is called only then,
// because the run marks, the user's state, the variables and the workspaces are checked as its
// work.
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
    // Asserted rather than expected, since the next line indexes the first menu.
    ASSERT_EQ(frame->menuBar()->actions().size(), 4);
    EXPECT_EQ(frame->menuBar()->actions()[0]->text(), u"&File"_qs);
    EXPECT_EQ(frame->GetStatusText(), u"For Help, press F1"_qs);
    EXPECT_FALSE(m_app->IsIdleLocked());
    // The fallback passed to each GetInt differs from the expected number, so a key that was never
    // written fails as well.
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"RSV"_qs, 0), 4);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"AppVerTag"_qs, 0), 1);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"AutoMouseWheel"_qs, 0), 1);
    // The time is kept as binary data of eight bytes, the size of one 64-bit number.
    EXPECT_EQ(CTQProfile::GetBinary(Settings, u"LastUpdateCheck"_qs).size(), 8);
    EXPECT_EQ(CTQProfile::GetString(QString(), u"AppPath"_qs, QString()), CTavoraApp::GetAppFolder());
    EXPECT_EQ(CTQProfile::GetString(Settings, u"HelpFileName"_qs, QString()),
              CTavoraApp::GetAppFolder() + u"help/index.html"_qs);
    for (const char16_t* folder : {u"Backgrounds", u"Presets", u"Scripts", u"UserTools"})
        EXPECT_TRUE(QFileInfo(m_env.AppData() + QString::fromUtf16(folder)).isDir());
    EXPECT_TRUE(QFileInfo::exists(m_env.DataHome() + u"/applications/tavora4.desktop"_qs));
    // The entry names the program's icon, installed beside it in the user's icon folder.
    QFile entry(m_env.DataHome() + u"/applications/tavora4.desktop"_qs);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nIcon=tavora4\n"));
    QFile icon(m_env.DataHome() + u"/icons/hicolor/scalable/apps/tavora4.svg"_qs);
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(icon.readAll(), CProgramIcon::Svg());
    EXPECT_TRUE(QFileInfo::exists(m_env.DataHome() + u"/mime/packages/tavora4.xml"_qs));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_env.Boxes().empty()) << m_env.Boxes().front().toStdString();

    EXPECT_EQ(m_app->ExitInstance(), 0);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"FirstRun"_qs, 0), 3);
    EXPECT_EQ(CTQProfile::GetInt(Settings, u"FRVER"_qs, 0), 3630);
    EXPECT_FALSE(CTQProfile::GetBinary(Settings, u"User"_qs).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_env.AppData() + u"Tavora4.tqv"_qs));
    EXPECT_TRUE(QFileInfo::exists(m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs));
    // Trimming removes the final line break, which lets endsWith prove that nothing is logged
    // after the closing line.
    EXPECT_TRUE(AppLog().trimmed().endsWith(u"- ExitInstance completed"_qs));
}

// On a machine of 24 GiB the version dump gives the full figures, not 4,294,967,295.
TEST_F(TavoraAppStartupTest, TheVersionDumpGivesMemoryAboveFourGiB) {
    // A kB in meminfo is 1024 bytes: 25165824 * 1024 is 25,769,803,776 and 20971520 * 1024 is
    // 21,474,836,480, both too large for 32 bits.
    CTQMemoryStatus::SetSource([] {
        return CTQMemoryStatus::FromMeminfo("MemTotal: 25165824 kB\nMemAvailable: 20971520 kB\n"
                                            "VmallocTotal: 34359738367 kB\nVmallocUsed: 1048576 kB\n");
    });
    const bool started = m_app->InitInstance();
    // The real source returns before the assertion, because a failing ASSERT leaves the test at
    // once and would pass the made-up figures on to later tests.
    CTQMemoryStatus::SetSource(nullptr);
    ASSERT_TRUE(started);
    // The log groups digits by the system locale, so the expected text is formatted with the same
    // one.
    const QLocale locale = QLocale::system();
    const QString log = AppLog();
    EXPECT_TRUE(log.contains(u"Physical Memory: %1, available: %2"_qs.arg(
        locale.toString(25769803776ULL), locale.toString(21474836480ULL))));
    // The available virtual memory is the total less the used part, and 1048576 kB used is
    // 1,073,741,824 bytes.
    EXPECT_TRUE(log.contains(u"Virtual Memory: %1, available: %2"_qs.arg(
        locale.toString(35184372087808ULL), locale.toString(35184372087808ULL - 1073741824ULL))));
    EXPECT_EQ(m_app->ExitInstance(), 0);
}

// A second copy of the same user: the box, FALSE, and an exit that writes only the marks.
TEST_F(TavoraAppStartupTest, AnotherRunningCopyRefusesTheStart) {
    // The lock file can only be made in a folder that exists, and no start has made this one yet.
    QDir().mkpath(m_env.RuntimeFolder());
    CWFile other;
    // Opened with share mode 0 and held until the test ends, this file stands for the running
    // copy. OPEN_ALWAYS creates it when it is absent.
    ASSERT_TRUE(other.Open(m_env.RuntimeFolder() + u"TavoraIsRunningMutx4"_qs,
                           GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS));
    struct Case {
        QString file;
    };
    // The fixture's application is released first, because the loop builds its own for each case.
    m_app.reset();
    // The second case passes a file, but nobody listens behind the held lock file, so the handover
    // fails and the same box appears as without a file.
    for (const Case& c : {Case{}, Case{m_env.Home() + u"/a.tqd4"_qs}}) {
        CTavoraApp app;
        EXPECT_FALSE(app.InitInstance(c.file));
        app.ExitInstance();
    }
    ASSERT_EQ(m_env.Boxes().size(), 2u);
    EXPECT_TRUE(m_env.Boxes()[0].startsWith(u"Another copy of Tavora is currently running!"_qs));
    EXPECT_EQ(m_env.Boxes()[1], m_env.Boxes()[0]);
    // The two marks of the exit are the only keys, which shows that the refused start stopped
    // before it wrote values such as RSV or AppVerTag.
    EXPECT_EQ(CTQProfile::ChildKeys(Settings), (QStringList{u"FRVER"_qs, u"FirstRun"_qs}));
    EXPECT_FALSE(QFileInfo::exists(m_env.AppData() + u"Tavora4.tqv"_qs));
}

// The running copy, listening on its own thread, receives the file and no box shows.
TEST_F(TavoraAppStartupTest, AStartWithAFileHandsItToTheRunningCopy) {
    // Written by the other thread and read only after join, so it needs no lock; the flag below is
    // polled while both threads run and has to be atomic.
    QString received;
    std::atomic<bool> listening = false;
    std::thread running([&] {
        // The guard and the loop are created inside the thread, so the handed over path arrives
        // through this thread's own event loop.
        CInstanceGuard guard;
        QEventLoop loop;
        ASSERT_TRUE(guard.Acquire([&](const QString& path) {
            received = path;
            loop.quit();
        }));
        // Set only once Acquire has succeeded, so the start below cannot come before there is a
        // listener.
        listening = true;
        // If no file arrives, the loop ends after ten seconds and the join below returns; the path
        // then stays empty and the comparison fails.
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        loop.exec();
    });
    while (!listening)
        std::this_thread::yield();
    const QString file = m_env.Home() + u"/photos.tqd4"_qs;
    // FALSE here does not mean a failure: the file has been passed on and this copy has no more to
    // do.
    EXPECT_FALSE(m_app->InitInstance(file));
    running.join();
    EXPECT_EQ(received, file);
    EXPECT_TRUE(m_env.Boxes().empty());
}

// Checks ended by an exception stop the start, and the exit leaves the user's workspaces
// and variables as they were.
TEST_F(TavoraAppStartupTest, AStartStoppedByTheChecksKeepsTheUsersFiles) {
    QDir().mkpath(m_env.AppData());
    // Short marker texts are enough, since the files are compared as a whole and a save at exit
    // would replace them.
    WriteFile(m_env.AppData() + u"Tavora4.tqv"_qs, "variables");
    WriteFile(m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs, "workspaces");
    // One free byte is far below the ten megabytes limit, so the checks have to show a box, and
    // the handler below throws from inside that box.
    auto lowSpace = FakeVolumeProvider::Scoped(
        {FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1}, {}, {},
                                  {1, 1u << 30, 255, false})});
    TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) -> int {
        throw std::runtime_error("no answer");
    });
    EXPECT_FALSE(m_app->InitInstance());
    m_app->ExitInstance();
    // The exception is caught within the checks and logged there; the start then quits in order
    // and the exit still runs to its last line.
    ExpectInOrder(AppLog(), {u"+ Running Startup checks", u"- Startup checks failed due to an exception",
                             u"Startup Check failed. Quitting application!", u"- ExitInstance completed"});
    EXPECT_EQ(ReadFile(m_env.AppData() + u"Tavora4.tqv"_qs), "variables");
    EXPECT_EQ(ReadFile(m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs), "workspaces");
}

// CTRL held and Yes: no database, no application script.
TEST_F(TavoraAppStartupTest, CtrlAndYesStartsWithoutDatabaseAndScript) {
    // Reports CTRL as held without a real keyboard. It has to be set before InitInstance, which
    // asks for it.
    CTavoraApp::SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    QString question;
    TQMessageBox::SetHandler([&](const QString& text, uint32_t, uint32_t) {
        question = text;
        return IDYES;
    });
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(question.startsWith(u"Tavora has detected that you are holding down the CTRL key."_qs));
    EXPECT_TRUE(AppLog().contains(u"User holds down <CTRL> while starting Tavora."_qs));
    // Only the application's script events are switched off; those of databases keep their value.
    EXPECT_FALSE(m_app->GetSettings()->Data.AppScriptEvents);
    EXPECT_TRUE(m_app->GetSettings()->Data.DBScriptEvents);
    m_app->ExitInstance();
}

// "AutoMouseWheel" absent is written as 1 and leaves the wheel under the cursor; 0 sends it
// to the focused widget.
TEST_F(TavoraAppStartupTest, AutoMouseWheelChoosesTheWheelsReceiver) {
    struct Case {
        int setting;
        WheelReceiver receiver;
    };
    m_app.reset();
    // -1 marks the case in which the key is absent; it is never written to the profile.
    for (const Case& c : {Case{-1, WheelReceiver::Hovered}, Case{0, WheelReceiver::Focused}}) {
        if (c.setting == -1)
            CTQProfile::Remove(Settings, u"AutoMouseWheel"_qs);
        else
            CTQProfile::WriteInt(Settings, u"AutoMouseWheel"_qs, c.setting);
        CTavoraApp app;
        ASSERT_TRUE(app.InitInstance()) << c.setting;
        // The fallback is -1, so a key that is still missing cannot pass for the 1 of the first
        // case or the 0 of the second.
        EXPECT_EQ(CTQProfile::GetInt(Settings, u"AutoMouseWheel"_qs, -1), c.setting == -1 ? 1 : 0);
        EXPECT_EQ(SendWheelBesideFocus(), c.receiver) << c.setting;
        app.ExitInstance();
    }
}

} // namespace

namespace {

// A database template of fake documents, added before the start as the real ones will be.
class TavoraAppShellOpenTest : public TavoraAppStartupTest {
protected:
    // The base constructor has already made m_app. The template is added here, ahead of the
    // InitInstance call in each test, so that the start can open files with it.
    TavoraAppShellOpenTest() {
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<FakeDatabaseDocument>(); },
            [] { return std::make_unique<TQChildFrame>(); },
            [] { return std::make_unique<RecordingView>(); });
        // The plain pointer is taken before the move hands the template to the application; it is
        // valid only as long as the application lives.
        m_database = made.get();
        m_app->AddDocTemplate(std::move(made));
    }
    // The cast holds because the factory given to the template makes nothing but
    // FakeDatabaseDocument objects.
    std::vector<QString> OpenPaths() const {
        std::vector<QString> paths;
        for (const QPointer<TQDocument>& document : m_database->GetDocuments())
            paths.push_back(static_cast<FakeDatabaseDocument*>(document.data())->GetPathName());
        return paths;
    }
    TQMultiDocTemplate* m_database = nullptr;
};

TEST_F(TavoraAppShellOpenTest, AFileOnTheCommandLineOpensInsteadOfTheLastDatabase) {
    const QString file = m_env.Home() + u"/photos.tqd4"_qs;
    WriteFile(file, "db");
    ASSERT_TRUE(m_app->InitInstance(file));
    EXPECT_EQ(OpenPaths(), std::vector<QString>{file});
    m_app->ExitInstance();
}

// Only an absolute path of an existing regular file opens; the window stays either way.
TEST_F(TavoraAppShellOpenTest, AHandedOverPathOpensOnlyWhenItIsAnExistingFile) {
    ASSERT_TRUE(m_app->InitInstance());
    const QString file = m_env.Home() + u"/photos.tqd4"_qs;
    WriteFile(file, "db");
    // The first is relative, although a file of that name exists in the home folder; the second
    // does not exist; the third exists but is a folder.
    for (const QString& refused : {u"photos.tqd4"_qs, m_env.Home() + u"/gone.tqd4"_qs, m_env.Home()})
        m_app->OnShellOpen(refused);
    EXPECT_TRUE(OpenPaths().empty());
    std::atomic<bool> acknowledged = false;
    // HandOver runs on a second thread because the running copy answers from the event loop of
    // this one; called here, it would wait for a reply that nobody could send.
    std::thread second([&] { acknowledged = CInstanceGuard::HandOver(file); });
    // Stops as soon as a document is open and gives up after 500 rounds, so a lost path ends in a
    // failed comparison and not in a hang.
    for (int i = 0; i < 500 && OpenPaths().empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    second.join();
    EXPECT_TRUE(acknowledged);
    EXPECT_EQ(OpenPaths(), std::vector<QString>{file});
    EXPECT_TRUE(m_app->GetMainFrame()->isVisible());
    m_app->ExitInstance();
}

// Whatever another process sends, nothing opens but a path of an existing file, and the
// running copy goes on: long lines, bytes that are no UTF-8, a zero byte, no line end.
TEST_F(TavoraAppShellOpenTest, DamagedHandOversOpenNothing) {
    ASSERT_TRUE(m_app->InitInstance());
    const QString file = m_env.Home() + u"/photos.tqd4"_qs;
    WriteFile(file, "db");
    const QByteArray path = file.toUtf8();
    // Several samples begin with the path of the real file, so cutting a line at a length limit or
    // at the zero byte, or accepting a line without its end, would open it and fail the test. The
    // last one is 65,536 empty lines.
    const QByteArray sent[] = {
        QByteArray(5000, 'a') + '\n', path + QByteArray(5000, '/') + '\n', "\xff\xfe/\xc3\n",
        path + QByteArray(1, '\0') + "x\n", path, "\n", QByteArray(64 * 1024, '\n'),
    };
    for (const QByteArray& bytes : sent) {
        std::atomic<bool> done = false;
        std::thread other([&] {
            QLocalSocket socket;
            // Connects to the socket directly instead of calling HandOver, so that the bytes
            // arrive exactly as listed.
            socket.connectToServer(CInstanceGuard::Folder() + u"TavoraIsRunning4.socket"_qs);
            if (socket.waitForConnected(2000)) {
                socket.write(bytes);
                socket.waitForBytesWritten(2000);
                // Keeps the connection open for up to 200 ms, which gives the receiver time to
                // read before the socket closes.
                socket.waitForReadyRead(200);
            }
            // Set even when the connection fails, since the loop below waits for nothing else.
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        other.join();
        // One more round handles events that the closing of the socket has left in the queue.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(OpenPaths().empty());
    m_app->ExitInstance();
}

// The built program, offscreen in a fresh user, starts, and SIGTERM ends it cleanly.
TEST(TavoraProgramSmokeTest, StartsAndEndsOnSigterm) {
    TempFolder home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    // Every message of Qt on its own line, marked with its kind.
    env.insert(u"QT_MESSAGE_PATTERN"_qs, u"Qt %{type}: %{message}"_qs);
    // The home and the XDG folders all point into the temporary folder, so the program meets a
    // fresh user and leaves the real one's files alone.
    env.insert(u"HOME"_qs, home.Folder());
    env.insert(u"XDG_CONFIG_HOME"_qs, home.Folder() + u"/config"_qs);
    env.insert(u"XDG_DATA_HOME"_qs, home.Folder() + u"/data"_qs);
    env.insert(u"XDG_STATE_HOME"_qs, home.Folder() + u"/state"_qs);
    env.insert(u"XDG_RUNTIME_DIR"_qs, home.Folder() + u"/run"_qs);
    QDir().mkpath(home.Folder() + u"/run"_qs);
    // The XDG rules ask for a runtime folder that only its owner can access.
    QFile::setPermissions(home.Folder() + u"/run"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString logFile = home.Folder() + u"/state/Kestrane/Tavora4/TAVORA4_LOG.LOG"_qs;
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QString::fromUtf8(TAVORA4_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted(10'000));
    // Waits up to 600 * 100 ms, one minute, for the line. waitForFinished serves as the pause and
    // returns at once if the program has already ended.
    for (int i = 0; i < 600 && !ReadLogFile(logFile).contains(u"- InitInstance completed"_qs); ++i)
        program.waitForFinished(100);
    ASSERT_TRUE(ReadLogFile(logFile).contains(u"- InitInstance completed"_qs))
        << program.readAllStandardError().toStdString();
    // A start-up with nothing wrong leaves Qt nothing to warn of ("QAction::event:
    // Ambiguous shortcut overload" among others).
    // The offscreen platform has no window size hints and says so for every window with a
    // layout: that line tells of the platform, not of the program.
    const QString startErrors = QString::fromUtf8(program.readAllStandardError());
    // The message pattern puts the kind at the start of each line, so "Qt debug: " lines pass and
    // the three kinds listed fail, except for the size hints line.
    for (const QString& line : startErrors.split(u'\n'))
        for (const QString& kind : {u"Qt warning: "_qs, u"Qt critical: "_qs, u"Qt fatal: "_qs})
            EXPECT_FALSE((line.startsWith(kind) && !line.endsWith(u"does not support propagateSizeHints()"_qs)) ||
                         line.contains(u"QAction::event"_qs))
                << line.toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30'000));
    // A process killed by the signal itself would report CrashExit; NormalExit shows that the
    // program handled SIGTERM and left by its own exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString log = ReadLogFile(logFile);
    // indexOf gives -1 for a missing line, and the start's line is known to be there, so this also
    // fails when the exit line is absent.
    EXPECT_GT(log.indexOf(u"- ExitInstance completed"_qs), log.indexOf(u"- InitInstance completed"_qs));
    // A fresh user's start finds everything it needs: an error logged here would also
    // raise the shut-down's error message for users who ask for it.
    EXPECT_FALSE(log.contains(u"*E>"_qs)) << log.toStdString();
    // The user's files went to the data folder that the start made.
    EXPECT_TRUE(QFileInfo::exists(home.Folder() + u"/data/Kestrane/Tavora4/Tavora4.tqv"_qs));
}

} // namespace
