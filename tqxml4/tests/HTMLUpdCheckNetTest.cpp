// Fetching the update page from a local https server with a throwaway certificate.
#include "CHTMLUpdCheck.h"
#include "TlsTestServer.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int TimeoutMs = 1500;
const QByteArray PagePath = "/tqupdcheck.php";
const QByteArray Page = "<html><head><META NAME=\"UPDCHECK\" CONTENT=\"APPNAME:TAVORA3;"
                        "PRODVER:4.1.0.0;UPDINFO:line one\\nline two;\"></head></html>";

class HTMLUpdCheckNet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "tqxml4_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        // The local server is reached directly, whatever proxy the machine uses.
        setenv("no_proxy", "*", 1);
        setenv("NO_PROXY", "*", 1);
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(TlsTestServer::MakeCertificate(s_dir->path()));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { CHTMLUpdCheck::SetTrustedCaFileForTests(CertPath()); }
    void TearDown() override { CHTMLUpdCheck::SetTrustedCaFileForTests(QString()); }

    static QString CertPath() { return s_dir->filePath(QStringLiteral("cert.pem")); }
    static QString KeyPath() { return s_dir->filePath(QStringLiteral("key.pem")); }

    static std::unique_ptr<QTemporaryDir> s_dir;
    CHTMLUpdCheck m_check;
};

std::unique_ptr<QTemporaryDir> HTMLUpdCheckNet::s_dir;

TEST_F(HTMLUpdCheckNet, APageIsFetchedWithTheAgentAndOnlyTextAccepted)
{
    TlsTestServer server(CertPath(), KeyPath());
    server.SetRoute(PagePath, TlsTestServer::Response(200, {}, Page));
    ASSERT_EQ(m_check.RetrieveFromNet(server.Url(PagePath), QStringLiteral("Tavora04000000"),
                                      TimeoutMs),
              CHTMLUpdCheck::Success);
    EXPECT_EQ(m_check.Lookup(QStringLiteral("prodver")), u"4.1.0.0");
    EXPECT_EQ(m_check.Lookup(QStringLiteral("UPDINFO")), u"line one\r\nline two");
    EXPECT_TRUE(m_check.GetResponseHeaders().startsWith(u"HTTP/1.1 200"));
    EXPECT_TRUE(m_check.GetResponseHeaders().endsWith(u"\r\n\r\n"));

    const QList<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    const QByteArray request = requests.front().toLower();
    EXPECT_TRUE(request.startsWith("get /tqupdcheck.php http/1.1\r\n"));
    EXPECT_TRUE(request.contains("\r\nuser-agent: tavora04000000\r\n"));
    EXPECT_TRUE(request.contains("\r\naccept: text/*\r\n"));
    EXPECT_FALSE(request.contains("authorization"));
    EXPECT_FALSE(request.contains("cookie"));
}

struct AnswerCase {
    const char* what;
    QByteArray first;  // the answer to the page's path
    CHTMLUpdCheck::EResult result;
};

TEST_F(HTMLUpdCheckNet, AnswersAndRedirectionsGiveTheirResults)
{
    TlsTestServer server(CertPath(), KeyPath());
    const QByteArray moved = "Location: " + server.Url(QStringLiteral("/moved")).toLatin1() + "\r\n";
    server.SetRoute("/moved", TlsTestServer::Response(200, {}, Page));
    server.SetRoute("/again", TlsTestServer::Response(302, moved, {}));
    const QByteArray again = "location: " + server.Url(QStringLiteral("/again")).toLatin1() + "\r\n";
    const QByteArray bigPage = Page + QByteArray(CHTMLUpdCheck::MaxBodyBytes - Page.size(), ' ');

    const AnswerCase cases[] = {
        {"authorisation asked", TlsTestServer::Response(401, {}, "who?"), CHTMLUpdCheck::AuthorisationAsked},
        {"not found", TlsTestServer::Response(404, {}, Page), CHTMLUpdCheck::TransferFailed},
        {"server error", TlsTestServer::Response(500, {}, Page), CHTMLUpdCheck::TransferFailed},
        {"302 followed once", TlsTestServer::Response(302, moved, {}), CHTMLUpdCheck::Success},
        {"303 followed once", TlsTestServer::Response(303, moved, {}), CHTMLUpdCheck::Success},
        {"second redirection", TlsTestServer::Response(301, again, {}), CHTMLUpdCheck::TransferFailed},
        {"redirection to http", TlsTestServer::Response(302, "Location: http://127.0.0.1/x\r\n", {}),
         CHTMLUpdCheck::BadAddress},
        {"redirection to ftp", TlsTestServer::Response(301, "Location: ftp://127.0.0.1/x\r\n", {}),
         CHTMLUpdCheck::BadAddress},
        {"redirection without location", TlsTestServer::Response(302, {}, {}),
         CHTMLUpdCheck::RedirectWithoutLocation},
        {"relative redirection", TlsTestServer::Response(302, "Location: /moved\r\n", {}),
         CHTMLUpdCheck::BadRedirectAddress},
        {"body of the limit", TlsTestServer::Response(200, {}, bigPage), CHTMLUpdCheck::Success},
        {"body above the limit", TlsTestServer::Response(200, {}, bigPage + ' '),
         CHTMLUpdCheck::TransferFailed},
        {"empty body", TlsTestServer::Response(200, {}, {}), CHTMLUpdCheck::EmptyDocument},
        {"page without tag", TlsTestServer::Response(200, {}, "<html></html>"), CHTMLUpdCheck::NoUpdateTag},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetRoute(PagePath, c.first);
        EXPECT_EQ(m_check.RetrieveFromNet(server.Url(PagePath), QStringLiteral("Tavora04000000"),
                                          TimeoutMs),
                  c.result);
    }
}

