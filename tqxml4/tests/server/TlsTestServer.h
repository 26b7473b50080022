#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <mutex>

class QThread;

// A local https server on 127.0.0.1 running on a thread of its own, so that a
// blocking client on the test's thread can talk to it. Each route answers one GET
// path with raw response bytes; other paths get 404.
class TlsTestServer {
public:
    enum class EMode {
        Answer,       // completes the handshake and answers each request
        Silent,       // completes the handshake and never answers
        NoHandshake,  // accepts the TCP connection and never speaks TLS
    };

    TlsTestServer(const QString& certPath, const QString& keyPath, EMode mode = EMode::Answer);
    ~TlsTestServer();

    void SetRoute(const QByteArray& path, const QByteArray& rawResponse);
    quint16 Port() const { return m_port; }
    QString Url(const QString& path) const;
    // The heads of the requests received so far.
    QList<QByteArray> Requests() const;

    // What the server thread calls.
    QByteArray Answer(const QByteArray& requestHead);

    static QByteArray Response(int status, const QByteArray& headers, const QByteArray& body);
    // Makes a throwaway certificate for 127.0.0.1 ("cert.pem", which clients trust)
    // and its key ("key.pem") in the folder with openssl; false when that failed.
    static bool MakeCertificate(const QString& folder);

private:
    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_routes;
    QList<QByteArray> m_requests;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
};
