/*
 * Converts text between UTF-16, UTF-8 and the ANSI code page, and parses numbers out of UTF-16
 * text. Conversions stop at the first zero character, and ANSI input reaches UTF-8 by way of
 * UTF-16. Float parsing follows the user locale's decimal separator, kept in one mutex-guarded
 * holder that is filled from the system on first use unless a locale was set before. Integer
 * parsing ignores the locale.
 */
#include "KSCharConvert.h"

#include "TQCodePage.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <mutex>

namespace {

// The locale and decimal fields count only once set is true. The separator is derived from the
// locale, so both change together under the lock.
struct UserLocaleHolder {
    std::mutex lock;
    bool set = false;
    QLocale locale;
    QString decimal;
};

UserLocaleHolder& holder() {
    static UserLocaleHolder h;
    return h;
}

// Called with the holder locked.
void ensureUserLocale(UserLocaleHolder& h) {
    // SetUserLocale raises the flag too, so the system locale never replaces one that was given.
    if (h.set)
        return;
    h.locale = QLocale::system();
    h.decimal = h.locale.decimalPoint();
    h.set = true;
}

QStringView cutAtZero(QStringView text) {
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.first(zero);
}

// Null counts as empty. The capacity bounds the scan, so a sized buffer needs no terminator;
// callers passing SIZE_MAX rely on one.
qsizetype narrowLength(const char* text, size_t capacity) {
    return text ? static_cast<qsizetype>(strnlen(text, capacity)) : 0;
}

std::string toStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// Accepts ASCII digits only, so the narrowing to char in takeDigits loses nothing.
bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The classic C locale, made once, for strtod_l on text already in C form.
locale_t classicLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Copies an optional sign at text[i] into out.
void takeSign(QStringView text, qsizetype& i, std::string& out) {
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        out += static_cast<char>(text[i++].unicode());
}

// Copies a run of ASCII digits; returns how many.
qsizetype takeDigits(QStringView text, qsizetype& i, std::string& out) {
    const qsizetype start = i;
    while (i < text.size() && isDigit(text[i]))
        out += static_cast<char>(text[i++].unicode());
    return i - start;
}

// Rewrites the longest prefix that the C number rule accepts into C form ("." as the
// decimal point); empty when no digit was found.
std::string scanFloat(QStringView text, QStringView decimal) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    std::string out;
    takeSign(text, i, out);
    qsizetype digits = takeDigits(text, i, out);
    // With "," as the separator, "12,5e3" becomes "12.5e3", while "1.234" stops at the point and
    // gives "1".
    if (!decimal.isEmpty() && text.sliced(i).startsWith(decimal)) {
        qsizetype after = i + decimal.size();
        std::string fraction = ".";
        const qsizetype fractionDigits = takeDigits(text, after, fraction);
        // A digit on either side is enough: ",5" gives ".5" and "5," gives "5.", but a lone
        // separator is not consumed.
        if (digits + fractionDigits > 0) {
            out += fraction;
            digits += fractionDigits;
            i = after;
        }
    }
    if (digits == 0)
        return {};
    // The exponent is built aside and added only if it has a digit, so "5e+" still yields "5".
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype after = i + 1;
        std::string exponent = "e";
        takeSign(text, after, exponent);
        if (takeDigits(text, after, exponent) > 0)
            out += exponent;
    }
    return out;
}

} // namespace

KSCharConvert::~KSCharConvert() = default;

std::string KSCharConvert::ToUTF8(QStringView text) {
    return toStd(TQCodePage::Utf16ToUtf8(cutAtZero(text)));
}

std::string KSCharConvert::ToUTF8(const char* ansi) {
    const QString wide = TQCodePage::AnsiToUtf16(ansi, narrowLength(ansi, SIZE_MAX));
    return ToUTF8(QStringView(wide));
}

std::string KSCharConvert::ToUTF8(const std::string& ansi) {
    const QString wide =
        TQCodePage::AnsiToUtf16(ansi.data(), narrowLength(ansi.data(), ansi.size()));
    return ToUTF8(QStringView(wide));
}

std::string KSCharConvert::ToUTF8(const QByteArray& ansi) {
    const QString wide =
        TQCodePage::AnsiToUtf16(ansi.constData(), narrowLength(ansi.constData(), ansi.size()));
    return ToUTF8(QStringView(wide));
}

std::string KSCharConvert::ToAnsi(QStringView text) {
    return toStd(TQCodePage::Utf16ToAnsi(cutAtZero(text), nullptr));
}

QString KSCharConvert::UTF8ToUnicode(const char* utf8) {
    return TQCodePage::Utf8ToUtf16(utf8, narrowLength(utf8, SIZE_MAX));
}

QString KSCharConvert::UTF8ToUnicode(const std::string& utf8) {
    return TQCodePage::Utf8ToUtf16(utf8.data(), narrowLength(utf8.data(), utf8.size()));
}

void KSCharConvert::UTF8ToUnicode(const char* utf8, QString& out) {
    out = UTF8ToUnicode(utf8);
}

void KSCharConvert::UTF8ToUnicode(const std::string& utf8, QString& out) {
    out = UTF8ToUnicode(utf8);
}

double KSCharConvert::StringToFloat(QStringView text) {
    // The separator is already rewritten to a point here, so the parse must use the C locale; a
    // process locale with a decimal comma would stop at the point.
    const std::string c = scanFloat(cutAtZero(text), UserDecimalSeparator());
    if (c.empty())
        return 0.0;
    return strtod_l(c.c_str(), nullptr, classicLocale());
}

int32_t KSCharConvert::StringToLong(QStringView text) {
    text = cutAtZero(text);
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // One above the int32 maximum, so that -2147483648 stays exact. Capping at each digit keeps
    // the 64-bit product from overflowing on long input; the final clamp turns a positive
    // 2147483648 into 2147483647.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), limit);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

QLocale KSCharConvert::UserLocale() {
    auto& h = holder();
    std::lock_guard guard(h.lock);
    ensureUserLocale(h);
    // The copy is made before the guard releases the lock, so a later SetUserLocale cannot disturb
    // the caller.
    return h.locale;
}

void KSCharConvert::SetUserLocale(const QLocale& locale) {
    auto& h = holder();
    std::lock_guard guard(h.lock);
    h.locale = locale;
    h.decimal = locale.decimalPoint();
    h.set = true;
}

QString KSCharConvert::UserDecimalSeparator() {
    auto& h = holder();
    std::lock_guard guard(h.lock);
    ensureUserLocale(h);
    return h.decimal;
}
