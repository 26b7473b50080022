/*
 * Drives the property browser page inside a real sheet, over a real engine and database. The tests
 * prepare records, open the sheet, usually pick a set through its list, and then compare the texts
 * shown, the commands enabled and the cells stored. Setup adds its records before the counting
 * triggers, so the write count starts at 0. Questions the page asks are answered from the queue of
 * the base fixture. The page and grid count rows and columns from 1, with 0 for the headers, while
 * the grid's Qt model counts from 0, so calls on the model subtract 1.
 */
#include "PropDatabaseFixture.h"
#include "TQPropertySheet.h"
#include "propui/DlgPropDBBoolPicker.h"
#include "propui/DlgPropDBDateTimePicker.h"
#include "propui/PPDBPropsDataInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The browser page in a sheet beside a second page, over a database with the image set,
// "Places" (a Name, two records) and "Things" with one property of each edited kind, the
// reference pointing at "Places" with "Home" as its default; writes to the record table
// are counted by a trigger.
class PropBrowserPageTest : public PropDatabaseFixture {
protected:
    using Page = CPPDBPropsDataInput;
    // These are the grid columns of "Things", in the order SetUp adds them. Number is 2, for
    // example, so its model column is 1. A property added later by a test is Place + 1, which is
    // 7.
    enum EThing { Text = 1, Number, Amount, Day, Flag, Place };

    void SetUp() override {
        PropDatabaseFixture::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so without this
        // check the code below could use a null m_db.
        if (HasFatalFailure())
            return;
        m_places = AddPropertySet(*m_db, u"Places"_qs, {MakeColumn(u"Name"_qs, CTQProperty::eString, 1)});
        m_home = AddRecord(m_places, {u"Home"_qs});
        AddRecord(m_places, {u"Paris"_qs});
        auto place = MakeColumn(u"Place"_qs, CTQProperty::eReference, 6);
        // The reference needs the oid of the set, of its column and of the default record, so
        // "Places" has to be stored and read back before this column can be described.
        place.referencedSet = m_places;
        place.referencedColumn = ReadPropertySet(*m_db, m_places).Columns().at(0).columnOid;
        place.defaultValue.SetReference(m_home);
        auto number = MakeColumn(u"Number"_qs, CTQProperty::eInt, 2);
        number.defaultValue.SetInt(int32_t(7));
        m_things = AddPropertySet(*m_db, u"Things"_qs,
                                  {MakeColumn(u"Name"_qs, CTQProperty::eString, 1), number,
                                   MakeColumn(u"Amount"_qs, CTQProperty::eCurrency, 3),
                                   MakeColumn(u"Day"_qs, CTQProperty::eDate, 4),
                                   MakeColumn(u"Flag"_qs, CTQProperty::eBool, 5), place});
        // Only the Name cell is passed. The tests rely on Number and Place having no value of
        // their own here, so that their defaults show.
        m_thing = AddRecord(m_things, {u"Lamp"_qs});
        // Both triggers are needed to see a write whichever way it is made, because SQLite fires
        // the update trigger for UPDATE and the insert trigger for INSERT. They are created last,
        // so the records above are not counted.
        Sql(u"CREATE TABLE writes (n integer); INSERT INTO writes VALUES (0); "
            "CREATE TRIGGER count_updates AFTER UPDATE ON tqtpd BEGIN UPDATE writes SET n = n + 1; END; "
            "CREATE TRIGGER count_inserts AFTER INSERT ON tqtpd BEGIN UPDATE writes SET n = n + 1; END"_qs);
    }

