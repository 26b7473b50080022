/*
 * Tests the panel that edits the selected property: its description, default value, display
 * height, currency and reference. The panel has no save button, so an edit is written when another
 * tree item is selected or the page is left. A refused value keeps the property selected and shows
 * one message box. The tests therefore edit a control, select something else, and then look at the
 * selection, the boxes and the stored column.
 */
#include "MetaDataDesignerFixture.h"
#include "UserLocaleGuard.h"
#include "propui/PropWndDateTime.h"

#include <QImage>
#include <algorithm>
#include <limits>
#include <random>

namespace {

using P = CPPDBPropsMetaDataEdit;

// SetInt takes its type from its argument, so signed and unsigned values need a helper each. The
// number test compares the types as well as the values.
CTQProperty Int32(int32_t v) {
    CTQProperty p;
    p.SetInt(v);
    return p;
}
CTQProperty UInt32(uint32_t v) {
    CTQProperty p;
    p.SetInt(v);
    return p;
}
CTQProperty Int64(int64_t v) {
    CTQProperty p;
    p.SetInt64(v);
    return p;
}
CTQProperty Real(double v) {
    CTQProperty p;
    p.SetDouble(v);
    return p;
}
CTQProperty Text(const QString& v) {
    CTQProperty p;
    p.SetString(v);
    return p;
}

} // namespace

// A set "Defaults" with one property of each type the panel edits.
class MetaDataPanelTest : public MetaDataDesignerTest {
protected:
    // The base set-up comes first, as it creates the database that the set "Defaults" is added to.
    void SetUp() override {
        MetaDataDesignerTest::SetUp();
        auto price = MakeColumn(u"Price"_qs, CTQProperty::eCurrency, 7);
        price.currencySymbol = u"EUR"_qs;
        price.defaultValue.SetCurrency(5.0, u"EUR"_qs);
        auto title = MakeColumn(u"Title"_qs, CTQProperty::eString, 1);
        title.defaultValue.SetString(u"Untitled"_qs);
        m_defaults = AddPropertySet(*m_db, u"Defaults"_qs,
                                    {title,
                                     MakeColumn(u"Count"_qs, CTQProperty::eInt, 2),
                                     MakeColumn(u"Files"_qs, CTQProperty::eUInt, 3),
                                     MakeColumn(u"Bytes"_qs, CTQProperty::eInt64, 4),
                                     MakeColumn(u"Ratio"_qs, CTQProperty::eDouble, 5),
                                     MakeColumn(u"Shot"_qs, CTQProperty::eDate, 6), price,
                                     MakeColumn(u"Done"_qs, CTQProperty::eBool, 8)});
    }

    // Types a default for a property and leaves it for its set.
    bool EditDefault(const QString& property, const QString& text) {
        Select(u"Defaults"_qs, property);
        m_page.DefaultText().setText(text);
        Select(u"Defaults"_qs);
        return m_page.GetSelectedNode().kind == P::NodeSet;
    }
    // The numbers are SQLite's own results, 0 for success and 100 for a row. A failed query gives
    // -1, which cannot be taken for "no writes".
    int Writes() {
        CTQSQLite::CStatement count(m_db->DBInstance());
        if (count.Prepare(u"SELECT count(*) FROM written"_qs) != 0 || count.Step() != 100)
            return -1;
        return int(count.GetInt(0));
    }

    uint32_t m_defaults = 0;
};

TEST_F(MetaDataPanelTest, LeavingAPropertyWithoutAnEditWritesNothing) {
    OpenSheet();
    // The trigger adds a row to "written" for each column definition that is updated. It is
    // created after the sheet is open, so only what the selections below cause is counted.
    Sql(u"CREATE TABLE written (n integer); CREATE TRIGGER counted AFTER UPDATE ON tqtpc BEGIN "
        u"INSERT INTO written VALUES (1); END;"_qs);
    // Each selection leaves the property before it, and Done, the last one, is left by the
    // selection of Place after the loop.
    for (const QString& property : {u"Title"_qs, u"Count"_qs, u"Shot"_qs, u"Price"_qs, u"Done"_qs})
        Select(u"Defaults"_qs, property);
    Select(u"Cameras"_qs, u"Place"_qs);
    Select(u"Places"_qs);
    EXPECT_EQ(Writes(), 0);
    EXPECT_FALSE(m_page.ResetButton().isEnabled());
    // An edit is written once, when the property is left.
    Select(u"Defaults"_qs, u"Title"_qs);
    // The text arrives key by key, yet one write is expected, so the panel must not save on each
    // change.
    QTest::keyClicks(&m_page.Description(), u"The title"_qs);
    EXPECT_TRUE(m_page.ResetButton().isEnabled());
    Select(u"Places"_qs);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(Stored(m_defaults, u"Title"_qs).description, u"The title"_qs);
}

