#include "document/UriListBuilder.h"

#include "TQURI.h"

#include <QUrl>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr char kScheme[] = "file://";
constexpr qsizetype kSchemeSize = sizeof kScheme - 1;
constexpr char kLineEnd[] = "\r\n";
// A UTF-16 unit becomes at most three UTF-8 bytes, each written as "%XX".
constexpr qsizetype kMostPerUnit = 9;

// The ASCII characters QUrl leaves as they are in a file URL's path; every other character
// is written as its UTF-8 bytes in "%XX" form, with capital hexadecimal digits.
constexpr std::array<bool, 128> kKept = [] {
    std::array<bool, 128> kept{};
    for (char c = 'a'; c <= 'z'; ++c)
        kept[size_t(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c)
        kept[size_t(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        kept[size_t(c)] = true;
    for (const char c : std::string_view("!$&'()*+,-./:;=@[]_~"))
        kept[size_t(c)] = true;
    return kept;
}();

char* Escaped(char* out, uint8_t byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    *out++ = '%';
    *out++ = digits[byte >> 4];
    *out++ = digits[byte & 0xF];
    return out;
}

// A character outside the surrogates, as its escaped UTF-8 bytes.
char* EscapedUtf8(char* out, char16_t c) {
    if (c < 0x80)
        return Escaped(out, uint8_t(c));
    if (c < 0x800) {
        out = Escaped(out, uint8_t(0xC0 | (c >> 6)));
        return Escaped(out, uint8_t(0x80 | (c & 0x3F)));
    }
    out = Escaped(out, uint8_t(0xE0 | (c >> 12)));
    out = Escaped(out, uint8_t(0x80 | ((c >> 6) & 0x3F)));
    return Escaped(out, uint8_t(0x80 | (c & 0x3F)));
}

// A local file's URL, another address as its text.
QUrl ListedUrl(const CTQURI& uri) {
    if (uri.Type() == CTQURI::eLocal)
        return QUrl::fromLocalFile(uri.WindowsPath());
    return QUrl(uri.AsString(), QUrl::TolerantMode);
}

} // namespace

void CUriListBuilder::Append(const CTQURI& uri) {
    const QString& text = uri.AsString();
    // "file:///x" but not "file:////x": behind the scheme stands the file's own POSIX path.
    // Only the exact scheme is looked for, as the address keeps it; the case-blind test of
    // IsPosixAddress would cost more than writing the line.
    const bool posix = uri.Type() == CTQURI::eLocal && text.startsWith(QLatin1String(kScheme)) &&
                       text.size() > kSchemeSize && text[kSchemeSize] == u'/' &&
                       (text.size() == kSchemeSize + 1 || text[kSchemeSize + 1] != u'/');
    if (posix && AppendLocalPath(QStringView(text).mid(kSchemeSize)))
        return;
    m_bytes += ListedUrl(uri).toEncoded();
    m_bytes += kLineEnd;
}

bool CUriListBuilder::AppendLocalPath(QStringView path) {
    const qsizetype start = m_bytes.size();
    // Room for the worst case; the line is cut to its length once written.
    m_bytes.resize(start + kSchemeSize + path.size() * kMostPerUnit + 2);
    char* const begin = m_bytes.data();
    char* out = begin + start;
    std::memcpy(out, kScheme, kSchemeSize);
    out += kSchemeSize;
    for (const QChar ch : path) {
        const char16_t c = ch.unicode();
        if (c < 0x80 && kKept[c]) {
            *out++ = char(c);
        } else if (ch.isSurrogate()) {
            m_bytes.resize(start);
            return false;
        } else {
            out = EscapedUtf8(out, c);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    m_bytes.resize(out - begin);
    return true;
}
