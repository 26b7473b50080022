/*
 * Turns numbers, amounts, dates and times into text by the rules in a shared SData, and derives
 * such rules from a QLocale. A number is split by parsePlain into digit strings, rounded there in
 * decimal, and laid out by shaped in a sign or currency pattern. A date or time picture is split
 * into items by parsePicture, cut down by flags where the locale's own time picture is used, and
 * drawn by render with a token function. FromQLocale works the other way round: it formats sample
 * values and reads the layout off the results. Numbers that do not parse and dates that are not
 * valid give an empty text.
 */
#include "Locale.h"

#include "KSCharConvert.h"
#include "OleDateTime.h"
#include "TQFileFunctions.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Longest text the number and currency functions write (their 512-unit buffer, less
// the terminator); the date and time functions' buffers are larger than any picture
// gives in practice.
constexpr qsizetype MaxNumberText = 511;
// Separator and symbol texts longer than this are not taken from a locale.
constexpr qsizetype MaxSeparator = 10;

// The shapes of positive and negative amounts: "N" the number, "$" the currency symbol,
// "-" the negative sign; everything else is written as it stands. The index is the
// order code.
constexpr const char16_t* NumberNegative[] = {u"(N)", u"-N", u"- N", u"N-", u"N -"};
// The table lengths bound the order codes. GetCurrencyFormat admits at most 15 for this table and
// 3 for the positive one, and validFormat at most 4 for the number table, so a table and its check
// must change together.
constexpr const char16_t* CurrencyNegative[] = {
    u"($N)", u"-$N",  u"$-N",  u"$N-",  u"(N$)", u"-N$",  u"N-$",   u"N$-",
    u"-N $", u"-$ N", u"N $-", u"$ N-", u"$ -N", u"N- $", u"($ N)", u"(N $)"};
constexpr const char16_t* CurrencyPositive[] = {u"$N", u"N$", u"$ N", u"N $"};
// The negative shape that puts a sign before each positive shape, for locales whose
// own negative form has no Windows equivalent.
constexpr uint32_t NegativeForPositive[] = {1, 5, 9, 8};

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// An overlong text is dropped whole, not cut: 511 units pass and 512 give a null QString, so a
// caller never receives a number with its end missing.
QString limited(QString text) {
    return text.size() > MaxNumberText ? QString() : text;
}

// The parts of a plain number text: "-", digits, optionally "." and digits (ASCII).
struct PlainNumber {
    bool negative = false;
    // Either digit string may be empty, as in ".5" or "5.", but after a successful parse not both.
    // Leading zeros are kept until appendBody skips them.
    std::string integer;
    std::string fraction;
};

// Appends to out without clearing it, so out must be a fresh PlainNumber. On failure it may
// already hold part of the digits and must not be used.
template <class Char> bool parsePlain(const Char* text, size_t size, PlainNumber& out) {
    size_t i = 0;
    if (i < size && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    const auto digits = [&](std::string& to) {
        for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
            to += static_cast<char>(text[i]);
    };
    digits(out.integer);
    if (i < size && text[i] == '.') {
        ++i;
        digits(out.fraction);
    }
    // The whole text has to be used up and hold at least one digit. "-", ".", "+5", "1e5" and
    // "1.2.3" all fail here, as do the "inf" and "nan" that to_chars prints.
    return i == size && !(out.integer.empty() && out.fraction.empty());
}

bool parsePlain(QStringView text, PlainNumber& out) {
    return parsePlain(text.utf16(), static_cast<size_t>(text.size()), out);
}

bool parsePlain(std::string_view text, PlainNumber& out) {
    return parsePlain(text.data(), text.size(), out);
}

// Adds one to a text of decimal digits; "99" becomes "100".
void incrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached when no digit stopped the carry, which includes an empty text: ".5" rounded to no
    // decimals arrives here as "" and becomes "1".
    digits.insert(digits.begin(), '1');
}

