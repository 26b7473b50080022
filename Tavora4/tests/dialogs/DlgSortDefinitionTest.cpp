/*
 * Exercises the editor for sort presets: a combo of presets, a list of available fields and the
 * sequence of criteria of the chosen preset. A field moves from the available list to the sequence
 * and back, and these edits stay in the lists until a save writes them to the dialog's own preset
 * list. Leaving a changed preset, by choosing another or by OK, first asks whether to save. Tests
 * change m_working before Make(), because the dialog starts from that list, and then read the
 * outcome from SortDefinitions(). The last tests make the dialog throw and expect it to end with
 * IDCANCEL.
 */
#include "SortDefinitionFixture.h"

#include "QStringPrinter.h"
#include "TQProfile.h"

#include <QTest>
#include <stdexcept>

namespace {

// The fields that do not depend on the catalog, in the order the available list shows them, which
// is not alphabetical. The filter leaves them alone, so the filter test puts them in front of each
// expected list.
const QStringList FixedInOrder = {u"Similarity"_qs,
                                  u"File Name"_qs,
                                  u"Smart File Name"_qs,
                                  u"Numeric File Name"_qs,
                                  u"Folder"_qs,
                                  u"File Size"_qs,
                                  u"Image Width"_qs,
                                  u"Image Height"_qs,
                                  u"Windows File Date and Time"_qs,
                                  u"File Format"_qs,
                                  u"Categories"_qs,
                                  u"Friendly Folder Name"_qs,
                                  u"Image Date and Time (EXIF)"_qs};

// A dialog whose edits or start-up fail as a broken engine or list would make them.
class CFailingSortDialog : public CDlgSortDefinition {
public:
    using CDlgSortDefinition::CDlgSortDefinition;
    bool m_failFill = false;
    bool m_failMove = false;
    // The text of the exception matters: the start-up test looks for "fill" in the log.
    void FillAvailableFields() override {
        if (m_failFill)
            throw std::runtime_error("fill");
        CDlgSortDefinition::FillAvailableFields();
    }

protected:
    // Adding a field passes through here, so the flag makes AddField() fail in the middle of an
    // edit.
    void MoveToSequence(int available, int row) override {
        if (m_failMove)
            throw std::bad_alloc();
        CDlgSortDefinition::MoveToSequence(available, row);
    }
};

} // namespace

class DlgSortDefinitionTest : public SortDefinitionFixture {};

TEST_F(DlgSortDefinitionTest, StartUpNamesTheDatabaseAndLoadsTheFirstShownPreset) {
    const auto dialog = Make();
    EXPECT_EQ(dialog->windowTitle(), u"Sort Presets for Holidays"_qs);
    // Reserved presets are never offered; the rest alphabetically.
    QStringList shown;
    for (int i = 0; i < dialog->Presets().count(); ++i)
        shown << dialog->Presets().itemText(i);
    // The name of the standard preset comes from the fixture, so its place among the others is
    // worked out by sorting and not written down.
    QStringList expected = {u"By shot"_qs, u"Date"_qs, m_standard.Name()};
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(dialog->Presets().currentIndex(), 0);
    EXPECT_EQ(dialog->Available().SelectedRow(), 0);
    EXPECT_FALSE(dialog->IsChanged());
    EXPECT_FALSE(dialog->m_bAutoToolTips);
    // The move buttons' light grey is the button face.
    const QColor face = dialog->palette().color(QPalette::Button);
    for (const auto id : {CDlgSortDefinition::IdUp, CDlgSortDefinition::IdDown}) {
        // RGB32 pixels read back as fully opaque, as does the colour from rgb(), so the two values
        // can be compared whole.
        const QImage picture = dialog->Button(id).icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixel(0, 0), face.rgb()) << id;
    }
}