TEST_F(MetaDataPanelTest, NumberDefaultsAreStoredAsTheirTypeAndOutOfRangeOnesAreRefused) {
    const UserLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    OpenSheet();
    struct Case {
        QString property;
        QString text;
        bool saved;
        CTQProperty stored;
    };
    // 12345678901234567 lies above 2^53 and would come back as ...568 if it went through a double.
    // "3,9" gives 3 and "-3,9" gives -3, so fractions are cut towards zero. An empty text means no
    // default for a number but an empty string for a text property. 2147483648 is one more than a
    // signed 32-bit integer holds.
    const Case cases[] = {
        {u"Bytes"_qs, u"12345678901234567"_qs, true, Int64(12345678901234567)},
        {u"Bytes"_qs, u"-9223372036854775808"_qs, true, Int64(std::numeric_limits<int64_t>::min())},
        {u"Count"_qs, u"3,9"_qs, true, Int32(3)},
        {u"Count"_qs, u"-3,9"_qs, true, Int32(-3)},
        {u"Count"_qs, u"-2.147.483.648"_qs, true, Int32(std::numeric_limits<int32_t>::min())},
        {u"Files"_qs, u"4294967295"_qs, true, UInt32(4294967295u)},
        {u"Ratio"_qs, u"1.234,5"_qs, true, Real(1234.5)},
        {u"Ratio"_qs, QString(), true, CTQProperty()},
        {u"Count"_qs, QString(), true, CTQProperty()},
        {u"Title"_qs, QString(), true, Text(QString())},
        {u"Files"_qs, u"-1"_qs, false, CTQProperty()},
        {u"Count"_qs, u"5000000000"_qs, false, CTQProperty()},
        {u"Count"_qs, u"2147483648"_qs, false, CTQProperty()},
        {u"Bytes"_qs, u"99999999999999999999"_qs, false, CTQProperty()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property.toStdString() + " " + c.text.toStdString());
        m_boxes.clear();
        Select(u"Places"_qs);
        const CTQProperty before = Stored(m_defaults, c.property).defaultValue;
        EXPECT_EQ(EditDefault(c.property, c.text), c.saved);
        const CTQProperty after = Stored(m_defaults, c.property).defaultValue;
        if (c.saved) {
            EXPECT_TRUE(m_boxes.empty());
            EXPECT_EQ(after.GetType(), c.stored.GetType());
            EXPECT_EQ(after, c.stored) << after.String().toStdString();
            continue;
        }
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_TRUE(m_boxes[0].text.startsWith(u"Please enter an integer between "_qs)) << m_boxes[0].text.toStdString();
        // A refusal leaves the stored default alone and puts the focus back on the text. The text
        // must then be corrected, or the next case could not leave this property.
        EXPECT_EQ(after, before);
        EXPECT_EQ(m_page.Tree().currentItem(), Item(u"Defaults"_qs, c.property));
        EXPECT_TRUE(m_page.DefaultText().hasFocus());
        // Put right, the property can be left.
        m_page.DefaultText().setText(u"1"_qs);
        Select(u"Places"_qs);
    }
}

