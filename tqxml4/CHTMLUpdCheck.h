#pragma once

#include "TQBase.h"

#include <QString>

#include <cstdint>
#include <map>

// Asks the maker's site for the newest version: fetches one HTML page (or reads it
// from a file), finds its update META tag and keeps the tag's name/value pairs for
// Lookup. Only https addresses are fetched, with the server's certificate checked,
// at most one redirection followed and at most MaxBodyBytes of body read, so that a
// page on the way can neither redirect the check elsewhere nor flood the program.
// Nothing is shown or logged; every failure comes back as an EResult.
class CHTMLUpdCheck : public CTQBase {
public:
    enum EResult {
        Success = 1,             // at least one pair was found
        UnexpectedException = 2,
        BadAddress = 3,          // cannot be split or is not https (also after a redirection)
        AuthorisationAsked = 4,  // status 401
        OpenFailed = 5,          // the connection or the request cannot be opened
        NoConnection = 6,        // CheckConnect failed
        RedirectWithoutLocation = 7,
        BadRedirectAddress = 8,
        TransferFailed = 9,      // final status not 200, a transfer error, too long a body, no file
        EmptyDocument = 10,
        NoUpdateTag = 11,
        NoPairs = 12,
    };

    static constexpr qsizetype MaxBodyBytes = 64 * 1024;

    CHTMLUpdCheck() = default;
    ~CHTMLUpdCheck() override = default;

    EResult RetrieveFromNet(const QString& address, const QString& agentName, int timeoutMs);
    // Reads a UTF-16LE page from a file.
    EResult RetrieveFromFile(const QString& filePath);

    // The value stored for the name (trimmed, compared upper-case), else the default.
    QString Lookup(const QString& name, const QString& defaultText = QString()) const;
    const QString& GetDocumentContents() const { return m_strDocument; }
    const QString& GetResponseHeaders() const { return m_strResponseHeaders; }

    // True when a TCP connection and a TLS handshake with the address's server
    // complete within the time-out. A null agent name uses "QDLHTMLUpdateCheck".
    bool CheckConnect(const QString& address, int timeoutMs, const QString* agentName) const;

    // Follows a fetch: called with the session's context, a status code, its
    // information and its length. Does nothing here.
    virtual void OnStatusCallback(uintptr_t context, uint32_t status, const void* info,
                                  uint32_t infoLength);

    // Trusts the certificates of this PEM file instead of the system's store; for
    // tests against a local server only. An empty path restores the system's store.
    static void SetTrustedCaFileForTests(const QString& pemPath);

protected:
    EResult Parse();
    qsizetype ParseMetaTag(qsizetype position, bool& found, QString& content) const;
    void ParseContent(const QString& content);

private:
    EResult Fetch(const QString& address, const QString& agentName, int timeoutMs);

    QString m_strDocument;
    QString m_strResponseHeaders;
    std::map<QString, QString> m_values;
};