    void OpenSheet(CTQWinEngine& engine) {
        m_page.SetDatabase(&engine, engine.GetPropertyDatabase());
        m_sheet.AddPage(&m_page);
        m_sheet.AddPage(&m_other);
        ASSERT_TRUE(m_sheet.SetActivePage(0));
        m_sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_sheet));
    }
    void OpenSheet() { OpenSheet(m_engine); }
    // The index is looked up by the name as listed, and an unknown name ends the helper with a
    // failure that names it.
    void ShowSet(const QString& name) {
        const int index = m_page.SetList().findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        m_page.SetList().setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt sends only for a choice
        // made by the user, so it is emitted by hand.
        emit m_page.SetList().activated(index);
    }

    // Takes the column number counted from 1 and reads the set anew, so properties added during a
    // test are found too. A number past the last column makes at() throw.
    uint32_t Column(uint32_t set, int c) const { return ReadPropertySet(*m_db, set).Columns().at(size_t(c) - 1).columnOid; }
    // The texts go to the first columns in order. With fewer texts than columns, the remaining
    // columns get no cell in the record passed on.
    uint32_t AddRecord(uint32_t set, const QStringList& texts) {
        CTQPropDB::Record cells(size_t(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            cells[size_t(i)].coid = Column(set, int(i) + 1);
            cells[size_t(i)].value.SetString(texts[i]);
        }
        uint32_t record = 0;
        EXPECT_EQ(m_db->AddRecord(set, record, cells, false), 10001u);
        return record;
    }
    // Replaces one cell and writes the whole record back, so the other cells keep their values. A
    // record without a cell for the column gets one appended. Once the triggers exist this write
    // is counted too, so tests take their starting count after it.
    void SetCell(uint32_t record, int c, const CTQProperty& value) {
        CTQPropDB::Record cells;
        ASSERT_EQ(m_db->GetRecord(m_things, record, cells), 10001u);
        CTQTable::Cells::iterator cell;
        if (!CTQTable::GetColumnData(Column(m_things, c), cells, cell)) {
            cells.emplace_back();
            cells.back().coid = Column(m_things, c);
            cell = std::prev(cells.end());
        }
        cell->value = value;
        ASSERT_EQ(m_db->SetRecord(m_things, record, cells), 10001u);
    }
    // Reads from the database and not from the page, so a test can tell a stored value from one
    // that is merely shown.
    CTQProperty Stored(uint32_t record, int c) const {
        STQPropColumnData cell;
        m_db->GetColumn(m_things, record, Column(m_things, c), cell);
        return cell.value;
    }
    int64_t Writes() {
        CTQSQLite::CStatement query(m_db->DBInstance());
        EXPECT_EQ(query.Prepare(u"SELECT n FROM writes"_qs), 0);
        query.Step();
        return query.GetInt(0);
    }
    // Types into the cell as the grid hands over a finished edit.
    void Type(int row, int column, const QString& text) {
        // Row and column are grid numbers: Type(1, Number, ...) reaches model row 0, column 1. No
        // editor has to be open.
        m_page.Grid().model()->setData(m_page.Grid().model()->index(row - 1, column - 1), text, Qt::EditRole);
    }
    // The cast is needed only because Grid() is not const; the grid is just read.
    QString Cell(int row, int column) const { return const_cast<Page&>(m_page).Grid().GetCellText(row, column); }

    uint32_t m_places = 0;
    uint32_t m_home = 0;
    uint32_t m_things = 0;
    uint32_t m_thing = 0;
    Page m_page;
    TQPropertyPage m_other{129, u"Metadata Designer"_qs};
    // Declared after both pages, so the sheet is destroyed before them.
    TQPropertySheet m_sheet{u"Database Properties"_qs};
};

TEST_F(PropBrowserPageTest, ListsTheSetsByNameAndShowsTheFirstAgainAfterAnotherPage) {
    OpenSheet();
    QStringList names;
    for (int i = 0; i < m_page.SetList().count(); ++i)
        names << m_page.SetList().itemText(i);
    EXPECT_EQ(names, (QStringList{u"Image"_qs, u"Places"_qs, u"Things"_qs}));
    ShowSet(u"Things"_qs);
    EXPECT_EQ(m_page.CurrentSet(), m_things);
    // Leaving the page and coming back must drop the choice of "Things" and show the first set of
    // the list again.
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    ASSERT_TRUE(m_sheet.SetActivePage(0));
    EXPECT_EQ(m_page.CurrentSet(), CTQPropDB::ImageSet);
    EXPECT_EQ(m_page.SetList().currentText(), u"Image"_qs);
}