// Rounds half away from zero to the given number of decimals, as the text stands.
void roundPlain(PlainNumber& n, uint32_t digits) {
    if (n.fraction.size() > digits) {
        const bool up = n.fraction[digits] >= '5';
        n.fraction.resize(digits);
        if (up) {
            // Both parts are joined so that a carry can cross the decimal point. "0.995" at two
            // decimals gives "099", then "100", which splits into "1" and "00". Splitting from the
            // right keeps the fraction at its length even when the carry adds a digit.
            std::string all = n.integer + n.fraction;
            incrementDigits(all);
            n.integer = all.substr(0, all.size() - digits);
            n.fraction = all.substr(all.size() - digits);
        }
    }
    // Pads a short fraction with zeros, so "1.5" at two decimals becomes "1.50". appendBody relies
    // on the fraction having exactly this length.
    n.fraction.resize(digits, '0');
}

bool allZero(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

// How the digits of a number are laid out.
struct Layout {
    // The two separators are references into the caller's format, which therefore has to outlive
    // the Layout.
    uint32_t digits;
    uint32_t leadingZero;
    uint32_t grouping;
    const QString& decimal;
    const QString& thousand;
};

// Appends a rounded number without sign: grouped integer part, decimal separator and
// decimals.
void appendBody(QString& out, const PlainNumber& n, const Layout& l) {
    // For an integer part of zeros only, the search returns npos; the minimum turns that into the
    // full length, so substr yields an empty view instead of throwing.
    const size_t firstNonZero = std::min(n.integer.find_first_not_of('0'), n.integer.size());
    std::string_view integer = std::string_view(n.integer).substr(firstNonZero);
    // With no decimals a zero is written even when leading zeros are off, since the number would
    // otherwise have no digits. With decimals and LeadingZero 0, "0.5" becomes ".5".
    if (integer.empty() && (l.leadingZero || l.digits == 0))
        integer = "0";
    for (size_t i = 0; i < integer.size(); ++i) {
        // Counts the digits still to come, so groups line up from the right. For "1234567" and a
        // grouping of 3, separators go in at i = 1 and i = 4, giving "1,234,567". A grouping of 0
        // turns this off and also keeps the remainder from dividing by zero.
        if (l.grouping && i > 0 && (integer.size() - i) % l.grouping == 0)
            out += l.thousand;
        out += QLatin1Char(integer[i]);
    }
    if (l.digits > 0) {
        out += l.decimal;
        out += QLatin1StringView(n.fraction.data(), qsizetype(n.fraction.size()));
    }
}

// Rounds the number and writes it in a shape: "N" the number, "$" the symbol, every
// other character as it stands.
QString shaped(const char16_t* shape, PlainNumber& n, const Layout& l, const QString& symbol) {
    QString out;
    out.reserve(qsizetype(n.integer.size() * (1 + l.thousand.size()) + l.digits + l.decimal.size() +
                          symbol.size() + 4));
    for (const char16_t* p = shape; *p; ++p) {
        if (*p == u'N')
            appendBody(out, n, l);
        else if (*p == u'$')
            out += symbol;
        else
            out += QChar(*p);
    }
    return out;
}

// A rounded number that shows only zeros is written without its sign.
bool showsNegative(const PlainNumber& n) {
    return n.negative && !(allZero(n.integer) && allZero(n.fraction));
}

// Has to pass before numberText runs, because NegativeOrder is used there as an unchecked index
// into NumberNegative.
bool validFormat(uint32_t flags, const NUMBERFMT& f) {
    return flags == 0 && f.NumDigits <= 9 && f.LeadingZero <= 1 && f.Grouping <= 9 &&
           f.NegativeOrder <= 4;
}

// The number in the format, with the given number of decimals.
QString numberText(PlainNumber& n, const NUMBERFMT& f, uint32_t digits) {
    // Rounding comes before the sign test: "-0.004" at two decimals is "0.00" by then and takes
    // the plain "N" shape.
    roundPlain(n, digits);
    const Layout layout{digits, f.LeadingZero, f.Grouping, f.DecimalSep, f.ThousandSep};
    return shaped(showsNegative(n) ? NumberNegative[f.NegativeOrder] : u"N", n, layout, {});
}

// --- reading a Qt locale -------------------------------------------------------------

bool isBidiMark(QChar c) {
    return c.unicode() == 0x200E || c.unicode() == 0x200F || c.unicode() == 0x061C;
}

bool isNumberChar(QChar c, const QString& decimal, const QString& group) {
    return c.isDigit() || decimal.contains(c) || group.contains(c);
}

// A formatted amount taken apart: its shape in the notation above and the number run.
struct Shape {
    QString shape;
    QString number;
};

// Walks the text once and reduces it to the notation of the shape tables: "-$1,234.50" gives the
// shape "-$N" and the number "1,234.50". Runs of spaces become one space, and characters with no
// place in the notation are dropped.
Shape readShape(const QString& text, const QLocale& locale, const QString& symbol) {
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    Shape s;
    bool numberDone = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // The symbol is tested first so that it is taken whole, even when it contains a point or a
        // space that a later branch would treat differently.
        if (!symbol.isEmpty() && text.sliced(i).startsWith(symbol)) {
            s.shape += u'$';
            i += symbol.size();
        } else if (!numberDone && isNumberChar(c, decimal, group) &&
                   (c.isDigit() || !s.number.isEmpty())) {
            while (i < text.size() && isNumberChar(text[i], decimal, group))
                s.number += text[i++];
            s.shape += u'N';
            numberDone = true;
        } else {
            if (c.isSpace() || c.unicode() == 0x202F) {
                if (!s.shape.endsWith(u' '))
                    s.shape += u' ';
            } else if (c == u'-' || c.unicode() == 0x2212 || minus.contains(c)) {
                // A locale's negative sign may carry direction marks beside the minus itself.
                // Skipping them keeps one sign from being recorded as several.
                if (!isBidiMark(c))
                    s.shape += u'-';
            } else if (c == u'(' || c == u')') {
                s.shape += c;
            }
            ++i;
        }
    }
    s.shape = s.shape.trimmed();
    return s;
}

