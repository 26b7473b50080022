/*
 * Drives the reference picker dialog against a small real database and checks what it shows, which
 * record it hands back and what it keeps in the profile. The fixture builds two linked sets and
 * shows the dialog without blocking, so a test can go on to click, type and grab pixels. The
 * outcome is read from the dialog's result and from m_nPickedRecord, where 0 stands for no record.
 * Questions and errors reach m_boxes while Open runs, so m_answer and stored profile values have
 * to be set before it.
 */
#include "ByteMutations.h"
#include "GuiTestApplication.h"
#include "NewWinDatabase.h"
#include "PropSetSupport.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "propui/DlgPropDBReferencePicker.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A database with "Items" (Title text, Count number, Shot date, Place a Reference to
// "Places" by its Name, defaulting to the place "Home") and a profile of its own; message
// boxes are recorded and answered by m_answer.
class ReferencePickerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestApplication(); }

    // The order matters: the profile file and the message box handler are in place before the
    // database is opened, and "Places" is built before "Items", because the Place column stores
    // the set, the column and the default record that the earlier calls returned.
    void SetUp() override {
        CTQProfile::SetFile(m_dir.Path(u"profile.conf"));
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t help) {
            m_boxes.push_back(text);
            m_helpIds.push_back(help);
            return m_answer;
        });
        OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
        m_db = m_engine.GetPropertyDatabase();
        ASSERT_NE(m_db, nullptr);
        m_places = AddSet(u"Places"_qs, {Column(u"Name"_qs, CTQProperty::eString, 1)});
        m_home = AddRecord(m_places, {Text(u"Home"_qs)});
        m_paris = AddRecord(m_places, {Text(u"Paris"_qs)});
        auto place = Column(u"Place"_qs, CTQProperty::eReference, 4);
        place.referencedSet = m_places;
        place.referencedColumn = ColumnOid(m_places, 0);
        place.defaultValue.SetReference(m_home);
        m_items = AddSet(u"Items"_qs, {Column(u"Title"_qs, CTQProperty::eString, 1),
                                       Column(u"Count"_qs, CTQProperty::eInt, 2),
                                       Column(u"Shot"_qs, CTQProperty::eDate, 3), place});
    }

    // The handler captured the fixture's this pointer, so it has to be replaced before the fixture
    // is destroyed.
    void TearDown() override {
        TQMessageBox::SetHandler(m_previousBox);
        CTQProfile::SetFile(QString());
    }

    static CTQTable::STQColumn Column(const QString& name, CTQProperty::EType type, int32_t order) {
        return MakeColumn(name, type, order);
    }
    static CTQProperty Text(const QString& text) {
        CTQProperty p;
        p.SetString(text);
        return p;
    }

    uint32_t AddSet(const QString& name, std::vector<CTQTable::STQColumn> columns) {
        return AddPropertySet(*m_db, name, std::move(columns));
    }
    uint32_t ColumnOid(uint32_t set, size_t index) const {
        return ReadPropertySet(*m_db, set).Columns().at(index).columnOid;
    }
    // Pairs values with columns by position: values[i] goes into column i, so the list must not be
    // longer than the set's columns. The status is checked with EXPECT, because ASSERT needs a
    // function that returns void; after a failure the caller still gets whatever number record
    // holds.
    uint32_t AddRecord(uint32_t set, const std::vector<CTQProperty>& values) {
        CTQPropDB::Record cells(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            cells[i].coid = ColumnOid(set, i);
            cells[i].value = values[i];
        }
        uint32_t record = 0;
        EXPECT_EQ(m_db->AddRecord(set, record, cells, false), 10001u);
        return record;
    }
    // An item "Item n" with count n, a date, and the place given (0 for none).
    uint32_t AddItem(int n, uint32_t place = 0) {
        // The values follow the column order Title, Count, Shot, Place declared in SetUp. A place
        // of 0 is still written as a reference, which is the case that falls back to the column's
        // default.
        CTQProperty count, shot, where;
        count.SetInt(int32_t(n));
        shot.SetDate(45000.0, CTQProperty::NoBias);
        where.SetReference(place);
        return AddRecord(m_items, {Text(u"Item "_qs + QString::number(n)), count, shot, where});
    }
    // Numbering starts at 1, so in a set filled only by this call grid row n shows "Item n".
    void AddItems(int count) {
        for (int n = 1; n <= count; ++n)
            AddItem(n);
    }

    // A set of 0 means m_items. The dialog may already be closed again on return, with IDCANCEL as
    // its result, when the set cannot be read or the question about a large set is answered with
    // no.
    std::unique_ptr<CDlgPropDBReferencePicker> Open(bool allowClear = true, uint32_t set = 0,
                                                   const QString& section = QString()) {
        auto dialog = std::make_unique<CDlgPropDBReferencePicker>(&m_engine, set ? set : m_items, 0,
                                                                  allowClear, section);
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    // Declared first, so the locale is set before the other members exist and outlasts them; texts
    // such as "2,001" depend on it.
    const UserLocaleGuard m_english{QLocale(u"en_US"_qs)};
    TempFolder m_dir;
    CTQWinEngine m_engine;
    CTQPropDB* m_db = nullptr;
    uint32_t m_places = 0;
    uint32_t m_home = 0;
    uint32_t m_paris = 0;
    uint32_t m_items = 0;
    TQMessageBox::Handler m_previousBox;
    int m_answer = IDYES;
    std::vector<QString> m_boxes;
    std::vector<uint32_t> m_helpIds;
};

