#include "TQVariant.h"

#include "KSCharConvert.h"
#include "OleDateTime.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>

namespace {

using Result = TQVariant::Result;

// The valid range of OLE dates (1 January 100 to 31 December 9999).
constexpr double DateMin = -657434.0;
constexpr double DateMax = 2958465.0;
// Currency is an integer count of ten-thousandths: 1.25 is held as 12500.
constexpr int64_t CyScale = 10000;

// A number on its way between two types: an exact integer, a currency amount (scaled)
// or a double.
struct Number {
    // A default Number is the integer 0, which is what an empty variant converts as.
    enum class Kind { Integer, Currency, Real } kind = Kind::Integer;
    // 128 bits hold the full signed and unsigned 64-bit ranges alike, and still have room for a
    // multiplication by CyScale.
    __int128 integer = 0;
    double real = 0.0;
    // A real read from text keeps its decimal form ("-12.5e3"), so that integer and
    // currency targets round the digits as written.
    std::string decimal;
};

// The number has meaning only when the result is Ok.
struct Outcome {
    Result result = TQVariant::Ok;
    Number number;
};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Infinity and NaN come
// out unchanged, so callers must test for them.
double roundHalfEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff > 0.5)
        return floor + 1.0;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Integer division truncates toward zero, so the correction steps away from zero: 25000 / 10000
// stays 2, 35000 becomes 4 and -35000 becomes -4.
__int128 divideHalfEven(__int128 value, int64_t divisor) {
    __int128 quotient = value / divisor;
    const __int128 remainder = value % divisor;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

// The value of a decimal number in C form ("-12.5e3") times 10^scale, rounded half to
// even on its digits as written; false when it is beyond 38 digits.
bool scaledDecimal(const std::string& text, int scale, __int128& out) {
    const bool negative = text.starts_with('-');
    std::string digits;
    // "-12.5e3" with scale 0 gives the digits 125 and the exponent 0 - 1 + 3 = 2, hence -12500.
    // Each digit after the point lowers the exponent by one.
    int64_t exponent = scale; // the value is digits x 10^exponent
    size_t i = negative || text.starts_with('+') ? 1 : 0;
    bool fraction = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            fraction = true;
        } else {
            digits += text[i];
            exponent -= fraction ? 1 : 0;
        }
    }
    // strtoll saturates on a huge exponent; the clamp then keeps the sums below far from the
    // limits of int64_t.
    if (i < text.size())
        exponent +=
            std::clamp<int64_t>(std::strtoll(text.c_str() + i + 1, nullptr, 10), -100000, 100000);
    // Leading zeros must not count toward the 38 digits. A text of zeros only leaves no digits at
    // all.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const auto count = static_cast<int64_t>(digits.size());
    // The digits that stay whole after scaling; the others decide the rounding.
    const int64_t whole = exponent >= 0 ? count : count + exponent;
    // Any 38-digit number fits in a signed 128-bit integer, and so does 10^38, which rounding up
    // can reach.
    if (whole + std::max<int64_t>(exponent, 0) > 38)
        return false;
    __int128 value = 0;
    for (int64_t k = 0; k < whole; ++k)
        value = value * 10 + (digits[static_cast<size_t>(k)] - '0');
    for (int64_t k = 0; k < exponent; ++k)
        value *= 10;
    // "2.5" keeps 2 and sees a lone 5, a tie, so the even 2 stays; "2.51" has a digit beyond the
    // half and gives 3. When whole is negative the value is below a tenth and is already rounded
    // to 0.
    if (whole >= 0 && whole < count) {
        const auto first = static_cast<size_t>(whole);
        const bool beyondHalf = digits.find_first_not_of('0', first + 1) != std::string::npos;
        if (digits[first] > '5' || (digits[first] == '5' && (beyondHalf || value % 2 != 0)))
            ++value;
    }
    // The sign is applied last, so negative numbers round as mirror images of positive ones.
    out = negative ? -value : value;
    return true;
}