template <size_t N> int shapeIndex(const QString& shape, const char16_t* const (&table)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (shape == QStringView(table[i]))
            return static_cast<int>(i);
    return -1;
}

// Digits after the decimal separator and the size of the last group of a number run.
void readNumberRun(const QString& run, const QLocale& locale, uint32_t& digits,
                   uint32_t& grouping) {
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const qsizetype decimalAt = decimal.isEmpty() ? -1 : run.indexOf(decimal);
    const QString integer = decimalAt < 0 ? run : run.left(decimalAt);
    // For "1,234,567.00" the separator is at 9 of 12 characters, so 12 - 9 - 1 = 2 decimals.
    digits = decimalAt < 0 ? 0 : static_cast<uint32_t>(run.size() - decimalAt - decimal.size());
    const qsizetype lastGroup = group.isEmpty() ? -1 : integer.lastIndexOf(group);
    // In "1,234,567" the last separator is at 5 of 9 characters, so 9 - 5 - 1 = 3. Only the last
    // group is measured; appendBody then repeats that size over the whole number.
    grouping = lastGroup < 0 ? 0 : static_cast<uint32_t>(integer.size() - lastGroup - group.size());
}

QString separator(const QString& text) {
    return text.size() > MaxSeparator ? QString() : text;
}

// Converts a Qt date or time pattern to a picture: "AP"/"ap"/"A"/"a" become "tt", the
// 12-hour "h" stays only where a marker is shown (else it becomes "H"), and time zones
// and milliseconds are dropped.
QString pictureFromQt(const QString& pattern) {
    // The marker is looked for in a pass of its own, because it usually follows the hour and the
    // meaning of "h" depends on it. Quoted letters do not count. "h:mm AP" becomes "h:mm tt",
    // while "h:mm" becomes "H:mm".
    bool twelveHour = false;
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            twelveHour = true;
    }
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.sliced(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == u'a' || c == u'A') {
            out += u"tt"_qs;
            i += (i + 1 < pattern.size() && pattern[i + 1].toLower() == u'p') ? 2 : 1;
            continue;
        }
        // The spaces before a dropped token go with it, so "HH:mm:ss t" ends as "HH:mm:ss". For
        // "(t)" the empty brackets that remain are removed at the end.
        if (c == u't' || c == u'z') {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
        } else if (c == u'h' && !twelveHour) {
            out += QString(run, u'H');
        } else {
            out += pattern.sliced(i, run);
        }
        i += run;
    }
    return out.replace(u"()"_qs, QString()).trimmed();
}