TEST_F(DlgSortDefinitionTest, TheAvailableFieldsComeInTheirOrderAndTheFilterKeepsTheFixedOnes) {
    const auto dialog = Make();
    // "By shot" holds the EXIF date and the file name: a filter change lists them again.
    Choose(*dialog, u"By shot"_qs);
    EXPECT_EQ(dialog->Available().FindText(u"File Name"_qs), -1);
    EXPECT_EQ(dialog->Available().FindText(u"Image Date and Time (EXIF)"_qs), -1);
    struct Case {
        QString filter;
        QStringList beyondFixed;
    };
    // The filter ignores case and surrounding blanks, so "  DATE " gives the same list as "date",
    // and it matches inside a name, as in "UpdateDates". XMP tags come before the properties, each
    // group in alphabetical order; a filter that matches nothing leaves the fixed fields.
    const Case cases[] = {
        {u"date"_qs,
         {u"exif:DateTimeOriginal"_qs, u"xmp:CreateDate"_qs, u"ShootDate"_qs, u"UpdateDates"_qs}},
        {u"  DATE "_qs,
         {u"exif:DateTimeOriginal"_qs, u"xmp:CreateDate"_qs, u"ShootDate"_qs, u"UpdateDates"_qs}},
        {u"subject"_qs, {u"dc:subject[1]"_qs, u"dc:subject[2]"_qs}},
        {u"nothing like it"_qs, {}},
        {QString(),
         {u"dc:subject[1]"_qs, u"dc:subject[2]"_qs, u"dc:title"_qs, u"exif:DateTimeOriginal"_qs,
          u"xmp:CreateDate"_qs, u"Rating"_qs, u"ShootDate"_qs, u"UpdateDates"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        // The empty filter is typed after an "x", so that clearing the field is a change of its
        // own whatever the case before left in it.
        ASSERT_TRUE(TypeFilter(*dialog, c.filter.isEmpty() ? u"x"_qs : c.filter));
        if (c.filter.isEmpty()) {
            ASSERT_TRUE(TypeFilter(*dialog, c.filter));
        }
        EXPECT_EQ(Texts(dialog->Available()), FixedInOrder + c.beyondFixed);
    }
    // Type 9 is a property, found by its name and column id, and type 14 an XMP tag, found by its
    // key. Both values come back as the attribute of a saved criterion.
    const SSortFieldItem& shootDate = dialog->Available().Item(dialog->Available().FindText(u"ShootDate"_qs));
    EXPECT_EQ(shootDate.type, 9);
    EXPECT_EQ(shootDate.key, u"ShootDate"_qs);
    EXPECT_EQ(shootDate.id, m_shootDateId);
    const SSortFieldItem& tag = dialog->Available().Item(dialog->Available().FindText(u"dc:title"_qs));
    EXPECT_EQ(tag.type, 14);
    EXPECT_EQ(tag.key, u"dc:title"_qs);
    EXPECT_NE(tag.id, 0);
}

TEST_F(DlgSortDefinitionTest, TheFilterIsRestoredAtTheNextOpening) {
    {
        const auto dialog = Make();
        dialog->Filter().setText(u"date"_qs);
    }
    // The text is in the profile once the first dialog is gone. The second one has to apply it
    // while opening, not just show it: "Rating" is missing from its list although nothing was
    // typed.
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\SortDef"_qs, u"Filter"_qs), u"date"_qs);
    const auto dialog = Make();
    EXPECT_EQ(dialog->Filter().text(), u"date"_qs);
    EXPECT_EQ(dialog->Available().FindText(u"Rating"_qs), -1);
    EXPECT_GE(dialog->Available().FindText(u"ShootDate"_qs), 0);
}

TEST_F(DlgSortDefinitionTest, XMPTagsAreShownWithABlankAfterEverySingleSlash) {
    // A slash gets a blank when no other slash stands next to it, at the end of the text too. Runs
    // of two or three stay as they are.
    const std::pair<QString, QString> cases[] = {
        {u"a/b"_qs, u"a/ b"_qs},
        {u"a//b"_qs, u"a//b"_qs},
        {u"x:a/y:b/z:c"_qs, u"x:a/ y:b/ z:c"_qs},
        {u"/"_qs, u"/ "_qs},
        {u"a///b"_qs, u"a///b"_qs},
        {QString(), QString()},
    };
    for (const auto& [tag, shown] : cases)
        EXPECT_EQ(CDlgSortDefinition::XMPDisplayText(tag), shown) << tag.toStdString();
}

TEST_F(DlgSortDefinitionTest, AddedFieldsGoAfterTheSelectedCriterionOrAtTheStart) {
    // The new row is the selected one plus 1, which also covers no selection: -1 gives row 0, 0
    // gives row 1, and 1 puts the field at the end.
    struct Case {
        int selected; // -1: none
        QStringList expected;
    };
    // "By shot": the EXIF date, then the file name; "Folder" is added.
    const Case cases[] = {
        {-1, {u"Folder"_qs, u"Image Date and Time (EXIF)"_qs, u"File Name"_qs}},
        {0, {u"Image Date and Time (EXIF)"_qs, u"Folder"_qs, u"File Name"_qs}},
        {1, {u"Image Date and Time (EXIF)"_qs, u"File Name"_qs, u"Folder"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const auto dialog = Make();
        Choose(*dialog, u"By shot"_qs);
        dialog->Sequence().SelectRow(c.selected);
        Select(dialog->Available(), u"Folder"_qs);
        dialog->AddField();
        EXPECT_EQ(Texts(dialog->Sequence()), c.expected);
        // The added field becomes the selected one, so the next field added would go right behind
        // it.
        EXPECT_EQ(dialog->Sequence().SelectedRow(), int(c.expected.indexOf(u"Folder"_qs)));
        EXPECT_EQ(dialog->Available().FindText(u"Folder"_qs), -1);
        EXPECT_TRUE(dialog->IsChanged());
        // The data of a row has to equal its position, so the rows behind an inserted one must be
        // numbered anew.
        for (int row = 0; row < dialog->Sequence().count(); ++row)
            EXPECT_EQ(dialog->Sequence().item(row)->data(Qt::UserRole).toInt(), row);
    }
}

TEST_F(DlgSortDefinitionTest, AnEmptySequenceTakesTheFieldAndRemovingSortsItBackIn) {
    m_working.push_back(Preset(u"Empty"_qs, {}));
    const auto dialog = Make();
    Choose(*dialog, u"Empty"_qs);
    ASSERT_EQ(dialog->Sequence().count(), 0);
    Select(dialog->Available(), u"ShootDate"_qs);
    dialog->AddField();
    EXPECT_EQ(Texts(dialog->Sequence()), QStringList{u"ShootDate"_qs});
    dialog->Sequence().SelectRow(0);
    dialog->RemoveField();
    EXPECT_EQ(dialog->Sequence().count(), 0);
    // The removed field returns to its sorted place and is selected there. Appending it would give
    // count() - 1.
    const int back = dialog->Available().FindText(u"ShootDate"_qs);
    EXPECT_EQ(dialog->Available().SelectedRow(), back);
    EXPECT_EQ(back, dialog->Available().count() - 2); // before "UpdateDates"
}

TEST_F(DlgSortDefinitionTest, MovingKeepsTheMovedCriterionSelected) {
    // The first number of a pair is the field (1 file name, 4 file size, 5 image width), the
    // second its direction.
    m_working.push_back(Preset(u"Three"_qs, {{1, 0}, {4, 0}, {5, 0}}));
    const auto dialog = Make();
    Choose(*dialog, u"Three"_qs);
    dialog->Sequence().SelectRow(2);
    dialog->MoveUp();
    EXPECT_EQ(Texts(dialog->Sequence()), (QStringList{u"File Name"_qs, u"Image Width"_qs, u"File Size"_qs}));
    EXPECT_EQ(dialog->Sequence().SelectedRow(), 1);
    dialog->MoveUp();
    // Row 2 reached the top with the second move, so this one must change neither the order nor
    // the selection. The three moves down do the same at the other end.
    dialog->MoveUp(); // the first stays first
    EXPECT_EQ(Texts(dialog->Sequence()), (QStringList{u"Image Width"_qs, u"File Name"_qs, u"File Size"_qs}));
    EXPECT_EQ(dialog->Sequence().SelectedRow(), 0);
    dialog->MoveDown();
    dialog->MoveDown();
    dialog->MoveDown(); // the last stays last
    EXPECT_EQ(Texts(dialog->Sequence()), (QStringList{u"File Name"_qs, u"File Size"_qs, u"Image Width"_qs}));
    EXPECT_EQ(dialog->Sequence().SelectedRow(), 2);
}

TEST_F(DlgSortDefinitionTest, TheButtonsFollowTheListsAndTheCombo) {
    m_working.push_back(Preset(u"Empty"_qs, {}));
    m_working.push_back(Preset(u"Three"_qs, {{1, 0}, {4, 0}, {5, 0}}));
    const auto dialog = Make();
    struct Case {
        QString preset;
        int selected;
        QString typed; // null: the entry's own text
        bool remove, up, down, save, erase;
    };
    // Remove needs a sequence that is not empty, even without a selection. Up needs a row above
    // the selected one and Down a row below it, so with no selection, as -1, Down is on and Up is
    // off. Save needs at least one criterion and a name, known or new. Delete needs the name of an
    // existing preset other than the standard one; an empty preset can be deleted.
    const Case cases[] = {
        {u"Three"_qs, -1, QString(), true, false, true, true, true},
        {u"Three"_qs, 0, QString(), true, false, true, true, true},
        {u"Three"_qs, 1, QString(), true, true, true, true, true},
        {u"Three"_qs, 2, QString(), true, true, false, true, true},
        {u"Empty"_qs, -1, QString(), false, false, false, false, true},
        {m_standard.Name(), 0, QString(), true, false, true, true, false},
        {u"Three"_qs, 0, u""_qs, true, false, true, false, false},
        {u"Three"_qs, 0, u"New name"_qs, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.preset + u" "_qs + QString::number(c.selected) + u" "_qs + c.typed).toStdString());
        Choose(*dialog, c.preset);
        dialog->Sequence().SelectRow(c.selected);
        // The text is typed last, since choosing an entry puts that entry's own name into the edit
        // field.
        if (!c.typed.isNull())
            dialog->Presets().setEditText(c.typed);
        EXPECT_TRUE(dialog->Button(CDlgSortDefinition::IdAdd).isEnabled());
        EXPECT_EQ(dialog->Button(CDlgSortDefinition::IdRemove).isEnabled(), c.remove);
        EXPECT_EQ(dialog->Button(CDlgSortDefinition::IdUp).isEnabled(), c.up);
        EXPECT_EQ(dialog->Button(CDlgSortDefinition::IdDown).isEnabled(), c.down);
        EXPECT_EQ(dialog->Button(CDlgSortDefinition::IdSave).isEnabled(), c.save);
        EXPECT_EQ(dialog->Button(CDlgSortDefinition::IdDelete).isEnabled(), c.erase);
    }
}

TEST_F(DlgSortDefinitionTest, SavingUnderAReservedNameShowsTheBoxAndChangesNothing) {
    const auto dialog = Make();
    Choose(*dialog, u"By shot"_qs);
    dialog->Presets().setEditText(u"Light table"_qs);
    dialog->OnSave();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"The name of the sort preset is invalid."_qs));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(m_boxes[0].help, 651u);
    EXPECT_EQ(Names(dialog->SortDefinitions()), Names(m_working));
    // "Light table" comes first in the list and has one criterion, while "By shot" in the dialog
    // has two. An overwrite would therefore show in the size even though the names stayed the
    // same.
    EXPECT_EQ(dialog->SortDefinitions()[0].Items().size(), 1u);
    EXPECT_EQ(dialog->SortDefinitions()[0].Items()[0].Attribute, 11);
}

TEST_F(DlgSortDefinitionTest, SavingANewNameAddsItAndSelectsTheExactEntry) {
    const auto dialog = Make();
    Choose(*dialog, u"Date"_qs);
    // "date" beside "Date": the exact entry is selected, so the next Save writes "date".
    dialog->Presets().setEditText(u"date"_qs);
    dialog->OnSave();
    EXPECT_EQ(dialog->Presets().currentText(), u"date"_qs);
    Select(dialog->Available(), u"Folder"_qs);
    dialog->AddField();
    dialog->OnSave();
    const auto& list = dialog->SortDefinitions();
    // Compares with case, because "date" and "Date" are two presets here. The field added after
    // the first save must land in "date", which then has 2 criteria; had the combo gone to "Date",
    // that one would have grown from its single criterion.
    const auto named = [&](const QString& name) {
        return std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.Name() == name; });
    };
    ASSERT_NE(named(u"date"_qs), list.end());
    EXPECT_EQ(named(u"date"_qs)->Items().size(), 2u);
    EXPECT_EQ(named(u"Date"_qs)->Items().size(), 1u);
}

