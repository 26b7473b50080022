/*
 * Pins down how a CTQProperty value behaves: its stored bytes, its text and variant forms, its
 * ordering, and its state after copies, moves and failed reads. Stored form tests send values
 * through StoredBytes and FromStored and compare both the values and the bytes, since equality
 * alone overlooks some fields. EveryType supplies one sample for each type number and is shared by
 * the round trip, variant and ordering tests. Tests whose texts depend on separators set a locale
 * first, so their results do not vary with the machine.
 */
#include "PropTestSupport.h"

#include "OleDateTime.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQProperty.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// One value of every type.
std::vector<CTQProperty> EveryType() {
    // The index doubles as the type number: RoundTripsThroughTheVariant casts its loop counter to
    // EType, so an entry inserted in the middle would break it. Entry 0 stays as constructed and
    // is the null value.
    std::vector<CTQProperty> values(15);
    values[1].SetString(u"Grüße"_qs);
    values[2].SetInt(int32_t(-123456));
    // 4000000000 is above the int32_t limit of 2147483647, so treating the value as signed at some
    // point would show up as a negative number. The unsigned 64-bit sample below is above the
    // int64_t limit in the same way.
    values[3].SetInt(uint32_t(4000000000u));
    values[4].SetInt64(int64_t(-5000000000));
    values[5].SetInt64(uint64_t(18000000000000000000ull));
    values[6].SetDouble(-2.5e-7);
    // The two setters keep different halves of 45000.75: SetDate stores the whole day 45000,
    // SetTime stores 0.75, which is 18:00.
    values[7].SetDate(45000.75, 60);
    values[8].SetTime(45000.75, -330);
    values[9].SetBool(true);
    values[10].SetCurrency(12.34, u"€"_qs);
    values[11].SetURL(u"https://example.org/a b"_qs);
    values[12].SetReference(uint32_t(77));
    // The leading zero byte shows up code that treats a blob as text and stops at the first zero.
    const unsigned char bytes[] = {0, 1, 2, 0xFF};
    values[13].SetBlob(bytes, sizeof bytes);
    // 9999 is the bias that means none is set; Clear puts it back and GetTimeBIAS turns it into an
    // empty text.
    values[14].SetDateTime(-1.25, 9999);
    return values;
}

} // namespace

TEST(CTQProperty, NullAndTextStoredFormsAreByteExact) {
    CTQProperty null;
    // The layout is a two-byte version, then type, reserved field and buffer size in four bytes
    // each, all little-endian, then the currency symbol and the fixed value bytes. Values already
    // saved depend on this exact form, so a mismatch here means they would be read differently.
    EXPECT_EQ(StoredBytes(null), Hex("0400"
                                     "00000000"
                                     "00000000"
                                     "00000000"
                                     "ffffffff00000000"
                                     "0000000000000000"));
    EXPECT_TRUE(FromStored(StoredBytes(null)).IsNull());

    CTQProperty ab;
    ab.SetString(u"ab"_qs);
    // Two units and the terminating zero unit make (2 + 1) * 2 = 6 bytes. The terminator counts in
    // the size and is written out, as the last four digits below show.
    EXPECT_EQ(ab.Data().size, 6u);
    EXPECT_EQ(StoredBytes(ab), Hex("0400"
                                   "01000000"
                                   "00000000"
                                   "06000000"
                                   "ffffffff00000000"
                                   "0000000000000000"
                                   "610062000000"));
}

TEST(CTQProperty, EveryTypeRoundTripsThroughItsStoredForm) {
    for (const CTQProperty& value : EveryType()) {
        const CTQProperty back = FromStored(StoredBytes(value));
        EXPECT_EQ(back.GetType(), value.GetType());
        EXPECT_TRUE(back == value) << "type " << value.GetType();
        // Comparing the bytes again catches differences that operator== does not look at, such as
        // the reserved field.
        EXPECT_EQ(StoredBytes(back), StoredBytes(value)) << "type " << value.GetType();
        // operator== accepts an empty symbol against any other, so the symbol is compared on its
        // own.
        EXPECT_EQ(back.GetCurrencySymbol(), value.GetCurrencySymbol());
    }
}