TEST_F(ReferencePickerTest, FiftyRecordsShowTheSetTheColumnsAndTheRowNumbers) {
    AddItems(50);
    const auto dialog = Open();
    CPropDBGrid& grid = dialog->Grid();
    EXPECT_EQ(dialog->windowTitle(), u"Items"_qs);
    // The grid counts its header row and its number column, the model does not: 50 records give 51
    // grid rows, and 4 columns give 5. Model row 0 is therefore grid row 1.
    EXPECT_EQ(grid.GetRowCount(), 51);
    EXPECT_EQ(grid.GetColumnCount(), 5);
    QStringList header;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        header << grid.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(header, (QStringList{u"Title"_qs, u"Count"_qs, u"Shot"_qs, u"Place"_qs}));
    for (int r = 0; r < 50; ++r)
        EXPECT_EQ(grid.model()->headerData(r, Qt::Vertical).toString(), QString::number(r + 1));
    EXPECT_EQ(dialog->GetCellText(1, 1), u"Item 1"_qs);
    EXPECT_EQ(dialog->GetCellText(1, 2), u"1"_qs);
    EXPECT_FALSE(dialog->GetCellText(1, 3).isEmpty());
    EXPECT_TRUE(m_boxes.empty());
}

// Dark pixels of a grab: where text was drawn.
int InkIn(const QImage& image, const QRect& area) {
    // QRect::bottom() and right() are the last pixels inside the area, hence the <= in both loops.
    // The area must lie within the image.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

TEST_F(ReferencePickerTest, TheFirstRowShowsItsTexts) {
    AddItem(1, m_paris);
    const auto dialog = Open();
    CPropDBGrid& grid = dialog->Grid();
    const QImage image = grid.viewport()->grab().toImage();
    // The rectangle is shrunk by one pixel on each side, so that cell borders are not counted as
    // ink.
    for (int column = 1; column <= 4; ++column)
        EXPECT_GT(InkIn(image, grid.CellRect(1, column).adjusted(1, 1, -1, -1)), 0) << column;
    EXPECT_EQ(dialog->GetCellText(1, 1), u"Item 1"_qs);
    EXPECT_EQ(dialog->GetCellText(1, 4), u"Paris"_qs);
}

// Records that cannot be read any more (their set went away while the picker showed them)
// show empty cells: no text, no pixels of text, no default value.
TEST_F(ReferencePickerTest, RecordsThatCannotBeReadShowEmptyCells) {
    // Row 1 has a reference of its own and row 2 would show the default "Home", so both ways of
    // getting a text are covered.
    AddItem(1, m_paris);
    AddItem(2, 0);
    const auto dialog = Open();
    CPropDBGrid& grid = dialog->Grid();
    ASSERT_EQ(m_db->RemoveTable(m_items), 10001u);
    grid.Refresh();
    const QImage image = grid.viewport()->grab().toImage();
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 4; ++column) {
            EXPECT_TRUE(dialog->GetCellText(row, column).isEmpty()) << row << column;
            EXPECT_EQ(InkIn(image, grid.CellRect(row, column).adjusted(1, 1, -1, -1)), 0) << row << column;
        }
    EXPECT_EQ(dialog->GetCellText(0, 1), u"Title"_qs);
    EXPECT_EQ(dialog->GetCellText(2, 0), u"2"_qs);
}

TEST_F(ReferencePickerTest, AReferenceOfZeroShowsTheDefaultsLinkText) {
    // The 0 is replaced by the column's default, m_home, and that record's Name gives the text.
    AddItem(1, 0);
    const auto dialog = Open();
    EXPECT_EQ(dialog->GetCellText(1, 4), u"Home"_qs);
}

