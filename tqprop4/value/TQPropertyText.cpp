#include "TQProperty.h"

#include "KSCharConvert.h"
#include "Locale.h"
#include "OleDateTime.h"
#include "TQFormat.h"
#include "TQStringTable.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t TextYes = 15002;
constexpr uint32_t TextNo = 15003;
constexpr uint32_t TextBinaryObject = 15004;
constexpr uint32_t TextTypeNames = 15200;

const TQStringTable::Registrar Strings(u"tqprop4"_qs,
                                       {
                                           {TextYes, u"Yes"},
                                           {TextNo, u"No"},
                                           {TextBinaryObject, u"Binary Object"},
                                           {TextTypeNames + 0, u"Null"},
                                           {TextTypeNames + 1, u"String"},
                                           {TextTypeNames + 2, u"Signed Integer"},
                                           {TextTypeNames + 3, u"Unsigned Integer"},
                                           {TextTypeNames + 4, u"Signed Long Integer"},
                                           {TextTypeNames + 5, u"Unsigned Long Integer"},
                                           {TextTypeNames + 6, u"Double"},
                                           {TextTypeNames + 7, u"Date"},
                                           {TextTypeNames + 8, u"Time"},
                                           {TextTypeNames + 9, u"Boolean"},
                                           {TextTypeNames + 10, u"Currency"},
                                           {TextTypeNames + 11, u"Hyperlink"},
                                           {TextTypeNames + 12, u"Reference"},
                                           {TextTypeNames + 13, u"Binary Object"},
                                       });

QString LoadText(uint32_t id) {
    return TQStringTable::Lookup(u"tqprop4"_qs, id).value_or(QString());
}

