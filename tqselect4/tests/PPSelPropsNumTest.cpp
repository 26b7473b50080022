/*
 * Checks how the number page turns typed text into values of its column's type and back into text.
 * Texts go into the six edits, Low and High for three conditions, and Stored makes the page
 * convert them. Storing also rewrites the edits with the converted values, so the tests that look
 * at the shown text do so after the store. The conversion applies to conditions that are "Off" as
 * well.
 */
#include "PropsPageFixture.h"

#include "pages/PPSelPropsNum.h"

#include <limits>

// The number page: texts read in the user's locale, converted by the column's type and
// shown back as stored.
class PPSelPropsNumTest : public PropsPageTest {
protected:
    // The reference holds until the next LoadCondition, which makes the pages anew.
    CPPSelPropsNum& Page(const QString& column) { return PropsPage<CPPSelPropsNum>(column); }
    // Fills Low and High of condition 1, then 2, then 3. It sets the text from code and so also
    // reaches edits that are disabled; an empty list gives six empty texts.
    void SetTexts(CPPSelPropsNum& page, const std::array<QString, 6>& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            page.Edit(i).setText(texts[i]);
    }
    // Builds the zero that a store is expected to produce. The currency zero has no symbol,
    // because the stored values carry none.
    static CTQProperty Zero(CTQProperty::EType type) {
        CTQProperty zero;
        switch (type) {
        case CTQProperty::eDouble:
            zero.SetDouble(0);
            break;
        case CTQProperty::eCurrency:
            zero.SetCurrency(0, QString());
            break;
        default:
            zero.ResetToType(type);
            break;
        }
        return zero;
    }
};

TEST_F(PPSelPropsNumTest, AllEditsEmptyStoreZeroToZeroAndShowTheZerosDisplayText) {
    for (const char16_t* column : {u"Int", u"UInt", u"Int64", u"UInt64", u"Double", u"Price"}) {
        const QString name = QString::fromUtf16(column);
        SCOPED_TRACE(name.toStdString());
        ShowAndEnable(name);
        CPPSelPropsNum& page = Page(name);
        // The braces stand for six empty texts, and an empty text has to be stored as zero rather
        // than as a null value.
        SetTexts(page, {});
        const SSelProps stored = Stored(name);
        const CTQProperty zero = Zero(page.Column().valueType);
        for (const SSelProps::SClause& clause : stored.Clauses) {
            EXPECT_EQ(clause.Low, zero);
            EXPECT_EQ(clause.High, zero);
        }
        const QString shown = zero.String();
        // The integer types must read exactly "0"; for double and currency the page is just held
        // to whatever String makes of the zero.
        if (zero.GetType() != CTQProperty::eDouble && zero.GetType() != CTQProperty::eCurrency) {
            EXPECT_EQ(shown, u"0"_qs);
        }
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(page.Edit(i).text(), shown) << i;
        // Condition 1 keeps operator 1 even with nothing typed in, so the empty page asks for the
        // range 0 to 0.
        EXPECT_EQ(stored.Clauses[0].Operator, 1);
        EXPECT_EQ(stored.Clauses[1].Operator, 0);
        EXPECT_EQ(stored.ColumnType, int32_t(page.Column().valueType));
    }
}