// Only ASCII digits count, because callers narrow the character to char. QChar::isDigit would also
// accept digits of other scripts.
bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads a whole text as a number in the user's locale: blanks around it, a sign, digits
// with group separators between them, the decimal separator, an exponent. The result is
// the number in C form, or nothing when any other character is present.
std::optional<std::string> numberFromText(QStringView text) {
    const QLocale locale = KSCharConvert::UserLocale();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    text = text.trimmed();
    std::string out;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        out += static_cast<char>(text[i++].unicode());
    bool digits = false;
    bool fraction = false;
    // With a comma for groups and a point for decimals, "1,234.5" becomes "1234.5". A group
    // separator needs a digit on both sides, but the size of the groups is not checked, so "1,2,3"
    // reads as 123. After the decimal separator neither separator is accepted again.
    while (i < text.size()) {
        const QStringView rest = text.sliced(i);
        if (isDigit(text[i])) {
            out += static_cast<char>(text[i++].unicode());
            digits = true;
        } else if (!fraction && !decimal.isEmpty() && rest.startsWith(decimal)) {
            out += '.';
            fraction = true;
            i += decimal.size();
        } else if (!fraction && digits && !group.isEmpty() && rest.startsWith(group) &&
                   i + group.size() < text.size() && isDigit(text[i + group.size()])) {
            i += group.size();
        } else {
            break;
        }
    }
    // A sign or a separator alone is not a number.
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            out += static_cast<char>(text[i++].unicode());
        const qsizetype start = i;
        while (i < text.size() && isDigit(text[i]))
            out += static_cast<char>(text[i++].unicode());
        // An exponent mark must be followed by at least one digit, so "12e" and "12e+" are
        // refused.
        if (i == start)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return out;
}

Outcome parseNumber(const QString& text) {
    const auto c = numberFromText(text);
    if (!c)
        return {TQVariant::TypeMismatch, {}};
    Number n;
    // Whole numbers take an exact path, as a double would lose digits above 2^53. One too large
    // for 64 bits falls through to the real path, which keeps its digits in decimal.
    const bool integral = c->find_first_of(".e") == std::string::npos;
    if (integral) {
        const bool negative = (*c)[0] == '-';
        // from_chars accepts no plus sign, and no minus for an unsigned type, so the sign is
        // stepped over and applied afterwards.
        const char* first = c->data() + (((*c)[0] == '-' || (*c)[0] == '+') ? 1 : 0);
        uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(first, c->data() + c->size(), magnitude);
        if (ec == std::errc()) {
            n.integer = negative ? -__int128(magnitude) : __int128(magnitude);
            return {TQVariant::Ok, n};
        }
    }
    // The text is in C form, while plain strtod would expect the decimal point of the process
    // locale. The locale object is created once and kept for the life of the process.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    n.kind = Number::Kind::Real;
    n.real = strtod_l(c->c_str(), nullptr, classic);
    n.decimal = *c;
    // A number beyond the range of a double is an overflow, never an infinity.
    if (std::isinf(n.real))
        return {TQVariant::Overflow, {}};
    return {TQVariant::Ok, n};
}

// The part of a Qt time pattern without its time-zone token.
QString timePatternWithoutZone(const QString& pattern) {
    QString out;
    // Single quotes enclose literal text in a Qt pattern, so a t inside them is kept. "HH:mm:ss t"
    // becomes "HH:mm:ss", the blank left over being trimmed.
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.trimmed();
}

std::optional<QString> dateToText(double date) {
    TQSystemTime st;
    if (!COleDateTime::FieldsFromOleDate(date, st))
        return std::nullopt;
    const QLocale locale = KSCharConvert::UserLocale();
    const QDate day(st.wYear, st.wMonth, st.wDay);
    const QTime time(st.wHour, st.wMinute, st.wSecond);
    // Day 0 shows the time of day alone (midnight too); any other day shows its date, and
    // its time unless that is midnight.
    const bool hasDate = std::trunc(date) != 0.0;
    const bool hasTime = time != QTime(0, 0);
    QStringList parts;
    if (hasDate)
        parts << locale.toString(day, locale.dateFormat(QLocale::ShortFormat));
    if (hasTime || !hasDate)
        parts << locale.toString(time, timePatternWithoutZone(locale.timeFormat()));
    return parts.join(u' ');
}

// Qt reads a two-digit year into 1900-1999; the automation rule puts 00-29 in 2000-2029.
QDate withAutomationCentury(const QDate& date, const QString& pattern) {
    // With a "yy" pattern, 05 is read as 1905 and becomes 2005, while 30 stays 1930. An invalid
    // date stays invalid.
    const bool twoDigitYear = pattern.contains(u"yy"_qs) && !pattern.contains(u"yyyy"_qs);
    return twoDigitYear && date.year() < 1930 ? date.addYears(100) : date;
}

