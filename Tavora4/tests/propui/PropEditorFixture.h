/*
 * Gives each property editor test a new database in a temporary folder, a frame that records
 * messages and an editor already filled with one row per value type. SetUp depends on its order:
 * Places and Tags are stored first because the columns and values of Images refer to their
 * numbers, BuildImages then fills m_items, and the editor receives its engine before its rows.
 * Tests change a copy from Items() and hand it to SetItems, read the result through RowAt and find
 * the reported rows in m_frame.
 */
#pragma once

#include "GuiTestApplication.h"
#include "InPlaceEditorSupport.h"
#include "NewWinDatabase.h"
#include "PropSetSupport.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "propui/PropWndEdit.h"
#include "propui/TQPropEditor.h"
#include "thumbs/ThumbFrameHost.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// A frame for the editor: keeps its messages (CMessageRecorder) and every change of the
// shortcut table it is asked for (0 for "cleared").
class CRecordingFrame : public CMessageRecorder, public CThumbFrameHost {
public:
    void SetAccelTable(uint32_t id) override { tables.push_back(id); }
    void ClearAccelTable() override { tables.push_back(0); }

    // The rows named in the editor's messages.
    std::vector<intptr_t> ChangedRows() const {
        // Messages of other kinds are skipped. The row index travels in lParam, and a row reported
        // twice is listed twice, in order of arrival.
        std::vector<intptr_t> rows;
        for (const auto& m : received)
            if (m.message == CTQPropEditor::EditorMessage())
                rows.push_back(m.lParam);
        return rows;
    }

    std::vector<uint32_t> tables;
};

// A database whose "Images" set has one column of each type 1 to 12: a two-line String, a
// Reference to "Places" (three columns, three records), one to "Tags" (one column), and
// beside them a row of an unusable reference. The editor shows one record of "Images" in
// a recording frame, in the English (United States) locale.
class PropEditorFixture : public ::testing::Test {
protected:
    // The names are indices into m_items and, while no reference is expanded, into the editor's
    // rows, so they must keep the order of the columns in BuildImages. Broken is 13, which is also
    // the number of real columns, and RowCount is 14. Expanding Place inserts three rows after it
    // and moves Tag to Place + 4.
    enum ERow {
        Notes, Count, Size, Big, BigU, Ratio, Shot, At, Done, Price, Link, Place, Tag, Broken, RowCount
    };

    // Runs before the first fixture object is built, because the frame and the editor are widgets
    // and need the application to exist.
    static void SetUpTestSuite() { GuiTestApplication(); }

    void SetUp() override {
        OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
        m_db = m_engine.GetPropertyDatabase();
        ASSERT_NE(m_db, nullptr);
        m_places = AddSet(u"Places"_qs, {Column(u"Name"_qs, CTQProperty::eString, 1),
                                         Column(u"Country"_qs, CTQProperty::eString, 2),
                                         Column(u"Zip"_qs, CTQProperty::eInt, 3)});
        for (const char16_t* name : {u"Cologne", u"Aachen", u"Berlin"})
            m_placeRecords.push_back(AddPlace(QString::fromUtf16(name)));
        m_tags = AddSet(u"Tags"_qs, {Column(u"Tag"_qs, CTQProperty::eString, 1)});
        // A record has one cell per column, and each cell names its column by oid.
        CTQPropDB::Record tag(1);
        tag[0].coid = ColumnOid(m_tags, 0);
        tag[0].value.SetString(u"red"_qs);
        ASSERT_EQ(m_db->AddRecord(m_tags, m_tagRecord, tag, false), 10001u);
        BuildImages();
        m_frame.resize(420, 600);
        m_editor.setParent(&m_frame);
        m_editor.setGeometry(0, 0, 420, 560);
        m_editor.Init(&m_engine, true);
        m_editor.SetItems(Items());
    }

    void TearDown() override { DropDefaultInputDevices(); }

    static CTQTable::STQColumn Column(const QString& name, CTQProperty::EType type, int32_t order) {
        return MakeColumn(name, type, order);
    }

    uint32_t AddSet(const QString& name, std::vector<CTQTable::STQColumn> columns) {
        return AddPropertySet(*m_db, name, std::move(columns));
    }

    CTQTable Set(uint32_t oid) const { return ReadPropertySet(*m_db, oid); }
    // The oids are given out by the database, so they are read back from the stored set. index is
    // the position in that set, and at() throws if it is too large.
    uint32_t ColumnOid(uint32_t set, size_t index) const {
        return Set(set).Columns().at(index).columnOid;
    }

    uint32_t AddPlace(const QString& name) {
        CTQPropDB::Record cells(3);
        for (size_t i = 0; i < 3; ++i)
            cells[i].coid = ColumnOid(m_places, i);
        cells[0].value.SetString(name);
        cells[1].value.SetString(u"DE"_qs);
        // Each place gets the same country and zip, so only the name tells records apart. The cast
        // picks the signed overload that fits the eInt column.
        cells[2].value.SetInt(int32_t(50667));
        uint32_t record = 0;
        EXPECT_EQ(m_db->AddRecord(m_places, record, cells, false), 10001u);
        return record;
    }