// --- pictures ------------------------------------------------------------------------

// One piece of a picture: a token (a run of one format letter) or literal text.
struct PictureItem {
    QChar letter; // 0 for literal text
    int count = 0;
    QString text;
};

// Splits a picture into runs of the given letters and literals, with quotes resolved. Neighbouring
// literals are merged, so " 'de' " is one item " de "; dropTokens depends on that when it removes
// a separator as a single item.
std::vector<PictureItem> parsePicture(const QString& picture, QStringView letters) {
    std::vector<PictureItem> items;
    const auto literal = [&items](QString text) {
        if (!items.empty() && items.back().letter.isNull())
            items.back().text += text;
        else
            items.push_back({QChar(), 0, text});
    };
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            QString text;
            while (j < picture.size()) {
                // A doubled quote inside quoted text stands for one quote and does not end the
                // text, so this test must come before the one for a closing quote.
                if (picture[j] == u'\'' && j + 1 < picture.size() && picture[j + 1] == u'\'') {
                    text += u'\'';
                    j += 2;
                } else if (picture[j] == u'\'') {
                    break;
                } else {
                    text += picture[j++];
                }
            }
            // Nothing between the opening and closing quote means a bare pair of quotes, which is
            // written as one quote.
            if (i + 1 == j && j < picture.size() && picture[j] == u'\'')
                text = u"'"_qs;
            literal(text);
            i = j + 1;
        } else if (letters.contains(c)) {
            int run = 1;
            while (i + run < picture.size() && picture[i + run] == c)
                ++run;
            items.push_back({c, run, {}});
            i += run;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return items;
}

// Removes the tokens of the given letters, each with the literal on its preferred side
// (or, where there is none, the literal on the other side): the time flags drop minutes,
// seconds and the time marker with the literal before them, the year-month form drops the
// day with the literal after it.
enum class Side { Before, After };

// From "h:mm:ss tt", dropping "s" with Side::Before removes the ":" and "ss" and leaves "h:mm tt".
// Taking just one neighbouring literal keeps a separator between the tokens that remain.
void dropTokens(std::vector<PictureItem>& items, QStringView letters, Side preferred) {
    const auto isLiteral = [&items](size_t i) {
        return i < items.size() && items[i].letter.isNull();
    };
    for (size_t i = 0; i < items.size();) {
        if (items[i].letter.isNull() || !letters.contains(items[i].letter)) {
            ++i;
            continue;
        }
        const bool before = i > 0 && isLiteral(i - 1);
        const bool after = isLiteral(i + 1);
        if (before && (preferred == Side::Before || !after)) {
            items.erase(items.begin() + (i - 1), items.begin() + (i + 1));
            // Two items are gone, one of them before i, so the next unread item now sits at i - 1.
            --i;
        } else if (after) {
            items.erase(items.begin() + i, items.begin() + (i + 2));
        } else {
            items.erase(items.begin() + i);
        }
    }
}

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

