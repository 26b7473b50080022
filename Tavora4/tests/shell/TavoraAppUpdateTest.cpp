/*
 * Runs the update check against a local TLS server and judges it by the message boxes, the
 * requests received, the log and the stored time of the last check. The fixture makes a
 * certificate, declares it trusted and replaces the message box handler; its destructor undoes
 * these static settings. A test starts the server, which also points the Host setting at it, gives
 * it a page and then calls the check. The server object has to be kept for as long as requests are
 * expected.
 */
#include "ShellAppFixture.h"

#include "CHTMLUpdCheck.h"
#include "TlsTestServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

constexpr int64_t Day = 86400;

// Gives a time in the stored form of LastUpdateCheck: eight bytes, lowest first on any machine.
// 86400 is 0x15180 and becomes 80 51 01 followed by five zero bytes.
QByteArray Seconds(int64_t value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(value, bytes.data());
    return bytes;
}

int64_t Now() {
    return QDateTime::currentSecsSinceEpoch();
}

QByteArray UpdatePage(const QByteArray& appName, const QByteArray& productVersion) {
    return "<html><META NAME=\"UPDCHECK\" CONTENT=\"APPNAME:" + appName + ";PRODVER:" +
           productVersion + ";FILEVER:4.1.0.7;RELDATE:2026-12-01;UPDINFO:fixes\">";
}

// The check against a local https server whose certificate the test trusts; message
// boxes are recorded and answered No.
class TavoraAppUpdateTest : public ShellAppFixture {
protected:
    TavoraAppUpdateTest() {
        // Turns off proxies named by the environment, so the requests go straight to the local
        // server.
        qputenv("no_proxy", "*");
        EXPECT_TRUE(TlsTestServer::MakeCertificate(m_certs.path()));
        CHTMLUpdCheck::SetTrustedCaFileForTests(m_certs.filePath(u"cert.pem"_qs));
        const QString program = m_env.Home() + u"/Tavora4"_qs;
        WriteFile(program, "program");
        CTavoraApp::SetProgramFile(program);
        // The handler captures this fixture, so the previous one is kept and put back before the
        // fixture is gone.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            m_boxes.push_back(text);
            m_styles.push_back(style);
            return IDNO;
        });
    }
    ~TavoraAppUpdateTest() override {
        TQMessageBox::SetHandler(m_previousBox);
        CTavoraApp::SetProgramFile(QString());
        CHTMLUpdCheck::SetTrustedCaFileForTests(QString());
    }

    std::unique_ptr<TlsTestServer> StartServer() {
        auto server = std::make_unique<TlsTestServer>(m_certs.filePath(u"cert.pem"_qs),
                                                      m_certs.filePath(u"key.pem"_qs));
        // The port is known only once the server exists, so the setting is written here and not in
        // the constructor.
        CTQProfile::WriteString(u"Settings\\Update"_qs, u"Host"_qs,
                                u"127.0.0.1:"_qs + QString::number(server->Port()));
        return server;
    }

    QTemporaryDir m_certs;
    TQMessageBox::Handler m_previousBox;
    std::vector<QString> m_boxes;
    std::vector<uint32_t> m_styles;
};

const QString UpToDate = u"Your Tavora version is up-to-date."_qs;
const QString Newer = u"A newer version of Tavora is available.\nDo you want to connect to "
                      u"www.kestrane.com to download the update?"_qs;

TEST_F(TavoraAppUpdateTest, PagesAreComparedWithTheProgramsVersion) {
    const auto server = StartServer();
    const struct {
        const char* appName;
        const char* productVersion;
        bool newer;
    } cases[] = {
        {"TAVORA3", "4.0.0.0", false},      {"TAVORA3", "4.0.0.1", true},
        {"tavora3", "4.1", true},           {"TAVORA3", "3.9.9.9", false},
        {"TAVORA3", "4", false},            {"TAVORA3", "4.65536.0.0", false},
        {"TAVORA3", "4.65537.0.0", true},   {"TAVORA3", "x4.1", false},
        {"TAVORA3", "", false},             {"Tavora", "9.0.0.0", false},
        {"TAVORA3", " 5.0.0.0", true},      {"TAVORA3", "4.0.0.0.9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.appName) + " " + c.productVersion);
        m_boxes.clear();
        server->SetRoute("/tqupdcheck.php",
                         TlsTestServer::Response(200, {}, UpdatePage(c.appName, c.productVersion)));
        m_app->OnCheckForUpdate();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes.front(), c.newer ? Newer : UpToDate);
    }
    const QByteArray request = server->Requests().front();
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Tavora04000000\r\n"));
    EXPECT_EQ(m_env.CountInLog(u"  ProdVer: 4.0.0.1"_qs), 1);
    // Of the twelve pages one does not get as far as its release date in the log, while the
    // connecting line below is counted for all twelve.
    EXPECT_EQ(m_env.CountInLog(u"  RelDate: 2026-12-01"_qs), static_cast<qsizetype>(std::size(cases)) - 1);
    EXPECT_EQ(m_env.CountInLog(u"  Connecting to site https://127.0.0.1:"_qs),
              static_cast<qsizetype>(std::size(cases)));
}