TEST_F(DlgSortDefinitionTest, ChoosingAnotherPresetAsksToSaveTheChangedOne) {
    // Moving the file name up makes it the first criterion of "By shot". Yes stores that order, so
    // attribute 1 leads; No drops it and the EXIF date, 13, stays first. With both answers the
    // newly chosen preset is loaded and the change mark is gone.
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        m_boxes.clear();
        m_answers = {answer};
        const auto dialog = Make();
        Choose(*dialog, u"By shot"_qs);
        dialog->Sequence().SelectRow(1);
        dialog->MoveUp();
        Choose(*dialog, u"Date"_qs);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, u"Do you want to save the current settings as 'By shot'?"_qs);
        EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(m_boxes[0].help, 650u);
        EXPECT_FALSE(dialog->IsChanged());
        EXPECT_EQ(Texts(dialog->Sequence()), QStringList{u"File Name"_qs});
        const CTQSortDefinition& byShot = dialog->SortDefinitions()[1];
        EXPECT_EQ(byShot.Items()[0].Attribute, answer == IDYES ? 1 : 13);
        // Nothing more is asked for the saved or dropped changes.
        Choose(*dialog, u"By shot"_qs);
        EXPECT_EQ(m_boxes.size(), 1u);
    }
}

TEST_F(DlgSortDefinitionTest, OKAsksFirstAndHandsBackReservedThenShownPresetsAlphabetically) {
    m_answers = {IDYES};
    const auto dialog = Make();
    Choose(*dialog, u"Date"_qs);
    Select(dialog->Available(), u"ShootDate"_qs);
    dialog->AddField();
    dialog->accept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"Do you want to save the current settings as 'Date'?"_qs);
    EXPECT_EQ(dialog->result(), IDOK);
    QStringList shown = {u"By shot"_qs, u"Date"_qs, m_standard.Name()};
    std::sort(shown.begin(), shown.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Both reserved presets are kept, in their old order, before the others.
    EXPECT_EQ(Names(dialog->SortDefinitions()), QStringList({u"Light table"_qs, u"Manual 2"_qs}) + shown);
    const auto& list = dialog->SortDefinitions();
    // The two reserved presets stand in front, so the position among the shown ones is shifted by
    // 2.
    const CTQSortDefinition& date = list[size_t(2 + shown.indexOf(u"Date"_qs))];
    ASSERT_EQ(date.Items().size(), 2u);
    // Without a selected criterion the field went first.
    EXPECT_EQ(date.Items()[0].Attribute, 9);
    EXPECT_EQ(date.Items()[0].PropertyName, u"ShootDate"_qs);
    EXPECT_EQ(date.Items()[0].PropertyId, m_shootDateId);
    EXPECT_EQ(date.Items()[1].Attribute, 1);
}

