/*
 * Exercises TQVariant::ChangeType, which converts a value in place and returns a result code. Most
 * tests build a value with a factory such as R8 or Bstr, change its type, then read it back
 * through the accessor that fits the new type. Tables cover rounding, overflow and text; single
 * cases cover dates, arrays, Null and Empty. Tests whose text depends on the locale hold a
 * UserLocaleGuard so that the machine's own settings do not matter.
 */
#include "TQVariant.h"
#include "UserLocaleGuard.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// One conversion and its outcome. For a result other than Ok the integer is not looked at.
struct Change {
    TQVariant from;
    VARTYPE to;
    TQVariant::Result result;
    int64_t integer; // expected IntValue (or scaled currency) when the change succeeds
};

} // namespace

TEST(TQVariant, IntegerChangesRoundHalfToEvenAndReportOverflow) {
    // Currency is an integer scaled by 10000: Cy(25000) is 2.5 and rounds to the even 2, while
    // Cy(-15001) is -1.5001, past the half, and gives -2. R8(1.03125) scales to 10312.5 and
    // becomes 10312; 1.09375 scales to 10937.5 and becomes 10938. The range is judged after
    // rounding: 2147483647.5 rounds up to 2147483648 and overflows, but -2147483648.5 rounds to
    // the even -2147483648 and fits. True is -1, which reads as 255 in one unsigned byte and as
    // 0xFFFFFFFF in four.
    const Change cases[] = {
        {TQVariant::R8(2.5), VT_I4, TQVariant::Ok, 2},
        {TQVariant::R8(3.5), VT_I4, TQVariant::Ok, 4},
        {TQVariant::R8(-2.5), VT_I4, TQVariant::Ok, -2},
        {TQVariant::R8(-2.6), VT_I2, TQVariant::Ok, -3},
        {TQVariant::R8(2147483647.5), VT_I4, TQVariant::Overflow, 0},
        {TQVariant::R8(-2147483648.5), VT_I4, TQVariant::Ok, INT32_MIN},
        {TQVariant::I4(256), VT_UI1, TQVariant::Overflow, 0},
        {TQVariant::I4(-1), VT_UI4, TQVariant::Overflow, 0},
        {TQVariant::I4(-129), VT_I1, TQVariant::Overflow, 0},
        {TQVariant::UI8(UINT64_MAX), VT_I8, TQVariant::Overflow, 0},
        {TQVariant::Cy(25000), VT_I4, TQVariant::Ok, 2},
        {TQVariant::Cy(35000), VT_I4, TQVariant::Ok, 4},
        {TQVariant::Cy(-15001), VT_I4, TQVariant::Ok, -2},
        {TQVariant::Bool(true), VT_I4, TQVariant::Ok, -1},
        {TQVariant::Bool(true), VT_UI1, TQVariant::Ok, 255},
        {TQVariant::Bool(true), VT_UI4, TQVariant::Ok, 0xFFFFFFFF},
        {TQVariant::I2(7), VT_BOOL, TQVariant::Ok, VARIANT_TRUE},
        {TQVariant::R8(0.0), VT_BOOL, TQVariant::Ok, VARIANT_FALSE},
        {TQVariant(), VT_I4, TQVariant::Ok, 0},
        {TQVariant::Null(), VT_I4, TQVariant::TypeMismatch, 0},
        {TQVariant::Error(5), VT_I4, TQVariant::TypeMismatch, 0},
        {TQVariant::I4(5), VT_DECIMAL, TQVariant::BadVarType, 0},
        {TQVariant::R8(1.03125), VT_CY, TQVariant::Ok, 10312},
        {TQVariant::R8(1.09375), VT_CY, TQVariant::Ok, 10938},
        {TQVariant::R8(1e20), VT_CY, TQVariant::Overflow, 0},
        {TQVariant::I4(12), VT_CY, TQVariant::Ok, 120000},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TQVariant v = cases[i].from;
        const VARTYPE before = v.Vt();
        EXPECT_EQ(v.ChangeType(cases[i].to), cases[i].result) << "case " << i;
        if (cases[i].result == TQVariant::Ok) {
            EXPECT_EQ(v.Vt(), cases[i].to) << "case " << i;
            EXPECT_EQ(v.IntValue(), cases[i].integer) << "case " << i;
        } else {
            // Callers can go on using the value after a failure, because its type has not moved.
            EXPECT_EQ(v.Vt(), before) << "a failed change keeps the value, case " << i;
        }
    }
}

