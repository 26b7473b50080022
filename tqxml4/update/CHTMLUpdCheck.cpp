/*
 * Gets an update page from an https address or a file and turns the pairs in its UPDCHECK meta
 * tags into a lookup table. RetrieveFromNet goes through Fetch, which probes the connection,
 * downloads and follows at most one redirect; RetrieveFromFile decodes the bytes itself. Both
 * leave the text in m_strDocument and end in Parse, which refills m_values for Lookup. Exceptions
 * are turned into result codes on the way, so callers judge a retrieval by its EResult.
 */
#include "CHTMLUpdCheck.h"

#include "CHTMLUpdCheckSession.h"
#include "TQCodePage.h"
#include "TQException.h"

#include <QFile>
#include <QUrl>

#include <new>
#include <string_view>

namespace {

const QString DefaultAgent = QStringLiteral("QDLHTMLUpdateCheck");

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f';
}

// A cursor over the page that never passes its end.
class TextWalker {
public:
    TextWalker(const QString& text, qsizetype position) : m_text(text), m_pos(position) {}

    qsizetype Position() const { return m_pos; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    bool At(char16_t c) const { return !AtEnd() && m_text.at(m_pos).unicode() == c; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(m_text.at(m_pos)))
            ++m_pos;
    }
    // The text up to the first of the stop characters (or the end), not consumed.
    QString ReadUntil(std::u16string_view stops)
    {
        // Stopping at once is valid and gives an empty string, so after a tag's ">" has been
        // reached further reads yield nothing until it is consumed.
        const qsizetype start = m_pos;
        while (!AtEnd() && stops.find(m_text.at(m_pos).unicode()) == std::u16string_view::npos)
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    bool Consume(char16_t c)
    {
        if (!At(c))
            return false;
        ++m_pos;
        return true;
    }
    // An attribute name up to "=" (consumed), ">" or the end, trimmed.
    QString ReadAttributeName()
    {
        // For NAME = "x" this reads up to "=", trims the blank and returns NAME with the cursor
        // behind the "=". At ">" nothing is consumed, so the search stays inside the tag.
        SkipBlanks();
        QString name = ReadUntil(u"=>").trimmed();
        Consume(u'=');
        return name;
    }
    // Moves past the next double quote, stopping at ">" or the end.
    void SkipToOpeningQuote()
    {
        SkipBlanks();
        ReadUntil(u"\">");
        Consume(u'"');
    }
    void SkipPastTagEnd()
    {
        ReadUntil(u">");
        Consume(u'>');
    }

private:
    // Held by reference, so the string must outlive the walker and stay unchanged.
    const QString& m_text;
    qsizetype m_pos;
};

bool IsWord(const QString& text, QLatin1String word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// Splits an address; only https addresses with a host are fetched.
enum class EAddress { Https, OtherScheme, Unsplittable };

EAddress ClassifyAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return EAddress::Unsplittable;
    if (url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || !url.userInfo().isEmpty())
        return EAddress::OtherScheme;
    return EAddress::Https;
}

// The value of the first "Location" header, found ignoring case.
bool FindLocation(const QByteArray& headers, QString& location)
{
    // The status line has no colon in "HTTP/1.1 302 Found" and is passed over. Splitting at "\n"
    // leaves a "\r" on the value, which trimmed() removes.
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("location", Qt::CaseInsensitive) == 0) {
            location = QString::fromLatin1(line.mid(colon + 1).trimmed());
            return true;
        }
    }
    return false;
}

// Meant for outcomes other than Done, which the callers rule out first; Done would come out as
// TransferFailed.
CHTMLUpdCheck::EResult FromOutcome(CHTMLUpdCheckSession::EOutcome outcome)
{
    return outcome == CHTMLUpdCheckSession::EOutcome::OpenFailed ? CHTMLUpdCheck::OpenFailed
                                                                 : CHTMLUpdCheck::TransferFailed;
}

}  // namespace