TEST_F(ReferencePickerTest, AClickOrAKeyOnADataRowPicksItsRecord) {
    // Kept in row order: grid row r belongs to records[r - 1], so a click in row 3 has to give
    // records[2].
    std::vector<uint32_t> records;
    for (int n = 1; n <= 5; ++n)
        records.push_back(AddItem(n));
    {
        const auto dialog = Open();
        // Being shown picked nothing, and neither does a click on the header.
        EXPECT_TRUE(dialog->isVisible());
        QHeaderView* header = dialog->Grid().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 3, 3));
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->Grid().viewport(), Qt::LeftButton, {}, dialog->Grid().CellRect(3, 2).center());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), IDOK);
        EXPECT_EQ(dialog->m_nPickedRecord, records[2]);
    }
    const auto dialog = Open();
    QTest::mouseClick(dialog->Grid().viewport(), Qt::LeftButton, {}, dialog->Grid().CellRect(1, 1).center());
    ASSERT_EQ(dialog->m_nPickedRecord, records[0]);
    const auto keyed = Open();
    // Moves the current cell to model row 1, the second record. Down then goes to model row 2, so
    // the expected records[2] shows that the key made the pick and not the call that set the
    // index.
    keyed->Grid().setCurrentIndex(keyed->Grid().model()->index(1, 0));
    QTest::keyClick(&keyed->Grid(), Qt::Key_Down);
    EXPECT_EQ(keyed->result(), IDOK);
    EXPECT_EQ(keyed->m_nPickedRecord, records[2]);
}

TEST_F(ReferencePickerTest, AnEmptySetShowsTheHeaderOnlyAndPicksNothing) {
    const auto dialog = Open();
    EXPECT_EQ(dialog->Grid().GetRowCount(), 1);
    EXPECT_EQ(dialog->Grid().model()->rowCount(), 0);
    // With no rows this point lies on no cell and Down has nowhere to go, so neither may close the
    // dialog.
    QTest::mouseClick(dialog->Grid().viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(&dialog->Grid(), Qt::Key_Down);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->m_nPickedRecord, 0u);
}

TEST_F(ReferencePickerTest, ClearIsThereOnlyWhenAllowedAndPicksNoValue) {
    AddItems(2);
    const auto without = Open(false);
    EXPECT_FALSE(without->ClearButton().isVisible());
    EXPECT_FALSE(without->ClearButton().isEnabled());
    const auto with = Open(true);
    ASSERT_TRUE(with->ClearButton().isVisible());
    // A value other than 0 is planted first; otherwise the 0 at the end could be just the
    // untouched start value. IDOK together with 0 is how a cleared value differs from a cancelled
    // dialog.
    with->m_nPickedRecord = 77;
    QTest::mouseClick(&with->ClearButton(), Qt::LeftButton);
    EXPECT_EQ(with->result(), IDOK);
    EXPECT_EQ(with->m_nPickedRecord, 0u);
}

TEST_F(ReferencePickerTest, OnlyMoreThanTwoThousandRecordsAskAndNoCancels) {
    // Exactly 2000 records is the last count that opens without a question; the one added below
    // makes 2001 and brings it up.
    AddItems(2000);
    {
        const auto dialog = Open();
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_TRUE(dialog->isVisible());
        // Not sized to the contents: every data column keeps the view's default width.
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(dialog->Grid().GetColumnWidth(column),
                      dialog->Grid().horizontalHeader()->defaultSectionSize()) << column;
    }
    AddItem(2001);
    struct Case {
        int answer;
        bool open;
    };
    for (const Case& c : {Case{IDNO, false}, Case{IDYES, true}}) {
        m_boxes.clear();
        m_answer = c.answer;
        const auto dialog = Open();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], u"The database contains 2,001 property records.\nDisplaying such a large "
                              u"number of properties can take a long time.\n\nDo you want to continue?"_qs);
        // Answering no closes the dialog before Open returns; yes loads the set, and 2001 records
        // plus the header make 2002 rows.
        EXPECT_EQ(dialog->isVisible(), c.open);
        if (!c.open)
            EXPECT_EQ(dialog->result(), IDCANCEL);
        else
            EXPECT_EQ(dialog->Grid().GetRowCount(), 2002);
    }
}

TEST_F(ReferencePickerTest, ASetThatCannotBeReadShowsTheErrorAndCancels) {
    const auto dialog = Open(true, 987654);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(m_boxes[0].isEmpty());
    EXPECT_EQ(m_helpIds[0], 19u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDCANCEL);
}

