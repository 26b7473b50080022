/*
 * Drives the property editor with synthetic keys, focus changes, scrolling and direct calls, and
 * checks what ends up stored, marked and reported. Typed texts go through RunTable, which puts the
 * fixture's rows back before each case, types by way of TypeAndStore and compares both the value
 * and its type. The other tests open an in-place editor with EditItem, end the edit in some way
 * and then read the row, the editor's modified flag and the rows named in the frame's messages.
 * Those messages pile up over a whole test, so a later check still sees the entries of earlier
 * steps.
 */
#include "PropEditorFixture.h"
#include "propui/PropWndCombo.h"
#include "propui/PropWndDateTime.h"
#include "propui/PropWndEdit.h"
#include "propui/PropWndRefCombo.h"

#include <QScrollBar>
#include <climits>
#include <cstring>

namespace {

// SetInt and SetInt64 are overloaded on signedness, so the parameter type of these helpers decides
// between the signed and the unsigned property type. A bare literal such as 9 would pick the
// signed one and fail the type check on an unsigned row.
CTQProperty Int(int32_t v) { CTQProperty p; p.SetInt(v); return p; }
CTQProperty UInt(uint32_t v) { CTQProperty p; p.SetInt(v); return p; }
CTQProperty Int64(int64_t v) { CTQProperty p; p.SetInt64(v); return p; }
CTQProperty UInt64(uint64_t v) { CTQProperty p; p.SetInt64(v); return p; }
CTQProperty Text(const QString& v) { CTQProperty p; p.SetString(v); return p; }
CTQProperty Url(const QString& v) { CTQProperty p; p.SetURL(v); return p; }
CTQProperty Money(double v) { CTQProperty p; p.SetCurrency(v, u"$"_qs); return p; }
// Builds the expected double by parsing text rather than from a C++ literal, so a row is compared
// with the same reading of the same digits. The parsing follows the locale in force at the call:
// "0,25" is only meant for the German test.
CTQProperty ParsedDouble(const QString& text) {
    CTQProperty p;
    p.SetValue(text, CTQProperty::eDouble);
    return p;
}

// One typed text and its outcome. expected is read only when stored is true, so refused cases
// leave it as {}; a stored case with CTQProperty() expects the row to become null.
struct STypedCase {
    int row;
    const char16_t* typed;
    bool stored; // false: a beep, the old value kept and StopEdit false
    CTQProperty expected;
};

} // namespace

class PropEditorEditTest : public PropEditorFixture {
protected:
    // Opens the row's text editor, puts the text in as typed and stores it.
    bool TypeAndStore(int row, const QString& text) {
        m_editor.EditItem(row);
        CPropWndEdit* edit = m_editor.TextEditor();
        // An ASSERT macro returns without a value and so cannot stand in a function returning
        // bool; hence the EXPECT followed by an explicit return.
        EXPECT_NE(edit, nullptr) << row;
        if (!edit)
            return false;
        // Deleting the whole selection first makes an empty text count as typed: keyClicks with an
        // empty string sends no key at all.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        return m_editor.StopEdit(false);
    }

    void RunTable(const std::vector<STypedCase>& cases) {
        for (const STypedCase& c : cases) {
            const QString typed = QString::fromUtf16(c.typed);
            SCOPED_TRACE(RowAt(c.row).label.toStdString() + " <- \"" + typed.toStdString() + "\"");
            m_editor.SetItems(Items());
            // A copy, because the row is about to change; a refused text must leave exactly this
            // value.
            const CTQProperty before = RowAt(c.row).value;
            EXPECT_EQ(TypeAndStore(c.row, typed), c.stored);
            const CTQProperty& after = RowAt(c.row).value;
            EXPECT_TRUE(after == (c.stored ? c.expected : before))
                << "stored: " << after.String().toStdString() << " type " << after.GetType();
            // Compared on its own so that a value of the right size but the wrong type is reported
            // plainly.
            EXPECT_EQ(after.GetType(), (c.stored ? c.expected : before).GetType());
            // The edit must be over after a refusal as well as after a store.
            EXPECT_EQ(m_editor.GetEditIndex(), -1);
            EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
        }
    }
};