std::optional<double> dateFromText(const QString& text) {
    const QLocale locale = KSCharConvert::UserLocale();
    const QString trimmed = text.trimmed();
    // The order decides ambiguous text: the user's short format comes first, so the locale settles
    // which of two numbers is the day. Each date pattern is tried alone, then with every time
    // pattern.
    const QStringList dates{locale.dateFormat(QLocale::ShortFormat), u"yyyy-MM-dd"_qs,
                            locale.dateFormat(QLocale::LongFormat)};
    const QStringList times{timePatternWithoutZone(locale.timeFormat(QLocale::LongFormat)),
                            timePatternWithoutZone(locale.timeFormat(QLocale::ShortFormat)),
                            u"HH:mm:ss"_qs, u"HH:mm"_qs};
    double ole = 0.0;
    for (const QString& d : dates) {
        const QDate date = withAutomationCentury(locale.toDate(trimmed, d), d);
        if (date.isValid() &&
            COleDateTime::OleDateFromFields(date.year(), date.month(), date.day(), 0, 0, 0, ole))
            return ole;
        for (const QString& t : times) {
            const QDateTime both = locale.toDateTime(trimmed, d + u' ' + t);
            const QDate bd = withAutomationCentury(both.date(), d);
            const QTime bt = both.time();
            if (both.isValid() &&
                COleDateTime::OleDateFromFields(bd.year(), bd.month(), bd.day(), bt.hour(),
                                                bt.minute(), bt.second(), ole))
                return ole;
        }
    }
    // A time alone belongs to day 0 of OLE dates, 30 December 1899, so "06:00" gives 0.25.
    for (const QString& t : times) {
        const QTime time = locale.toTime(trimmed, t);
        if (time.isValid() && COleDateTime::OleDateFromFields(1899, 12, 30, time.hour(),
                                                              time.minute(), time.second(), ole))
            return ole;
    }
    return std::nullopt;
}

// "%.15G" (or "%.7G" for single precision) with the user's decimal separator.
QString realToText(double value, int precision) {
    // to_chars ignores the locale, so the point it writes can be replaced by the user's separator.
    // Seven digits hide the noise of a widened float: 0.1f prints as 0.1, not 0.100000001490116.
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    QString text = QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0).toUpper();
    return text.replace(u'.', KSCharConvert::UserDecimalSeparator());
}

QString currencyToText(int64_t scaled) {
    // Widened first, because the lowest 64-bit value has no positive counterpart in 64 bits.
    const __int128 value = scaled;
    const __int128 magnitude = value < 0 ? -value : value;
    QString text = QString::number(static_cast<qulonglong>(magnitude / CyScale));
    // The padding keeps zeros right after the point: 10500 splits into 1 and 500, padded to "0500"
    // and cut to "05", giving 1.05. A whole amount loses all four zeros and shows no separator.
    QString fraction =
        QString::number(static_cast<int>(magnitude % CyScale)).rightJustified(4, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += KSCharConvert::UserDecimalSeparator() + fraction;
    return value < 0 ? u'-' + text : text;
}

// Booleans belong here because their stored true is -1. Currency does not, although it also sits
// in the integer slot, since its value is scaled.
bool isSigned(VARTYPE vt) {
    return vt == VT_I1 || vt == VT_I2 || vt == VT_I4 || vt == VT_INT || vt == VT_I8 ||
           vt == VT_BOOL;
}

bool isUnsigned(VARTYPE vt) {
    return vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UINT || vt == VT_UI8;
}

// The integer range of an integer type; false for other types.
bool integerRange(VARTYPE vt, __int128& low, __int128& high) {
    // ChangeType uses the false result to tell integer targets from the rest. VT_BOOL gets no
    // range here, as it is converted by a test against zero.
    switch (vt) {
    case VT_I1:
        low = INT8_MIN, high = INT8_MAX;
        return true;
    case VT_I2:
        low = INT16_MIN, high = INT16_MAX;
        return true;
    case VT_I4:
    case VT_INT:
        low = INT32_MIN, high = INT32_MAX;
        return true;
    case VT_I8:
        low = INT64_MIN, high = INT64_MAX;
        return true;
    case VT_UI1:
        low = 0, high = UINT8_MAX;
        return true;
    case VT_UI2:
        low = 0, high = UINT16_MAX;
        return true;
    case VT_UI4:
    case VT_UINT:
        low = 0, high = UINT32_MAX;
        return true;
    case VT_UI8:
        low = 0, high = UINT64_MAX;
        return true;
    default:
        return false;
    }
}

// A boolean true becomes all bits set in an unsigned type, as the automation functions
// give it.
__int128 boolAsInteger(int64_t value, VARTYPE target, __int128 high) {
    // The stored -1 is already right for signed targets, but would fail the range check of
    // unsigned ones: true gives -1 as I2 and 255 as UI1.
    return value != 0 && isUnsigned(target) ? high : __int128(value);
}

Outcome toInteger(const Number& n, __int128 low, __int128 high) {
    Number out;
    switch (n.kind) {
    case Number::Kind::Integer:
        out.integer = n.integer;
        break;
    case Number::Kind::Currency:
        out.integer = divideHalfEven(n.integer, CyScale);
        break;
    case Number::Kind::Real: {
        // Rounding the written digits avoids the error of a double: "9007199254740993.0" stays
        // exact, where the double would end in 2.
        if (!n.decimal.empty()) {
            if (!scaledDecimal(n.decimal, 0, out.integer))
                return {TQVariant::Overflow, {}};
            break;
        }
        // NaN makes both range comparisons false, so it must be refused before the cast.
        if (std::isnan(n.real))
            return {TQVariant::Overflow, {}};
        const long double r = roundHalfEven(n.real);
        // The range is tested before the cast, because casting a real that does not fit the
        // integer type is undefined.
        if (r < static_cast<long double>(low) || r > static_cast<long double>(high))
            return {TQVariant::Overflow, {}};
        out.integer = static_cast<__int128>(r);
        break;
    }
    }
    // The range applies to the rounded value: a currency amount of 255.5 rounds to 256 and
    // overflows UI1.
    if (out.integer < low || out.integer > high)
        return {TQVariant::Overflow, {}};
    return {TQVariant::Ok, out};
}

double toDouble(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Integer:
        // Integers beyond 2^53 may lose their low digits here.
        return static_cast<double>(n.integer);
    case Number::Kind::Currency:
        return static_cast<double>(n.integer) / CyScale;
    case Number::Kind::Real:
        break;
    }
    return n.real;
}