TEST_F(HTMLUpdCheckNet, ARedirectionKeepsTheFirstHeaders)
{
    TlsTestServer server(CertPath(), KeyPath());
    server.SetRoute("/moved", TlsTestServer::Response(200, {}, Page));
    server.SetRoute(PagePath, TlsTestServer::Response(
        302, "Location: " + server.Url(QStringLiteral("/moved")).toLatin1() + "\r\n", {}));
    ASSERT_EQ(m_check.RetrieveFromNet(server.Url(PagePath), QStringLiteral("a"), TimeoutMs),
              CHTMLUpdCheck::Success);
    EXPECT_TRUE(m_check.GetResponseHeaders().startsWith(u"HTTP/1.1 302"));
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST_F(HTMLUpdCheckNet, AddressesThatAreNotHttpsAreNeverContacted)
{
    TlsTestServer server(CertPath(), KeyPath(), TlsTestServer::EMode::NoHandshake);
    const QString port = QString::number(server.Port());
    for (const QString& address :
         {QStringLiteral("http://127.0.0.1:") + port + QStringLiteral("/tqupdcheck.php"),
          QStringLiteral("https://user:secret@127.0.0.1:") + port + QStringLiteral("/tqupdcheck.php"),
          QStringLiteral("127.0.0.1:") + port, QStringLiteral("https:///tqupdcheck.php"),
          QString()}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(m_check.RetrieveFromNet(address, QStringLiteral("a"), TimeoutMs),
                  CHTMLUpdCheck::BadAddress);
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HTMLUpdCheckNet, NoConnectionWithinTheTimeOut)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString closedUrl = QStringLiteral("https://127.0.0.1:%1/x").arg(closed.serverPort());
    closed.close();
    TlsTestServer mute(CertPath(), KeyPath(), TlsTestServer::EMode::NoHandshake);
    TlsTestServer silent(CertPath(), KeyPath(), TlsTestServer::EMode::Silent);

    EXPECT_EQ(m_check.RetrieveFromNet(closedUrl, QStringLiteral("a"), 500), CHTMLUpdCheck::NoConnection);
    EXPECT_EQ(m_check.RetrieveFromNet(mute.Url(QStringLiteral("/x")), QStringLiteral("a"), 500),
              CHTMLUpdCheck::NoConnection);
    EXPECT_FALSE(m_check.CheckConnect(mute.Url(QStringLiteral("/x")), 500, nullptr));
    EXPECT_TRUE(m_check.CheckConnect(silent.Url(QStringLiteral("/x")), 500, nullptr));
    EXPECT_EQ(m_check.RetrieveFromNet(silent.Url(QStringLiteral("/x")), QStringLiteral("a"), 500),
              CHTMLUpdCheck::TransferFailed);
    EXPECT_EQ(silent.Requests().size(), 1);
}

TEST_F(HTMLUpdCheckNet, AnUntrustedCertificateIsNoConnection)
{
    TlsTestServer server(CertPath(), KeyPath());
    server.SetRoute(PagePath, TlsTestServer::Response(200, {}, Page));
    CHTMLUpdCheck::SetTrustedCaFileForTests(QString());
    EXPECT_EQ(m_check.RetrieveFromNet(server.Url(PagePath), QStringLiteral("a"), TimeoutMs),
              CHTMLUpdCheck::NoConnection);
    EXPECT_TRUE(server.Requests().isEmpty());
}

}  // namespace
