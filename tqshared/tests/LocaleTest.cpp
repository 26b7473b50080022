/*
 * Checks how locale records are read from Qt and how numbers, currency, dates and times are
 * written and parsed with them. Some tests set the user locale through a guard and build a default
 * CLocale under it; others pass a CLocale its data or call the static formatters with an explicit
 * format. Input or settings that cannot be formatted are expected to give an empty string. The
 * file time test also changes the process time zone and has to put it back.
 */
#include "Locale.h"
#include "OleDateTime.h"
#include "TQFileFunctions.h"

#include "../../tqlib4/tests/UserLocaleGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Two decimals, a leading zero, groups of three, and negative order 1, which is "-1.10".
NUMBERFMT usNumber() {
    return {2, 1, 3, u"."_qs, u","_qs, 1};
}
CURRENCYFMT usCurrency() {
    // The two orders are negative, then positive: 0 and 0 give "($1.10)" and "$1.10".
    return {2, 1, 3, u"."_qs, u","_qs, 0, 0, u"$"_qs};
}
NUMBERFMT deNumber() {
    return {2, 1, 3, u","_qs, u"."_qs, 1};
}
CURRENCYFMT deCurrency() {
    // Negative order 8 and positive order 3 both put the symbol last after a blank: "-1,10 €" and
    // "1,10 €".
    return {2, 1, 3, u","_qs, u"."_qs, 8, 3, u"\u20ac"_qs};
}

// Number and currency formats are fixed by hand, so the texts expected from them do not depend on
// Qt's data; date pictures and names still do.
CLocale::SData usData() {
    CLocale::SData d = CLocale::SData::FromQLocale(QLocale(u"en_US"_qs));
    d.number = usNumber();
    d.currency = usCurrency();
    return d;
}

// 5 March 2024 14:05:09, a Tuesday.
COleDateTime sampleMoment() {
    return COleDateTime(2024, 3, 5, 14, 5, 9);
}

} // namespace

TEST(CLocale, RecordsReadFromQtLocales) {
    const CLocale::SData us = CLocale::SData::FromQLocale(QLocale(u"en_US"_qs));
    EXPECT_EQ(us.number, usNumber());
    EXPECT_EQ(us.currency, usCurrency());
    EXPECT_EQ(us.longDate, u"dddd, MMMM d, yyyy"_qs);
    EXPECT_EQ(us.shortDate, u"M/d/yy"_qs);
    EXPECT_EQ(us.yearMonth, u"MMMM yyyy"_qs);
    EXPECT_EQ(us.time, u"h:mm:ss tt"_qs);
    EXPECT_EQ(us.dayNames[0], u"Monday"_qs);
    EXPECT_EQ(us.abbrevMonthNames[11], u"Dec"_qs);

    const CLocale::SData de = CLocale::SData::FromQLocale(QLocale(u"de_DE"_qs));
    EXPECT_EQ(de.number, deNumber());
    EXPECT_EQ(de.currency, deCurrency());
    EXPECT_EQ(de.time, u"HH:mm:ss"_qs);
    EXPECT_EQ(de.yearMonth, u"MMMM yyyy"_qs);

    const CLocale::SData fr = CLocale::SData::FromQLocale(QLocale(u"fr_FR"_qs));
    // Order 15 encloses the amount and its trailing symbol in parentheses, as in "(1.10 $)"; order
    // 3 is "1.10 $".
    EXPECT_EQ(fr.currency.NegativeOrder, 15u);
    EXPECT_EQ(fr.currency.PositiveOrder, 3u);
    const CLocale::SData ja = CLocale::SData::FromQLocale(QLocale(u"ja_JP"_qs));
    EXPECT_EQ(ja.currency.NumDigits, 0u);
    const CLocale::SData hi = CLocale::SData::FromQLocale(QLocale(u"hi_IN"_qs));
    // Grouping holds a single size, so it cannot express the Indian 12,34,567; the record is
    // expected to give 3.
    EXPECT_EQ(hi.number.Grouping, 3u);
}

