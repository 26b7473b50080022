/*
 * Checks in-place trimming and case-blind comparison against tables of inputs and expected
 * results. The trim cases take flag 1 as the leading end, 2 as the trailing end and 3 as both;
 * line breaks and Unicode spaces must survive. The comparison cases fix an order, not just
 * equality.
 */
#include "XString.h"

#include <gtest/gtest.h>

TEST(XString, TrimCutsBlanksAndTabsAtTheAskedEnds) {
    const struct {
        QString in;
        int flags;
        QString out;
    } cases[] = {
        {u" \t \t "_qs, 3, u""_qs},
        {u"  x\t"_qs, 1, u"x\t"_qs},
        {u"  x\t"_qs, 2, u"  x"_qs},
        {u"\t x y \t"_qs, 3, u"x y"_qs},
        {u"\nx\n"_qs, 3, u"\nx\n"_qs},
        {u" \n x \r "_qs, 3, u"\n x \r"_qs},
        {u"\u00A0x\u3000"_qs, 3, u"\u00A0x\u3000"_qs},
        {u""_qs, 3, u""_qs},
        {u"x"_qs, 3, u"x"_qs},
    };
    for (const auto& c : cases) {
        QString text = c.in;
        // Trim must hand back its own argument, so addresses are compared.
        EXPECT_EQ(&Trim(text, XStringTrim(c.flags)), &text);
        EXPECT_EQ(text, c.out) << c.in.toStdString() << " flags " << c.flags;
    }
}

TEST(XString, CompareNoCaseFoldsThenComparesUnits) {
    // Reduces a result to -1, 0 or 1, so the size of the difference does not matter.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    const struct {
        QString a, b;
        int expected;
    } cases[] = {
        {u"Hello World"_qs, u"hELLO wORLD"_qs, 0},
        {u""_qs, u""_qs, 0},
        {u""_qs, u"a"_qs, -1},
        {u"abc"_qs, u"AB"_qs, 1},
        {u"A_"_qs, u"AA"_qs, -1},
        {u"a_"_qs, u"aa"_qs, -1},
        {u"Z"_qs, u"a"_qs, 1},
        {u"["_qs, u"a"_qs, -1},
        {u"\u00C4rger"_qs, u"\u00E4RGER"_qs, 0},
        {u"\u00C4"_qs, u"b"_qs, 1},
        {u"\u0394\u0395"_qs, u"\u03B4\u03B5"_qs, 0},
        {u"\U00010400"_qs, u"\U00010428"_qs, 0},
        {u"\U00010428"_qs, u"\uFF41"_qs, -1},
        {u"3000000012"_qs, u"3000000013"_qs, -1},
        {u"photos/ABC"_qs, u"photos/abd"_qs, -1},
        {u"photos/abc"_qs, u"photos/ABC"_qs, 0},
        {u"same"_qs, u"samex"_qs, -1},
        {u"card \U00010400x"_qs, u"card \U00010428X"_qs, 0},
        {u"card \U00010400"_qs, u"card \U00010401"_qs, -1},
    };
    // The order is that of lower-case UTF-16 units: "A_" sorts before "AA" since 0x5F is below
    // 0x61, and U+10428 before U+FF41 since its first surrogate is 0xD801.
    for (const auto& c : cases) {
        EXPECT_EQ(sign(xstring_comparenocase(c.a, c.b)), c.expected)
            << c.a.toStdString() << " vs " << c.b.toStdString();
        // Swapped arguments must flip the sign.
        EXPECT_EQ(sign(xstring_comparenocase(c.b, c.a)), -c.expected);
    }
}
