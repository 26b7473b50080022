#include "TQHTMLDialect.h"

#include <QUrl>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

// Positions count from the start of the page, and the ends are exclusive. The name is a view into
// the page and must not outlive it.
struct CTQHTMLDialect::Attribute {
    QStringView name;
    // The whole attribute, and its value without quotes (empty for a bare name).
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

namespace {

constexpr QLatin1StringView kStandInScheme("tqsrc");
// Qt lays out a table inside a table several times over, so the work grows fourfold with
// each level: a page of deeply nested tables would hang the window (and at a few
// hundred levels overflow the stack). Tables nested deeper than this are left out,
// their rows and cells with them, their contents kept.
constexpr int kMaxTableDepth = 6;

// Leaves out "table" itself, which TranslateTag handles apart because it changes the depth.
bool IsTablePart(QStringView tag) {
    for (const char16_t* part : {u"tr", u"td", u"th", u"thead", u"tbody", u"tfoot", u"caption"}) {
        if (tag.compare(QStringView(part), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
// Wider than any window; keeps a page's wild margins from overflowing the layout.
constexpr int kMaxMargin = 10000;

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The position of the '>' that ends the tag starting at start, quotes respected; -1 when
// the page ends first.
qsizetype TagEnd(const QString& page, qsizetype start) {
    // Null while outside quotes. In <img alt="a>b"> the first ">" is passed over and the last one
    // returned.
    QChar quote;
    for (qsizetype i = start + 1; i < page.size(); ++i) {
        const QChar c = page[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

qsizetype SkipSpace(const QString& page, qsizetype i, qsizetype end) {
    while (i < end && IsSpace(page[i]))
        ++i;
    return i;
}

// Returns i unchanged when it already stands on a "=" or "/"; callers that loop have to step on
// themselves.
qsizetype NameEnd(const QString& page, qsizetype i, qsizetype end) {
    while (i < end && !IsSpace(page[i]) && page[i] != u'=' && page[i] != u'/')
        ++i;
    return i;
}

// The windows code page's characters at 128 to 159, as pages written on Windows mean
// them by their numbers; 0 where the code page has none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Appends the text between tags, its references to 128..159 turned into the characters
// meant.
void AppendText(QString& out, QStringView text) {
    // Everything before this position has been written. "&#150;" is six characters long and
    // becomes "&#8211;"; references that don't fit, such as "&#65;" or "&#129;", stay in the text
    // for Qt.
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u"&#"); at >= 0; at = text.indexOf(u"&#", at + 2)) {
        const QStringView digits = text.mid(at + 2, 3);
        if (digits.size() < 3 || text.mid(at + 5, 1) != u";")
            continue;
        bool ok = false;
        const int number = digits.toInt(&ok);
        if (!ok || number < 128 || number > 159 || !kWindows1252High[number - 128])
            continue;
        out += text.mid(from, at - from);
        out += QStringLiteral("&#%1;").arg(int(kWindows1252High[number - 128]));
        from = at + 6;
    }
    out += text.mid(from);
}

std::optional<QColor> ColorOf(QStringView value) {
    QColor colour = QColor::fromString(value);
    // Old pages write colours without the "#": "ff8000" is tried again as "#ff8000".
    if (!colour.isValid() && value.size() == 6)
        colour = QColor::fromString(QString(u'#' + value.toString()));
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

// "24pt" as 24; empty for anything else.
std::optional<int> PointsOf(QStringView value) {
    value = value.trimmed();
    if (!value.endsWith(u"pt", Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const int points = value.chopped(2).trimmed().toInt(&ok);
    // "0pt", "2.5pt" and sizes over 1000 points count as no size.
    return ok && points > 0 && points <= 1000 ? std::optional<int>(points) : std::nullopt;
}

// An attribute's value as the page means it: the markup entities and numeric references
// turned into their characters, so that a file name written with "&quot;" or "&amp;"
// names the file.
QString DecodeEntities(QStringView value) {
    static const std::pair<QStringView, QChar> named[] = {
        {u"&quot;", u'"'}, {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&apos;", u'\''}};
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            out += value[i];
            continue;
        }
        // A semicolon more than ten characters away belongs to other text, not to this "&".
        const qsizetype semicolon = value.indexOf(u';', i);
        const QStringView entity =
            semicolon < 0 || semicolon - i > 10 ? QStringView() : value.mid(i, semicolon - i + 1);
        const auto known = std::find_if(std::begin(named), std::end(named), [&](const auto& n) {
            return entity.compare(n.first, Qt::CaseInsensitive) == 0;
        });
        bool ok = false;
        // For "&#x41;" the prefix and the semicolon are cut off, leaving "41" to be read as
        // hexadecimal 65.
        const uint code = entity.startsWith(u"&#x", Qt::CaseInsensitive)
                              ? entity.mid(3).chopped(1).toUInt(&ok, 16)
                          : entity.startsWith(u"&#") ? entity.mid(2).chopped(1).toUInt(&ok, 10)
                                                     : 0;
        if (known != std::end(named)) {
            out += known->second;
        } else if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t character = code;
            out += QString::fromUcs4(&character, 1);
        } else {
            // An "&" that starts no known reference is kept and the scan goes on behind it, so
            // "a&b=1" comes out unchanged.
            out += value[i];
            continue;
        }
        // Jumps past the whole reference. What was decoded isn't read again: "&amp;lt;" gives
        // "&lt;".
        i = semicolon;
    }
    return out;
}

} // namespace

CTQHTMLDialect::CTQHTMLDialect(const QString& page) {
    m_html.reserve(page.size() + page.size() / 8);
    qsizetype copied = 0;
    for (qsizetype start = page.indexOf(u'<'); start >= 0; start = page.indexOf(u'<', copied)) {
        const qsizetype end = TagEnd(page, start);
        // A tag that never ends is not translated; the rest of the page is added as text below.
        if (end < 0)
            break;
        AppendText(m_html, QStringView(page).mid(copied, start - copied));
        TranslateTag(page, start, end);
        copied = end + 1;
    }
    AppendText(m_html, QStringView(page).mid(copied));
}

void CTQHTMLDialect::TranslateTag(const QString& page, qsizetype start, qsizetype end) {
    const bool closing = start + 1 < end && page[start + 1] == u'/';
    const qsizetype nameStart = start + (closing ? 2 : 1);
    const qsizetype nameEnd = NameEnd(page, nameStart, end);
    const QStringView tag = QStringView(page).mid(nameStart, nameEnd - nameStart);
    if (tag.compare(u"table", Qt::CaseInsensitive) == 0) {
        // An opening tag is judged by the depth it leads to, a closing one by the depth it leaves,
        // so that both tags of a table share one fate. The sixth level is kept; at the seventh
        // both tags see 7 and are dropped.
        const bool tooDeep = (closing ? m_tableDepth : m_tableDepth + 1) > kMaxTableDepth;
        // A closing tag without an opening one leaves the depth at 0.
        m_tableDepth = std::max(0, m_tableDepth + (closing ? -1 : 1));
        if (tooDeep)
            return;
    } else if (m_tableDepth > kMaxTableDepth && IsTablePart(tag)) {
        return;
    }
    if (closing) {
        m_html += QStringView(page).mid(start, end + 1 - start);
        return;
    }
    std::vector<Attribute> attributes;
    for (qsizetype i = SkipSpace(page, nameEnd, end); i < end; i = SkipSpace(page, i, end)) {
        Attribute a;
        a.start = i;
        // Takes at least one character. The "/" of "<br />" thus becomes a name of its own;
        // without this the loop would stand still there.
        i = std::max(NameEnd(page, i, end), i + 1);
        a.name = QStringView(page).mid(a.start, i - a.start);
        a.valueStart = a.valueEnd = i;
        const qsizetype equals = SkipSpace(page, i, end);
        if (equals < end && page[equals] == u'=') {
            i = SkipSpace(page, equals + 1, end);
            const QChar quote = i < end ? page[i] : QChar();
            if (quote == u'"' || quote == u'\'') {
                const qsizetype close = page.indexOf(quote, i + 1);
                a.valueStart = i + 1;
                // Keeps the value inside the tag even if the closing quote is missing or lies
                // beyond it.
                a.valueEnd = close < 0 || close > end ? end : close;
                i = std::min(a.valueEnd + 1, end);
            } else {
                a.valueStart = i;
                while (i < end && !IsSpace(page[i]))
                    ++i;
                a.valueEnd = i;
            }
        }
        a.end = i;
        attributes.push_back(a);
    }
    // This runs before the rewriting, on the attributes as the page gave them. Later body tags are
    // rewritten but not read.
    if (!m_bodyRead && tag.compare(u"body", Qt::CaseInsensitive) == 0)
        ReadBody(page, attributes);
    const bool font = tag.compare(u"font", Qt::CaseInsensitive) == 0;
    qsizetype copied = start;
    for (const Attribute& a : attributes) {
        const QStringView value = QStringView(page).mid(a.valueStart, a.valueEnd - a.valueStart);
        QString replacement;
        if (a.name.compare(u"src", Qt::CaseInsensitive) == 0 ||
            a.name.compare(u"background", Qt::CaseInsensitive) == 0) {
            // The number is the list's size before the append and so the index of the new entry:
            // the first source becomes "tqsrc:0", the next "tqsrc:1". A source used twice gets two
            // numbers.
            replacement = QStringLiteral("%1=\"%2:%3\"")
                              .arg(a.name, kStandInScheme)
                              .arg(m_sources.size());
            m_sources.append(DecodeEntities(value));
        } else if (const auto points = font && a.name.compare(u"size", Qt::CaseInsensitive) == 0
                                           ? PointsOf(value)
                                           : std::nullopt) {
            // size="24pt" becomes style="font-size:24pt". Sizes without "pt", such as "3", are
            // left to Qt.
            replacement = QStringLiteral("style=\"font-size:%1pt\"").arg(*points);
        } else {
            continue;
        }
        // What lies between replaced attributes is copied as written, quotes and spaces included.
        m_html += QStringView(page).mid(copied, a.start - copied);
        m_html += replacement;
        copied = a.end;
    }
    m_html += QStringView(page).mid(copied, end + 1 - copied);
}

void CTQHTMLDialect::ReadBody(const QString& page, const std::vector<Attribute>& attributes) {
    m_bodyRead = true;
    static const char16_t* const marginNames[4] = {u"marginleft", u"margintop", u"marginright",
                                                   u"marginbottom"};
    for (const Attribute& a : attributes) {
        const QStringView value = QStringView(page).mid(a.valueStart, a.valueEnd - a.valueStart);
        for (int side = 0; side < 4; ++side) {
            bool ok = false;
            const int margin = value.trimmed().toInt(&ok);
            // A margin of -5 is read as 0 and 20000 as 10000. A value that is no whole number
            // leaves the side unset, and of repeated attributes the last readable one counts.
            if (a.name.compare(QStringView(marginNames[side]), Qt::CaseInsensitive) == 0 && ok)
                m_margins[side] = std::clamp(margin, 0, kMaxMargin);
        }
        if (a.name.compare(u"link", Qt::CaseInsensitive) == 0)
            m_link = ColorOf(value);
        else if (a.name.compare(u"text", Qt::CaseInsensitive) == 0 ||
                 a.name.compare(u"textcolor", Qt::CaseInsensitive) == 0)
            m_text = ColorOf(value);
    }
}

QString CTQHTMLDialect::Source(const QUrl& standIn) const {
    // Addresses of any other scheme give a null string, so a caller can't reach a source the page
    // didn't name.
    if (standIn.scheme() != kStandInScheme)
        return QString();
    bool ok = false;
    // The path of "tqsrc:0" is "0". The range test below guards against numbers that were never
    // handed out.
    const int index = standIn.path().toInt(&ok);
    return ok && index >= 0 && index < m_sources.size() ? m_sources[index] : QString();
}