TEST(CTQProperty, StreamAndBlobFormsAreTheSameBytes) {
    CTQProperty v;
    v.SetCurrency(-7.5, u"$"_qs);
    CTQMemFile mem(false, 4096, 4096);
    mem << v;
    const QByteArray streamed(reinterpret_cast<const char*>(mem.GetBuffer()),
                              qsizetype(mem.GetFileSize()));
    EXPECT_EQ(streamed, StoredBytes(v));
}

TEST(CTQProperty, DamagedStoredFormsAreBoundedOrMended) {
    // A text announcing more bytes than follow is refused before anything is allocated.
    const QByteArray huge = Hex("040001000000"
                                "00000000"
                                "ffffff7f"
                                "ffffffff00000000"
                                "0000000000000000"
                                "6100");
    // FAIL covers the case where the read succeeds; without it the test would pass when nothing is
    // thrown. The announced size ffffff7f is 2147483647, while two bytes follow.
    try {
        FromStored(huge);
        FAIL() << "no exception";
    } catch (const CTQException& e) {
        EXPECT_EQ(e.GetCode(), 10203u);
    }
    // A text without its terminator gets one.
    const CTQProperty cut = FromStored(Hex("040001000000"
                                           "00000000"
                                           "04000000"
                                           "ffffffff00000000"
                                           "0000000000000000"
                                           "61006200"));
    EXPECT_EQ(cut.Text(), u"ab"_qs);
    // Four bytes are two units, and the last one is 'b' rather than zero. ReadBuffer therefore
    // counts a third unit, and 3 * 2 gives 6.
    EXPECT_EQ(cut.Data().size, 6u);
    // A text of size 0 is an empty text; no bytes at all read as null.
    const CTQProperty empty = FromStored(Hex("040001000000"
                                             "00000000"
                                             "00000000"
                                             "ffffffff00000000"
                                             "0000000000000000"));
    EXPECT_EQ(empty.GetType(), CTQProperty::eString);
    EXPECT_EQ(empty.Text(), QString());
    EXPECT_TRUE(FromStored(QByteArray()).IsNull());
}

TEST(CTQProperty, AMovedFromValueCanStillBeWrittenAndCompared) {
    for (CTQProperty::EType type : {CTQProperty::eString, CTQProperty::eBlob}) {
        CTQProperty source;
        source.SetValue(u"abc"_qs, type);
        CTQProperty moved(std::move(source));
        EXPECT_EQ(moved.String(), type == CTQProperty::eString ? u"abc"_qs : u"Binary Object"_qs);
        // A move leaves the source its type but no buffer and a size of 0. Stored as text, that
        // comes back with a single zero unit; the two still compare equal because texts are
        // compared only up to their first zero.
        EXPECT_TRUE(FromStored(StoredBytes(source)) == source) << type;
        // Filling the source again shows that a moved-from object accepts new content, and
        // prepares it for the second move, which goes through the move assignment instead of the
        // constructor.
        source = CTQProperty(moved);
        CTQProperty assigned;
        assigned = std::move(source);
        EXPECT_TRUE(assigned == moved) << type;
        EXPECT_TRUE(FromStored(StoredBytes(source)) == source) << type;
    }
}

TEST(CTQProperty, AValueWhoseReadFailedCanStillBeWrittenAndCompared) {
    // A binary value announcing 16 bytes of which 4 follow.
    const QByteArray cut = Hex("04000d000000"
                               "00000000"
                               "10000000"
                               "ffffffff00000000"
                               "0000000000000000"
                               "01020304");
    CTQProperty p;
    p.SetInt(int32_t(5));
    // The header fields are already in p when the buffer check fails, so p no longer holds the
    // integer 5 but is a binary value of size 0. If the announced 16 stayed in the size, writing p
    // would read 16 bytes from a buffer that does not exist.
    EXPECT_THROW(ReadPropertyBytes(cut.constData(), uint32_t(cut.size()), p), CTQException);
    const CTQProperty copy = p;
    EXPECT_TRUE(copy == p);
    EXPECT_TRUE(FromStored(StoredBytes(p)) == p);
}