Outcome toCurrency(const Number& n) {
    Number out;
    out.kind = Number::Kind::Currency;
    switch (n.kind) {
    case Number::Kind::Integer:
        // The product cannot overflow 128 bits; the check after the switch decides whether it
        // fits. 922337203685477 is the largest whole amount that does.
        out.integer = n.integer * CyScale;
        break;
    case Number::Kind::Currency:
        out.integer = n.integer;
        break;
    case Number::Kind::Real: {
        if (!n.decimal.empty()) {
            // Scale 4 turns the text straight into ten-thousandths: "1.00005" is a tie at 10000.5
            // and gives 10000, while "1.00015" gives 10002.
            if (!scaledDecimal(n.decimal, 4, out.integer))
                return {TQVariant::Overflow, {}};
            break;
        }
        const long double r = roundHalfEven(n.real * CyScale);
        if (std::isnan(n.real) || r < static_cast<long double>(INT64_MIN) ||
            r > static_cast<long double>(INT64_MAX))
            return {TQVariant::Overflow, {}};
        out.integer = static_cast<__int128>(r);
        break;
    }
    }
    if (out.integer < INT64_MIN || out.integer > INT64_MAX)
        return {TQVariant::Overflow, {}};
    return {TQVariant::Ok, out};
}

} // namespace

uint32_t TQSafeArray::ElementCount() const {
    // Without this test the empty product would report one element.
    if (bounds.empty())
        return 0;
    uint64_t count = 1;
    // Capping at each step keeps the next product within 64 bits. A bound of 0 still brings the
    // count to 0, even after a cap.
    for (const uint32_t b : bounds)
        count = std::min<uint64_t>(count * b, UINT32_MAX);
    return static_cast<uint32_t>(count);
}

TQSafeArray TQSafeArray::Bytes(const QByteArray& bytes) {
    TQSafeArray a;
    a.bounds = {static_cast<uint32_t>(bytes.size())};
    a.data = bytes;
    return a;
}