QString dateToken(const PictureItem& item, const TQSystemTime& st, const CLocale::SData& data) {
    // The system time counts days from Sunday as 0, while the name tables start with Monday:
    // Sunday gives (0 + 6) % 7 = 6, the last entry.
    const int weekday = (st.wDayOfWeek + 6) % 7;
    switch (item.letter.unicode()) {
    case u'd':
        if (item.count == 1)
            return QString::number(st.wDay);
        if (item.count == 2)
            return twoDigits(st.wDay);
        return item.count == 3 ? data.abbrevDayNames[weekday] : data.dayNames[weekday];
    case u'M':
        if (item.count == 1)
            return QString::number(st.wMonth);
        if (item.count == 2)
            return twoDigits(st.wMonth);
        // Months count from 1 and the name tables from 0. The callers reach this only after
        // calendarOf has accepted the date.
        return item.count == 3 ? data.abbrevMonthNames[st.wMonth - 1]
                               : data.monthNames[st.wMonth - 1];
    case u'y':
        // For the year 2005, "y" gives "5", "yy" gives "05", and three or more letters give
        // "2005".
        if (item.count == 1)
            return QString::number(st.wYear % 100);
        if (item.count == 2)
            return twoDigits(st.wYear % 100);
        return QString::number(st.wYear);
    default:
        return {};
    }
}

QString timeToken(const PictureItem& item, const TQSystemTime& st, const CLocale::SData& data) {
    // Midnight and noon both show as 12: hour 0 gives 12, 12 gives 12 and 13 gives 1.
    const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
    const auto number = [&item](int value) {
        return item.count == 1 ? QString::number(value) : twoDigits(value);
    };
    switch (item.letter.unicode()) {
    case u'h':
        return number(hour12);
    case u'H':
        return number(st.wHour);
    case u'm':
        return number(st.wMinute);
    case u's':
        return number(st.wSecond);
    case u't': {
        const QString& marker = st.wHour < 12 ? data.am : data.pm;
        return item.count == 1 ? marker.left(1) : marker;
    }
    default:
        return {};
    }
}

// "g" is listed so that it is read as a token; dateToken has no case for it, so it leaves nothing
// in the text instead of a letter g.
constexpr QStringView DateLetters = u"dMyg";
constexpr QStringView TimeLetters = u"hHmst";

template <class TokenFn>
QString render(const std::vector<PictureItem>& items, const TQSystemTime& st,
               const CLocale::SData& data, TokenFn token) {
    QString out;
    for (const auto& item : items)
        out += item.letter.isNull() ? item.text : token(item, st, data);
    return out;
}

// The date of a value as calendar fields; false for an invalid or out-of-range value.
bool calendarOf(const COleDateTime& value, TQSystemTime& st) {
    return value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(st);
}

// Literal text as a picture writes it: quoted when it holds letters, quotes doubled.
QString pictureLiteral(const QString& text) {
    QString escaped = text;
    escaped.replace(u"'"_qs, u"''"_qs);
    for (const QChar c : text)
        if (c.isLetter())
            return u'\'' + escaped + u'\'';
    return escaped;
}

QString yearMonthFromLongDate(const QString& longDate) {
    // "dddd, MMMM d, yyyy" loses "dddd" and "d", each with the ", " after it, and becomes "MMMM
    // yyyy".
    auto items = parsePicture(longDate, DateLetters);
    dropTokens(items, u"d", Side::After);
    QString out;
    // The result is parsed again by FormatDate, so literals need their quotes back. " de " is
    // written as "' de '"; bare, its "d" would be read as a day.
    for (const auto& item : items)
        out += item.letter.isNull() ? pictureLiteral(item.text) : QString(item.count, item.letter);
    return out;
}

// --- the user's locale, read once per locale ------------------------------------------

struct UserDataCache {
    std::mutex lock;
    QLocale locale;
    std::shared_ptr<const CLocale::SData> data;
};

// Returns shared ownership: when the user's locale changes, the cache points to new data, and
// CLocale objects made earlier keep the data they hold.
std::shared_ptr<const CLocale::SData> userData() {
    static UserDataCache cache;
    const QLocale user = KSCharConvert::UserLocale();
    std::lock_guard guard(cache.lock);
    if (!cache.data || !(cache.locale == user)) {
        // The data is built before the locale is recorded. If the building throws, the cache still
        // names the old locale and the next call tries again.
        cache.data = std::make_shared<const CLocale::SData>(CLocale::SData::FromQLocale(user));
        cache.locale = user;
    }
    return cache.data;
}