TEST_F(PropEditorEditTest, TypedTextIsReadIntoTheRowsTypeInTheUsersLocale) {
    ShowActive();
    // In US English the comma groups digits, so "1,234" is 1234. Whole-number rows take the
    // leading number and drop the rest: "12abc" gives 12 and "1.5" gives 1, while "abc" has no
    // number and is refused. The limits are tested on both sides, for example 4294967295 is stored
    // in the unsigned row and 4294967296 is refused. An empty text is no error but clears the row
    // to null.
    RunTable({
        {Count, u"12abc", true, Int(12)},
        {Count, u"abc", false, {}},
        {Count, u"", true, CTQProperty()},
        {Count, u"1.5", true, Int(1)},
        {Count, u"1,234", true, Int(1234)},
        {Count, u"-2147483648", true, Int(INT32_MIN)},
        {Count, u"3000000000", false, {}},
        {Count, u"2147483648", false, {}},
        {Size, u"-5", false, {}},
        {Size, u"4294967295", true, UInt(UINT32_MAX)},
        {Size, u"4294967296", false, {}},
        {Big, u"-9223372036854775808", true, Int64(INT64_MIN)},
        {Big, u"9223372036854775808", false, {}},
        {BigU, u"18446744073709551615", true, UInt64(UINT64_MAX)},
        {BigU, u"18446744073709551616", false, {}},
        {BigU, u"-1", false, {}},
        {Ratio, u"0.1", true, ParsedDouble(u"0.1"_qs)},
        {Ratio, u"x", false, {}},
        {Price, u"abc", false, {}},
        {Price, u"$1,234.5", true, Money(1234.5)},
        {Notes, u"", true, CTQProperty()},
        {Notes, u"one", true, Text(u"one"_qs)},
        {Link, u"https://example.org/b", true, Url(u"https://example.org/b"_qs)},
    });
}

TEST_F(PropEditorEditTest, AGermanUserTypesTheDecimalComma) {
    // Stays in force to the end of the test body, so both the typing and the ParsedDouble call in
    // the table below read German numbers.
    const UserLocaleGuard german(QLocale(u"de_DE"_qs));
    ShowActive();
    // The separators change places: "1.234" is now 1234 because the point groups digits, and "1,5"
    // gives 1 because the integer row drops what follows the decimal comma.
    RunTable({
        {Count, u"1,5", true, Int(1)},
        {Count, u"1.234", true, Int(1234)},
        {Ratio, u"0,25", true, ParsedDouble(u"0,25"_qs)},
        {Price, u"1.234,5 $", true, Money(1234.5)},
    });
}

TEST_F(PropEditorEditTest, ADoubleIsReadAsEveryTypedDoubleOfThePropertyDatabase) {
    ShowActive();
    ASSERT_TRUE(TypeAndStore(Ratio, u"0.1"_qs));
    // Takes the double from the property's stored bytes, so the comparison below is exact and does
    // not pass through a text or a rounded form.
    double stored = 0;
    std::memcpy(&stored, RowAt(Ratio).value.Data().value.data(), sizeof stored);
    EXPECT_EQ(stored, ParsedDouble(u"0.1"_qs).Double());
}

TEST_F(PropEditorEditTest, ARowOfAnUntypedColumnKeepsItsValueWhateverIsTyped) {
    for (const CTQProperty::EType type : {CTQProperty::eNull, CTQProperty::eBlob}) {
        std::vector<STQPropEditorItem> items = Items();
        // Only the column's type changes. The value is still the fixture's integer 7, which is
        // what the row must hold after 99 has been typed.
        items[Count].column.valueType = type;
        m_editor.SetItems(items);
        ShowActive();
        // Unlike a refused text this counts as success: StopEdit gives true although neither the
        // value nor the mark has changed.
        EXPECT_TRUE(TypeAndStore(Count, u"99"_qs));
        EXPECT_TRUE(RowAt(Count).value == Int(7));
        EXPECT_FALSE(RowAt(Count).modified);
    }
}

