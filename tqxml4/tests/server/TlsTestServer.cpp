/*
 * Answers HTTP requests from a table of canned replies, on a thread that owns the listener and its
 * sockets. The constructor starts ServerThread and waits until the port is known; Serve then
 * gathers the request head on a connection and hands it to Answer, which records it and looks up
 * the reply. Routes and recorded requests are shared between the caller's thread and the server's,
 * so they are touched under m_mutex.
 */
#include "TlsTestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <future>

namespace {

QSslConfiguration ServerConfiguration(const QString& certPath, const QString& keyPath)
{
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    certFile.open(QIODevice::ReadOnly);
    keyFile.open(QIODevice::ReadOnly);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

// The handler outlives this call, so the head sits in a shared buffer that grows until the blank
// line arrives. Answer runs before the flag is tested, so a silent server still records what it
// was asked.
void Serve(QTcpSocket* socket, TlsTestServer* server, bool answer)
{
    auto head = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, server, answer, head] {
        head->append(socket->readAll());
        if (!head->contains("\r\n\r\n"))
            return;
        const QByteArray reply = server->Answer(*head);
        head->clear();
        if (!answer)
            return;
        socket->write(reply);
        socket->disconnectFromHost();
    });
}

class ServerThread : public QThread {
public:
    ServerThread(TlsTestServer* server, QString certPath, QString keyPath,
                 TlsTestServer::EMode mode, std::promise<quint16>& port)
        : m_server(server), m_certPath(std::move(certPath)), m_keyPath(std::move(keyPath)),
          m_mode(mode), m_port(port)
    {
    }

protected:
    // The listeners are created here rather than in the constructor so that they belong to this
    // thread, whose event loop in exec() delivers their signals.
    void run() override
    {
        QSslServer sslServer;
        QTcpServer tcpServer;
        QTcpServer* listener = &tcpServer;
        if (m_mode != TlsTestServer::EMode::NoHandshake) {
            sslServer.setSslConfiguration(ServerConfiguration(m_certPath, m_keyPath));
            sslServer.setHandshakeTimeout(20000);
            listener = &sslServer;
        }
        const bool answer = m_mode == TlsTestServer::EMode::Answer;
        QObject::connect(listener, &QTcpServer::pendingConnectionAvailable, listener,
                         [listener, this, answer] {
                             while (QTcpSocket* socket = listener->nextPendingConnection())
                                 Serve(socket, m_server, answer);
                         });
        listener->listen(QHostAddress::LocalHost, 0);
        // Port 0 made the system pick a free port, known only after listen(). This releases the
        // constructor, whose local promise m_port refers to, so the reference must not be used
        // afterwards.
        m_port.set_value(listener->serverPort());
        exec();
    }

private:
    TlsTestServer* m_server;
    QString m_certPath;
    QString m_keyPath;
    TlsTestServer::EMode m_mode;
    std::promise<quint16>& m_port;
};

}  // namespace

TlsTestServer::TlsTestServer(const QString& certPath, const QString& keyPath, EMode mode)
{
    std::promise<quint16> port;
    m_thread = std::make_unique<ServerThread>(this, certPath, keyPath, mode, port);
    m_thread->start();
    m_port = port.get_future().get();
}

TlsTestServer::~TlsTestServer()
{
    // The thread uses this object's routes, requests and mutex, so it has to finish before the
    // members are destroyed.
    m_thread->quit();
    m_thread->wait();
}

void TlsTestServer::SetRoute(const QByteArray& path, const QByteArray& rawResponse)
{
    std::lock_guard lock(m_mutex);
    m_routes.insert(path, rawResponse);
}

QString TlsTestServer::Url(const QString& path) const
{
    // The path goes in last, so a percent sequence in it is not taken for a placeholder.
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QList<QByteArray> TlsTestServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QByteArray TlsTestServer::Answer(const QByteArray& requestHead)
{
    std::lock_guard lock(m_mutex);
    m_requests.append(requestHead);
    // "GET /a HTTP/1.1" splits into three parts and gives "/a"; a line without a space gives an
    // empty path. A query string stays part of the key.
    const QList<QByteArray> requestLine = requestHead.left(requestHead.indexOf('\r')).split(' ');
    const QByteArray path = requestLine.size() > 1 ? requestLine.at(1) : QByteArray();
    return m_routes.value(path, Response(404, {}, "not here"));
}

QByteArray TlsTestServer::Response(int status, const QByteArray& headers, const QByteArray& body)
{
    // Lines passed in headers must end with CRLF, because the next header follows directly. The
    // body "not here" gives Content-Length 8.
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers
        + "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

bool TlsTestServer::MakeCertificate(const QString& folder)
{
    const QDir dir(folder);
    // A program that cannot be started or crashes yields a negative code, so that counts as
    // failure too.
    return QProcess::execute(
               QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                dir.filePath(QStringLiteral("cert.pem"))})
        == 0;
}