    void BuildImages() {
        auto notes = Column(u"Notes"_qs, CTQProperty::eString, 1);
        // Gives Notes two lines of height; the other columns keep the default, which the row
        // height test uses for comparison.
        notes.displayHint = 2;
        auto count = Column(u"Count"_qs, CTQProperty::eInt, 2);
        // The only description in the set: the tool tip test needs Count to have one and Notes to
        // have none.
        count.description = u"How many there are"_qs;
        auto place = Column(u"Place"_qs, CTQProperty::eReference, 12);
        place.referencedSet = m_places;
        // The column whose text stands for the record, so that a reference to Places is shown as a
        // name such as "Berlin".
        place.referencedColumn = ColumnOid(m_places, 0);
        auto tag = Column(u"Tag"_qs, CTQProperty::eReference, 13);
        tag.referencedSet = m_tags;
        tag.referencedColumn = ColumnOid(m_tags, 0);
        m_images = AddSet(u"Images"_qs,
                          {notes, count, Column(u"Size"_qs, CTQProperty::eUInt, 3),
                           Column(u"Big"_qs, CTQProperty::eInt64, 4),
                           Column(u"BigU"_qs, CTQProperty::eUInt64, 5),
                           Column(u"Ratio"_qs, CTQProperty::eDouble, 6),
                           Column(u"Shot"_qs, CTQProperty::eDate, 7),
                           Column(u"At"_qs, CTQProperty::eTime, 8),
                           Column(u"Done"_qs, CTQProperty::eBool, 9),
                           Column(u"Price"_qs, CTQProperty::eCurrency, 10),
                           Column(u"Link"_qs, CTQProperty::eURL, 11), place, tag});
        // Broken is the first index past the real columns, so this makes one value for each of the
        // thirteen.
        std::vector<CTQProperty> values(Broken);
        values[Notes].SetString(u"two\nlines"_qs);
        values[Count].SetInt(int32_t(7));
        values[Size].SetInt(uint32_t(9));
        values[Big].SetInt64(int64_t(1));
        values[BigU].SetInt64(uint64_t(2));
        values[Ratio].SetDouble(0.5);
        values[Shot].SetDate(45000.0, CTQProperty::NoBias);
        values[At].SetTime(0.5, CTQProperty::NoBias);
        values[Done].SetBool(true);
        values[Price].SetCurrency(12.5, u"$"_qs);
        values[Link].SetURL(u"https://example.org/a"_qs);
        // The third place added, Berlin. Tests count on it being neither first nor last once the
        // names are sorted.
        values[Place].SetReference(m_placeRecords[2]);
        values[Tag].SetReference(m_tagRecord);
        const CTQTable set = Set(m_images);
        CTQPropDB::Record cells(set.Columns().size());
        // Cells, columns and values are paired by position, so the columns must come back from the
        // database in the order they were given.
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i].coid = set.Columns()[i].columnOid;
            cells[i].value = values[i];
        }
        ASSERT_EQ(m_db->AddRecord(m_images, m_imageRecord, cells, false), 10001u);
        for (size_t i = 0; i < cells.size(); ++i) {
            STQPropEditorItem item;
            item.label = set.Columns()[i].name;
            item.column = set.Columns()[i];
            item.value = values[i];
            item.setOid = m_images;
            item.database = m_db;
            item.displayOrder = set.Columns()[i].displayOrder;
            m_items.push_back(item);
        }
        // This row exists in the editor only and is not part of the stored set. It has a value and
        // a referenced column but neither a target set nor a database, which makes the reference
        // unusable.
        STQPropEditorItem broken;
        broken.label = u"Broken"_qs;
        broken.column = Column(u"Broken"_qs, CTQProperty::eReference, 14);
        broken.column.referencedColumn = 1;
        broken.value.SetReference(m_placeRecords[0]);
        broken.setOid = m_images;
        m_items.push_back(broken);
    }

    // A copy, so a test can alter rows freely and still compare with the originals in m_items.
    std::vector<STQPropEditorItem> Items() const { return m_items; }

    // The result refers to the editor's own row, so it has to be fetched again after the rows are
    // replaced, expanded or collapsed.
    const STQPropEditorItem& RowAt(int index) const {
        const STQPropEditorItem* row = m_editor.GetRow(index);
        EXPECT_NE(row, nullptr) << index;
        return *row;
    }

    // The middle of a row's value cell, in viewport coordinates.
    QPoint ValuePoint(int index) const {
        const QRect item = m_editor.GetItemRect(index);
        // Halfway between the end of the label and the right edge: a label width of 100 and a
        // right edge at 420 give x = 260.
        return QPoint((m_editor.GetLabelWidth() + item.right()) / 2, item.center().y());
    }

    // Shows the frame active and gives the editor the focus.
    void ShowActive() {
        m_frame.ShowActive();
        // Comes second because a widget gets the focus at once only in an active window.
        m_editor.setFocus();
    }

    // Opens the row's text editor, replaces its text and ends with Enter (or Tab).
    void Type(int row, const QString& text, Qt::Key end = Qt::Key_Return) {
        m_editor.EditItem(row);
        CPropWndEdit* edit = m_editor.TextEditor();
        ASSERT_NE(edit, nullptr) << row;
        edit->selectAll();
        // keyClicks sends nothing for an empty string, which would leave the old text in place.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, end);
    }

    // Members are built in this order and destroyed in reverse. The locale is set before anything
    // else exists, and the folder outlives the engine that has its database open.
    const UserLocaleGuard m_english{QLocale(u"en_US"_qs)};
    TempFolder m_dir;
    CTQWinEngine m_engine;
    CTQPropDB* m_db = nullptr;
    uint32_t m_places = 0;
    uint32_t m_tags = 0;
    uint32_t m_images = 0;
    std::vector<uint32_t> m_placeRecords;
    uint32_t m_tagRecord = 0;
    uint32_t m_imageRecord = 0;
    std::vector<STQPropEditorItem> m_items;
    CRecordingFrame m_frame;
    // Declared after m_frame so that it is destroyed first and leaves its parent. In the other
    // order the frame would try to delete this member as one of its children.
    CTQPropEditor m_editor;
};