TEST_F(DlgSortDefinitionTest, APresetEmptiedAndSavedIsAbsentAfterOK) {
    const auto dialog = Make();
    Choose(*dialog, u"By shot"_qs);
    // "By shot" has two criteria; removing row 0 twice empties it, since the second moves up after
    // the first removal.
    for (int i = 0; i < 2; ++i) {
        dialog->Sequence().SelectRow(0);
        dialog->RemoveField();
    }
    m_answers = {IDYES};
    // Leaving the emptied preset asks as for other changes, and Yes saves it without criteria. It
    // is accept() that hands back the list without it.
    Choose(*dialog, u"Date"_qs);
    EXPECT_EQ(m_boxes.size(), 1u);
    dialog->accept();
    EXPECT_FALSE(Names(dialog->SortDefinitions()).contains(u"By shot"_qs));
    EXPECT_TRUE(Names(dialog->SortDefinitions()).contains(u"Date"_qs));
}

TEST_F(DlgSortDefinitionTest, XMPAndPropertyCriteriaKeepTheirNames) {
    CTQSortDefinition mixed = Preset(u"Mixed"_qs, {{14, 1}, {9, 0}});
    // Preset() takes just the attribute and the direction, so the tag, the name and the column id
    // are filled in by hand.
    mixed.Items()[0].XMPTag = u"dc:subject[1]"_qs;
    mixed.Items()[1].PropertyName = u"ShootDate"_qs;
    mixed.Items()[1].PropertyId = m_shootDateId;
    m_working.push_back(mixed);
    const auto dialog = Make();
    Choose(*dialog, u"Mixed"_qs);
    EXPECT_EQ(Texts(dialog->Sequence()), (QStringList{u"dc:subject[1]"_qs, u"ShootDate"_qs}));
    EXPECT_EQ(dialog->Sequence().Item(0).direction, 1);
    // Both left the available list.
    EXPECT_EQ(dialog->Available().FindText(u"dc:subject[1]"_qs), -1);
    EXPECT_EQ(dialog->Available().FindText(u"ShootDate"_qs), -1);
    // Swapping the rows must carry the key, the id and the direction along with each criterion.
    // After saving, the property stands first with its id, and the tag second, still descending
    // and without a property name left over from the row it changed places with.
    dialog->Sequence().SelectRow(1);
    dialog->MoveUp();
    dialog->OnSave();
    const CTQSortDefinition& saved = dialog->SortDefinitions().back();
    ASSERT_EQ(saved.Items().size(), 2u);
    EXPECT_EQ(saved.Items()[0].PropertyName, u"ShootDate"_qs);
    EXPECT_EQ(saved.Items()[0].PropertyId, m_shootDateId);
    EXPECT_EQ(saved.Items()[1].XMPTag, u"dc:subject[1]"_qs);
    EXPECT_EQ(saved.Items()[1].Order, STQSortItemDefinition::Descending);
    EXPECT_TRUE(saved.Items()[1].PropertyName.isEmpty());
}