void CHTMLUpdCheck::SetTrustedCaFileForTests(const QString& pemPath)
{
    CHTMLUpdCheckSession::SetTrustedCaFile(pemPath);
}

void CHTMLUpdCheck::OnStatusCallback(uintptr_t, uint32_t, const void*, uint32_t) {}

bool CHTMLUpdCheck::CheckConnect(const QString& address, int timeoutMs,
                                 const QString* agentName) const
{
    try {
        // With a null owner the probe sends no status events. A failure to set up the session also
        // ends as false.
        CHTMLUpdCheckSession session(nullptr, agentName ? *agentName : DefaultAgent, timeoutMs);
        return session.ConnectOnly(address);
    } catch (...) {
        return false;
    }
}

CHTMLUpdCheck::EResult CHTMLUpdCheck::RetrieveFromNet(const QString& address,
                                                      const QString& agentName, int timeoutMs)
{
    m_strDocument.clear();
    m_strResponseHeaders.clear();
    EResult result;
    try {
        result = Fetch(address, agentName, timeoutMs);
    } catch (const CTQException&) {
        result = TransferFailed;
    } catch (const std::bad_alloc&) {
        result = TransferFailed;
    } catch (...) {
        result = UnexpectedException;
    }
    // A failed fetch leaves no text behind, but headers already stored stay readable, for example
    // those of a redirect without a location.
    if (result != Success) {
        m_strDocument.clear();
        return result;
    }
    return Parse();
}

CHTMLUpdCheck::EResult CHTMLUpdCheck::Fetch(const QString& address, const QString& agentName,
                                            int timeoutMs)
{
    // Checked before anything goes out, so that no other address is even contacted.
    if (ClassifyAddress(address) != EAddress::Https)
        return BadAddress;
    // The probe uses a session of its own, and the time limit applies to each transfer separately:
    // with 5000 ms, probe, request and redirect can together take about 15000 ms.
    if (!CheckConnect(address, timeoutMs, &agentName))
        return NoConnection;
    CHTMLUpdCheckSession session(this, agentName, timeoutMs);
    CHTMLUpdCheckSession::Response response;
    auto outcome = session.Get(address, MaxBodyBytes, response);
    if (outcome != CHTMLUpdCheckSession::EOutcome::Done)
        return FromOutcome(outcome);
    // Returns before the headers are stored, so they stay empty for a 401.
    if (response.status == 401)
        return AuthorisationAsked;
    m_strResponseHeaders = QString::fromLatin1(response.headers);
    // One hop is followed: a second 302 fails the test for 200 below and gives TransferFailed. The
    // target passes the same check as the first address, so a relative "/new" is a
    // BadRedirectAddress and an http target a BadAddress. The stored headers remain those of the
    // redirect.
    if (response.status == 301 || response.status == 302 || response.status == 303) {
        QString location;
        if (!FindLocation(response.headers, location))
            return RedirectWithoutLocation;
        const EAddress kind = ClassifyAddress(location);
        if (kind == EAddress::Unsplittable)
            return BadRedirectAddress;
        if (kind == EAddress::OtherScheme)
            return BadAddress;
        outcome = session.Get(location, MaxBodyBytes, response);
        if (outcome != CHTMLUpdCheckSession::EOutcome::Done)
            return FromOutcome(outcome);
    }
    if (response.status != 200)
        return TransferFailed;
    m_strDocument = TQCodePage::AnsiToUtf16(response.body.constData(), response.body.size());
    // Replaces the two characters backslash and "n" written in the page, not real line feeds.
    m_strDocument.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    return Success;
}