TEST_F(PPSelPropsNumTest, TextsAreTruncatedTowardZeroAndLimitedByTheColumnsType) {
    // As a double 10^30 is an ordinary number, but 400 digits go beyond the largest one, about
    // 1.8e308. Both have to end at the type's limit.
    const QString huge = u"9"_qs.repeated(400);
    // 10^30 written out: the locale's parser keeps digits, signs and the decimal separator
    // alone, so "1e30" reads as 130.
    const QString e30 = u"1"_qs + u"0"_qs.repeated(30);
    // The parameter types of these helpers choose the overload, and with it whether the property
    // is signed or unsigned.
    const auto int32 = [](int32_t v) { CTQProperty p; p.SetInt(v); return p; };
    const auto uint32 = [](uint32_t v) { CTQProperty p; p.SetInt(v); return p; };
    const auto int64 = [](int64_t v) { CTQProperty p; p.SetInt64(v); return p; };
    const auto uint64 = [](uint64_t v) { CTQProperty p; p.SetInt64(v); return p; };
    const auto real = [](double v) { CTQProperty p; p.SetDouble(v); return p; };
    constexpr int64_t max64 = std::numeric_limits<int64_t>::max();
    constexpr int64_t min64 = std::numeric_limits<int64_t>::min();
    // The first text goes into the Low edits and the second into the High edits of all three
    // conditions.
    struct SCase {
        const char16_t* column;
        QString from;
        QString to;
        CTQProperty low;
        CTQProperty high;
    };
    // The unsigned rows show two different rules. A negative number wraps, so -1 becomes
    // 4294967295 in 32 bits and 18446744073709551615 in 64, while 10^30 in a UInt64 column stops
    // at the signed limit 9223372036854775807. Text after the digits is ignored, giving 12 for "12
    // kg", and text without digits gives 0.
    const SCase cases[] = {
        {u"UInt", u"-1"_qs, u"3.9"_qs, uint32(4294967295u), uint32(3)},
        {u"Int", u"3.9"_qs, u"-3.9"_qs, int32(3), int32(-3)},
        {u"Int", e30, u"-"_qs + e30, int32(std::numeric_limits<int32_t>::max()),
         int32(std::numeric_limits<int32_t>::min())},
        {u"Int64", u"-3.9"_qs, u"3.9"_qs, int64(-3), int64(3)},
        {u"Int64", e30, u"-"_qs + e30, int64(max64), int64(min64)},
        {u"Int64", u"1e30"_qs, u"-1e30"_qs, int64(130), int64(-130)},
        {u"Int64", huge, u"-"_qs + huge, int64(max64), int64(min64)},
        {u"UInt64", e30, huge, uint64(uint64_t(max64)), uint64(uint64_t(max64))},
        {u"UInt64", u"-1"_qs, u"12 kg"_qs, uint64(std::numeric_limits<uint64_t>::max()), uint64(12)},
        {u"Double", u"-2.25"_qs, u"abc"_qs, real(-2.25), real(0)},
    };
    for (const SCase& c : cases) {
        const QString name = QString::fromUtf16(c.column);
        // Cut to 12 characters so that the 400-digit cases do not flood the failure message.
        SCOPED_TRACE(name.toStdString() + " " + c.from.left(12).toStdString() + " " + c.to.left(12).toStdString());
        ShowAndEnable(name);
        CPPSelPropsNum& page = Page(name);
        SetTexts(page, {c.from, c.to, c.from, c.to, c.from, c.to});
        const SSelProps stored = Stored(name);
        for (const SSelProps::SClause& clause : stored.Clauses) {
            EXPECT_EQ(clause.Low, c.low) << clause.Low.String().toStdString();
            EXPECT_EQ(clause.High, c.high) << clause.High.String().toStdString();
        }
        // After the store the edit shows the value and no longer the typed text, for example "3"
        // where "3.9" was entered.
        EXPECT_EQ(page.Edit(0).text(), c.low.String());
        EXPECT_EQ(page.Edit(5).text(), c.high.String());
    }
}

TEST_F(PPSelPropsNumTest, TextsAreReadInTheUsersLocale) {
    // Set before the page is shown and its texts are read. In German the point groups digits and
    // the comma is the decimal separator, so "2.000" means 2000 and not 2.
    KSCharConvert::SetUserLocale(QLocale(QLocale::German, QLocale::Germany));
    ShowAndEnable(u"Double"_qs);
    CPPSelPropsNum& page = Page(u"Double"_qs);
    SetTexts(page, {u"1.234,5"_qs, u"2.000"_qs, {}, {}, {}, {}});
    const SSelProps stored = Stored(u"Double"_qs);
    EXPECT_DOUBLE_EQ(stored.Clauses[0].Low.Double(), 1234.5);
    EXPECT_DOUBLE_EQ(stored.Clauses[0].High.Double(), 2000.0);
}