TEST_F(MetaDataPanelTest, ARefusedWriteIsToldOnceAndThePropertyStaysSelected) {
    OpenSheet();
    // The trigger aborts every update of a column definition, so the text is acceptable and only
    // the write fails.
    Sql(u"CREATE TRIGGER refused BEFORE UPDATE ON tqtpc BEGIN SELECT RAISE(ABORT, 'refused'); END;"_qs);
    Select(u"Defaults"_qs, u"Title"_qs);
    m_page.DefaultText().setText(u"Unnamed"_qs);
    Select(u"Places"_qs, u"Name"_qs);
    // Going back to Title is itself a change of selection. It must not start a second save, which
    // would show a second box.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_EQ(m_page.Tree().currentItem(), Item(u"Defaults"_qs, u"Title"_qs));
    EXPECT_EQ(m_page.GetSelectedNode().property, Oid(m_defaults, u"Title"_qs));
    EXPECT_EQ(m_page.DefaultText().text(), u"Unnamed"_qs);
    EXPECT_TRUE(m_page.IsPanelModified());
    // Nor can the page be left while the write is refused.
    EXPECT_FALSE(m_sheet.SetActivePage(1));
    EXPECT_EQ(m_boxes.size(), 2u);
    Sql(u"DROP TRIGGER refused;"_qs);
    // The refused edit was kept in the panel, so the same text is written now without being typed
    // again.
    EXPECT_TRUE(m_sheet.SetActivePage(1));
    EXPECT_EQ(Stored(m_defaults, u"Title"_qs).defaultValue, Text(u"Unnamed"_qs));
}

TEST_F(MetaDataPanelTest, ADisplayHeightOutOfRangeKeepsThePropertySelected) {
    OpenSheet();
    Select(u"Defaults"_qs, u"Title"_qs);
    EXPECT_TRUE(m_page.HeightEdit().isVisible());
    // The values lie just outside the range of 1 to 10, and the empty text is no number at all.
    // Title stays selected after each refusal, so the next round can simply change the text.
    for (const QString& text : {u"0"_qs, u"11"_qs, QString()}) {
        m_boxes.clear();
        m_page.HeightEdit().setText(text);
        Select(u"Places"_qs);
        ASSERT_EQ(m_boxes.size(), 1u) << text.toStdString();
        EXPECT_EQ(m_boxes[0].text, u"Please enter an integer between 1 and 10."_qs);
        EXPECT_EQ(m_page.Tree().currentItem(), Item(u"Defaults"_qs, u"Title"_qs));
    }
    // The spin control and the edit show the same value, and the accepted 4 is stored as the
    // display hint.
    m_page.HeightSpin().setValue(4);
    EXPECT_EQ(m_page.HeightEdit().text(), u"4"_qs);
    Select(u"Places"_qs);
    EXPECT_EQ(Stored(m_defaults, u"Title"_qs).displayHint, 4u);
}

TEST_F(MetaDataPanelTest, AnotherCurrencyReformatsTheDefaultAndAnUnknownSymbolKeepsThePreviousChoice) {
    OpenSheet();
    EXPECT_EQ(P::CurrencyCodes().size(), 200u);
    EXPECT_TRUE(std::is_sorted(P::CurrencyCodes().begin(), P::CurrencyCodes().end()));
    Select(u"Defaults"_qs, u"Price"_qs);
    EXPECT_EQ(m_page.CurrencyList().currentText(), u"EUR"_qs);
    // Only the symbol changes: the amount stays 5.0 and is shown again in the format for USD.
    m_page.CurrencyList().setCurrentText(u"USD"_qs);
    CTQProperty usd;
    usd.SetCurrency(5.0, u"USD"_qs);
    EXPECT_EQ(m_page.DefaultText().text(), usd.String());
    Select(u"Places"_qs);
    EXPECT_EQ(Stored(m_defaults, u"Price"_qs).currencySymbol, u"USD"_qs);
    EXPECT_EQ(Stored(m_defaults, u"Price"_qs).defaultValue, usd);

    // A symbol the list lacks (and one in other case) against the previous selection.
    struct Case {
        QString symbol;
        QString shown;
    };
    // "ZZZ" is not in the list, so the list keeps USD from the selection before. "chf" is found in
    // spite of its case and shown as "CHF".
    const Case cases[] = {{u"ZZZ"_qs, u"USD"_qs}, {u"chf"_qs, u"CHF"_qs}};
    for (const Case& c : cases) {
        auto column = Stored(m_defaults, u"Price"_qs);
        column.currencySymbol = c.symbol;
        ASSERT_EQ(m_db->TableModifyColumn(m_defaults, column), 10001u);
        Select(u"Defaults"_qs, u"Price"_qs);
        EXPECT_EQ(m_page.CurrencyList().currentText(), c.shown);
        // An edit is needed for the save to happen. Without one, leaving the property writes
        // nothing and the unknown symbol would stay in the database.
        m_page.Description().setPlainText(c.symbol);
        Select(u"Places"_qs);
        EXPECT_EQ(Stored(m_defaults, u"Price"_qs).currencySymbol, c.shown);
    }
}