TEST_F(PropEditorEditTest, EveryChangeMarksItsRowAndTellsTheParentOnce) {
    ShowActive();
    Type(Count, u"12"_qs);
    EXPECT_TRUE(RowAt(Count).modified);
    EXPECT_TRUE(RowAt(Count).value == Int(12));
    EXPECT_TRUE(m_editor.IsModified());
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Count}));
    // The same value again: no mark, no message; storing still sets the modified flag.
    m_editor.SetItems(Items());
    EXPECT_FALSE(m_editor.IsModified());
    // The fixture's Size is 9 already, so this stores an equal value.
    Type(Size, u"9"_qs);
    EXPECT_FALSE(RowAt(Size).modified);
    EXPECT_TRUE(m_editor.IsModified());
    // The list still holds the one entry from the first half, which shows that the second store
    // sent nothing.
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Count}));
}

TEST_F(PropEditorEditTest, EscapeEndsTheEditWithoutStoringOrTouchingTheModifiedFlag) {
    ShowActive();
    m_editor.EditItem(Count);
    QTest::keyClicks(m_editor.TextEditor(), u"55"_qs);
    QTest::keyClick(m_editor.TextEditor(), Qt::Key_Escape);
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_TRUE(RowAt(Count).value == Int(7));
    EXPECT_FALSE(m_editor.IsModified());
    EXPECT_TRUE(m_frame.ChangedRows().empty());
    // The in-place editor had the focus while typing; ending the edit has to hand it back to the
    // list.
    EXPECT_TRUE(m_editor.hasFocus());
}

TEST_F(PropEditorEditTest, TheEditorsOfEachTypeStoreWhatWasChosen) {
    ShowActive();
    m_editor.EditItem(Done);
    ASSERT_NE(m_editor.YesNoEditor(), nullptr);
    EXPECT_EQ(m_editor.YesNoEditor()->currentText(), u"Yes"_qs);
    // Done starts as true, shown as "Yes", and Down moves to the other entry. Nothing is confirmed
    // by key here: taking the focus away from the chooser is what ends the edit and stores the
    // choice.
    QTest::keyClick(m_editor.YesNoEditor(), Qt::Key_Down);
    m_editor.setFocus();
    CTQProperty no;
    no.SetBool(false);
    EXPECT_TRUE(RowAt(Done).value == no);

    m_editor.EditItem(Shot);
    ASSERT_NE(m_editor.DateTimeEditor(), nullptr);
    // With the box unchecked the field stands for no value, so Return stores null in place of the
    // fixture's date.
    m_editor.DateTimeEditor()->NoneBox().setChecked(false);
    QTest::keyClick(&m_editor.DateTimeEditor()->Field(), Qt::Key_Return);
    EXPECT_TRUE(RowAt(Shot).value.IsNull());

    m_editor.EditItem(At);
    // Times are fractions of a day, so 0.25 is six o'clock in the morning.
    m_editor.DateTimeEditor()->SetValue(0.25);
    QTest::keyClick(&m_editor.DateTimeEditor()->Field(), Qt::Key_Return);
    CTQProperty six;
    six.SetTime(0.25, CTQProperty::NoBias);
    EXPECT_TRUE(RowAt(At).value == six);
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Done, Shot, At}));
}