// The blanks scanf skips before a number.
bool IsScanBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Position of the first character after the blanks and an optional sign; negative tells
// whether the sign was a minus.
qsizetype SkipBlanksAndSign(QStringView text, bool& negative) {
    qsizetype i = 0;
    while (i < text.size() && IsScanBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    return i;
}

// A decimal integer as the C run time's scanf reads it: blanks skipped, a sign, digits
// up to the first other character. The accumulator wraps as the run time's does; the
// caller keeps the bits its conversion is wide.
std::optional<uint64_t> ScanInteger(QStringView text) {
    bool negative = false;
    qsizetype i = SkipBlanksAndSign(text, negative);
    if (i >= text.size() || !IsDigit(text[i]))
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10 + uint64_t(text[i].unicode() - u'0');
    return negative ? uint64_t(0) - value : value;
}

// Whether scanf's floating conversion finds a number: a digit, or the decimal separator
// followed by a digit, after the blanks and the sign.
bool StartsFloat(QStringView text) {
    bool negative = false;
    const qsizetype i = SkipBlanksAndSign(text, negative);
    if (i < text.size() && IsDigit(text[i]))
        return true;
    const QString separator = KSCharConvert::UserDecimalSeparator();
    const QStringView rest = text.mid(i);
    return rest.startsWith(separator) && rest.size() > separator.size() &&
           IsDigit(rest[separator.size()]);
}

std::optional<bool> BoolWord(const QString& text) {
    for (const char16_t* word : {u"1", u"Y", u"YES", u"TRUE"})
        if (text.compare(QStringView(word), Qt::CaseInsensitive) == 0)
            return true;
    for (const char16_t* word : {u"0", u"N", u"NO", u"FALSE"})
        if (text.compare(QStringView(word), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// The amount of a currency value as an exact plain number text ("-12.3400").
QString AmountText(int64_t scaled) {
    const bool negative = scaled < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    QString text = QString::number(magnitude / 10000) + u'.' +
                   QString::number(magnitude % 10000).rightJustified(4, u'0');
    return negative ? u'-' + text : text;
}

// Two characters of a bias text as a number, the way atoi reads them.
int BiasField(QStringView two) {
    return KSCharConvert::StringToLong(two);
}

} // namespace

QString CTQProperty::GetTypeName(EType type) {
    if (type < eNull || type >= eDateTime)
        return {};
    return LoadText(TextTypeNames + uint32_t(type));
}

QString CTQProperty::String(QStringView format) const {
    if (IsNull())
        return {};
    if (m_data.type == eString || m_data.type == eURL)
        return Text();
    // A stored or typed format reaches the formatter only as one numeric conversion, so
    // it can never read text or write through a pointer.
    if (!format.isEmpty() && TQFormatIsSingleNumeric(format))
        return TQFormat(format, ValueAs<int64_t>());
    return LocaleString();
}

std::string CTQProperty::StringUTF8(QStringView format) const {
    return KSCharConvert::ToUTF8(String(format));
}

QString CTQProperty::LocaleString() const {
    const CLocale locale;
    switch (m_data.type) {
    case eInt:
        return locale.FormatNumber(ValueAs<int32_t>());
    case eUInt:
    case eReference:
        return locale.FormatNumber(ValueAs<uint32_t>());
    case eInt64:
        return locale.FormatNumber(ValueAs<int64_t>());
    case eUInt64:
        return locale.FormatNumber(ValueAs<uint64_t>());
    case eDouble:
        return locale.FormatNumber(ValueAs<double>());
    case eDate:
        return locale.FormatDate(COleDateTime(ValueAs<double>()), DATE_LONGDATE);
    case eTime:
        return locale.FormatTime(COleDateTime(ValueAs<double>()));
    case eDateTime: {
        const COleDateTime date(ValueAs<double>());
        return locale.FormatDate(date, DATE_LONGDATE) + u' ' + locale.FormatTime(date);
    }
    case eBool:
        return LoadText(m_data.value[0] ? TextYes : TextNo);
    case eBlob:
        return LoadText(TextBinaryObject);
    case eCurrency: {
        const int64_t scaled = ValueAs<int64_t>();
        if (m_data.currencySymbol.isEmpty())
            return locale.FormatNumber(double(scaled) / 10000.0);
        CURRENCYFMT format = locale.CurrencyFormat();
        format.CurrencySymbol = m_data.currencySymbol;
        return locale.FormatCurrency(AmountText(scaled), LOCALE_USER_DEFAULT, 0, &format);
    }
    default:
        return {};
    }
}

bool CTQProperty::SetValue(const QString& text, EType type) {
    const EType target = type != eNull ? type : m_data.type;
    if (target <= eNull || target > eDateTime)
        return false;
    return ParseInto(text, target);
}

bool CTQProperty::ParseInto(const QString& text, EType type) {
    switch (type) {
    case eString:
        SetString(text);
        return true;
    case eURL:
        SetURL(text);
        return true;
    case eInt:
    case eUInt:
    case eInt64:
    case eUInt64: {
        const auto n = ScanInteger(text);
        if (!n)
            return false;
        if (type == eInt)
            SetInt(int32_t(uint32_t(*n)));
        else if (type == eUInt)
            SetInt(uint32_t(*n));
        else if (type == eInt64)
            SetInt64(int64_t(*n));
        else
            SetInt64(uint64_t(*n));
        return true;
    }
    case eDouble:
        if (!StartsFloat(text))
            return false;
        SetDouble(KSCharConvert::StringToFloat(text));
        return true;
    case eBool: {
        SetBool(false);
        const auto word = BoolWord(text);
        if (word)
            SetBool(*word);
        return word.has_value();
    }
    case eCurrency: {
        const QString symbol = m_data.currencySymbol;
        SetCurrency(CLocale().ParseNumber(text), symbol);
        return true;
    }
    case eBlob:
        SetBlob(text.utf16(), uint32_t(text.size()) * 2);
        return true;
    default:
        // References are chosen, never typed; dates and times have no text form here.
        return false;
    }
}

QString CTQProperty::GetTimeBIAS() const {
    if (m_data.timeBias == NoBias)
        return {};
    // The sign is printed on its own: "%+03d" of 0 hours would lose it for -30 minutes.
    const int64_t bias = m_data.timeBias;
    const int64_t magnitude = bias < 0 ? -bias : bias;
    return TQFormat(u"%c%02I64d%02I64d", QChar(bias < 0 ? u'-' : u'+'), magnitude / 60,
                    magnitude % 60);
}

bool CTQProperty::ParseTimeBIAS(const QString& text, int32_t& bias) {
    bias = NoBias;
    int sign = 1;
    QStringView digits;
    if (text.size() == 5 && (text[0] == u'+' || text[0] == u'-')) {
        sign = text[0] == u'-' ? -1 : 1;
        digits = QStringView(text).mid(1);
    } else if (text.size() == 4 && std::all_of(text.begin(), text.end(), IsDigit)) {
        digits = text;
    } else {
        return false;
    }
    const int hours = std::clamp(BiasField(digits.left(2)), 0, 24);
    const int minutes = std::clamp(BiasField(digits.mid(2, 2)), 0, 60);
    bias = sign * (hours * 60 + minutes);
    return true;
}