// The parts of the initialiser are the type, the integer slot and the double slot. Integers,
// booleans, currency and error codes use the integer slot; R4, R8 and dates use the double.
TQVariant TQVariant::Null() {
    return {VT_NULL, 0, 0.0};
}
TQVariant TQVariant::I1(int8_t v) {
    return {VT_I1, v, 0.0};
}
TQVariant TQVariant::I2(int16_t v) {
    return {VT_I2, v, 0.0};
}
TQVariant TQVariant::I4(int32_t v) {
    return {VT_I4, v, 0.0};
}
TQVariant TQVariant::Int(int32_t v) {
    return {VT_INT, v, 0.0};
}
TQVariant TQVariant::I8(int64_t v) {
    return {VT_I8, v, 0.0};
}
TQVariant TQVariant::UI1(uint8_t v) {
    return {VT_UI1, v, 0.0};
}
TQVariant TQVariant::UI2(uint16_t v) {
    return {VT_UI2, v, 0.0};
}
TQVariant TQVariant::UI4(uint32_t v) {
    return {VT_UI4, v, 0.0};
}
TQVariant TQVariant::UInt(uint32_t v) {
    return {VT_UINT, v, 0.0};
}
TQVariant TQVariant::UI8(uint64_t v) {
    // The bits are kept in the signed slot, so UINT64_MAX is held as -1 and has to be read back as
    // unsigned.
    return {VT_UI8, static_cast<int64_t>(v), 0.0};
}
TQVariant TQVariant::R4(float v) {
    return {VT_R4, 0, v};
}
TQVariant TQVariant::R8(double v) {
    return {VT_R8, 0, v};
}
TQVariant TQVariant::Cy(int64_t scaled) {
    return {VT_CY, scaled, 0.0};
}
TQVariant TQVariant::Date(double oleDate) {
    return {VT_DATE, 0, oleDate};
}
TQVariant TQVariant::Bool(bool v) {
    // VARIANT_TRUE is -1, not 1, and the integer conversions rely on that.
    return {VT_BOOL, v ? VARIANT_TRUE : VARIANT_FALSE, 0.0};
}
TQVariant TQVariant::Error(int32_t scode) {
    return {VT_ERROR, scode, 0.0};
}

TQVariant TQVariant::Bstr(const QString& text) {
    TQVariant v(VT_BSTR, 0, 0.0);
    v.m_text = text;
    return v;
}

TQVariant TQVariant::Array(const TQSafeArray& array) {
    TQVariant v(static_cast<VARTYPE>(VT_ARRAY | array.vt), 0, 0.0);
    // The variant holds its own const copy, so it does not depend on the lifetime of the caller's
    // array.
    v.m_array = std::make_shared<const TQSafeArray>(array);
    return v;
}