TEST(CTQProperty, VersionThreeDatesHoldCTimeValues) {
    // Type 7 is a date. Below version 4 its value bytes hold a 64-bit count of seconds since 1970,
    // here 0, and reading turns that into an OLE date.
    const CTQProperty epoch = FromStored(Hex("0300"
                                             "07000000"
                                             "00000000"
                                             "00000000"
                                             "ffffffff00000000"
                                             "0000000000000000"));
    EXPECT_EQ(epoch.GetType(), CTQProperty::eDate);
    EXPECT_DOUBLE_EQ(epoch.Double(), COleDateTime::FromTimeT(0).m_dt);
    // 25569 is the number of days from 30 December 1899, day 0 of OLE dates, to 1 January 1970.
    EXPECT_DOUBLE_EQ(epoch.Double(), 25569.0); // tests run with TZ=UTC
}

TEST(CTQProperty, CurrencyRoundsHalfToEvenAndSaturates) {
    struct Case {
        double amount;
        int64_t stored;
    };
    // Amounts are held as integers in units of 1/10000. 0.00005 scales to 0.5 and goes to the even
    // neighbour 0, while 0.12345678 scales to 1234.5678 and becomes 1235. Amounts out of range
    // stop at the integer limits, and NaN becomes 0.
    const Case cases[] = {
        {12.34, 123400},
        {19.99, 199900},
        {-19.99, -199900},
        {0.00005, 0},
        {0.12345678, 1235},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        CTQProperty v;
        v.SetCurrency(c.amount, QString());
        int64_t held = 0;
        // The raw integer is read here because Double() divides by 10000, and that rounding could
        // hide a last digit that is off by one.
        std::memcpy(&held, v.Data().value.data(), sizeof held);
        EXPECT_EQ(held, c.stored) << c.amount;
    }
    CTQProperty a;
    a.SetCurrency(12.34, u"€"_qs);
    EXPECT_DOUBLE_EQ(a.Double(), 12.34);
    CTQProperty plain;
    plain.SetCurrency(12.34, QString());
    CTQProperty dollars;
    dollars.SetCurrency(12.34, u"$"_qs);
    // An empty symbol matches every other, so plain equals both a and dollars although those two
    // differ. Equality of currencies is therefore not transitive.
    EXPECT_TRUE(a == plain);
    EXPECT_FALSE(a == dollars);
}

TEST(CTQProperty, TimeBiasTexts) {
    struct Case {
        int32_t bias;
        const char16_t* text;
    };
    // The bias is in minutes and is shown as sign, hours and minutes: -330 is 5 hours 30, so
    // "-0530". For -30 the hour part is 0 and carries no sign, so the sign has to come from the
    // whole value.
    for (const Case& c : {Case{60, u"+0100"}, Case{-330, u"-0530"}, Case{-30, u"-0030"},
                          Case{0, u"+0000"}, Case{9999, u""}}) {
        CTQProperty v;
        v.SetDate(45000.0, c.bias);
        EXPECT_EQ(v.GetTimeBIAS(), QString::fromUtf16(c.text)) << c.bias;
    }
    struct Parse {
        const char16_t* text;
        bool ok;
        int32_t bias;
    };
    // "-0130" is -(60 + 30) = -90, and a missing sign counts as plus. Parts that are too large are
    // limited rather than refused: "+2500" gives 1440, which is 24 * 60, and "+0075" gives 60.
    for (const Parse& p :
         {Parse{u"-0130", true, -90}, Parse{u"+2500", true, 1440}, Parse{u"0100", true, 60},
          Parse{u"+1", false, 9999}, Parse{u"01a0", false, 9999}, Parse{u"+0075", true, 60}}) {
        // Starting from 0 shows that a failed parse does write to the output, setting it to 9999.
        int32_t bias = 0;
        EXPECT_EQ(CTQProperty::ParseTimeBIAS(QString::fromUtf16(p.text), bias), p.ok);
        EXPECT_EQ(bias, p.bias) << QString::fromUtf16(p.text).toStdString();
    }
}