TEST(CLocale, FormatsNumbersInTheUserLocale) {
    {
        // The guard has to come before the CLocale, whose output is to follow it. The inner block
        // ends this guard before the German one starts.
        const UserLocaleGuard english(QLocale(u"en_US"_qs));
        const CLocale locale;
        EXPECT_EQ(locale.FormatNumber(1234567), u"1,234,567"_qs);
        EXPECT_EQ(locale.FormatNumber(-1234567), u"-1,234,567"_qs);
        EXPECT_EQ(locale.FormatNumber(4294967295u), u"4,294,967,295"_qs);
        // The lowest int64_t has no positive counterpart in its type, so its digits cannot come
        // from a plain negation.
        EXPECT_EQ(locale.FormatNumber(INT64_MIN), u"-9,223,372,036,854,775,808"_qs);
        EXPECT_EQ(locale.FormatNumber(UINT64_MAX), u"18,446,744,073,709,551,615"_qs);
        EXPECT_EQ(locale.FormatNumber(1234.5), u"1,234.50"_qs);
        // Rounds to zero at two decimals, and zero carries no sign.
        EXPECT_EQ(locale.FormatNumber(-0.004), u"0.00"_qs);
        // Three decimals, no leading zero, no grouping and negative order 0 turn -0.5 into
        // "(.500)".
        const NUMBERFMT three{3, 0, 0, u"."_qs, u","_qs, 0};
        EXPECT_EQ(locale.FormatNumber(-0.5, LOCALE_USER_DEFAULT, 0, &three), u"(.500)"_qs);
        EXPECT_EQ(locale.FormatNumber(7, LOCALE_USER_DEFAULT, 0, &three), u"7.000"_qs);
        EXPECT_EQ(locale.FormatNumber(7, LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE), QString());
    }
    const UserLocaleGuard german(QLocale(u"de_DE"_qs));
    const CLocale locale;
    EXPECT_EQ(locale.FormatNumber(1234567), u"1.234.567"_qs);
    EXPECT_EQ(locale.FormatNumber(1234.5), u"1.234,50"_qs);
}