TEST_F(PropBrowserPageTest, CellsShowValuesDefaultsAndReferencedNames) {
    OpenSheet();
    ShowSet(u"Things"_qs);
    EXPECT_EQ(m_page.RecordCount().text(), u"Number of records: 1"_qs);
    // Row 0 holds the property names and column 0 the record numbers. Number and Place show their
    // defaults, 7 and the name of the referenced record. The other cases lie in the corner or
    // outside the one record and six properties, and must give empty text.
    struct {
        int row, column;
        QString text;
    } const cases[] = {
        {0, Text, u"Name"_qs},  {0, Place, u"Place"_qs}, {1, 0, u"1"_qs},  {1, Text, u"Lamp"_qs},
        {1, Number, u"7"_qs},   {1, Place, u"Home"_qs},  {0, 0, QString()}, {2, Text, QString()},
        {1, Place + 1, QString()}, {-1, Text, QString()}, {2, 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_page.GetCellText(c.row, c.column), c.text) << c.row << "," << c.column;
}

// A record that can no longer be read shows empty cells, not its defaults.
TEST_F(PropBrowserPageTest, ARecordThatCannotBeReadShowsEmptyCells) {
    OpenSheet();
    ShowSet(u"Things"_qs);
    ASSERT_EQ(m_page.GetCellText(1, Text), u"Lamp"_qs);
    // The page has already loaded its list of records, so renaming the table makes only the later
    // reads fail. Number must then not fall back to 7 nor Place to "Home", while the row number
    // still shows because it needs no cell.
    CTQSQLite::CStatement rename(m_db->DBInstance());
    ASSERT_EQ(rename.Prepare(u"ALTER TABLE tqtpd RENAME TO tqtpd_gone"_qs), 0);
    rename.Step();
    for (const int column : {Text, Number, Place})
        EXPECT_EQ(m_page.GetCellText(1, column), QString()) << column;
    EXPECT_EQ(m_page.GetCellText(1, 0), u"1"_qs);
}

TEST_F(PropBrowserPageTest, ASetWithoutPropertiesShowsOnlyTheNumberColumn) {
    AddPropertySet(*m_db, u"Empty"_qs, {});
    OpenSheet();
    ShowSet(u"Empty"_qs);
    // The grid counts its fixed number column and the model does not, hence 1 and 0.
    EXPECT_EQ(m_page.Grid().GetColumnCount(), 1);
    EXPECT_EQ(m_page.Grid().model()->columnCount(), 0);
}

TEST_F(PropBrowserPageTest, TypedTextIsStoredOnlyWhenItParsesAndDiffers) {
    SetCell(m_thing, Number, [] { CTQProperty v; v.SetInt(int32_t(5)); return v; }());
    OpenSheet();
    ShowSet(u"Things"_qs);
    // The cases build on each other: 12 replaces the stored 5, the same 12 again changes nothing,
    // and "twelve" does not parse, so 12 stays.
    struct {
        QString typed;
        QString shown;
        bool stores;
    } const cases[] = {
        {u"12"_qs, u"12"_qs, true},
        {u"12"_qs, u"12"_qs, false},
        {u"twelve"_qs, u"12"_qs, false},
    };
    for (const auto& c : cases) {
        const int64_t before = Writes();
        Type(1, Number, c.typed);
        // Only a rise is checked, not an exact number, as one store may touch more than one row.
        EXPECT_EQ(Writes() > before, c.stores) << c.typed.toStdString();
        EXPECT_EQ(Cell(1, Number), c.shown) << c.typed.toStdString();
    }
}

TEST_F(PropBrowserPageTest, ACurrencyCellOpensWithItsCentsAndConfirmingStoresNothing) {
    CTQProperty amount;
    amount.SetCurrency(123.45, QString());
    SetCell(m_thing, Amount, amount);
    OpenSheet();
    ShowSet(u"Things"_qs);
    const QModelIndex index = m_page.Grid().model()->index(0, Amount - 1);
    m_page.Grid().setCurrentIndex(index);
    m_page.Grid().edit(index);
    QApplication::processEvents();
    auto* editor = m_page.Grid().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"123.45"_qs);
    const int64_t before = Writes();
    // Hands back the editor's text unchanged. Had the editor opened with "123", the cents would be
    // lost and the value would differ and be written.
    Type(1, Amount, editor->text());
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(Stored(m_thing, Amount), amount);
}

TEST_F(PropBrowserPageTest, ARecordWrittenBeforeItsColumnTakesATypedValue) {
    // The record was stored before this property existed, so it has no cell to replace and the
    // page has to add one.
    auto later = MakeColumn(u"Later"_qs, CTQProperty::eString, 7);
    ASSERT_EQ(m_db->TableAddColumn(m_things, later), 10001u);
    OpenSheet();
    ShowSet(u"Things"_qs);
    Type(1, Place + 1, u"added"_qs);
    EXPECT_EQ(Stored(m_thing, Place + 1).String(), u"added"_qs);
    EXPECT_EQ(Cell(1, Place + 1), u"added"_qs);
}