TEST(CTQProperty, ParsingFollowsScanfRules) {
    UserLocaleGuard locale(EnglishUS());
    CTQProperty v;
    // Leading blanks are skipped and parsing stops at the first character that does not fit, so
    // trailing text is no error. A text without a single leading digit is one.
    EXPECT_TRUE(v.SetValue(u"  12abc"_qs, CTQProperty::eInt));
    EXPECT_EQ(v.String(), u"12"_qs);
    EXPECT_FALSE(v.SetValue(u"abc"_qs, CTQProperty::eInt));
    EXPECT_EQ(v.String(u"%d"), u"12"_qs) << "a failed parse changes nothing";
    // A minus sign is accepted for an unsigned type and wraps round: -1 becomes 2^32 - 1 =
    // 4294967295.
    EXPECT_TRUE(v.SetValue(u"-1"_qs, CTQProperty::eUInt));
    EXPECT_EQ(v.String(u"%u"), u"4294967295"_qs);
    EXPECT_TRUE(v.SetValue(u"-5000000000"_qs, CTQProperty::eInt64));
    EXPECT_EQ(v.String(u"%I64d"), u"-5000000000"_qs);
    EXPECT_TRUE(v.SetValue(u" .5x"_qs, CTQProperty::eDouble));
    EXPECT_DOUBLE_EQ(v.Double(), 0.5);
    EXPECT_FALSE(v.SetValue(u"x1"_qs, CTQProperty::eDouble));

    CTQProperty b;
    EXPECT_TRUE(b.SetValue(u"yEs"_qs, CTQProperty::eBool));
    EXPECT_EQ(b.String(), u"Yes"_qs);
    // An unknown word returns false yet still leaves a boolean set to No, replacing the earlier
    // Yes. A failed integer parse above leaves the old value alone, so callers cannot treat the
    // two failures alike.
    EXPECT_FALSE(b.SetValue(u"maybe"_qs, CTQProperty::eBool));
    EXPECT_EQ(b.GetType(), CTQProperty::eBool);
    EXPECT_EQ(b.String(), u"No"_qs);

    CTQProperty r;
    // References and nulls cannot be set from text; the value stays as it was, here null.
    EXPECT_FALSE(r.SetValue(u"5"_qs, CTQProperty::eReference));
    EXPECT_FALSE(r.SetValue(u"5"_qs, CTQProperty::eNull));
    EXPECT_TRUE(r.IsNull());
}

TEST(CTQProperty, DecimalSeparatorComesFromTheUserLocale) {
    UserLocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
    CTQProperty v;
    EXPECT_TRUE(v.SetValue(u"2,5"_qs, CTQProperty::eDouble));
    EXPECT_DOUBLE_EQ(v.Double(), 2.5);
    v.SetCurrencySymbol(u"€"_qs);
    // In German the point groups digits and the comma marks decimals, so "1.234,5" is 1234.5. The
    // symbol set beforehand survives the parse.
    EXPECT_TRUE(v.SetValue(u"1.234,5"_qs, CTQProperty::eCurrency));
    EXPECT_DOUBLE_EQ(v.Double(), 1234.5);
    EXPECT_EQ(v.GetCurrencySymbol(), u"€"_qs);
}

TEST(CTQProperty, RoundTripsThroughText) {
    UserLocaleGuard locale(EnglishUS());
    std::vector<CTQProperty> values(6);
    values[0].SetString(u"a text"_qs);
    values[1].SetURL(u"file:///x"_qs);
    values[2].SetBool(false);
    // Default texts group digits, as in "1,234". Numbers below 1000 have no separator, so their
    // text can be parsed back whole.
    values[3].SetInt(int32_t(-999));
    values[4].SetInt(uint32_t(999));
    values[5].SetInt64(int64_t(42));
    for (const CTQProperty& v : values) {
        CTQProperty back;
        EXPECT_TRUE(back.SetValue(v.String(), v.GetType())) << v.String().toStdString();
        EXPECT_TRUE(back == v) << v.String().toStdString();
    }
}