TEST_F(DlgSortDefinitionTest, DeleteReselectsAtTheSameIndexElseTheLast) {
    // Replaces the whole list, leaving out the standard and the reserved presets, so that the
    // combo can be emptied. Deleting "B" at index 1 moves "C" there, and it is selected. Deleting
    // "C" leaves no entry at index 1, so the last one, "A", is taken. After that nothing is left
    // to load, and the file name goes back to the available fields.
    m_working = {Preset(u"A"_qs, {{1, 0}}), Preset(u"B"_qs, {{4, 0}}), Preset(u"C"_qs, {{5, 0}})};
    const auto dialog = Make();
    Choose(*dialog, u"B"_qs);
    dialog->OnDelete();
    EXPECT_EQ(dialog->Presets().currentText(), u"C"_qs);
    EXPECT_EQ(Texts(dialog->Sequence()), QStringList{u"Image Width"_qs});
    dialog->OnDelete();
    EXPECT_EQ(dialog->Presets().currentText(), u"A"_qs);
    EXPECT_EQ(Texts(dialog->Sequence()), QStringList{u"File Name"_qs});
    dialog->OnDelete();
    EXPECT_EQ(dialog->Presets().count(), 0);
    EXPECT_EQ(dialog->Sequence().count(), 0);
    EXPECT_GE(dialog->Available().FindText(u"File Name"_qs), 0);
    EXPECT_TRUE(dialog->SortDefinitions().empty());
}

