/*
 * Turns names into sort keys and compares them, either by plain code units or naturally, with
 * digit runs ordered by value. Folded, AppendFolded and Upper build keys, and CompareUnits and
 * CompareNatural order whole keys. UnitsHead and NaturalHead pack a key's start into a fixed
 * array; where two heads differ, their order agrees with the matching comparison, and where they
 * are equal the whole keys must decide.
 */
#include "TQSortKeys.h"

#include <QChar>
#include <algorithm>
#include <limits>

namespace TQSortKeys {

namespace {

// Gives each unit of the folded text to put, in order.
template <class Put> void Fold(QStringView text, Put put) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            put(u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(u, text[++i].unicode()));
            put(QChar::highSurrogate(lower));
            put(QChar::lowSurrogate(lower));
        } else {
            // A lone high surrogate gets a zero unit after it and so takes two units like a pair;
            // a lone low one stays a single unit.
            put(char16_t(QChar::toLower(char32_t(u))));
            if (QChar::isHighSurrogate(u))
                put(u'\0');
        }
    }
}

} // namespace

QString Folded(QStringView text) {
    QString key;
    key.reserve(text.size());
    Fold(text, [&key](char16_t u) { key.append(QChar(u)); });
    return key;
}

void AppendFolded(QStringView text, std::vector<char16_t>& out) {
    // Names are mostly ASCII: those units are written in place, the rest as they come.
    const size_t start = out.size();
    // Sized for one unit per input unit; the first unit outside ASCII cuts this back to the part
    // already written. The text must not view out's own storage, which the resize may move.
    out.resize(start + size_t(text.size()));
    char16_t* put = out.data() + start;
    qsizetype i = 0;
    for (; i < text.size() && text[i].unicode() < 0x80; ++i) {
        const char16_t u = text[i].unicode();
        put[i] = u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
    }
    if (i == text.size())
        return;
    out.resize(start + size_t(i));
    Fold(text.sliced(i), [&out](char16_t u) { out.push_back(u); });
}

QString Upper(QStringView text) {
    // Each unit maps to one unit, so the length is known beforehand; surrogates are copied, so
    // letters beyond the basic plane keep their case.
    QString key(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80)
            out[i] = u >= u'a' && u <= u'z' ? char16_t(u - 0x20) : u;
        else
            out[i] = QChar::isSurrogate(u) ? u : char16_t(QChar::toUpper(char32_t(u)));
    }
    return key;
}

int CompareUnits(QStringView a, QStringView b) {
    // Qt's case-sensitive comparison runs in code-unit order too, many units at a time:
    // sorted keys share long heads.
    const int c = a.compare(b, Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

namespace {

QStringView WithoutLeadingZeros(QStringView digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

qsizetype RunEnd(QStringView text, qsizetype i) {
    while (i < text.size() && IsDigit(text[i].unicode()))
        ++i;
    return i;
}

} // namespace

int CompareDigitRuns(QStringView a, QStringView b) {
    // Significant length decides first, so no number is built and none can overflow: 007 against
    // 12 becomes 7 against 12, and the shorter run is less.
    a = WithoutLeadingZeros(a);
    b = WithoutLeadingZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return CompareUnits(a, b);
}

int CompareNatural(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[j].unicode();
        if (IsDigit(x) && IsDigit(y)) {
            const qsizetype ie = RunEnd(a, i);
            const qsizetype je = RunEnd(b, j);
            if (const int c = CompareDigitRuns(a.sliced(i, ie - i), b.sliced(j, je - j)))
                return c;
            i = ie;
            j = je;
        } else if (x != y) {
            return x < y ? -1 : 1;
        } else {
            ++i;
            ++j;
        }
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    if (aLeft != bLeft)
        return aLeft ? 1 : -1;
    // Both keys are used up here, so they differ at most in leading zeros: a007 and a7 are told
    // apart by length, while a01b1 and a1b01 are not.
    return Sign(a.size(), b.size());
}

Head UnitsHead(QStringView key) {
    Head head{};
    std::copy_n(key.utf16(), std::min(size_t(key.size()), HeadUnits), head.begin());
    return head;
}

Head NaturalHead(QStringView key) {
    constexpr qsizetype LongRun = 9;
    Head head{};
    size_t n = 0;
    for (qsizetype i = 0; n < HeadUnits && i < key.size();) {
        const char16_t unit = key[i].unicode();
        if (!IsDigit(unit)) {
            head[n++] = unit;
            ++i;
            continue;
        }
        const qsizetype end = RunEnd(key, i);
        const QStringView digits = WithoutLeadingZeros(key.sliced(i, end - i));
        if (digits.size() >= LongRun) {
            // From nine significant digits on, the head ends with a 9: the count stays a digit and
            // still sorts against other units as a number would.
            head[n] = char16_t(u'0' + LongRun);
            break;
        }
        // The count of significant digits goes before the digits: img2 gives 1 then 2, img10 gives
        // 2 then 1 and 0, which puts img2 first.
        head[n++] = char16_t(u'0' + digits.size());
        for (qsizetype d = 0; d < digits.size() && n < HeadUnits; ++d)
            head[n++] = digits[d].unicode();
        i = end;
    }
    return head;
}

int64_t LeadingNumber(QStringView name) {
    qsizetype i = 0;
    // The C library's white space: blank, tab, line feed, vertical tab, form feed, return.
    while (i < name.size() && (name[i] == u' ' || (name[i] >= u'\t' && name[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == u'+' || name[i] == u'-'))
        negative = name[i++] == u'-';
    // Accumulated negatively, so that the smallest value needs no special case.
    constexpr int64_t Min = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    bool saturated = false;
    for (; i < name.size() && IsDigit(name[i].unicode()); ++i) {
        const int digit = name[i].unicode() - u'0';
        // Tested before multiplying: with value at -922337203685477580, a digit 8 still reaches
        // Min exactly, while a 9 saturates.
        if (value < (Min + digit) / 10)
            saturated = true;
        if (!saturated)
            value = value * 10 - digit;
    }
    if (saturated)
        return negative ? Min : std::numeric_limits<int64_t>::max();
    return negative ? value : (value == Min ? std::numeric_limits<int64_t>::max() : -value);
}

// Zeros are dropped until the first other digit of the whole name, so IMG_007 v10 gives 710 and a
// name with no digit but zeros gives an empty string.
QString AllDigits(QStringView name) {
    QString digits;
    for (QChar c : name)
        if (IsDigit(c.unicode()) && (!digits.isEmpty() || c != u'0'))
            digits.append(c);
    return digits;
}

} // namespace TQSortKeys