TEST_F(PropBrowserPageTest, TheBoolPickerStoresYesAndTheCellShowsIt) {
    OpenSheet();
    ShowSet(u"Things"_qs);
    // The timer has to be set before the cell is edited, because the picker is modal: its event
    // loop runs this callback, which finds the picker and closes it.
    QTimer::singleShot(0, [] {
        auto* picker = dynamic_cast<CDlgPropDBBoolPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The cell has no value yet, and the picker must open on False for it.
        EXPECT_TRUE(picker->FalseButton().isChecked());
        picker->TrueButton().click();
        picker->OkButton().click();
    });
    const QModelIndex index = m_page.Grid().model()->index(0, Flag - 1);
    m_page.Grid().edit(index);
    QApplication::processEvents();
    EXPECT_EQ(Stored(m_thing, Flag).GetType(), CTQProperty::eBool);
    EXPECT_EQ(Cell(1, Flag), u"Yes"_qs);
    EXPECT_EQ(m_page.Grid().model()->data(index, Qt::DisplayRole).toString(), u"Yes"_qs);
}

TEST_F(PropBrowserPageTest, InsertAddsARowAndFocusesItsFirstPropertyRemoveAsksFirst) {
    OpenSheet();
    ShowSet(u"Things"_qs);
    ASSERT_TRUE(m_page.IsEnabled(Page::CmdInsert));
    m_page.RunCommand(Page::CmdInsert);
    ASSERT_EQ(m_page.RecordOids().size(), 2u);
    // The new record is model row 1, which is grid row 2, and model column 0 is its first
    // property.
    EXPECT_EQ(m_page.Grid().currentIndex().row(), 1);
    EXPECT_EQ(m_page.Grid().currentIndex().column(), 0);
    EXPECT_EQ(m_page.RecordCount().text(), u"Number of records: 2"_qs);
    // One answer is queued for two removals. The first takes the No and keeps both records; the
    // second finds the queue empty and gets the fixture's default Yes.
    m_answers = {IDNO};
    m_page.RunCommand(Page::CmdRemove);
    EXPECT_EQ(m_page.RecordOids().size(), 2u);
    m_page.RunCommand(Page::CmdRemove);
    EXPECT_EQ(m_page.RecordOids(), std::vector<uint32_t>{m_thing});
    // Two rows are the header row and the one record left.
    EXPECT_EQ(m_page.Grid().GetRowCount(), 2);
    EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(PropBrowserPageTest, TheImageSetTakesNoInsert) {
    // With a property present, the disabled insert cannot come from a set without columns.
    auto caption = MakeColumn(u"Caption"_qs, CTQProperty::eString, 1);
    ASSERT_EQ(m_db->TableAddColumn(CTQPropDB::ImageSet, caption), 10001u);
    OpenSheet();
    ASSERT_EQ(m_page.CurrentSet(), CTQPropDB::ImageSet);
    EXPECT_FALSE(m_page.IsEnabled(Page::CmdInsert));
    ShowSet(u"Places"_qs);
    EXPECT_TRUE(m_page.IsEnabled(Page::CmdInsert));
}

TEST_F(PropBrowserPageTest, AReadOnlyDatabaseAllowsNoEditingInsertOrRemove) {
    CTQEngine::STQCreateInfo info;
    info.Path = m_dir.Path(u"db.tqd4");
    info.ReadOnly = true;
    CTQWinEngine reader;
    ASSERT_EQ(reader.Open(info), TQErr::Ok);
    OpenSheet(reader);
    ShowSet(u"Things"_qs);
    // A current cell is set first, so that a disabled Remove cannot be due to nothing being
    // selected.
    m_page.Grid().setCurrentIndex(m_page.Grid().model()->index(0, 0));
    EXPECT_FALSE(m_page.Grid().IsEditable());
    EXPECT_FALSE(m_page.IsEnabled(Page::CmdInsert));
    EXPECT_FALSE(m_page.IsEnabled(Page::CmdRemove));
    EXPECT_TRUE(m_page.IsEnabled(Page::CmdFitColumns));
}

TEST_F(PropBrowserPageTest, SetsWithAPropertyOfTheSameNameShareItsStoredWidth) {
    OpenSheet();
    ShowSet(u"Places"_qs);
    // Both sets have "Name" as column 1. The width is kept under the property's name alone, so the
    // 150 set here shows up in "Things".
    m_page.Grid().SetColumnWidth(1, 150);
    ShowSet(u"Things"_qs);
    EXPECT_EQ(m_page.Grid().GetColumnWidth(Text), 150);
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\PropDBBrowser\\ColWidths"_qs, u"Name"_qs, 0), 150);
}

TEST_F(PropBrowserPageTest, ManyRecordsAreNotSizedOnLoadingAndFittingAsksFirst) {
    const uint32_t set = AddPropertySet(*m_db, u"Many"_qs, {MakeColumn(u"Label"_qs, CTQProperty::eString, 1)});
    // With 1999 records fitting runs without a question. The record added further down makes 2000,
    // and then the command asks first.
    for (int i = 0; i < 1999; ++i)
        AddRecord(set, {u"label"_qs});
    OpenSheet();
    ShowSet(u"Many"_qs);
    m_page.RunCommand(Page::CmdFitColumns);
    EXPECT_TRUE(m_boxes.empty());
    AddRecord(set, {u"a rather long label that needs a much wider column than the others"_qs});
    // The stored width and the grid's columns are both dropped, so the reload has no earlier width
    // to take over. A default width afterwards shows that the long label was not measured.
    CTQProfile::Remove(u"Settings\\PropDBBrowser\\ColWidths"_qs, u"Label"_qs);
    m_page.Grid().SetColumnCount(0);
    ShowSet(u"Many"_qs);
    const int unsized = m_page.Grid().GetColumnWidth(1);
    EXPECT_EQ(unsized, m_page.Grid().horizontalHeader()->defaultSectionSize());
    m_answers = {IDNO};
    m_page.RunCommand(Page::CmdFitColumns);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_page.Grid().GetColumnWidth(1), unsized);
}