// Yes to a newer version opens the download page with the desktop's handler (a script
// here that writes its argument).
TEST_F(TavoraAppUpdateTest, YesOpensTheDownloadPage) {
    const auto server = StartServer();
    server->SetRoute("/tqupdcheck.php", TlsTestServer::Response(200, {}, UpdatePage("TAVORA3", "4.1.0.0")));
    const QString bin = m_env.Home() + u"/bin"_qs;
    const QString out = m_env.Home() + u"/opened"_qs;
    // With only this folder on the path, the script is found in place of the real desktop handler.
    m_env.Set("PATH", bin);
    WriteFile(bin + u"/xdg-open"_qs, "#!/bin/sh\nprintf '%s' \"$1\" > '" + out.toUtf8() + "'\n");
    Chmod(bin + u"/xdg-open"_qs, 0755);
    // Replaces the fixture's handler, which would answer No and end the check without opening the
    // page.
    TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDYES; });
    m_app->OnCheckForUpdate();
    QElapsedTimer timer;
    timer.start();
    // The handler runs as a separate process, so its output file may appear after the call has
    // returned; the wait is at most five seconds.
    while (!QFile::exists(out) && timer.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_EQ(ReadFile(out), "https://www.kestrane.com/download.php");
}

TEST_F(TavoraAppUpdateTest, TheCommandRunsTheCheck) {
    const auto server = StartServer();
    server->SetRoute("/tqupdcheck.php", TlsTestServer::Response(200, {}, UpdatePage("TAVORA3", "4.0.0.0")));
    // Sends the command by its number instead of calling the check, which also proves that the
    // number is routed to it.
    EXPECT_TRUE(m_app->OnCmdMsg(33093, CN_COMMAND, nullptr));
    EXPECT_EQ(m_boxes, std::vector<QString>{UpToDate});
}

TEST_F(TavoraAppUpdateTest, AFailedFetchShowsTheFailureAndWarns) {
    // No route is set, so the first host connects but has no page to give.
    const auto server = StartServer();
    const QString port = QString::number(server->Port());
    const QString failed = u"Failed to connect to the Tavora update home page."_qs;
    // A page that is not there, then hosts that are not host names, which reach nobody.
    for (const QString& host : {u"127.0.0.1:"_qs + port, u"127.0.0.1:"_qs + port + u"/x?"_qs,
                                u"user@127.0.0.1:"_qs + port, u"127.0.0.1:"_qs + port + u"#"_qs}) {
        SCOPED_TRACE(host.toStdString());
        m_boxes.clear();
        CTQProfile::WriteString(u"Settings\\Update"_qs, u"Host"_qs, host);
        m_app->OnCheckForUpdate();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_TRUE(m_boxes.front().startsWith(failed));
    }
    // Four hosts were tried but only the first reached the server; those with a path, a user part
    // or a fragment are refused before a connection.
    EXPECT_EQ(server->Requests().size(), 1);
    EXPECT_EQ(m_env.CountInLog(u"Failed to load online update page"_qs), 4);
    EXPECT_EQ(m_env.CountInLog(u"  Failed"_qs), 4);
}

struct PromptCase {
    const char* what;
    int allow;
    int days;
    std::optional<int64_t> lastAgo;  // seconds before now, none for a first start
    bool asks;
};

TEST_F(TavoraAppUpdateTest, TheStartOffersTheCheckAfterTheDays) {
    // Whole days are counted and must exceed the setting: 30 days and 23 hours count as 30 and
    // stay silent, 31 is more than 30 and asks, and with a setting of 0 one day is enough. A time
    // in the future does not ask.
    const PromptCase cases[] = {
        {"first start", 1, 30, std::nullopt, false},
        {"30 days and 23 hours", 1, 30, 30 * Day + 23 * 3600, false},
        {"31 days", 1, 30, 31 * Day, true},
        {"in the future", 1, 30, -400 * Day, false},
        {"switched off", 0, 30, 400 * Day, false},
        {"every day", 1, 0, Day, true},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        CTQProfile::WriteInt(u"Settings"_qs, u"AllowUpdateCheck"_qs, c.allow);
        CTQProfile::WriteInt(u"Settings"_qs, u"UpdateCheckDays"_qs, c.days);
        if (c.lastAgo)
            CTQProfile::WriteBinary(u"Settings"_qs, u"LastUpdateCheck"_qs, Seconds(Now() - *c.lastAgo));
        else
            CTQProfile::Remove(u"Settings"_qs, u"LastUpdateCheck"_qs);
        const QByteArray before = CTQProfile::GetBinary(u"Settings"_qs, u"LastUpdateCheck"_qs);
        // Taken before the call, so a time written by the call cannot be smaller.
        const int64_t start = Now();
        m_app->OfferUpdateCheck();
        const QByteArray after = CTQProfile::GetBinary(u"Settings"_qs, u"LastUpdateCheck"_qs);
        if (c.asks) {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_TRUE(m_boxes.front().startsWith(u"Do you want to check for an update of Tavora now?"_qs));
            // The styles are not cleared between cases, so the last one belongs to the box just
            // shown.
            EXPECT_EQ(m_styles.back(), MB_YESNO | MB_ICONQUESTION);
        } else {
            EXPECT_TRUE(m_boxes.empty());
        }
        // The time is renewed when the question is asked, even though the answer is No, so it does
        // not return at the next start. A first start stores the time without asking; otherwise
        // the bytes stay as they were.
        const bool written = c.asks || !c.lastAgo;
        if (written) {
            ASSERT_EQ(after.size(), 8);
            EXPECT_GE(qFromLittleEndian<qint64>(after.constData()), start);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

} // namespace