TEST_F(ReferencePickerTest, StoredColumnWidthsAreAppliedAndClamped) {
    AddItems(3);
    // Widths are looked up by column title, and "###" is the key of the number column.
    const QString section = u"Settings\\PropDBBrowser\\ColWidths"_qs;
    struct Case {
        int stored;
        int number;
        int title;
    };
    // 90 and 33 are used as they are, and 100000 comes down to MaxColumnWidth for both columns. -5
    // counts as no stored title width, so the last member of that row is not compared.
    const Case cases[] = {{90, 33, 90},
                          {-5, -5, CPropDBGrid::MinColumnWidth},
                          {100000, 100000, CPropDBGrid::MaxColumnWidth}};
    for (const Case& c : cases) {
        CTQProfile::WriteInt(section, u"Title"_qs, c.stored);
        CTQProfile::WriteInt(section, u"###"_qs, c.number);
        const auto dialog = Open();
        // The fixed column is never narrower than its numbers need.
        const int expectedNumber = std::clamp(c.number, CPropDBGrid::MinColumnWidth, CPropDBGrid::MaxColumnWidth);
        // A width above 20 is compared exactly. A smaller one may be widened to fit the row
        // numbers, so there only a ceiling of 40 is checked.
        if (expectedNumber > 20)
            EXPECT_EQ(dialog->Grid().GetColumnWidth(0), expectedNumber) << c.stored;
        else
            EXPECT_LE(dialog->Grid().GetColumnWidth(0), 40) << c.stored;
        // A stored width of 0 or less is none: then the columns are sized to their contents.
        if (c.stored > 0)
            EXPECT_EQ(dialog->Grid().GetColumnWidth(1), c.title) << c.stored;
        else
            EXPECT_GT(dialog->Grid().GetColumnWidth(1), CPropDBGrid::MinColumnWidth) << c.stored;
    }
    // One usable width is enough: Count has none, and Title still gets its stored width, clamped.
    // The "###" key keeps the 100000 of the last case.
    CTQProfile::WriteInt(section, u"Title"_qs, 100000);
    CTQProfile::WriteInt(section, u"Count"_qs, -5);
    const auto dialog = Open();
    EXPECT_EQ(dialog->Grid().GetColumnWidth(1), CPropDBGrid::MaxColumnWidth);
}

TEST_F(ReferencePickerTest, ThePlacementIsStoredOnCloseAndRestoredAtTheNextOpen) {
    AddItems(3);
    QRect closed;
    {
        const auto dialog = Open(true, 0, u"TestPickerPos"_qs);
        EXPECT_EQ(dialog->PlacementSection(), u"TestPickerPos"_qs);
        dialog->resize(dialog->width() + 120, dialog->height() + 60);
        dialog->move(140, 90);
        // Lets the resize and move take effect before the geometry is read; reject then stores the
        // placement.
        QCoreApplication::processEvents();
        closed = dialog->geometry();
        dialog->reject();
    }
    EXPECT_NE(CTQProfile::GetInt(u"TestPickerPos"_qs, u"wp.right"_qs, -1), -1);
    const auto reopened = Open(true, 0, u"TestPickerPos"_qs);
    EXPECT_EQ(reopened->size(), closed.size());
    // The grid keeps its margins at the restored size.
    EXPECT_EQ(reopened->width() - reopened->Grid().geometry().right() - 1, reopened->Grid().x());
    const auto fallback = std::make_unique<CDlgPropDBReferencePicker>(&m_engine, m_items, 0, true);
    EXPECT_EQ(fallback->PlacementSection(), u"PropDBRefPickerPos"_qs);
}

// The profile is the user's to edit: damaged column widths and placements of the picker
// give widths in the view's range and a dialog that opens and closes, never a crash.
TEST_F(ReferencePickerTest, DamagedStoredWidthsAndPlacementsAreReadSafely) {
    AddItems(3);
    const QString path = m_dir.Path(u"damaged.conf");
    CTQProfile::SetFile(path);
    const QString widths = u"Settings\\PropDBBrowser\\ColWidths"_qs;
    CTQProfile::WriteInt(widths, u"###"_qs, 30);
    CTQProfile::WriteInt(widths, u"Title"_qs, 120);
    CTQProfile::WriteInt(widths, u"Count"_qs, -5);
    CTQProfile::WriteInt(widths, u"Shot"_qs, 100000);
    {
        const auto stored = Open(true, 0, u"PickerPos"_qs);
        stored->resize(stored->width() + 50, stored->height() + 40);
        stored->reject();
    }
    CTQProfile::SetFile(QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray valid = file.readAll();
    file.close();
    // Without this key the placement would be missing from the file, and the mutations would
    // damage widths only.
    ASSERT_TRUE(valid.contains("wp.left")) << valid.toStdString();
    for (const QByteArray& damaged : ByteMutations(valid, {}, 77, 40)) {
        // Starts again from a mutation of the valid bytes, so neither earlier damage nor the
        // placement stored by the last reject carries over. SetFile comes after the write, so that
        // the profile is taken from the new content.
        WriteFile(path, damaged);
        CTQProfile::SetFile(path);
        const auto dialog = Open(true, 0, u"PickerPos"_qs);
        for (int column = 1; column <= 4; ++column) {
            EXPECT_GE(dialog->Grid().GetColumnWidth(column), CPropDBGrid::MinColumnWidth);
            EXPECT_LE(dialog->Grid().GetColumnWidth(column), CPropDBGrid::MaxColumnWidth);
        }
        dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
    }
}

} // namespace
