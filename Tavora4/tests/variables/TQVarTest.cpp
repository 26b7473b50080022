/*
 * Checks a single variable: the text it shows for each kind, what setting a value does, copying,
 * and its stored record. A plain variable shows the value it was given, while the date and time
 * kinds show the current moment whatever was stored in them. Locales are fixed where the text
 * depends on them, and expected dates are worked out from today's date.
 */
#include "VarTestSupport.h"

#include "KSCharConvert.h"
#include "OleDateTime.h"
#include "UserLocaleGuard.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The text of every kind, in a fixed locale, against what the same locale shows for now.
TEST(TQVar, TextFollowsTheKind) {
    UserLocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today = QDate::currentDate();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    struct Case {
        EVarType type;
        QString expected;
    };
    // The numeric kinds are padded to two digits, so March gives "03". The kinds 12 and -1 show an
    // empty text even though a text is stored in them.
    const Case cases[] = {
        {vtYear, QString::number(today.year())},
        {vtMonth, en.monthName(today.month())},
        {vtMonthNum, QString::asprintf("%02d", today.month())},
        {vtDay, en.dayName(today.dayOfWeek())},
        {vtDayNum, QString::asprintf("%02d", today.day())},
        {EVarType(12), QString()},
        {EVarType(-1), QString()},
    };
    for (const Case& c : cases) {
        // A text stored in a date kind gives way to the current moment.
        CTQVar var(u"V"_qs, TextValue(u"stored"_qs), QString(), c.type, true);
        EXPECT_EQ(var.GetText(), c.expected) << int(c.type);
    }
    // Without a kind in the constructor call the variable shows its stored text.
    CTQVar value(u"V"_qs, TextValue(u"stored"_qs));
    EXPECT_EQ(value.GetText(), u"stored"_qs);
}

TEST(TQVar, TimeKindsShowTheTimeOfDay) {
    UserLocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    CTQVar time(u"T"_qs, CTQProperty(), QString(), vtTime, true);
    CTQVar noSec(u"T"_qs, CTQProperty(), QString(), vtTimeNoSec, true);
    EXPECT_EQ(time.GetValue().GetType(), CTQProperty::eTime);
    // With seconds the time has one more field than without.
    EXPECT_EQ(time.GetText().count(u':'), 2) << time.GetText().toStdString();
    // In this locale a time such as 14:05:09 has two colons and 14:05 has one, so counting them
    // needs no knowledge of the exact time.
    EXPECT_EQ(noSec.GetText().count(u':'), 1) << noSec.GetText().toStdString();
    CTQVar date(u"D"_qs, CTQProperty(), QString(), vtDateShort, true);
    EXPECT_EQ(date.GetValue().GetType(), CTQProperty::eDate);
    EXPECT_FALSE(date.GetText().isEmpty());
}

TEST(TQVar, SetValueOfADateKindKeepsTheCurrentDate) {
    CTQVar year(u"Y"_qs, CTQProperty(), QString(), vtYear, true);
    // The text 1999 is dropped: the value stays a date, and its year is the current one.
    year.SetValue(TextValue(u"1999"_qs));
    EXPECT_EQ(year.GetValue().GetType(), CTQProperty::eDate);
    EXPECT_EQ(COleDateTime(year.GetValue().Double()).GetYear(), QDate::currentDate().year());
}

TEST(TQVar, CopiesCarryEveryField) {
    CTQVar source(u"User.A"_qs, TextValue(u"a"_qs), u"about a"_qs, vtValue, true);
    CTQVar copy(source);
    CTQVar assigned;
    assigned = source;
    for (const CTQVar* var : {&copy, &assigned}) {
        EXPECT_EQ(var->GetName(), u"User.A"_qs);
        EXPECT_EQ(var->GetDescription(), u"about a"_qs);
        EXPECT_TRUE(var->GetFlag());
        EXPECT_EQ(var->GetType(), vtValue);
    }
    EXPECT_EQ(assigned.GetText(), u"a"_qs);
    // Self-assignment goes through a reference, as compilers may warn about the direct form. An
    // assignment that released its own value before copying would lose the text here.
    auto& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetText(), u"a"_qs);
}

// The record: version 1, kind, name and description as wide strings, the value, the flag.
TEST(TQVar, RecordLayout) {
    // Kind 12 shows no text, but it has to pass through the record unchanged.
    CTQVar var(u"N"_qs, TextValue(u"v"_qs), u"D"_qs, EVarType(12), true);
    CTQMemFile mem(false, 4096, 4096);
    mem << var;
    const QByteArray bytes = StoredBytes(mem);
    // Each string is four bytes of ff, a four-byte length in characters and then UTF-16 in
    // little-endian order, so N is 4e00. With two bytes of version and four of kind the compared
    // part is 26 bytes long.
    const QByteArray head = QByteArray::fromHex("0100"
                                                "0c000000"
                                                "ffffffff010000004e00"
                                                "ffffffff010000004400");
    EXPECT_EQ(bytes.left(head.size()).toHex(), head.toHex());
    // The flag is stored as a four-byte integer. The value's bytes before it are not compared
    // here, only read back below.
    EXPECT_EQ(bytes.right(4).toHex(), QByteArray("01000000"));

    CTQVar read;
    mem.Rewind();
    mem >> read;
    EXPECT_EQ(read.GetName(), u"N"_qs);
    EXPECT_EQ(read.GetDescription(), u"D"_qs);
    EXPECT_EQ(read.GetType(), EVarType(12));
    EXPECT_TRUE(read.GetFlag());
    // Reads the value itself, since GetText() gives an empty string for kind 12.
    EXPECT_EQ(read.GetValue().Text(), u"v"_qs);
}

} // namespace