namespace {

// The value of a variant as a number, for the numeric, boolean, date and currency targets.
Outcome numberOf(const TQVariant& v) {
    Number n;
    const VARTYPE vt = v.Vt();
    if (vt == VT_EMPTY)
        return {TQVariant::Ok, n};
    // This branch takes booleans too, so true arrives as -1.
    if (isSigned(vt)) {
        n.integer = v.IntValue();
    } else if (isUnsigned(vt)) {
        n.integer = v.UIntValue();
    } else if (vt == VT_CY) {
        n.kind = Number::Kind::Currency;
        n.integer = v.IntValue();
    } else if (vt == VT_R4 || vt == VT_R8 || vt == VT_DATE) {
        // A date counts as its day number with the time as a fraction. The decimal text stays
        // empty for these types, so rounding works on the double.
        n.kind = Number::Kind::Real;
        n.real = v.DoubleValue();
    } else if (vt == VT_BSTR) {
        return parseNumber(v.BstrValue());
    } else {
        return {TQVariant::TypeMismatch, {}};
    }
    return {TQVariant::Ok, n};
}

// Only whole words match, in any case. For other text ChangeType goes on to read a number, so "0"
// is false, "2.5" is true and "abc" is a type mismatch.
std::optional<bool> boolFromWord(const QString& text) {
    const QString t = text.trimmed();
    for (const auto* word : {u"true", u"#true#"})
        if (t.compare(QString::fromUtf16(word), Qt::CaseInsensitive) == 0)
            return true;
    for (const auto* word : {u"false", u"#false#"})
        if (t.compare(QString::fromUtf16(word), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// The alphabetic boolean must be tested before isSigned, which also accepts VT_BOOL; without the
// flag a boolean prints as -1 or 0. The text goes out by reference, since an Outcome carries only
// a number.
Outcome textOf(const TQVariant& v, uint16_t flags, QString& text) {
    const VARTYPE vt = v.Vt();
    if (vt == VT_EMPTY)
        text.clear();
    else if (vt == VT_BOOL && (flags & VARIANT_ALPHABOOL))
        text = v.BoolValue() ? u"True"_qs : u"False"_qs;
    else if (isSigned(vt))
        text = QString::number(v.IntValue());
    else if (isUnsigned(vt))
        text = QString::number(v.UIntValue());
    else if (vt == VT_R4)
        text = realToText(v.DoubleValue(), 7);
    else if (vt == VT_R8)
        text = realToText(v.DoubleValue(), 15);
    else if (vt == VT_CY)
        text = currencyToText(v.IntValue());
    else if (vt == VT_DATE) {
        const auto date = dateToText(v.DoubleValue());
        if (!date)
            return {TQVariant::InvalidArg, {}};
        text = *date;
    } else if (vt == VT_BSTR)
        text = v.BstrValue();
    else
        return {TQVariant::TypeMismatch, {}};
    return {};
}

} // namespace

TQVariant::Result TQVariant::ChangeType(VARTYPE vt, uint16_t flags) {
    // Asking for the type already held succeeds for every type, including the null, error and
    // array types refused further down.
    if (vt == m_vt)
        return Ok;
    // Any variant can be emptied, whatever it holds.
    if (vt == VT_EMPTY) {
        *this = TQVariant();
        return Ok;
    }
    if (vt == VT_NULL) {
        // Only an empty variant can become null.
        if (m_vt != VT_EMPTY)
            return TypeMismatch;
        *this = Null();
        return Ok;
    }
    if (m_vt == VT_NULL || m_vt == VT_ERROR || vt == VT_ERROR || (m_vt & VT_ARRAY) ||
        (vt & VT_ARRAY))
        return TypeMismatch;

    if (vt == VT_BSTR) {
        QString text;
        const Outcome o = textOf(*this, flags, text);
        if (o.result == Ok)
            *this = Bstr(text);
        return o.result;
    }
    // Text that is no date fails here, with no second try as a day number.
    if (vt == VT_DATE && m_vt == VT_BSTR) {
        const auto date = dateFromText(m_text);
        if (!date)
            return TypeMismatch;
        *this = Date(*date);
        return Ok;
    }
    if (vt == VT_BOOL && m_vt == VT_BSTR) {
        if (const auto word = boolFromWord(m_text)) {
            *this = Bool(*word);
            return Ok;
        }
    }
    // The number is a local copy, so the variant can be overwritten while n is still in use.
    const Outcome source = numberOf(*this);
    if (source.result != Ok)
        return source.result;
    const Number& n = source.number;

    __int128 low = 0;
    __int128 high = 0;
    if (integerRange(vt, low, high)) {
        Number in = n;
        if (m_vt == VT_BOOL)
            in.integer = boolAsInteger(m_int, vt, high);
        const Outcome o = toInteger(in, low, high);
        // For UI8 the cast keeps the bits of values above INT64_MAX, in the same form as the UI8
        // factory.
        if (o.result == Ok)
            *this = TQVariant(vt, static_cast<int64_t>(o.number.integer), 0.0);
        return o.result;
    }
    switch (vt) {
    case VT_BOOL: {
        // Nothing is rounded first: 0.4 is true, although it converts to 0 as an integer.
        const bool nonZero = n.kind == Number::Kind::Real ? n.real != 0.0 : n.integer != 0;
        *this = Bool(nonZero);
        return Ok;
    }
    case VT_R4: {
        const double d = toDouble(n);
        // A finite double too large for a float overflows, and so does an infinity.
        if (std::fabs(d) > std::numeric_limits<float>::max())
            return Overflow;
        *this = R4(static_cast<float>(d));
        return Ok;
    }
    case VT_R8:
        *this = R8(toDouble(n));
        return Ok;
    case VT_DATE: {
        const double d = toDouble(n);
        // The open bounds one day further out admit any time on the first and last day: before day
        // 0 the fraction runs away from zero, so -657434.75 is 18:00 on the first day. The negated
        // form also refuses NaN.
        if (!(d > DateMin - 1.0 && d < DateMax + 1.0))
            return Overflow;
        *this = Date(d);
        return Ok;
    }
    case VT_CY: {
        const Outcome o = toCurrency(n);
        if (o.result == Ok)
            *this = Cy(static_cast<int64_t>(o.number.integer));
        return o.result;
    }
    // Reached only once the source has been read as a number, so unreadable text reports a type
    // mismatch even for an unknown target.
    default:
        return BadVarType;
    }
}