CHTMLUpdCheck::EResult CHTMLUpdCheck::RetrieveFromFile(const QString& filePath)
{
    m_strDocument.clear();
    m_strResponseHeaders.clear();
    try {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return TransferFailed;
        const QByteArray bytes = file.readAll();
        // The file is read as UTF-16 with the low byte first: bytes 41 00 give "A". An odd last
        // byte is dropped, and a byte order mark stays in the text, where Parse steps over it.
        const qsizetype units = bytes.size() / 2;
        QString text(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i])
                                                  | static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        // The page is held as a framework string: it ends at its first zero unit.
        const qsizetype zero = text.indexOf(QChar(u'\0'));
        m_strDocument = zero < 0 ? text : text.left(zero);
    } catch (const std::bad_alloc&) {
        m_strDocument.clear();
        return TransferFailed;
    } catch (...) {
        m_strDocument.clear();
        return UnexpectedException;
    }
    return Parse();
}

QString CHTMLUpdCheck::Lookup(const QString& name, const QString& defaultText) const
{
    // Upper-cased as ParseContent does when storing, which makes the lookup ignore case.
    const auto it = m_values.find(name.trimmed().toUpper());
    if (it != m_values.end())
        return it->second;
    return defaultText;
}

CHTMLUpdCheck::EResult CHTMLUpdCheck::Parse()
{
    m_values.clear();
    if (m_strDocument.isEmpty())
        return EmptyDocument;
    try {
        bool anyTag = false;
        qsizetype position = 0;
        // ParseMetaTag returns a position behind the "<" it was given, so the loop moves on with
        // each pass. Pairs from several matching tags gather in the same map.
        while (position < m_strDocument.size()) {
            if (m_strDocument.at(position) != u'<') {
                ++position;
                continue;
            }
            bool found = false;
            QString content;
            position = ParseMetaTag(position, found, content);
            if (found) {
                ParseContent(content);
                anyTag = true;
            }
        }
        if (!anyTag)
            return NoUpdateTag;
        // A matching tag with empty content is still a tag, so it ends as NoPairs rather than
        // NoUpdateTag.
        return m_values.empty() ? NoPairs : Success;
    } catch (const std::bad_alloc&) {
        return TransferFailed;
    } catch (...) {
        return UnexpectedException;
    }
}

// Starts at a "<" and returns the position after the tag's ">", or the end of the text. The tests
// run in reading order, as each moves the cursor: META, then NAME with the value UPDCHECK, then
// CONTENT directly after it. META NAME="UPDCHECK" CONTENT="Ver:1.2" sets found and gives Ver:1.2;
// with CONTENT first the tag is skipped.
qsizetype CHTMLUpdCheck::ParseMetaTag(qsizetype position, bool& found, QString& content) const
{
    TextWalker walker(m_strDocument, position + 1);
    walker.SkipBlanks();
    if (IsWord(walker.ReadUntil(u"> \t"), QLatin1String("META"))
        && IsWord(walker.ReadAttributeName(), QLatin1String("NAME"))) {
        walker.SkipToOpeningQuote();
        const QString nameValue = walker.ReadUntil(u"\">").trimmed();
        walker.Consume(u'"');
        if (IsWord(nameValue, QLatin1String("UPDCHECK")) && IsWord(walker.ReadAttributeName(), QLatin1String("CONTENT"))) {
            walker.SkipToOpeningQuote();
            const QString text = walker.ReadUntil(u"\">");
            // Without a closing quote before ">" the content is cut off, so found stays false.
            if (walker.Consume(u'"')) {
                found = true;
                content = text;
            }
        }
    }
    walker.SkipPastTagEnd();
    return walker.Position();
}

void CHTMLUpdCheck::ParseContent(const QString& content)
{
    TextWalker walker(content, 0);
    while (!walker.AtEnd()) {
        walker.SkipBlanks();
        const QString name = walker.ReadUntil(u":");
        walker.Consume(u':');
        walker.SkipBlanks();
        const QString value = walker.ReadUntil(u";");
        walker.Consume(u';');
        // Blanks after the last semicolon lead to one more pass with an empty name, which is
        // dropped here.
        if (!name.isEmpty())
            m_values[name.toUpper()] = value;
    }
}