TEST_F(PropEditorEditTest, TabMovesRoundTheRowsAndSkipsNothingButOpensNoEditorOnAReadOnlyRow) {
    // Three rows are enough to reach both ends: Tab on row 2 wraps to row 0, and Shift+Tab on row
    // 0 wraps back to row 2.
    std::vector<STQPropEditorItem> items(m_items.begin(), m_items.begin() + 3);
    m_editor.SetItems(items);
    ShowActive();
    m_editor.EditItem(2);
    QTest::keyClick(m_editor.TextEditor(), Qt::Key_Tab);
    EXPECT_EQ(m_editor.GetEditIndex(), 0);
    ASSERT_NE(m_editor.TextEditor(), nullptr);
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the test sends that key and
    // not Key_Tab.
    QTest::keyClick(m_editor.TextEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_editor.GetEditIndex(), 2);
    EXPECT_EQ(m_editor.GetCurSel(), 2);

    // Tab from row 0 still selects the read-only row 1 instead of passing over it, but no edit
    // starts there.
    items[1].readOnly = true;
    m_editor.SetItems(items);
    m_editor.EditItem(0);
    QTest::keyClick(m_editor.TextEditor(), Qt::Key_Tab);
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
    EXPECT_EQ(m_editor.GetCurSel(), 1);
}

TEST_F(PropEditorEditTest, ScrollingStoresAnOpenEditAndResizingReopensItWithTheStoredValue) {
    // Too low for all fourteen rows, so that the scroll bar gets a range to move in.
    m_editor.setGeometry(0, 0, 420, 120);
    ShowActive();
    ASSERT_GT(m_editor.verticalScrollBar()->maximum(), 1);
    m_editor.EditItem(Count);
    // There is no selectAll here: the result 42 shows that typing replaces the old 7 when an
    // editor has just opened.
    QTest::keyClicks(m_editor.TextEditor(), u"42"_qs);
    m_editor.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_TRUE(RowAt(Count).value == Int(42));

    m_editor.verticalScrollBar()->setValue(0);
    m_editor.EditItem(Size);
    QTest::keyClicks(m_editor.TextEditor(), u"77"_qs);
    // Resizing, unlike scrolling, does not store: the typed 77 is dropped and the row is opened
    // again showing its 9.
    m_editor.resize(400, 130);
    EXPECT_EQ(m_editor.GetEditIndex(), Size);
    ASSERT_NE(m_editor.TextEditor(), nullptr);
    EXPECT_EQ(m_editor.TextEditor()->Text(), u"9"_qs);
    EXPECT_TRUE(RowAt(Size).value == UInt(9));
    // The reopened editor has to fit the new width of 400, not the former 420.
    EXPECT_LE(m_editor.TextEditor()->geometry().right(), 400);
}

TEST_F(PropEditorEditTest, ScrollingWithNoOpenEditSetsTheModifiedFlag) {
    m_editor.setGeometry(0, 0, 420, 120);
    ShowActive();
    // Clears the modified flag, so that only the scroll step below can have set it.
    m_editor.SetItems(Items());
    m_editor.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(m_editor.IsModified());
    // The flag alone therefore does not mean that some row has changed; the messages tell that.
    EXPECT_TRUE(m_frame.ChangedRows().empty());
}

TEST_F(PropEditorEditTest, EditItemBeyondTheRowsDoesNothing) {
    ShowActive();
    m_editor.EditItem(INT_MAX);
    // RowCount is the first index past the last row, the nearest one that must be ignored.
    m_editor.EditItem(RowCount);
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
    // A negative index edits the remembered scroll position, 0 at first.
    m_editor.EditItem(-1);
    EXPECT_EQ(m_editor.GetEditIndex(), 0);
}

TEST_F(PropEditorEditTest, TheParentMaySetNewRowsWhileItHearsOfAChange) {
    ShowActive();
    // The handler runs while the editor is still in the middle of storing and replaces the rows
    // under it. A row pointer the editor kept from before its message would no longer be good
    // afterwards.
    m_frame.onMessage = [&](const CMessageRecorder::SMessage& m) {
        if (m.message == CTQPropEditor::EditorMessage())
            m_editor.SetItems(Items());
    };
    Type(Count, u"12"_qs);
    Type(Notes, u"x"_qs, Qt::Key_Tab);
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Count, Notes}));
    // 12 was stored and reported, then the handler put the fixture's 7 back.
    EXPECT_TRUE(RowAt(Count).value == Int(7));
    // Deferred deletions wait for an event loop, which this test does not run. Sending them by
    // hand lets the count below show whether closed editors are really gone; at most the open one
    // may remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_editor.findChildren<CPropWndEdit*>().size(), m_editor.TextEditor() ? 1u : 0u);
}