TEST_F(MetaDataPanelTest, AReferenceOffersTheOtherSetsAndReadsItsRecordsOnlyWhenDroppedDown) {
    // The default is stored before the sheet opens, so the panel has a record to show without
    // reading the whole list.
    auto column = Stored(m_cameras, u"Place"_qs);
    column.defaultValue.SetReference(m_paris);
    ASSERT_EQ(m_db->TableModifyColumn(m_cameras, column), 10001u);
    OpenSheet();
    Select(u"Cameras"_qs, u"Place"_qs);
    QStringList sets;
    for (int i = 0; i < m_page.SetList().count(); ++i)
        sets << m_page.SetList().itemText(i);
    EXPECT_EQ(sets.first(), u"No reference "_qs);
    EXPECT_FALSE(sets.contains(u"Cameras"_qs));
    EXPECT_TRUE(sets.contains(u"Places"_qs));
    EXPECT_EQ(m_page.SetList().currentText(), u"Places"_qs);
    // The link list offers the properties of Places, which are three.
    EXPECT_EQ(m_page.LinkList().count(), 3);
    EXPECT_EQ(m_page.LinkList().currentText(), u"Name"_qs);
    // Only the stored default until the list is dropped down.
    EXPECT_EQ(m_page.RecordList().count(), 1);
    EXPECT_EQ(m_page.RecordList().currentText(), u"Paris"_qs);
    EXPECT_FALSE(m_page.IsRecordListFilled());
    m_page.RecordList().showPopup();
    m_page.RecordList().hidePopup();
    EXPECT_TRUE(m_page.IsRecordListFilled());
    EXPECT_EQ(m_page.RecordList().count(), 2);
    EXPECT_EQ(m_page.RecordList().currentText(), u"Paris"_qs);
    // Another link field empties the list until it is dropped down again.
    m_page.LinkList().setCurrentIndex(m_page.LinkList().findText(u"Country"_qs));
    EXPECT_EQ(m_page.RecordList().count(), 0);
    EXPECT_FALSE(m_page.IsRecordListFilled());
    // The list is still empty after the link field is back on Name, so it has to be dropped down
    // before "Home" can be found in it.
    m_page.LinkList().setCurrentIndex(m_page.LinkList().findText(u"Name"_qs));
    m_page.RecordList().showPopup();
    m_page.RecordList().hidePopup();
    m_page.RecordList().setCurrentIndex(m_page.RecordList().findText(u"Home"_qs));
    Select(u"Places"_qs);
    CTQProperty home;
    home.SetReference(m_home);
    EXPECT_EQ(Stored(m_cameras, u"Place"_qs).defaultValue, home);

    // "No reference " empties both lists and stores no reference at all.
    Select(u"Cameras"_qs, u"Place"_qs);
    m_page.SetList().setCurrentIndex(0);
    EXPECT_EQ(m_page.LinkList().count(), 0);
    EXPECT_EQ(m_page.RecordList().count(), 0);
    // Without a set there are no records to read, and dropping the list down must leave it empty.
    m_page.RecordList().showPopup();
    m_page.RecordList().hidePopup();
    EXPECT_EQ(m_page.RecordList().count(), 0);
    Select(u"Places"_qs);
    const auto stored = Stored(m_cameras, u"Place"_qs);
    EXPECT_EQ(stored.referencedSet, 0u);
    EXPECT_EQ(stored.referencedColumn, 0u);
    EXPECT_TRUE(stored.defaultValue.IsNull());
}