TEST(CTQProperty, RoundTripsThroughTheVariant) {
    std::vector<CTQProperty> values = EveryType();
    values[7].SetDate(45000.0, 9999);
    values[8].SetTime(0.5, 9999);
    values[10].SetCurrency(19.99, QString());
    for (int type = 1; type <= 14; ++type) {
        // A reference has no variant form, which is checked after the loop; the binary value is
        // left out here.
        if (type == 12 || type == 13)
            continue;
        TQVariant v;
        // VT_EMPTY as the wanted type means no conversion: the variant gets the type that fits the
        // value, such as VT_I8 for a 64-bit integer.
        EXPECT_TRUE(values[type].ToVariant(&v, VT_EMPTY)) << type;
        CTQProperty back;
        EXPECT_TRUE(back.FromVariant(&v, CTQProperty::EType(type))) << type;
        EXPECT_TRUE(back == values[type]) << type;
    }
    TQVariant v;
    EXPECT_FALSE(values[12].ToVariant(&v, VT_EMPTY));
    EXPECT_TRUE(v.IsEmpty());
    values[4].ToVariant(&v, VT_EMPTY);
    EXPECT_EQ(v.Vt(), VT_I8);
    EXPECT_EQ(v.IntValue(), -5000000000);
    values[2].ToVariant(&v, VT_BSTR);
    // The variant text has no digit grouping, unlike the default display text.
    EXPECT_EQ(v.BstrValue(), u"-123456"_qs);
    // A text that is no number raises an exception here, whereas a type without a variant form
    // merely returns false.
    EXPECT_THROW(values[1].ToVariant(&v, VT_I4), CTQException);
}

TEST(CTQProperty, UserFormatsTakeOneNumericConversionOnly) {
    UserLocaleGuard locale(EnglishUS());
    CTQProperty big;
    big.SetInt64(int64_t(5000000000));
    CTQProperty d;
    d.SetDouble(1.5);
    CTQProperty n;
    n.SetInt(int32_t(1234));
    struct Case {
        const CTQProperty* value;
        const char16_t* format;
        const char16_t* text;
    };
    // %d takes the low 32 bits of a 64-bit value: 5000000000 - 4294967296 = 705032704. Formats
    // with %s, %n, two conversions or none fall back to the default text "1,234". In printf %s and
    // %n expect pointers and a second conversion expects a second argument, so passing such
    // formats on would be undefined behaviour.
    for (const Case& c :
         {Case{&big, u"%I64d", u"5000000000"}, Case{&big, u"%d", u"705032704"},
          Case{&d, u"%5.1f%%", u"  1.5%"}, Case{&n, u"#%04x", u"#04d2"}, Case{&n, u"%s", u"1,234"},
          Case{&n, u"%n%d", u"1,234"}, Case{&n, u"%d %d", u"1,234"}, Case{&n, u"", u"1,234"}}) {
        EXPECT_EQ(c.value->String(c.format), QString::fromUtf16(c.text))
            << QString::fromUtf16(c.format).toStdString();
    }
    CTQProperty text;
    text.SetString(u"plain"_qs);
    // A text value ignores the format.
    EXPECT_EQ(text.String(u"%d"), u"plain"_qs);
    EXPECT_EQ(text.StringUTF8(), "plain");
}

TEST(CTQProperty, DisplayTextsAndTypeNames) {
    UserLocaleGuard locale(EnglishUS());
    CTQProperty blob;
    blob.SetBlob("x", 1);
    EXPECT_EQ(blob.String(), u"Binary Object"_qs);
    CTQProperty money;
    money.SetCurrency(-1234.5, u"€"_qs);
    // Only parts of the text are checked, because the place of the sign and the symbol is up to
    // the locale.
    EXPECT_TRUE(money.String().contains(u"€"_qs)) << money.String().toStdString();
    EXPECT_TRUE(money.String().contains(u"1,234.50"_qs)) << money.String().toStdString();
    EXPECT_EQ(CTQProperty::GetTypeName(CTQProperty::eNull), u"Null"_qs);
    EXPECT_EQ(CTQProperty::GetTypeName(CTQProperty::eUInt64), u"Unsigned Long Integer"_qs);
    EXPECT_EQ(CTQProperty::GetTypeName(CTQProperty::eBlob), u"Binary Object"_qs);
    // eDateTime has no display name and yields an empty text.
    EXPECT_EQ(CTQProperty::GetTypeName(CTQProperty::eDateTime), QString());
    CTQProperty time;
    time.SetTime(COleDateTime(2024, 5, 6, 14, 30, 0).m_dt, 9999);
    // 14:30 is 52200 of 86400 seconds, about 0.6041666; the day is dropped. SetDate below does the
    // opposite and keeps midnight of the day.
    EXPECT_NEAR(time.Double(), 0.6041666, 1e-6);
    CTQProperty date;
    date.SetDate(COleDateTime(2024, 5, 6, 14, 30, 0).m_dt, 9999);
    EXPECT_DOUBLE_EQ(date.Double(), COleDateTime(2024, 5, 6, 0, 0, 0).m_dt);
}