// Formats a number printed in C form ("%d", "%f"...).
QString formatPrinted(std::string_view printed, uint32_t flags, const NUMBERFMT& format,
                      uint32_t digits) {
    // The number of decimals comes separately from the format, so that integers can be written
    // with none whatever NumDigits says; the format as a whole is still checked.
    PlainNumber n;
    if (!validFormat(flags, format) || !parsePlain(printed, n))
        return {};
    return limited(numberText(n, format, digits));
}

} // namespace

CLocale::SData CLocale::SData::FromQLocale(const QLocale& source) {
    QLocale locale = source;
    // Works on a copy with the default options, because an option such as omitted group separators
    // would change the sample texts that are read below.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    SData d;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);

    NUMBERFMT& n = d.number;
    n.NumDigits = 2;
    // Found by formatting 0.5: the result starts with the locale's zero digit only if a leading
    // zero is shown.
    n.LeadingZero = locale.toString(0.5, 'f', 1).startsWith(locale.zeroDigit()) ? 1 : 0;
    n.DecimalSep = separator(locale.decimalPoint());
    n.ThousandSep = separator(locale.groupSeparator());
    uint32_t ignored = 0;
    // The sample is long enough to show several groups; the count of decimals is discarded, as it
    // is printed with none.
    readNumberRun(readShape(locale.toString(1234567890.0, 'f', 0), locale, {}).number, locale,
                  ignored, n.Grouping);
    const int negative =
        shapeIndex(readShape(locale.toString(-7.0, 'f', 0), locale, {}).shape, NumberNegative);
    // An unrecognised shape falls back to order 1, the "-N" form.
    n.NegativeOrder = negative < 0 ? 1 : negative;

    CURRENCYFMT& c = d.currency;
    const Shape positive = readShape(locale.toCurrencyString(1234567.0), locale, symbol);
    readNumberRun(positive.number, locale, c.NumDigits, c.Grouping);
    const int positiveOrder = shapeIndex(positive.shape, CurrencyPositive);
    c.PositiveOrder = positiveOrder < 0 ? 0 : positiveOrder;
    const int negativeOrder = shapeIndex(
        readShape(locale.toCurrencyString(-7.0), locale, symbol).shape, CurrencyNegative);
    // The fallback depends on PositiveOrder, which must be settled first: "N $" has code 3 and
    // leads to code 8, "-N $".
    c.NegativeOrder = negativeOrder < 0 ? NegativeForPositive[c.PositiveOrder] : negativeOrder;
    c.LeadingZero = n.LeadingZero;
    c.DecimalSep = n.DecimalSep;
    c.ThousandSep = n.ThousandSep;
    // The full symbol is used to read the shapes above; just the stored one is subject to the
    // length limit, and a longer symbol is stored as empty.
    c.CurrencySymbol = separator(symbol);

    d.shortDate = pictureFromQt(locale.dateFormat(QLocale::ShortFormat));
    d.longDate = pictureFromQt(locale.dateFormat(QLocale::LongFormat));
    d.yearMonth = yearMonthFromLongDate(d.longDate);
    d.time = pictureFromQt(locale.timeFormat(QLocale::LongFormat));
    for (int i = 0; i < 7; ++i) {
        // Qt numbers the days from 1 for Monday, which gives the tables the order that dateToken
        // expects.
        d.dayNames[i] = locale.dayName(i + 1, QLocale::LongFormat);
        d.abbrevDayNames[i] = locale.dayName(i + 1, QLocale::ShortFormat);
    }
    for (int i = 0; i < 12; ++i) {
        d.monthNames[i] = locale.monthName(i + 1, QLocale::LongFormat);
        d.abbrevMonthNames[i] = locale.monthName(i + 1, QLocale::ShortFormat);
    }
    d.am = locale.amText();
    d.pm = locale.pmText();
    return d;
}