TEST_F(MetaDataPanelTest, EachTypeShowsItsOwnControls) {
    OpenSheet();
    Select(u"Cameras"_qs, u"Place"_qs);
    const QImage reference = m_page.grab().toImage();
    EXPECT_TRUE(m_page.SetList().isVisible());
    EXPECT_TRUE(m_page.LinkList().isVisible());
    EXPECT_TRUE(m_page.RecordList().isVisible());
    EXPECT_FALSE(m_page.DefaultText().isVisible());
    EXPECT_FALSE(m_page.CurrencyList().isVisible());
    Select(u"Defaults"_qs, u"Price"_qs);
    const QImage currency = m_page.grab().toImage();
    EXPECT_TRUE(m_page.CurrencyList().isVisible());
    EXPECT_TRUE(m_page.DefaultText().isVisible());
    EXPECT_FALSE(m_page.HeightEdit().isVisible());
    EXPECT_FALSE(m_page.SetList().isVisible());
    // The third row shows the record list for one and the currency list for the other.
    const QRect records = m_page.RecordList().geometry();
    EXPECT_NE(reference.copy(records), currency.copy(records));
    EXPECT_EQ(m_page.TypeName().text(), CTQProperty::GetTypeName(CTQProperty::eCurrency));
    Select(u"Defaults"_qs, u"Done"_qs);
    EXPECT_TRUE(m_page.DefaultBool().isVisible());
    EXPECT_FALSE(m_page.DefaultText().isVisible());
    // A set has no values to edit here, so the panel's controls are hidden.
    Select(u"Places"_qs);
    EXPECT_FALSE(m_page.Description().isVisible());
    EXPECT_FALSE(m_page.TypeName().isVisible());
    EXPECT_FALSE(m_page.ResetButton().isVisible());
}

TEST_F(MetaDataPanelTest, ADateSetToNoneIsStoredAsNullAndResetDiscardsEdits) {
    auto column = Stored(m_defaults, u"Shot"_qs);
    column.defaultValue.SetDate(45000.0, CTQProperty::NoBias);
    ASSERT_EQ(m_db->TableModifyColumn(m_defaults, column), 10001u);
    OpenSheet();
    Select(u"Defaults"_qs, u"Shot"_qs);
    ASSERT_NE(m_page.DefaultDate(), nullptr);
    EXPECT_TRUE(m_page.DefaultDate()->isVisible());
    // A checked box means that there is a date, and clearing it means none.
    EXPECT_TRUE(m_page.DefaultDate()->NoneBox().isChecked());
    m_page.DefaultDate()->NoneBox().setChecked(false);
    // Reset brings back the stored date and leaves nothing to save. The box is then cleared a
    // second time, so that the null that gets stored comes from that edit alone.
    m_page.ResetButton().click();
    EXPECT_TRUE(m_page.DefaultDate()->NoneBox().isChecked());
    EXPECT_FALSE(m_page.IsPanelModified());
    m_page.DefaultDate()->NoneBox().setChecked(false);
    Select(u"Places"_qs);
    EXPECT_TRUE(Stored(m_defaults, u"Shot"_qs).defaultValue.IsNull());
}

// Whatever the user types as a default, the save ends with a stored value or a refusal.
TEST_F(MetaDataPanelTest, TypedDefaultMutationsEndWithAValueOrARefusal) {
    OpenSheet();
    // The fixed seed gives the same texts on every run, so a failing text can be found again.
    std::mt19937 random(165);
    const QString alphabet = u"0123456789-+.,e \u00a0x"_qs;
    for (int round = 0; round < 200; ++round) {
        QString text;
        // Lengths run from 0 to 29. Short texts are often valid numbers, and long ones can exceed
        // the range of either type.
        const int length = int(random() % 30);
        for (int i = 0; i < length; ++i)
            text += alphabet[int(random() % alphabet.size())];
        const QString property = round % 2 ? u"Bytes"_qs : u"Files"_qs;
        m_boxes.clear();
        // After a refusal the text is cleared, since an empty default is accepted for a number.
        // The set can then be selected, and the next round starts with nothing left to save.
        if (!EditDefault(property, text)) {
            EXPECT_EQ(m_boxes.size(), 1u) << text.toStdString();
            m_page.DefaultText().clear();
            Select(u"Defaults"_qs);
        }
        EXPECT_EQ(m_page.GetSelectedNode().kind, P::NodeSet);
    }
}
