#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class CHTMLUpdCheck;

// The internet session of one fetch: owns the transfer handle and runs requests on
// it one at a time, never following redirections itself. Proxies come from the
// environment; no user name or other credential is ever sent.
class CHTMLUpdCheckSession {
public:
    static constexpr uintptr_t Context = 1;

    enum class EOutcome { Done, OpenFailed, TransferFailed };

    struct Response {
        long status = 0;
        QByteArray headers;  // the raw header lines of the response, CR LF kept
        QByteArray body;
    };

    // The owner (may be null) hears the session's status through OnStatusCallback.
    CHTMLUpdCheckSession(CHTMLUpdCheck* owner, const QString& agentName, int timeoutMs);
    ~CHTMLUpdCheckSession();
    CHTMLUpdCheckSession(const CHTMLUpdCheckSession&) = delete;
    CHTMLUpdCheckSession& operator=(const CHTMLUpdCheckSession&) = delete;

    // A GET of an https address with "Accept: text/*"; a body above maxBodyBytes
    // ends the transfer as failed.
    EOutcome Get(const QString& address, qsizetype maxBodyBytes, Response& response);
    // A TCP connection and a TLS handshake only; nothing is sent.
    bool ConnectOnly(const QString& address);

    static void SetTrustedCaFile(const QString& pemPath);

private:
    struct Handle;
    void Prepare(const QString& address);
    void Notify(uint32_t status, const QByteArray& info);

    CHTMLUpdCheck* m_pOwner;
    QByteArray m_agent;
    int m_timeoutMs;
    std::unique_ptr<Handle> m_handle;
};