CLocale::CLocale() : m_data(userData()) {}

CLocale::CLocale(const SData& data) : m_data(std::make_shared<const SData>(data)) {}

CLocale::CLocale(const QLocale& locale)
    : m_data(std::make_shared<const SData>(SData::FromQLocale(locale))) {}

CLocale::~CLocale() = default;

// Works from its arguments alone, without an object's locale data. The text must be in plain form,
// with "." for the decimals and no grouping, as parsePlain requires.
QString CLocale::GetNumberFormat(uint32_t flags, QStringView number, const NUMBERFMT& format) {
    PlainNumber n;
    if (!validFormat(flags, format) || !parsePlain(number, n))
        return {};
    return limited(numberText(n, format, format.NumDigits));
}

QString CLocale::GetCurrencyFormat(uint32_t flags, QStringView number, const CURRENCYFMT& format) {
    PlainNumber n;
    // The order codes are checked here because they index the two currency tables below without a
    // further test.
    if (flags != 0 || format.NumDigits > 9 || format.LeadingZero > 1 || format.Grouping > 9 ||
        format.NegativeOrder > 15 || format.PositiveOrder > 3 || !parsePlain(number, n))
        return {};
    roundPlain(n, format.NumDigits);
    const Layout layout{format.NumDigits, format.LeadingZero, format.Grouping, format.DecimalSep,
                        format.ThousandSep};
    // Chosen after rounding, so an amount that rounds to zero takes the positive shape.
    const char16_t* shape = showsNegative(n) ? CurrencyNegative[format.NegativeOrder]
                                             : CurrencyPositive[format.PositiveOrder];
    return limited(shaped(shape, n, layout, format.CurrencySymbol));
}