TEST_F(PropEditorEditTest, StartEditRefusesSubRowsReadOnlyRowsAndUnusableReferences) {
    ShowActive();
    // A true result does not mean that an editor is open. The Broken row names no target set or
    // database and gives true without any in-place editor, so callers have to look at
    // InPlaceEditor.
    EXPECT_TRUE(m_editor.StartEdit(Broken));
    EXPECT_EQ(m_editor.InPlaceEditor(), nullptr);
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    m_editor.ExpandReference(Place, true);
    // Expanding puts the sub-rows directly after their reference, so Place + 1 is the first of
    // them.
    EXPECT_FALSE(m_editor.StartEdit(Place + 1));
    std::vector<STQPropEditorItem> items = Items();
    items[Count].readOnly = true;
    m_editor.SetItems(items);
    EXPECT_FALSE(m_editor.StartEdit(Count));
    // EditItem accepts -1 as the remembered scroll position, but StartEdit refuses it.
    EXPECT_FALSE(m_editor.StartEdit(-1));
}

TEST_F(PropEditorEditTest, TheReferenceChooserListsTheTargetSetOnceSortedByItsLinkColumn) {
    ShowActive();
    m_editor.EditItem(Place);
    CPropWndRefCombo* combo = m_editor.ReferenceEditor();
    ASSERT_NE(combo, nullptr);
    // Until the first drop-down the list holds just the chosen record; the rest of the set is read
    // by showPopup.
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), u"Berlin"_qs);
    combo->showPopup();
    // The records were added as Cologne, Aachen, Berlin, so this order proves the sorting. The
    // entry for no selection stays in front of the sorted names.
    const QStringList expected{u"<No Selection>"_qs, u"Aachen"_qs, u"Berlin"_qs, u"Cologne"_qs};
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(combo->currentText(), u"Berlin"_qs);
    combo->hidePopup();
    // Added after the list was filled. The second drop-down must not read the set again, so the
    // count stays at four.
    AddPlace(u"Dresden"_qs);
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->count(), 4);
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(combo->currentText(), u"<No Selection>"_qs);
    EXPECT_EQ(combo->GetValue(), 0u);
    QTest::keyClick(combo, Qt::Key_Tab);
    // Choosing no record stores a reference to record 0, which is a typed value and not a null
    // property.
    CTQProperty none;
    none.SetReference(0);
    EXPECT_TRUE(RowAt(Place).value == none) << RowAt(Place).value.String().toStdString();
}

TEST_F(PropEditorEditTest, AnExpandedReferenceFollowsTheChoiceWhileItIsEdited) {
    ShowActive();
    m_editor.OnItemButton(Place);
    ASSERT_EQ(m_editor.GetCount(), RowCount + 3);
    m_editor.EditItem(Place);
    CPropWndRefCombo* combo = m_editor.ReferenceEditor();
    ASSERT_NE(combo, nullptr);
    // Without the full list the chooser would hold only Berlin and the Up key would have nowhere
    // to go.
    combo->FillList();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), u"Aachen"_qs);
    // The sub-rows now show Aachen's fields, yet the edit is still open on the same row and the
    // row count is unchanged.
    EXPECT_EQ(m_editor.GetEditIndex(), Place);
    EXPECT_EQ(m_editor.GetCount(), RowCount + 3);
    EXPECT_EQ(RowAt(Place + 1).value.String(), u"Aachen"_qs);
    EXPECT_EQ(m_editor.ValueText(RowAt(Place)), u"Aachen"_qs);
}

