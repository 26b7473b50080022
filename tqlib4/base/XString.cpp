#include "XString.h"

#include <algorithm>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The lower-case form of the character at i as UTF-16 units; i moves past it.
struct Folded {
    char16_t first;
    char16_t second; // 0 for a character of one unit
};

Folded FoldAt(QStringView s, qsizetype& i) {
    const char16_t u = s[i++].unicode();
    if (u < 0x80)
        return {char16_t(u >= u'A' && u <= u'Z' ? u + 0x20 : u), 0};
    if (QChar::isHighSurrogate(u) && i < s.size() && s[i].isLowSurrogate()) {
        const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(u, s[i++].unicode()));
        return {QChar::highSurrogate(lower), QChar::lowSurrogate(lower)};
    }
    return {char16_t(QChar::toLower(char32_t(u))), 0};
}

} // namespace

QString& Trim(QString& text, XStringTrim flags) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (flags & XStringTrimStart)
        while (begin < end && IsBlank(text[begin]))
            ++begin;
    if (flags & XStringTrimEnd)
        while (end > begin && IsBlank(text[end - 1]))
            --end;
    if (begin > 0 || end < text.size())
        text = text.mid(begin, end - begin);
    return text;
}

int xstring_comparenocase(QStringView a, QStringView b) {
    // Units that are equal fold equally, so a common beginning needs no folding; a pair of
    // surrogates split at its end is folded whole.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < common && a[same] == b[same])
        ++same;
    if (same > 0 && a[same - 1].isHighSurrogate())
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        const Folded x = FoldAt(a, i);
        const Folded y = FoldAt(b, j);
        if (x.first != y.first)
            return int(x.first) - int(y.first);
        if (x.second != y.second)
            return int(x.second) - int(y.second);
    }
    return (i < a.size()) - (j < b.size());
}
