/*
 * Checks TQFormat, a printf-like formatter that takes typed arguments, against tables of expected
 * texts. Most tests hand rows to ExpectCases, which compares the finished string with the wanted
 * one. The tables go from integer sizes, flags and floating point to text arguments and malformed
 * formats. The last test covers TQFormatIsSingleNumeric, which judges a format string without
 * formatting anything.
 */
#include "TQFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Both strings are built while the table is being made, so all TQFormat calls of a table have run
// before the first comparison.
struct Case {
    QString got;
    QString want;
};

// The row number, counted from 0, goes into the message because a failure is reported at this
// shared loop and not at the row. The loop goes on after a mismatch, so one run shows all wrong
// rows.
void ExpectCases(std::initializer_list<Case> cases) {
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << "row " << row;
        ++row;
    }
}

} // namespace

TEST(TQFormat, MixedLineOfTextAndNumbers) {
    ExpectCases({
        {TQFormat(u"%s [%04X] %03d %s%*s", u"name"_qs, 0xBEEF, 7, u"x", 5, "ab"),
         u"name [BEEF] 007 x   ab"_qs},
        {TQFormat(u"  File size..................: %I64u", uint64_t(5'000'000'000)),
         u"  File size..................: 5000000000"_qs},
        {TQFormat(u"  Version....................: %lu", uint32_t(4)),
         u"  Version....................: 4"_qs},
        {TQFormat(u"100%% of %d", 3), u"100% of 3"_qs},
        {TQFormat(u"no conversions"), u"no conversions"_qs},
    });
}

// The size in the format decides how many bits are used, not the argument's type. An "l" means 32
// bits, as on Windows, so the largest uint64_t under %lu prints 4294967295; "ll", "I64" and "z"
// keep 64 bits. Under %hd, 70000 becomes 70000 - 65536 = 4464, and under %hhd 255 becomes -1.
TEST(TQFormat, IntegerSizesFollowTheWindowsRunTime) {
    // The low 32 bits are 5 and one higher bit is set, so a cut value prints 5 and a whole one
    // 4294967301.
    const int64_t big = 0x1'0000'0005LL;
    ExpectCases({
        {TQFormat(u"%d", big), u"5"_qs},
        {TQFormat(u"%i", -7), u"-7"_qs},
        {TQFormat(u"%u", -1), u"4294967295"_qs},
        {TQFormat(u"%ld", int64_t(-1)), u"-1"_qs},
        {TQFormat(u"%lu", std::numeric_limits<uint64_t>::max()), u"4294967295"_qs},
        {TQFormat(u"%lX", big), u"5"_qs},
        {TQFormat(u"%x", big), u"5"_qs},
        {TQFormat(u"%I64d", std::numeric_limits<int64_t>::min()), u"-9223372036854775808"_qs},
        {TQFormat(u"%I64u", std::numeric_limits<uint64_t>::max()), u"18446744073709551615"_qs},
        {TQFormat(u"%I64X", big), u"100000005"_qs},
        {TQFormat(u"%lld", big), u"4294967301"_qs},
        {TQFormat(u"%llu", int64_t(-1)), u"18446744073709551615"_qs},
        {TQFormat(u"%I64d", -5), u"-5"_qs}, // a narrower argument is widened by its sign
        {TQFormat(u"%I32d", big), u"5"_qs},
        {TQFormat(u"%hd", 70000), u"4464"_qs},
        {TQFormat(u"%hu", -1), u"65535"_qs},
        {TQFormat(u"%hhd", 255), u"-1"_qs},
        {TQFormat(u"%zu", size_t(1) << 40), u"1099511627776"_qs},
        {TQFormat(u"%o", 8), u"10"_qs},
        {TQFormat(u"%x %X", 255, 255), u"ff FF"_qs},
        {TQFormat(u"%d", true), u"1"_qs},
    });
}

// Signs and prefixes count towards the width: -42 under %05d is "-0042", and 255 under %#010x is
// "0x" and eight digits. A precision switches zero padding off, so %05.3d gives "  007". A
// negative width from an argument means left alignment, and zero with precision 0 prints nothing.
TEST(TQFormat, IntegerFlagsWidthAndPrecision) {
    ExpectCases({
        {TQFormat(u"%+d|% d|%+d", 5, 5, -5), u"+5| 5|-5"_qs},
        {TQFormat(u"%5d|%-5d|%05d", 42, 42, -42), u"   42|42   |-0042"_qs},
        {TQFormat(u"%.3d|%5.3d|%05.3d", 7, 7, 7), u"007|  007|  007"_qs},
        {TQFormat(u"[%.0d]", 0), u"[]"_qs},
        {TQFormat(u"%#x|%#X|%#x", 255, 255, 0), u"0xff|0XFF|0"_qs},
        {TQFormat(u"%#o|%#o", 8, 0), u"010|0"_qs},
        {TQFormat(u"%#010x", 255), u"0x000000ff"_qs},
        {TQFormat(u"%-+6d|", 3), u"+3    |"_qs},
        {TQFormat(u"%*d|%-*d|", 4, 7, 4, 7), u"   7|7   |"_qs},
        {TQFormat(u"%*d|", -4, 7), u"7   |"_qs},
        {TQFormat(u"%.*d", 3, 7), u"007"_qs},
    });
}

// A negative precision from an argument counts as none, which gives the usual six digits. %g
// changes to exponent form below 0.0001, hence "1e-05" in the next column. The int 2 is converted
// by value, unlike the 8-byte integers of the next test.
TEST(TQFormat, FloatingConversions) {
    ExpectCases({
        {TQFormat(u"%f", 3.14159), u"3.141590"_qs},
        {TQFormat(u"%.2f|%10.3f|%-10.3f|", 3.14159, 3.14159, -3.14159),
         u"3.14|     3.142|-3.142    |"_qs},
        {TQFormat(u"%+.1f|% .1f|%08.2f", 2.0, 2.0, -2.5), u"+2.0| 2.0|-0002.50"_qs},
        {TQFormat(u"%e|%E", 12345.678, 12345.678), u"1.234568e+04|1.234568E+04"_qs},
        {TQFormat(u"%g|%g|%G|%g", 0.0001, 0.00001, 1e20, 100.0), u"0.0001|1e-05|1E+20|100"_qs},
        {TQFormat(u"%#.0f|%#g", 3.0, 1.0), u"3.|1.00000"_qs},
        {TQFormat(u"%.*f", 2, 3.14159), u"3.14"_qs},
        {TQFormat(u"%.*f", -1, 1.5), u"1.500000"_qs},
        {TQFormat(u"%f", 1.5f), u"1.500000"_qs},
        {TQFormat(u"%f", 2), u"2.000000"_qs},
    });
}

TEST(TQFormat, EightByteArgumentsAreReadByTheirBits) {
    // A value handed over as its raw 8 bytes prints by the conversion the caller chose.
    const double d = 2.5;
    // An int64_t under %f is taken as the bit pattern of a double, so a 64-bit count must be cast
    // to double before it is printed that way. The reverse holds too: 1.0 under %I64d prints its
    // pattern 0x3FF0000000000000 as 4607182418800017408.
    const int64_t bits = std::bit_cast<int64_t>(d);
    ExpectCases({
        {TQFormat(u"%f", bits), u"2.500000"_qs},
        {TQFormat(u"%.1f", std::bit_cast<uint64_t>(d)), u"2.5"_qs},
        {TQFormat(u"%I64d", 1.0), u"4607182418800017408"_qs},
        {TQFormat(u"%I64d", bits), QString::number(bits)},
    });
}

// The argument's type tells wide from narrow text, so %s and %S both accept either. Narrow bytes
// go through the code page, where 0x80 is the euro sign. A precision cuts the text, a zero flag
// pads it with zeros, and a number given to %s prints nothing.
TEST(TQFormat, TextAndCharacters) {
    // Typed null pointers print "(null)", whereas a null QString prints as empty text.
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    ExpectCases({
        {TQFormat(u"%s|%ls|%ws", u"wide", u"q"_qs, QStringView(u"v")), u"wide|q|v"_qs},
        {TQFormat(u"%S|%hs", "narrow", QByteArray("ba")), u"narrow|ba"_qs},
        {TQFormat(u"%S", "\x80\xE9"), u"\u20AC\u00E9"_qs},
        {TQFormat(u"%s|%S", std::string("\xE9"), u"\u00E9"_qs), u"\u00E9|\u00E9"_qs},
        {TQFormat(u"%s|%S", nullWide, nullNarrow), u"(null)|(null)"_qs},
        {TQFormat(u"[%s]", QString()), u"[]"_qs},
        {TQFormat(u"[%.2s|%5s|%-5s|%05s]", u"abcdef", u"ab", u"ab", u"ab"),
         u"[ab|   ab|ab   |000ab]"_qs},
        {TQFormat(u"[%.*s]", 1, u"xyz"), u"[x]"_qs},
        {TQFormat(u"%c%c|%3c", u'A', char16_t(0x20AC), u'z'), u"A\u20AC|  z"_qs},
        {TQFormat(u"%C|%hc|%lc|%wc", 'a', char(0x80), u'b', QChar(u'c')), u"a|\u20AC|b|c"_qs},
        {TQFormat(u"%p", reinterpret_cast<const void*>(0x1234)), u"0000000000001234"_qs},
        {TQFormat(u"[%20p]", nullptr), u"[    0000000000000000]"_qs},
        {TQFormat(u"[%s]", 5), u"[]"_qs},
    });
}

// Missing arguments count as zero or empty text, and surplus ones are ignored. %n prints nothing
// but uses up its argument, so the %d after it gets 2. An unknown conversion such as %y is copied
// as it stands and uses none, so the next %d still gets 4.
TEST(TQFormat, OddFormatsNeverFail) {
    ExpectCases({
        {TQFormat(u"%d|%s|%f|%c|%S|%p|%x"), u"0||0.000000|||0000000000000000|0"_qs},
        {TQFormat(u"%d %d", 1), u"1 0"_qs},
        {TQFormat(u"%*d", 3), u"  0"_qs},
        {TQFormat(u"a%nb%d", 1, 2), u"ab2"_qs},
        {TQFormat(u"%y %d", 4), u"%y 4"_qs},
        {TQFormat(u"end %"), u"end %"_qs},
        {TQFormat(u"end %-5", 1), u"end %-5"_qs},
        {TQFormat(u"%d", 1, 2, 3), u"1"_qs},
    });
    // Widths and precisions are bounded.
    EXPECT_EQ(TQFormat(u"%99999999d", 1).size(), 65536);
    // The bound applies to the digits after the point; the other two characters are the "1" and
    // the point.
    EXPECT_EQ(TQFormat(u"%.99999999f", 1.0).size(), 65536 + 2);
}

// Exactly one numeric conversion is accepted, with any amount of plain text and "%%" around it:
// "%%%x" is a percent sign followed by %x. A star is refused because it would take a second
// argument, and so are text, character, pointer and %n conversions.
TEST(TQFormat, UserFormatsHoldOneNumberOnly) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"%d", true},        {u"%I64d", true},  {u"%I64u km", true}, {u"Value: %+08.3f %%", true},
        {u"%lu units", true}, {u"%%%x", true},   {u"%#10.4G", true},  {u"%hd", true},
        {u"", false},         {u"plain", false}, {u"100%%", false},   {u"%s", false},
        {u"%S", false},       {u"%ls", false},   {u"%c", false},      {u"%p", false},
        {u"%n", false},       {u"%d %d", false}, {u"%d%s", false},    {u"%*d", false},
        {u"%.*f", false},     {u"%", false},     {u"abc %", false},   {u"%5", false},
        {u"%y", false},
    };
    for (const auto& [format, ok] : cases) {
        EXPECT_EQ(TQFormatIsSingleNumeric(format), ok) << QString::fromUtf16(format).toStdString();
    }
}