TEST(TQVariant, TypedNumbersRoundTheirWrittenDecimals) {
    const UserLocaleGuard english(QLocale(u"en_US"_qs));
    // Halves are decided on the decimals as written, not on their nearest double.
    const struct {
        // In currency units 0.00305 is exactly 30.5 and rounds to the even 30, while 0.00815 is
        // 81.5 and rounds to 82. The text 2.5000000000000001 has 2.5 as its nearest double, which
        // would give 2; the digits themselves lie above the half, so 3 is expected. 12.345e2 is
        // 1234.5 and gives 1234. The largest currency text ends in .5807, and one more unit
        // overflows on the positive side only.
        const char16_t* text;
        VARTYPE to;
        TQVariant::Result result;
        int64_t integer;
    } cases[] = {
        {u"0.00015", VT_CY, TQVariant::Ok, 2},
        {u"0.00305", VT_CY, TQVariant::Ok, 30},
        {u"0.00815", VT_CY, TQVariant::Ok, 82},
        {u"-0.00815", VT_CY, TQVariant::Ok, -82},
        {u"0.000150000000000000000001", VT_CY, TQVariant::Ok, 2},
        {u"1.5e-4", VT_CY, TQVariant::Ok, 2},
        {u"922337203685477.5807", VT_CY, TQVariant::Ok, INT64_MAX},
        {u"-922337203685477.5808", VT_CY, TQVariant::Ok, INT64_MIN},
        {u"922337203685477.5808", VT_CY, TQVariant::Overflow, 0},
        {u"2.5000000000000001", VT_I4, TQVariant::Ok, 3},
        {u"2.5", VT_I4, TQVariant::Ok, 2},
        {u"-2.5", VT_I4, TQVariant::Ok, -2},
        {u"12.345e2", VT_I4, TQVariant::Ok, 1234},
        {u"9223372036854775807.4", VT_I8, TQVariant::Ok, INT64_MAX},
        {u"1e30", VT_I4, TQVariant::Overflow, 0},
        {u"1e-30", VT_I4, TQVariant::Ok, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        TQVariant v = TQVariant::Bstr(text);
        EXPECT_EQ(v.ChangeType(c.to), c.result) << text.toStdString();
        if (c.result == TQVariant::Ok) {
            EXPECT_EQ(v.IntValue(), c.integer) << text.toStdString();
        }
    }
}

TEST(TQVariant, RealAndDateChanges) {
    TQVariant cy = TQVariant::Cy(123400);
    ASSERT_EQ(cy.ChangeType(VT_R8), TQVariant::Ok);
    EXPECT_DOUBLE_EQ(cy.DoubleValue(), 12.34);

    // 1e300 is an ordinary double but lies far beyond the range of a float.
    TQVariant big = TQVariant::R8(1e300);
    EXPECT_EQ(big.ChangeType(VT_R4), TQVariant::Overflow);
    // A typed number beyond the double range overflows instead of becoming infinite.
    for (const VARTYPE to : {VT_R8, VT_R4, VT_BOOL, VT_CY}) {
        for (const char16_t* text : {u"1e400", u"-1e400"}) {
            TQVariant huge = TQVariant::Bstr(QString::fromUtf16(text));
            EXPECT_EQ(huge.ChangeType(to), TQVariant::Overflow) << to;
            // The text is still there after the overflow, for VT_BOOL as well, where any nonzero
            // number might have seemed enough.
            EXPECT_EQ(huge.Vt(), VT_BSTR);
        }
    }

    // A date is stored as a day number, so going to VT_DATE and back leaves 45000.25 unchanged.
    TQVariant date = TQVariant::R8(45000.25);
    ASSERT_EQ(date.ChangeType(VT_DATE), TQVariant::Ok);
    EXPECT_DOUBLE_EQ(date.DoubleValue(), 45000.25);
    ASSERT_EQ(date.ChangeType(VT_R8), TQVariant::Ok);
    EXPECT_DOUBLE_EQ(date.DoubleValue(), 45000.25);

    // OLE dates run from day -657434 to day 2958465. 3e6 lies above that range, and -657435 misses
    // the lower end by one day.
    TQVariant far = TQVariant::R8(3e6);
    EXPECT_EQ(far.ChangeType(VT_DATE), TQVariant::Overflow);
    TQVariant early = TQVariant::I4(-657435);
    EXPECT_EQ(early.ChangeType(VT_DATE), TQVariant::Overflow);
}

TEST(TQVariant, TextChangesUseTheUserLocale) {
    const UserLocaleGuard german(QLocale(u"de_DE"_qs));
    // Under the German locale the decimal sign is a comma. The float 0.1f must print as 0,1 and
    // not with the extra digits it gains when widened to double. Currency drops trailing zeros:
    // -123450 is -12.3450 and prints as -12,345, and 50000 prints as 5. An empty variant becomes
    // empty text.
    const struct {
        TQVariant from;
        QString text;
    } toText[] = {
        {TQVariant::R8(1234.5), u"1234,5"_qs},
        {TQVariant::R8(1e20), u"1E+20"_qs},
        {TQVariant::R8(0.1), u"0,1"_qs},
        {TQVariant::R4(0.1f), u"0,1"_qs},
        {TQVariant::Cy(-123450), u"-12,345"_qs},
        {TQVariant::Cy(50000), u"5"_qs},
        {TQVariant::I8(-42), u"-42"_qs},
        {TQVariant::UI8(UINT64_MAX), u"18446744073709551615"_qs},
        {TQVariant::Bool(true), u"-1"_qs},
        {TQVariant(), QString()},
    };
    for (const auto& c : toText) {
        TQVariant v = c.from;
        ASSERT_EQ(v.ChangeType(VT_BSTR), TQVariant::Ok);
        EXPECT_EQ(v.BstrValue(), c.text);
    }
    TQVariant alpha = TQVariant::Bool(false);
    // With this flag a boolean turns into a word; without it true was written as -1 above.
    ASSERT_EQ(alpha.ChangeType(VT_BSTR, VARIANT_ALPHABOOL), TQVariant::Ok);
    EXPECT_EQ(alpha.BstrValue(), u"False"_qs);

    // Outer blanks are ignored, and the dot is the German group separator here, not a decimal
    // sign.
    TQVariant number = TQVariant::Bstr(u" 1.234,5 "_qs);
    ASSERT_EQ(number.ChangeType(VT_R8), TQVariant::Ok);
    EXPECT_DOUBLE_EQ(number.DoubleValue(), 1234.5);
    TQVariant whole = TQVariant::Bstr(u"-9223372036854775808"_qs);
    ASSERT_EQ(whole.ChangeType(VT_I8), TQVariant::Ok);
    EXPECT_EQ(whole.IntValue(), INT64_MIN);
    // Malformed text is a type mismatch, not zero. That includes the empty string, unlike an empty
    // variant, which does change to 0.
    for (const char16_t* bad : {u"12abc", u"", u"1,2,3", u"abc", u"1e"}) {
        TQVariant v = TQVariant::Bstr(QString::fromUtf16(bad));
        EXPECT_EQ(v.ChangeType(VT_I4), TQVariant::TypeMismatch)
            << QString::fromUtf16(bad).toStdString();
    }
    TQVariant yes = TQVariant::Bstr(u"TRUE"_qs);
    ASSERT_EQ(yes.ChangeType(VT_BOOL), TQVariant::Ok);
    EXPECT_TRUE(yes.BoolValue());
    TQVariant two = TQVariant::Bstr(u"2"_qs);
    ASSERT_EQ(two.ChangeType(VT_BOOL), TQVariant::Ok);
    // Any nonzero number in the text is stored as VARIANT_TRUE, so the 2 itself is not kept.
    EXPECT_EQ(two.IntValue(), VARIANT_TRUE);
}

TEST(TQVariant, DatesAsText) {
    const UserLocaleGuard english(QLocale(u"en_US"_qs));
    // The whole part counts days from 30 December 1899 and the fraction is the time of day, so .5
    // is noon.
    TQVariant date = TQVariant::Date(45356.5); // 5 March 2024 12:00
    ASSERT_EQ(date.ChangeType(VT_BSTR), TQVariant::Ok);
    EXPECT_EQ(date.BstrValue(), u"3/5/24 12:00:00 PM"_qs);
    TQVariant midnight = TQVariant::Date(45356.0);
    ASSERT_EQ(midnight.ChangeType(VT_BSTR), TQVariant::Ok);
    // With no fraction the time is left out of the text.
    EXPECT_EQ(midnight.BstrValue(), u"3/5/24"_qs);
    // Day 0 is a time of day alone, midnight too.
    for (const double zero : {0.0, -0.0}) {
        TQVariant timeOnly = TQVariant::Date(zero);
        ASSERT_EQ(timeOnly.ChangeType(VT_BSTR), TQVariant::Ok);
        EXPECT_EQ(timeOnly.BstrValue(), u"12:00:00 AM"_qs);
    }
    // The fraction counts forward even when the number is negative: 0.75 of 24 hours is 18:00, and
    // the day part is zero, so the time stands alone.
    TQVariant evening = TQVariant::Date(-0.75);
    ASSERT_EQ(evening.ChangeType(VT_BSTR), TQVariant::Ok);
    EXPECT_EQ(evening.BstrValue(), u"6:00:00 PM"_qs);

    // ISO text is accepted besides the locale's own short form, which is tried next.
    TQVariant iso = TQVariant::Bstr(u"2024-03-05 12:00"_qs);
    ASSERT_EQ(iso.ChangeType(VT_DATE), TQVariant::Ok);
    EXPECT_DOUBLE_EQ(iso.DoubleValue(), 45356.5);
    TQVariant back = TQVariant::Bstr(u"3/5/24"_qs);
    ASSERT_EQ(back.ChangeType(VT_DATE), TQVariant::Ok);
    EXPECT_DOUBLE_EQ(back.DoubleValue(), 45356.0);
    TQVariant outside = TQVariant::Date(1e9);
    // A date outside the range gives InvalidArg when turned into text, whereas turning a number
    // into such a date gives Overflow.
    EXPECT_EQ(outside.ChangeType(VT_BSTR), TQVariant::InvalidArg);
    TQVariant bad = TQVariant::Bstr(u"not a date"_qs);
    EXPECT_EQ(bad.ChangeType(VT_DATE), TQVariant::TypeMismatch);
}

TEST(TQVariant, ArraysAndNullOnlyChangeToThemselves) {
    TQVariant bytes = TQVariant::Array(TQSafeArray::Bytes(QByteArray("ab")));
    EXPECT_EQ(bytes.Vt(), VT_ARRAY | VT_UI1);
    EXPECT_EQ(bytes.ChangeType(VT_ARRAY | VT_UI1), TQVariant::Ok);
    EXPECT_EQ(bytes.ChangeType(VT_BSTR), TQVariant::TypeMismatch);
    ASSERT_NE(bytes.ArrayValue(), nullptr);
    // The refused change to text has left the array and its bytes in place.
    EXPECT_EQ(bytes.ArrayValue()->data, QByteArray("ab"));
    TQVariant empty;
    EXPECT_EQ(empty.ChangeType(VT_NULL), TQVariant::Ok);
    EXPECT_EQ(empty.Vt(), VT_NULL);
    TQVariant number = TQVariant::I4(1);
    // Null can be reached from Empty but not from a number, while Empty can be reached from a
    // number and discards it.
    EXPECT_EQ(number.ChangeType(VT_NULL), TQVariant::TypeMismatch);
    EXPECT_EQ(number.ChangeType(VT_EMPTY), TQVariant::Ok);
    EXPECT_TRUE(number.IsEmpty());
}