template <class T>
QString CLocale::FormatInteger(T value, const NUMBERFMT* format, uint32_t flags) const {
    try {
        // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out
        // of room and its error code is not looked at.
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string_view printed(buffer, static_cast<size_t>(end - buffer));
        // Without a format: the object's number format with no decimals.
        return format ? formatPrinted(printed, flags, *format, format->NumDigits)
                      : formatPrinted(printed, flags, m_data->number, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The printed texts hold no "," (the printing does not depend on a locale), so they go
// to the formatter as they are.
QString CLocale::FormatNumber(int32_t value, uint32_t, uint32_t flags,
                              const NUMBERFMT* format) const {
    // The unnamed parameter has no effect. Flags other than 0 give an empty text, as validFormat
    // requires 0.
    return FormatInteger(value, format, flags);
}

QString CLocale::FormatNumber(uint32_t value, uint32_t, uint32_t flags,
                              const NUMBERFMT* format) const {
    return FormatInteger(value, format, flags);
}

QString CLocale::FormatNumber(int64_t value, uint32_t, uint32_t flags,
                              const NUMBERFMT* format) const {
    return FormatInteger(value, format, flags);
}

QString CLocale::FormatNumber(uint64_t value, uint32_t, uint32_t flags,
                              const NUMBERFMT* format) const {
    return FormatInteger(value, format, flags);
}

QString CLocale::FormatNumber(double value, uint32_t, uint32_t flags,
                              const NUMBERFMT* format) const {
    try {
        // The largest double has 309 integer digits; with sign, point and six decimals that is 317
        // characters, which fits.
        char buffer[512];
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        if (ec != std::errc())
            return {};
        const NUMBERFMT& chosen = format ? *format : m_data->number;
        // The value is rounded twice, first to six decimals and then to NumDigits on the decimal
        // text. 1.005 is printed as "1.005000" and so becomes "1.01" at two decimals, although the
        // stored double lies slightly below 1.005.
        return formatPrinted(std::string_view(buffer, static_cast<size_t>(end - buffer)), flags,
                             chosen, chosen.NumDigits);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QString CLocale::FormatCurrency(QStringView number, uint32_t, uint32_t flags,
                                const CURRENCYFMT* format) const {
    if (number.isEmpty())
        return {};
    try {
        QString text = number.toString();
        // Lets a decimal comma through: "12,5" is read as 12.5. Grouped input does not work, since
        // "1,234.50" turns into "1.234.50" and parsePlain rejects the second point.
        text.replace(u',', u'.');
        return GetCurrencyFormat(flags, text, format ? *format : m_data->currency);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QString CLocale::FormatDate(const COleDateTime& date, uint32_t flags, const QString& picture,
                            uint32_t) const {
    TQSystemTime st;
    if (!calendarOf(date, st))
        return {};
    QString chosen = picture;
    // Only a null picture selects the locale's own. An empty but non-null picture is used as given
    // and yields an empty text, and with any given picture the flags are ignored.
    if (picture.isNull()) {
        // At most one form may be set. None means the short date, and a combination gives an empty
        // text.
        const uint32_t form = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
        if (form == DATE_LONGDATE)
            chosen = m_data->longDate;
        else if (form == DATE_YEARMONTH)
            chosen = m_data->yearMonth;
        else if (form == DATE_SHORTDATE || form == 0)
            chosen = m_data->shortDate;
        else
            return {};
    }
    return render(parsePicture(chosen, DateLetters), st, *m_data, dateToken);
}

QString CLocale::FormatTime(const COleDateTime& time, uint32_t flags, const QString& picture,
                            uint32_t) const {
    TQSystemTime st;
    if (!calendarOf(time, st))
        return {};
    if (!picture.isNull())
        return render(parsePicture(picture, TimeLetters), st, *m_data, timeToken);
    // The flags edit the parsed items and not the picture string, so quoted text that contains an
    // "m" or "s" is left alone.
    auto items = parsePicture(m_data->time, TimeLetters);
    if (flags & TIME_NOMINUTESORSECONDS)
        dropTokens(items, u"ms", Side::Before);
    else if (flags & TIME_NOSECONDS)
        dropTokens(items, u"s", Side::Before);
    if (flags & TIME_NOTIMEMARKER)
        dropTokens(items, u"t", Side::Before);
    // Changes the hour letter only and keeps its count, so "h" becomes "H". The time marker stays
    // unless TIME_NOTIMEMARKER is set as well.
    if (flags & TIME_FORCE24HOURFORMAT)
        for (auto& item : items)
            if (item.letter == u'h')
                item.letter = u'H';
    return render(items, st, *m_data, timeToken);
}

namespace {

COleDateTime localTimeOf(const STQFileTime& time) {
    // Only the whole seconds are passed on; the fraction of the file time is lost here.
    return COleDateTime::FromTimeT(static_cast<int64_t>(time.ToTimespec().tv_sec));
}

} // namespace

QString CLocale::FormatDate(const STQFileTime& time, uint32_t flags, const QString& picture,
                            uint32_t locale) const {
    return FormatDate(localTimeOf(time), flags, picture, locale);
}

QString CLocale::FormatTime(const STQFileTime& time, uint32_t flags, const QString& picture,
                            uint32_t locale) const {
    return FormatTime(localTimeOf(time), flags, picture, locale);
}

// Keeps ASCII digits, signs and the decimal separator and drops the rest, units and letters
// included. With "." for thousands and "," for decimals, "1.234,5 km" becomes "1234,5"; the comma
// is not turned into a point.
QString CLocale::NormalizeNumber(const QString& text) const {
    const NUMBERFMT& n = m_data->number;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Comes first so that every kind of space is skipped, including the no-break spaces some
        // locales use between groups, even if the locale's own separator is a different one.
        if (c.isSpace())
            continue;
        if (isAsciiDigit(c) || c == u'+' || c == u'-')
            out += c;
        else if (n.ThousandSep.contains(c))
            continue;
        else if (n.DecimalSep.contains(c))
            out += c;
    }
    return out;
}

double CLocale::ParseNumber(const QString& text) const {
    return KSCharConvert::StringToFloat(NormalizeNumber(text));
}