TEST_F(PropBrowserPageTest, TheDatePickerOnAnEmptyDateCellOpensAtTodayAndCancelStoresNothing) {
    // The picker shows the current date for a start value of 0, which an empty cell stores.
    constexpr double Today = 46375.4375;
    // SetClock is static, so the fixed time would outlast this test if the previous clock were not
    // put back below.
    const CDlgPropDBDateTimePicker::Clock previous = CDlgPropDBDateTimePicker::SetClock([] { return Today; });
    SetCell(m_thing, Day, CTQProperty());
    OpenSheet();
    ShowSet(u"Things"_qs);
    // A start value of -1 can't pass for the expected time, so the test also fails if no picker
    // opens.
    double shown = -1;
    QTimer::singleShot(0, [&] {
        auto* picker = dynamic_cast<CDlgPropDBDateTimePicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = picker->m_dtDateValue;
        picker->reject();
    });
    const int64_t before = Writes();
    m_page.Grid().edit(m_page.Grid().model()->index(0, Day - 1));
    QApplication::processEvents();
    CDlgPropDBDateTimePicker::SetClock(previous);
    EXPECT_EQ(shown, Today);
    EXPECT_EQ(Writes(), before);
    EXPECT_TRUE(Stored(m_thing, Day).IsNull());
}

TEST_F(PropBrowserPageTest, RemoveWorksOnTheImageSetAfterTheQuestion) {
    auto caption = MakeColumn(u"Caption"_qs, CTQProperty::eString, 1);
    ASSERT_EQ(m_db->TableAddColumn(CTQPropDB::ImageSet, caption), 10001u);
    CTQPropDB::Record cells(1);
    cells[0].coid = ReadPropertySet(*m_db, CTQPropDB::ImageSet).Columns().at(0).columnOid;
    // SetRecord is used because these records need numbers chosen by the caller, 42 and 43,
    // whereas AddRecord hands out its own.
    for (const uint32_t image : {42u, 43u}) {
        cells[0].value.SetString(u"image "_qs + QString::number(image));
        ASSERT_EQ(m_db->SetRecord(CTQPropDB::ImageSet, image, cells), 10001u);
    }
    OpenSheet();
    ASSERT_EQ(m_page.CurrentSet(), CTQPropDB::ImageSet);
    ASSERT_EQ(m_page.RecordOids().size(), 2u);
    m_page.Grid().setCurrentIndex(m_page.Grid().model()->index(0, 0));
    ASSERT_TRUE(m_page.IsEnabled(Page::CmdRemove));
    m_answers = {IDNO, IDYES};
    m_page.RunCommand(Page::CmdRemove);
    EXPECT_EQ(m_page.RecordOids().size(), 2u);
    m_page.RunCommand(Page::CmdRemove);
    ASSERT_EQ(m_page.RecordOids().size(), 1u);
    EXPECT_EQ(m_boxes.size(), 2u);
    std::vector<uint32_t> stored;
    // Comparing the database's list with the page's shows that the record is gone from storage and
    // not just from view.
    ASSERT_EQ(m_db->GetRecordOids(CTQPropDB::ImageSet, stored, nullptr), 10001u);
    EXPECT_EQ(stored, m_page.RecordOids());
    EXPECT_EQ(m_page.RecordCount().text(), u"Number of records: 1"_qs);
}

} // namespace
