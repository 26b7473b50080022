/*
 * Pins down conversions between UTF-8, UTF-16 and Windows-1252, and number parsing that takes its
 * decimal sign from the user's locale. Tests that depend on the decimal sign hold a
 * UserLocaleGuard while they parse. The last test covers CTQUTF, which writes to a buffer of the
 * caller's.
 */
#include "KSCharConvert.h"
#include "TQUTF.h"
#include "UserLocaleGuard.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

TEST(KSCharConvert, Utf8RoundTripOfAnAccentedLetter) {
    EXPECT_EQ(KSCharConvert::ToUTF8(u"\u00e9"), "\xC3\xA9"s);
    EXPECT_EQ(KSCharConvert::UTF8ToUnicode("\xC3\xA9"), u"\u00e9"_qs);
    QString out = u"old"_qs;
    // The output string is replaced, not appended to.
    KSCharConvert::UTF8ToUnicode("\xC3\xA9"s, out);
    EXPECT_EQ(out, u"\u00e9"_qs);
}

TEST(KSCharConvert, InputEndsAtTheFirstZero) {
    // The s suffix keeps the zero and the b in the argument, so it is the converter that has to
    // stop at the zero. The length 3 given to the byte array below does the same.
    EXPECT_EQ(KSCharConvert::UTF8ToUnicode("a\0b"s), u"a"_qs);
    EXPECT_EQ(KSCharConvert::ToUTF8("a\0b"s), "a"s);
    EXPECT_EQ(KSCharConvert::ToUTF8(QString(u"a\0b"_qs)), "a"s);
    EXPECT_EQ(KSCharConvert::ToUTF8(QByteArray("a\0b", 3)), "a"s);
    EXPECT_EQ(KSCharConvert::ToUTF8(static_cast<const char*>(nullptr)), ""s);
}

TEST(KSCharConvert, ALeadingByteOrderMarkIsTextAndKept) {
    // U+FEFF at the start of a value is a character of that value; only text files
    // carry a mark, and their reader strips it.
    EXPECT_EQ(KSCharConvert::UTF8ToUnicode("\xEF\xBB\xBF"
                                           "a"),
              u"\uFEFFa"_qs);
    EXPECT_EQ(KSCharConvert::UTF8ToUnicode("\xEF\xBB\xBF"s), u"\uFEFF"_qs);
    EXPECT_EQ(KSCharConvert::ToUTF8(u"\uFEFFa"_qs), "\xEF\xBB\xBF"
                                                    "a"s);
    QString out;
    // Two marks in a row must both survive, so not even the first is dropped.
    KSCharConvert::UTF8ToUnicode("\xEF\xBB\xBF\xEF\xBB\xBF"s, out);
    EXPECT_EQ(out, u"\uFEFF\uFEFF"_qs);
}

TEST(KSCharConvert, AnsiIsWindows1252BothWays) {
    // Byte 0x80 is the euro sign, U+20AC, in Windows-1252; in Latin-1 it would be a control
    // character.
    EXPECT_EQ(KSCharConvert::ToUTF8("\x80"), "\xE2\x82\xAC"s);
    EXPECT_EQ(KSCharConvert::ToAnsi(u"\u20ac"), "\x80"s);
    // A character with no place in Windows-1252 becomes a question mark.
    EXPECT_EQ(KSCharConvert::ToAnsi(u"\u4e00"), "?"s);
}

struct FloatCase {
    const char16_t* text;
    double expected;
};

TEST(KSCharConvert, StringToFloatFollowsTheCRuleInTheUserLocale) {
    const UserLocaleGuard english(QLocale(u"en_US"_qs));
    // Reading stops at the first character that cannot continue the number: the group comma in
    // "1,234.5" leaves 1, and an exponent without digits is ignored, so "1e+" is 1. Unlike strtod
    // in C99, hexadecimal, inf and nan are not read and give 0.
    const FloatCase cases[] = {
        {u"1,234.5", 1.0}, {u"1234.5", 1234.5}, {u"  -1.5e3xyz", -1500.0},
        {u"+.5", 0.5},     {u"1e", 1.0},        {u"1e+", 1.0},
        {u"7.", 7.0},      {u"0x10", 0.0},      {u"inf", 0.0},
        {u"nan", 0.0},     {u"-", 0.0},         {u".", 0.0},
        {u"", 0.0},        {u"\t\n12", 12.0},   {u"1234,5", 1234.0},
        {u"2E-2", 0.02},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KSCharConvert::StringToFloat(c.text), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    // Too large for a double, so the result is infinity, not the largest finite value.
    EXPECT_TRUE(std::isinf(KSCharConvert::StringToFloat(u"1e400")));
}

TEST(KSCharConvert, StringToFloatReadsTheGermanDecimalComma) {
    const UserLocaleGuard german(QLocale(u"de_DE"_qs));
    EXPECT_DOUBLE_EQ(KSCharConvert::StringToFloat(u"1234,5"), 1234.5);
    // The point only groups digits in German, so it ends the number after the 1.
    EXPECT_DOUBLE_EQ(KSCharConvert::StringToFloat(u"1.234,5"), 1.0);
    EXPECT_DOUBLE_EQ(KSCharConvert::StringToFloat(u"-0,25e1"), -2.5);
}

TEST(KSCharConvert, StringToFloatLeavesTheProcessLocaleAlone) {
    // Copied into a string, because the pointer from setlocale may be overwritten by a later call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const UserLocaleGuard german(QLocale(u"de_DE"_qs));
    KSCharConvert::StringToFloat(u"1,5");
    KSCharConvert::StringToLong(u"15");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(KSCharConvert, StringToLongSaturatesAtThirtyTwoBits) {
    // The values just outside the range, such as -2147483649, stop at the limit rather than wrap.
    // A sign must touch its digits, so "- 5" gives 0.
    const struct {
        const char16_t* text;
        int32_t expected;
    } cases[] = {
        {u"  42abc", 42},
        {u"+7", 7},
        {u"-2147483648", INT32_MIN},
        {u"-2147483649", INT32_MIN},
        {u"2147483647", INT32_MAX},
        {u"99999999999999999999", INT32_MAX},
        {u"0x10", 0},
        {u"abc", 0},
        {u"- 5", 0},
        {u"12.9", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KSCharConvert::StringToLong(c.text), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(CTQUTF, ReportsTheNeededLengthAndFillsOnlyABufferLargeEnough) {
    const CTQUTF utf;
    // The x marks show whether a buffer that is too small was touched.
    char16_t small[2] = {u'x', u'x'};
    // The needed length counts the closing zero: a, the accented letter and the zero make 3.
    EXPECT_EQ(utf.FromUTF8("a\xC3\xA9", small, 2), 3);
    EXPECT_EQ(small[0], u'x');
    char16_t exact[3] = {};
    EXPECT_EQ(utf.FromUTF8("a\xC3\xA9", exact, 3), 3);
    EXPECT_EQ(std::u16string(exact, 3), u"a\u00e9\0"s);
    EXPECT_EQ(utf.FromUTF8("a\xC3\xA9"), u"a\u00e9"_qs);
}