TEST(CTQProperty, OrderingPutsNullFirstAndDatesOnTheTimeLine) {
    const std::vector<CTQProperty> values = EveryType();
    const CTQProperty null;
    EXPECT_FALSE(null < null);
    EXPECT_TRUE(null == CTQProperty());
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_TRUE(null < values[i]) << i;
        EXPECT_FALSE(values[i] < null) << i;
        EXPECT_FALSE(values[i] < values[i]) << i;
    }
    // -1.25 is 29 December 1899 06:00, -1.75 the same day at 18:00.
    CTQProperty morning;
    morning.SetDateTime(-1.25, 9999);
    CTQProperty evening;
    evening.SetDateTime(-1.75, 9999);
    // Compared as plain doubles, -1.75 would come first. On a continuous scale the two moments are
    // -0.75 and -0.25, which puts the morning before the evening.
    EXPECT_TRUE(morning < evening);
    EXPECT_FALSE(evening < morning);
    EXPECT_EQ(morning.CompareDate(-1.75), -1);
    EXPECT_EQ(evening.CompareTime(-1.25), 1);
    CTQProperty a;
    a.SetString(u"ab"_qs);
    CTQProperty b;
    b.SetString(u"abc"_qs);
    CTQProperty high;
    // 0xE000 is larger than the letters as an unsigned unit value, which is what the order of
    // texts goes by.
    high.SetString(QString(QChar(0xE000)));
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < high);
    CTQProperty i;
    i.SetInt(int32_t(1));
    // Values of different types are not ordered either way, and they are not equal either. Only
    // null has a place relative to other types.
    EXPECT_FALSE(i < a);
    EXPECT_FALSE(a < i);
}

TEST(CTQProperty, CopiesAreDeepAndClearingKeepsTheSymbol) {
    CTQProperty a;
    a.SetString(u"first"_qs);
    CTQProperty b = a;
    a.SetString(u"second"_qs);
    EXPECT_EQ(b.Text(), u"first"_qs);
    // Self-assignment must leave the buffer in place.
    b = b;
    EXPECT_EQ(b.Text(), u"first"_qs);
    CTQProperty money;
    money.SetCurrency(1.0, u"£"_qs);
    money.SetNull();
    EXPECT_EQ(money.GetCurrencySymbol(), u"£"_qs);
    EXPECT_EQ(money.TimeBIAS(), 9999);
    CTQProperty s;
    // Byte 0xE9 is é in code page 1252, so the text is right only if the code page is applied.
    s.SetString(std::string("\xe9t\xe9"), 1252);
    EXPECT_EQ(s.Text(), u"été"_qs);
    // A null pointer drops the buffer and leaves the type alone, so the size is 0. A null QString,
    // tested next, gives a buffer with just the terminator, size 2.
    s.SetString(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(s.GetType(), CTQProperty::eString);
    EXPECT_EQ(s.Data().size, 0u);
}

TEST(CTQProperty, ANullTextSetsAnEmptyText) {
    CTQProperty p;
    p.SetString(QString());
    EXPECT_EQ(p.GetType(), CTQProperty::eString);
    EXPECT_EQ(p.Data().size, 2u);
    EXPECT_TRUE(p.SetValue(QString(), CTQProperty::eURL));
    EXPECT_EQ(p.GetType(), CTQProperty::eURL);
    EXPECT_EQ(p.Text(), QString());
    const TQVariant empty = TQVariant::Bstr(QString());
    EXPECT_TRUE(p.FromVariant(&empty, CTQProperty::eString));
    EXPECT_TRUE(FromStored(StoredBytes(p)) == p);
}
