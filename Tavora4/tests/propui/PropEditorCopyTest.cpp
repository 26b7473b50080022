/*
 * Checks that the property editor can copy a value from another record. A second image record gets
 * 41 in its Count cell, and the copy button is then pressed twice: cancelling the picker must
 * leave the row unmodified, and clicking that record must fill it.
 */
#include "PropEditorFixture.h"
#include "TQProfile.h"
#include "propui/DlgPropDBReferencePicker.h"

#include <QTimer>
#include <algorithm>

namespace {

using PropEditorCopyTest = PropEditorFixture;

// The copy button opens the record picker over the row's set, without Clear and with the
// editor's own placement, and copies the cell of the record the user clicks.
TEST_F(PropEditorCopyTest, TheCopyButtonCopiesFromTheRecordClickedInThePicker) {
    TempFolder profile;
    CTQProfile::SetFile(profile.Path(u"profile.conf"));
    const CTQTable set = Set(m_images);
    CTQPropDB::Record cells(set.Columns().size());
    // Each cell needs its column's oid, even those left without a value.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].coid = set.Columns()[i].columnOid;
    cells[Count].value.SetInt(int32_t(41));
    uint32_t other = 0;
    ASSERT_EQ(m_db->AddRecord(m_images, other, cells, false), 10001u);
    ShowActive();
    QString title;
    bool clearShown = true;
    QString section;
    // Once for the pick, once for Cancel.
    const auto answer = [&](bool pick) {
        // The callback runs after answer() has returned, so pick is captured by value; the
        // variables captured by reference belong to the test and are still alive.
        QTimer::singleShot(0, [&, pick] {
            auto* picker = dynamic_cast<CDlgPropDBReferencePicker*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            title = picker->windowTitle();
            clearShown = picker->ClearButton().isVisible();
            section = picker->PlacementSection();
            if (!pick) {
                picker->reject();
                return;
            }
            const auto& records = picker->RecordOids();
            // Grid row 0 is the header, so the record at index 1 is on row 2.
            const int row = int(std::find(records.begin(), records.end(), other) - records.begin()) + 1;
            QTest::mouseClick(picker->Grid().viewport(), Qt::LeftButton, {},
                              picker->Grid().CellRect(row, 1).center());
        });
    };
    answer(false);
    m_editor.OnItemButton(Count);
    EXPECT_FALSE(RowAt(Count).modified);
    answer(true);
    m_editor.OnItemButton(Count);
    EXPECT_EQ(title, u"Images"_qs);
    EXPECT_FALSE(clearShown);
    EXPECT_EQ(section, u"rTQPropEditRefPickerPos"_qs);
    EXPECT_TRUE(RowAt(Count).modified);
    // The record holds the integer 41, and the row's value must read as the text "41".
    EXPECT_EQ(RowAt(Count).value.String(), u"41"_qs);
    CTQProfile::SetFile(QString());
}

} // namespace
