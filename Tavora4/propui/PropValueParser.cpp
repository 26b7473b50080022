#include "propui/PropValueParser.h"

#include "Locale.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

struct SRange {
    bool isSigned;
    uint64_t maxMagnitude; // of a positive value
};

SRange RangeOf(CTQProperty::EType type) {
    switch (type) {
    case CTQProperty::eInt:
        return {true, uint64_t(std::numeric_limits<int32_t>::max())};
    case CTQProperty::eUInt:
        return {false, std::numeric_limits<uint32_t>::max()};
    case CTQProperty::eInt64:
        return {true, uint64_t(std::numeric_limits<int64_t>::max())};
    default:
        return {false, std::numeric_limits<uint64_t>::max()};
    }
}

bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

bool CPropValueParser::IsTextType(CTQProperty::EType columnType) {
    switch (columnType) {
    case CTQProperty::eString:
    case CTQProperty::eInt:
    case CTQProperty::eUInt:
    case CTQProperty::eInt64:
    case CTQProperty::eUInt64:
    case CTQProperty::eDouble:
    case CTQProperty::eCurrency:
    case CTQProperty::eURL:
        return true;
    default:
        return false;
    }
}

bool CPropValueParser::ParseInteger(CTQProperty::EType columnType, const QString& normalized,
                                    CTQProperty& value) {
    // The normalised text holds no blanks: an optional sign, then the digits up to the
    // first other character, as scanf's decimal conversion reads them.
    qsizetype i = 0;
    bool negative = false;
    if (i < normalized.size() && (normalized[i] == u'+' || normalized[i] == u'-'))
        negative = normalized[i++] == u'-';
    if (i >= normalized.size() || !IsDigit(normalized[i]))
        return false;
    const SRange range = RangeOf(columnType);
    // A negative value may reach one beyond the positive maximum; an unsigned type takes
    // no negative value but zero.
    const uint64_t limit =
        !negative ? range.maxMagnitude : (range.isSigned ? range.maxMagnitude + 1 : 0);
    uint64_t magnitude = 0;
    for (; i < normalized.size() && IsDigit(normalized[i]); ++i) {
        const uint64_t digit = uint64_t(normalized[i].unicode() - u'0');
        if (magnitude > limit / 10 || magnitude * 10 > limit - std::min(limit, digit) ||
            magnitude * 10 + digit > limit)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    const int64_t signedValue = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    switch (columnType) {
    case CTQProperty::eInt:
        value.SetInt(int32_t(signedValue));
        break;
    case CTQProperty::eUInt:
        value.SetInt(uint32_t(magnitude));
        break;
    case CTQProperty::eInt64:
        value.SetInt64(signedValue);
        break;
    default:
        value.SetInt64(magnitude);
        break;
    }
    return true;
}

bool CPropValueParser::Parse(CTQProperty::EType columnType, const QString& text,
                             const CLocale& locale, CTQProperty& value) {
    if (!IsTextType(columnType))
        return true;
    if (text.isEmpty()) {
        value.SetNull();
        return true;
    }
    switch (columnType) {
    case CTQProperty::eString:
        value.SetString(text);
        return true;
    case CTQProperty::eURL:
        value.SetURL(text);
        return true;
    case CTQProperty::eDouble: {
        // The same conversion as every other typed Double of the property database.
        CTQProperty parsed;
        if (!parsed.SetValue(locale.NormalizeNumber(text), CTQProperty::eDouble))
            return false;
        value = parsed;
        return true;
    }
    case CTQProperty::eCurrency: {
        const QString normalized = locale.NormalizeNumber(text);
        if (std::none_of(normalized.begin(), normalized.end(), IsDigit))
            return false;
        const QString symbol = value.GetCurrencySymbol();
        value.SetCurrency(locale.ParseNumber(text), symbol);
        return true;
    }
    default:
        return ParseInteger(columnType, locale.NormalizeNumber(text), value);
    }
}