// The symbol belongs to the column, not to the condition: it is left out of the stored value and
// put back from the column on a load.
TEST_F(PPSelPropsNumTest, CurrencyValuesLoseTheSymbolWhenStoredAndGetTheColumnsBackOnLoad) {
    ShowAndEnable(u"Price"_qs);
    CPPSelPropsNum& page = Page(u"Price"_qs);
    SetTexts(page, {u"12.5"_qs, u"99"_qs, {}, {}, {}, {}});
    const SSelProps stored = Stored(u"Price"_qs);
    EXPECT_EQ(stored.Clauses[0].Low.GetCurrencySymbol(), QString());
    EXPECT_DOUBLE_EQ(stored.Clauses[0].Low.Double(), 12.5);
    EXPECT_FALSE(page.Edit(0).text().contains(u"€"_qs));

    SSelProps again = stored;
    again.Active = true;
    // A load makes the property pages anew.
    LoadCondition(again);
    // Fetched again because the earlier page is gone after the load.
    CPPSelPropsNum& loaded = Page(u"Price"_qs);
    for (const SSelProps::SClause& clause : loaded.Record().Clauses)
        EXPECT_EQ(clause.Low.GetCurrencySymbol(), u"€"_qs);
    EXPECT_TRUE(loaded.Edit(0).text().contains(u"€"_qs)) << loaded.Edit(0).text().toStdString();
    // The edit now shows the symbol along with the number, and reading that text back must still
    // give 12.5.
    EXPECT_DOUBLE_EQ(Stored(u"Price"_qs).Clauses[0].Low.Double(), 12.5);
}

TEST_F(PPSelPropsNumTest, OnlyAStoredOneChecksTreatEmptyAndTheOperatorsFollowTheRecord) {
    // The flag counts as set for exactly 1. The values 2 and -1 leave the box unchecked and are
    // stored as 0, so they do not survive a round trip.
    for (const int32_t flag : {0, 1, 2, -1}) {
        SSelProps props = Condition(u"Int"_qs, CTQProperty::eInt);
        props.Active = true;
        props.EmptyIsZero = flag;
        props.Clauses[1].Operator = 1;
        props.Clauses[2].Operator = 0;
        LoadCondition(props);
        CPPSelPropsNum& page = Page(u"Int"_qs);
        EXPECT_EQ(page.TreatEmptyBox().isChecked(), flag == 1) << flag;
        EXPECT_TRUE(page.Operators(2).Button(CSelOperatorGroup::Or).isChecked());
        EXPECT_TRUE(page.Operators(3).Button(CSelOperatorGroup::Off).isChecked());
        EXPECT_EQ(Stored(u"Int"_qs).EmptyIsZero, flag == 1 ? 1 : 0) << flag;
    }
}

TEST_F(PPSelPropsNumTest, AConditionsEditsFollowItsOffButtonAndTheHiddenOperatorsStayDisabled) {
    ShowAndEnable(u"Int"_qs);
    CPPSelPropsNum& page = Page(u"Int"_qs);
    EXPECT_TRUE(page.Edit(0).isEnabled());
    // Edits 2 and 3 belong to condition 2, edits 4 and 5 to condition 3; both conditions start
    // "Off".
    EXPECT_FALSE(page.Edit(2).isEnabled());
    EXPECT_FALSE(page.Edit(5).isEnabled());
    Click(page.Operators(2).Button(CSelOperatorGroup::Or));
    EXPECT_TRUE(page.Edit(2).isEnabled());
    EXPECT_TRUE(page.Edit(3).isEnabled());
    // Switching condition 2 on must leave condition 3 closed.
    EXPECT_FALSE(page.Edit(4).isEnabled());
    for (size_t condition : {2u, 3u})
        for (const auto op : {CSelOperatorGroup::And, CSelOperatorGroup::Not}) {
            EXPECT_FALSE(page.Operators(condition).Button(op).isEnabled());
            // isHidden asks whether the button itself was hidden, so it does not depend on the
            // state of its parents, unlike isVisible.
            EXPECT_TRUE(page.Operators(condition).Button(op).isHidden());
        }
    EXPECT_TRUE(page.Operators(2).Button(CSelOperatorGroup::Off).isVisible());
}