TEST(CLocale, NumberFormattingRules) {
    const NUMBERFMT us = usNumber();
    // Rounding works on the decimal text, half away from zero: "1.005" gives 1.01, though the
    // nearest double lies just below it. A carry can add a digit and with it a separator, as
    // 999.995 shows. Without decimals or a leading zero, "0.4" still gives "0" rather than
    // nothing. Exponents, a plus sign, blanks, a second dot, more than nine decimals and a
    // LeadingZero above 1 give an empty result.
    const struct {
        const char16_t* text;
        uint32_t digits, leadingZero, grouping;
        const char16_t* expected;
    } cases[] = {
        {u"1.005", 2, 1, 3, u"1.01"},
        {u"1.004", 2, 1, 3, u"1.00"},
        {u"999.995", 2, 1, 3, u"1,000.00"},
        {u".999", 2, 1, 3, u"1.00"},
        {u"0.5", 2, 0, 3, u".50"},
        {u"0.4", 0, 0, 3, u"0"},
        {u"0.5", 0, 1, 3, u"1"},
        {u"-0.001", 2, 1, 3, u"0.00"},
        {u"1234567", 0, 1, 0, u"1234567"},
        {u"1234567", 0, 1, 4, u"123,4567"},
        {u"0001234", 1, 1, 3, u"1,234.0"},
        {u"5", 9, 1, 3, u"5.000000000"},
        {u"1e5", 2, 1, 3, u""},
        {u"+1", 2, 1, 3, u""},
        {u"1.2.3", 2, 1, 3, u""},
        {u"", 2, 1, 3, u""},
        {u"-", 2, 1, 3, u""},
        {u" 1", 2, 1, 3, u""},
        {u"1", 10, 1, 3, u""},
        {u"1", 2, 2, 3, u""},
    };
    for (const auto& c : cases) {
        // A new copy for each case keeps one case's settings out of the next.
        NUMBERFMT f = us;
        f.NumDigits = c.digits;
        f.LeadingZero = c.leadingZero;
        f.Grouping = c.grouping;
        EXPECT_EQ(CLocale::GetNumberFormat(0, c.text, f), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(CLocale, AllNegativeAndPositiveOrders) {
    // The index in each of these tables is the order value that gives the text.
    const char16_t* numberOrders[] = {u"(1,234.50)", u"-1,234.50", u"- 1,234.50", u"1,234.50-",
                                      u"1,234.50 -"};
    NUMBERFMT number = usNumber();
    for (uint32_t order = 0; order < 5; ++order) {
        number.NegativeOrder = order;
        EXPECT_EQ(CLocale::GetNumberFormat(0, u"-1234.5", number),
                  QString::fromUtf16(numberOrders[order]));
    }
    // 5 is the first value past the number orders, as 16 is for negative currency below; both give
    // an empty text.
    number.NegativeOrder = 5;
    EXPECT_EQ(CLocale::GetNumberFormat(0, u"-1", number), QString());

    const char16_t* negative[] = {u"($1.10)", u"-$1.10",  u"$-1.10",   u"$1.10-",
                                  u"(1.10$)", u"-1.10$",  u"1.10-$",   u"1.10$-",
                                  u"-1.10 $", u"-$ 1.10", u"1.10 $-",  u"$ 1.10-",
                                  u"$ -1.10", u"1.10- $", u"($ 1.10)", u"(1.10 $)"};
    CURRENCYFMT currency = usCurrency();
    for (uint32_t order = 0; order < 16; ++order) {
        currency.NegativeOrder = order;
        EXPECT_EQ(CLocale::GetCurrencyFormat(0, u"-1.1", currency),
                  QString::fromUtf16(negative[order]));
    }
    const char16_t* positive[] = {u"$1.10", u"1.10$", u"$ 1.10", u"1.10 $"};
    // NegativeOrder still holds 15 from the loop above, which does not matter for a positive
    // amount.
    for (uint32_t order = 0; order < 4; ++order) {
        currency.PositiveOrder = order;
        EXPECT_EQ(CLocale::GetCurrencyFormat(0, u"1.1", currency),
                  QString::fromUtf16(positive[order]));
    }
    currency.NegativeOrder = 16;
    EXPECT_EQ(CLocale::GetCurrencyFormat(0, u"-1", currency), QString());
}

TEST(CLocale, FormatsCurrencyFromNumberText) {
    const CLocale locale(usData());
    // The comma counts as the decimal sign here although the US data groups with it, so the result
    // is 1,234.50 and not 12,345.00.
    EXPECT_EQ(locale.FormatCurrency(u"1234,5"), u"$1,234.50"_qs);
    EXPECT_EQ(locale.FormatCurrency(u"-1234.5"), u"($1,234.50)"_qs);
    // Text without a number gives an empty string, not an amount of zero.
    EXPECT_EQ(locale.FormatCurrency(u""), QString());
    EXPECT_EQ(locale.FormatCurrency(u"abc"), QString());
    CURRENCYFMT euro = locale.CurrencyFormat();
    euro.CurrencySymbol = u"EUR"_qs;
    euro.PositiveOrder = 3;
    EXPECT_EQ(locale.FormatCurrency(u"12", LOCALE_USER_DEFAULT, 0, &euro), u"12.00 EUR"_qs);

    CLocale::SData germanData = CLocale::SData::FromQLocale(QLocale(u"de_DE"_qs));
    const CLocale german(germanData);
    EXPECT_EQ(german.FormatCurrency(u"-1234.5"), u"-1.234,50 \u20ac"_qs);
}

TEST(CLocale, ParsesNumbersTypedInTheUserLocale) {
    {
        const UserLocaleGuard german(QLocale(u"de_DE"_qs));
        const CLocale locale;
        // Dots are taken as grouping, the comma as the decimal sign, and the unit after the number
        // is ignored.
        EXPECT_DOUBLE_EQ(locale.ParseNumber(u"1.234,5 kg"_qs), 1234.5);
        // The normalized text keeps the locale's decimal comma; only blanks, grouping and the unit
        // go.
        EXPECT_EQ(locale.NormalizeNumber(u" -1.234,5 kg"_qs), u"-1234,5"_qs);
        // Without any digit the value is 0, so a caller cannot tell this from a typed zero.
        EXPECT_DOUBLE_EQ(locale.ParseNumber(u"kg"_qs), 0.0);
        EXPECT_DOUBLE_EQ(locale.ParseNumber(QString()), 0.0);
    }
    const UserLocaleGuard english(QLocale(u"en_US"_qs));
    const CLocale locale;
    EXPECT_DOUBLE_EQ(locale.ParseNumber(u"$ 1,234.5"_qs), 1234.5);
}

TEST(CLocale, DatePictures) {
    const CLocale locale(usData());
    const COleDateTime when = sampleMoment();
    EXPECT_EQ(locale.FormatDate(when, 0, u"dddd, MMMM d, yyyy"_qs), u"Tuesday, March 5, 2024"_qs);
    EXPECT_EQ(locale.FormatDate(when, DATE_LONGDATE), u"Tuesday, March 5, 2024"_qs);
    EXPECT_EQ(locale.FormatDate(when, DATE_SHORTDATE), u"3/5/24"_qs);
    EXPECT_EQ(locale.FormatDate(when), u"3/5/24"_qs);
    EXPECT_EQ(locale.FormatDate(when, DATE_YEARMONTH), u"March 2024"_qs);
    // The two flags contradict each other, so the result is empty.
    EXPECT_EQ(locale.FormatDate(when, DATE_SHORTDATE | DATE_LONGDATE), QString());
    // A doubled quote stands for one quote, inside quoted text and outside it. Letters that are no
    // date field, such as "hh:mm", pass through unchanged.
    const struct {
        const char16_t* picture;
        const char16_t* expected;
    } cases[] = {
        {u"d dd ddd dddd", u"5 05 Tue Tuesday"}, {u"M MM MMM MMMM", u"3 03 Mar March"},
        {u"y yy yyyy", u"24 24 2024"},           {u"'day' d 'of' MMMM", u"day 5 of March"},
        {u"d''yy 'it''s'", u"5'24 it's"},        {u"hh:mm", u"hh:mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale.FormatDate(when, DATE_LONGDATE, QString::fromUtf16(c.picture)),
                  QString::fromUtf16(c.expected));
    // "y" drops the leading zero of the two-digit year and "yy" keeps it: 2009 gives 9 and 09.
    EXPECT_EQ(locale.FormatDate(COleDateTime(2009, 1, 2, 0, 0, 0), 0, u"y/yy"_qs), u"9/09"_qs);

    COleDateTime invalid = when;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(locale.FormatDate(invalid, 0, u"dddd"_qs), QString());
    // A count of 1e9 days lies far beyond the year 9999, so there is no date to show.
    EXPECT_EQ(locale.FormatDate(COleDateTime(1e9), DATE_LONGDATE), QString());
}

TEST(CLocale, TimePicturesAndFlags) {
    const CLocale locale(usData());
    const COleDateTime afternoon = sampleMoment();
    // Dropping minutes or seconds takes their separators along. Forcing 24 hours changes only the
    // hour, so the marker stays unless it is dropped too: "14:05:09 PM".
    const struct {
        uint32_t flags;
        const char16_t* expected;
    } cases[] = {
        {0, u"2:05:09 PM"},
        {TIME_NOSECONDS, u"2:05 PM"},
        {TIME_NOMINUTESORSECONDS, u"2 PM"},
        {TIME_NOTIMEMARKER, u"2:05:09"},
        {TIME_FORCE24HOURFORMAT, u"14:05:09 PM"},
        {TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER | TIME_NOSECONDS, u"14:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale.FormatTime(afternoon, c.flags), QString::fromUtf16(c.expected));
    const COleDateTime morning(2024, 3, 5, 9, 5, 3);
    // An explicit picture wins over the flag: the seconds stay despite TIME_NOSECONDS.
    EXPECT_EQ(locale.FormatTime(morning, TIME_NOSECONDS, u"hh:mm:ss tt"_qs), u"09:05:03 AM"_qs);
    EXPECT_EQ(locale.FormatTime(morning, 0, u"H:m:s t"_qs), u"9:5:3 A"_qs);
    // Half past midnight is 12 on the 12-hour clock and 00 on the 24-hour one.
    EXPECT_EQ(locale.FormatTime(COleDateTime(2024, 3, 5, 0, 30, 0), 0, u"h HH"_qs), u"12 00"_qs);

    const CLocale german(CLocale::SData::FromQLocale(QLocale(u"de_DE"_qs)));
    EXPECT_EQ(german.FormatTime(afternoon), u"14:05:09"_qs);
    EXPECT_EQ(german.FormatDate(afternoon, DATE_LONGDATE), u"Dienstag, 5. M\u00e4rz 2024"_qs);
}

// A file time is shown in the local time of the machine, as the date-time value of that
// moment is shown.
TEST(CLocale, FileTimesInLocalTime) {
    const char* oldZone = std::getenv("TZ");
    // Copied because the setenv below may invalidate the text that getenv points to; later oldZone
    // is only tested for null.
    const std::string previous = oldZone ? oldZone : "";
    // POSIX zones count the offset from local time to UTC, so -2 means two hours ahead. With no
    // summer time rule, 12:03:09 UTC is 14:03:09 even in June.
    setenv("TZ", "EET-2", 1);
    tzset();
    timespec utc{};
    utc.tv_sec = 1181908989; // 2007-06-15 12:03:09 UTC
    const STQFileTime file = STQFileTime::FromTimespec(utc);
    const COleDateTime local(2007, 6, 15, 14, 3, 9);
    const CLocale locale(usData());
    EXPECT_EQ(locale.FormatTime(file), locale.FormatTime(local));
    EXPECT_EQ(locale.FormatTime(file), u"2:03:09 PM"_qs);
    EXPECT_EQ(locale.FormatDate(file, DATE_LONGDATE), locale.FormatDate(local, DATE_LONGDATE));
    EXPECT_EQ(locale.FormatTime(file, TIME_NOSECONDS), locale.FormatTime(local, TIME_NOSECONDS));
    EXPECT_EQ(locale.FormatDate(file, 0, u"yyyy-MM-dd"_qs), u"2007-06-15"_qs);
    // A variable that was unset is removed again, since an empty TZ is not the same as none.
    if (oldZone)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the restored zone, so later tests in this process do not run in
    // the test's one.
    tzset();
}