TEST_F(DlgSortDefinitionTest, TheStandardPresetIsNeverDeleted) {
    const auto dialog = Make();
    Choose(*dialog, m_standard.Name());
    // The Delete button is disabled for this preset, so the handler is called directly to show
    // that it refuses by itself.
    dialog->OnDelete();
    EXPECT_EQ(Names(dialog->SortDefinitions()), Names(m_working));
}

TEST_F(DlgSortDefinitionTest, AClickOnTheArrowTogglesItAndADoubleClickThereKeepsTheCriterion) {
    const auto dialog = Make();
    dialog->show();
    // The arrow and tile positions used for the clicks come from the laid-out list, so the window
    // has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    Choose(*dialog, u"Date"_qs);
    CSDListBox& sequence = dialog->Sequence();
    const QPoint arrow = sequence.ArrowRect(0).center();
    QTest::mouseClick(sequence.viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(sequence.Item(0).direction, 1);
    EXPECT_TRUE(dialog->IsChanged());
    // A double click is a press and the double click: one toggle, no removal.
    QTest::mouseClick(sequence.viewport(), Qt::LeftButton, {}, arrow);
    // The first click set the direction to 1 and the second set it back to 0. If the double click
    // toggled as well, it would end at 1, and if it counted as one on the tile, the row would be
    // gone.
    QTest::mouseDClick(sequence.viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(sequence.count(), 1);
    EXPECT_EQ(sequence.Item(0).direction, 0);
    // Elsewhere on the tile the double click removes it.
    QTest::mouseDClick(sequence.viewport(), Qt::LeftButton, {}, sequence.visualItemRect(sequence.item(0)).center());
    EXPECT_EQ(sequence.count(), 0);
}

TEST_F(DlgSortDefinitionTest, AFailingEditEndsWithCancelAndLeavesTheCallersList) {
    const std::vector<CTQSortDefinition> callers = m_working;
    CFailingSortDialog dialog(m_engine, u"Holidays"_qs);
    // The dialog works on its own copy, which has to be in place before OnInitDialog fills the
    // combo from it.
    dialog.SortDefinitions() = callers;
    dialog.m_failMove = true;
    dialog.OnInitDialog();
    Choose(dialog, u"Date"_qs);
    dialog.Available().SelectRow(0);
    // The exception from MoveToSequence must not leave this call. The dialog logs it and starts to
    // end.
    dialog.AddField();
    dialog.accept(); // too late: the dialog is ending
    // Runs the pending events, so that an end put off to the event loop has taken place before the
    // result is read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(Names(callers), Names(m_working));
    EXPECT_TRUE(LogText().contains(u"DlgSortDefinition"_qs));
}

TEST_F(DlgSortDefinitionTest, AFailingStartUpEndsWithCancel) {
    CFailingSortDialog dialog(m_engine, u"Holidays"_qs);
    // Set before OnInitDialog, which fills the available fields and so runs into the exception. It
    // must be caught there too, and its text has to reach the log.
    dialog.m_failFill = true;
    dialog.OnInitDialog();
    QApplication::processEvents();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_TRUE(LogText().contains(u"fill"_qs));
}