TEST_F(PropEditorEditTest, AReferenceChosenWhileItsSubRowsFollowIsStillMarkedWhenTheEditEnds) {
    ShowActive();
    m_editor.OnItemButton(Place);
    m_editor.EditItem(Place);
    CPropWndRefCombo* combo = m_editor.ReferenceEditor();
    ASSERT_NE(combo, nullptr);
    combo->FillList();
    QTest::keyClick(combo, Qt::Key_Up);
    // The row took over Aachen while the chooser was still open, so comparing the final choice
    // with the row's present value would find no difference. The mark and the single message must
    // come all the same.
    m_editor.setFocus();
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_TRUE(RowAt(Place).modified);
    EXPECT_EQ(m_frame.ChangedRows(), (std::vector<intptr_t>{Place}));
}

TEST_F(PropEditorEditTest, AnEditorClosedWithAnOpenEditTakesItsInPlaceEditorWithIt) {
    ShowActive();
    // One row for each kind of in-place editor: text, yes/no, reference and date.
    for (const int row : {int(Count), int(Done), int(Place), int(Shot)}) {
        SCOPED_TRACE(row);
        // Held by pointer so that it can be destroyed in the middle of an edit, while the frame
        // lives on to record any message.
        auto editor = std::make_unique<CTQPropEditor>(&m_frame);
        editor->setGeometry(0, 0, 420, 560);
        editor->Init(&m_engine, true);
        editor->SetItems(Items());
        editor->show();
        editor->EditItem(row);
        ASSERT_NE(editor->InPlaceEditor(), nullptr);
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Destroying the editor drops the open edit: nothing is reported as changed.
        EXPECT_TRUE(m_frame.ChangedRows().empty());
    }
}

TEST_F(PropEditorEditTest, ExpandingAnotherRowStoresTheOpenEditFirst) {
    ShowActive();
    m_editor.EditItem(Link);
    QTest::keyClicks(m_editor.TextEditor(), u"x"_qs);
    // Expanding inserts rows, and the open edit is tied to a row index, so the edit is stored and
    // closed before the list grows.
    m_editor.ExpandReference(Place, true);
    EXPECT_EQ(m_editor.GetEditIndex(), -1);
    EXPECT_TRUE(RowAt(Link).modified);
    EXPECT_EQ(RowAt(Link).value.Text(), u"x"_qs);
    EXPECT_EQ(m_editor.GetCount(), RowCount + 3);
}

TEST_F(PropEditorEditTest, AChooserWithoutARecordStartsEmptyAndReadsItsSetAtTheFirstDropDown) {
    CTQTable::STQColumn place = m_items[Place].column;
    CPropWndRefCombo empty(m_db, nullptr);
    // Record 0 means no reference, so there is no text to show and the list starts without
    // entries.
    empty.SetValue(place, 0);
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.GetValue(), 0u);
    empty.FillList();
    EXPECT_TRUE(empty.IsListFilled());
    // The entry for no selection and the three places. Filling the list selects nothing by itself,
    // hence the index -1 below.
    EXPECT_EQ(empty.count(), 4);
    EXPECT_EQ(empty.currentIndex(), -1);

    CTQTable::STQColumn lost = place;
    // No set has this number, so reading the target fails although the record given is a real one.
    lost.referencedSet = 99999;
    CPropWndRefCombo unreadable(m_db, nullptr);
    unreadable.SetValue(lost, m_placeRecords[0]);
    EXPECT_EQ(unreadable.count(), 0);
    unreadable.FillList();
    EXPECT_EQ(unreadable.count(), 1);
    EXPECT_EQ(unreadable.itemText(0), u"<No Selection>"_qs);
    // A failed read leaves only the entry for no selection and does not count as a filled list.
    EXPECT_FALSE(unreadable.IsListFilled());
}

TEST_F(PropEditorEditTest, NewRowsKeepTheTopRowOfTheListAndClearTheModifiedFlag) {
    m_editor.setGeometry(0, 0, 420, 120);
    ShowActive();
    // Scrolling sets the modified flag, which gives SetItems something to clear.
    m_editor.verticalScrollBar()->setValue(3);
    EXPECT_TRUE(m_editor.IsModified());
    m_editor.SetItems(Items());
    EXPECT_EQ(m_editor.GetTopIndex(), 3);
    EXPECT_FALSE(m_editor.IsModified());
}
