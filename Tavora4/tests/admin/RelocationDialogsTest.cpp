// The relocation dialogs over a database of real folders: what a folder's new place must
// hold, the questions when it does not, and a drive's folders moved to another card.
#include "AdminDialogFixture.h"

#include "TQFileDialog.h"
#include "TQWnd.h"
#include "admin/DlgRelocate.h"
#include "admin/DlgRelocateDriveNode.h"
#include "res/Tavora4Strings.h"

#include <QTest>

namespace {

// "a/trip" holds "a.jpg", "b.jpg" and the sub-folder "day".
class RelocationDialogsTest : public AdminDialogTest {
protected:
    void SetUp() override {
        AdminDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        Make(u"a/trip/day"_qs, {u"a.jpg"_qs, u"b.jpg"_qs});
        m_trip = Catalogue(u"a/trip"_qs, {u"a.jpg"_qs, u"b.jpg"_qs});
        m_day = Catalogue(u"a/trip/day"_qs);
        // The sub-folder has to be linked to "a/trip" in the records, because the dialogs learn
        // from there what belongs to the folder.
        ASSERT_EQ(Record(m_day).ParentFolder(), m_trip);
    }
    // The texts of the message boxes in the order they were shown, for comparison with whole
    // lists.
    QStringList Shown() const {
        QStringList texts;
        for (const SShownBox& box : m_boxes)
            texts << box.text;
        return texts;
    }
    static QString Text(uint32_t id) { return LoadTavora4String(id); }

    uint32_t m_trip = 0, m_day = 0;
};

TEST_F(RelocationDialogsTest, TheNewPlaceMustHoldEverySubFolderAndFileOrTheUserConfirms) {
    // A missing file and a missing sub-folder raise the same question, and No keeps the dialog
    // open. The folder name "-" is a mark for making no target at all; that case gives an error
    // without a choice, so it needs no answer.
    const struct {
        const char* name;
        QStringList folders; // made below "b/moved"
        QStringList files;   // made in "b/moved"
        std::deque<int> answers;
        QStringList shown;
        bool accepted;
    } cases[] = {
        {"everything there", {u"day"_qs}, {u"a.jpg"_qs, u"b.jpg"_qs}, {}, {}, true},
        {"a file missing, No", {u"day"_qs}, {u"a.jpg"_qs}, {IDNO}, {Text(430)}, false},
        {"a file missing, Yes", {u"day"_qs}, {u"b.jpg"_qs}, {IDYES}, {Text(430)}, true},
        {"the sub-folder missing, No", {}, {u"a.jpg"_qs, u"b.jpg"_qs}, {IDNO}, {Text(430)}, false},
        {"no such place", {u"-"_qs}, {}, {}, {Text(28)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString place = Place(u"b/moved"_qs);
        // Every case uses the same target path, so what the last one made has to go first.
        // Otherwise a file from "everything there" would hide the missing one.
        QDir(place).removeRecursively();
        if (!c.folders.contains(u"-"_qs)) {
            Make(u"b/moved"_qs, c.files);
            for (const QString& folder : c.folders)
                Make(u"b/moved/"_qs + folder);
        }
        m_boxes.clear();
        m_answers = c.answers;
        CDlgRelocate dialog(m_engine, m_trip, QString());
        dialog.show();
        EXPECT_EQ(dialog.OldLocationEdit().text(), Place(u"a/trip/"_qs));
        // Without a suggested place, the new location starts as the old one.
        EXPECT_EQ(dialog.NewLocationEdit().text(), Place(u"a/trip/"_qs));
        EXPECT_TRUE(dialog.OKButton().isEnabled());
        // Blanks around the typed place are dropped.
        dialog.NewLocationEdit().setText(u"  "_qs + place + u" "_qs);
        QTest::mouseClick(&dialog.OKButton(), Qt::LeftButton);
        EXPECT_EQ(Shown(), c.shown);
        // The place without blanks is also written back to the edit box, whether or not the dialog
        // closes.
        EXPECT_EQ(dialog.NewLocationEdit().text(), place);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // The getters are checked only after OK went through; a refused place has no new location
        // to report.
        if (!c.accepted)
            continue;
        EXPECT_EQ(dialog.GetNewURI(), CTQURI(place, true));
        // Label and serial belong to the medium that holds the new place, so the serial has to
        // differ from the one in the old record.
        EXPECT_EQ(dialog.GetMediaLabel(), u"CARDB"_qs);
        EXPECT_FALSE(dialog.GetMediaSerial().isEmpty());
        EXPECT_NE(dialog.GetMediaSerial(), Record(m_trip).MediaSerial());
    }
    // The dialog changes nothing itself.
    EXPECT_EQ(PathOf(m_trip), Place(u"a/trip/"_qs));
    // The boxes are cleared at the start of a case, so this is the box of the last one, "no such
    // place". A case added after it would change what is checked here.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].style, MB_ICONERROR);
}

TEST_F(RelocationDialogsTest, OKIsOfferedHalfASecondAfterTypingWhileThePlaceExists) {
    Make(u"b/other"_qs);
    CDlgRelocate dialog(m_engine, m_trip, Place(u"b/other"_qs));
    dialog.show();
    EXPECT_EQ(dialog.NewLocationEdit().text(), Place(u"b/other"_qs));
    EXPECT_TRUE(dialog.OKButton().isEnabled());
    // The typed letters lead to a place that does not exist.
    QTest::keyClicks(&dialog.NewLocationEdit(), u"xyz"_qs);
    EXPECT_EQ(dialog.CheckTimer().interval(), CDlgRelocate::CheckDelayMs);
    // OK stays as it was until the timer fires, so the disk is not asked at each keystroke.
    EXPECT_TRUE(dialog.OKButton().isEnabled());
    ASSERT_TRUE(FireTimer(dialog, u"3289"_qs));
    EXPECT_FALSE(dialog.OKButton().isEnabled());
    // The folder browser starts at the suggested place; the chosen folder is typed in.
    QString started;
    // Answers in place of a real folder browser. It writes to a local variable, so the previous
    // handler is put back right after the click.
    const TQFileDialog::Handler previous = TQFileDialog::SetHandler([&](TQFileDialog& browser) {
        started = browser.directory().absolutePath();
        EXPECT_EQ(browser.windowTitle(), u"Select the new location of this folder"_qs);
        browser.selectFile(Place(u"a"_qs));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, CDlgRelocate::IdBrowse)),
                      Qt::LeftButton);
    TQFileDialog::SetHandler(previous);
    EXPECT_EQ(started, Place(u"b/other"_qs));
    EXPECT_EQ(dialog.NewLocationEdit().text(), Place(u"a"_qs));
    // A browsed place goes through the same delayed check as a typed one, and OK comes back only
    // once that has run.
    ASSERT_TRUE(FireTimer(dialog, u"3289"_qs));
    EXPECT_TRUE(dialog.OKButton().isEnabled());
}

// "a" holds "trip" (with its sub-folder), "empty" and "third"; "b" holds "trip" and
// "third" but not "empty"; "elsewhere" lies on the plain disk.
class DriveRelocationTest : public RelocationDialogsTest {
protected:
    // "b/empty" is left out on purpose: moving "a/empty" there has to raise the question. It is
    // catalogued between "trip" and "third", so one folder comes before the question and one after
    // it.
    void SetUp() override {
        RelocationDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        Make(u"a/empty"_qs);
        Make(u"a/third"_qs);
        Make(u"elsewhere"_qs);
        m_empty = Catalogue(u"a/empty"_qs);
        m_third = Catalogue(u"a/third"_qs);
        m_elsewhere = Catalogue(u"elsewhere"_qs);
        Make(u"b/trip/day"_qs);
        Make(u"b/third"_qs);
    }
    // Joins path and check state into one text, such as "a/trip/ +" for a checked row below the
    // test's root, so one comparison covers both.
    static QStringList Listed(CDlgRelocateDriveNode& dialog) {
        QStringList texts;
        for (int row = 0; row < dialog.Folders().count(); ++row) {
            const QListWidgetItem* item = dialog.Folders().item(row);
            texts << item->text() + (item->checkState() == Qt::Checked ? u" +"_qs : u" -"_qs);
        }
        return texts;
    }
    uint32_t m_empty = 0, m_third = 0, m_elsewhere = 0;
};

TEST_F(DriveRelocationTest, ListsTheDrivesTopLevelFoldersAndMovesTheCheckedOnesThatExistThere) {
    // "trip" moves before the question about "empty" comes up, so it ends in "b" in both cases.
    // Only "third", which comes after it, depends on the answer.
    const struct {
        const char* name;
        std::deque<int> answers;
        QString third; // where "third" is afterwards
    } cases[] = {
        {"Yes goes on", {IDYES}, u"b/third/"_qs},
        {"No stops", {IDNO}, u"a/third/"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has moved folders to "b", so they are taken back first. RenameFolder()
        // is called only for a folder that is not in its place, and "empty" needs no such step
        // because it does not move in either case.
        for (const auto& [oid, path] : {std::pair{m_trip, u"a/trip"_qs}, {m_third, u"a/third"_qs}})
            if (PathOf(oid) != Place(path + u'/')) {
                ASSERT_EQ(m_engine.RenameFolder(oid, CTQURI(Place(path), true)), TQErr::Ok);
            }
        m_boxes.clear();
        m_answers = c.answers;
        CDlgRelocateDriveNode dialog(m_engine, Place(u"a"_qs));
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"Relocate Drive Node Folders"_qs);
        // "a/trip/day" is not listed, since it goes along with its parent, and "elsewhere" lies
        // outside the drive. Each row starts checked.
        EXPECT_EQ(Listed(dialog), (QStringList{Place(u"a/trip/ +"_qs), Place(u"a/empty/ +"_qs),
                                               Place(u"a/third/ +"_qs)}));
        EXPECT_EQ(dialog.TargetEdit().text(), Place(u"a"_qs));
        EXPECT_TRUE(dialog.OKButton().isEnabled());
        dialog.TargetEdit().setText(Place(u"b"_qs));
        QTest::mouseClick(&dialog.OKButton(), Qt::LeftButton);
        // No stops the remaining moves but does not keep the dialog open or undo what is done.
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, u"Failed to relocate '%1' to '%2'.\r\nTarget folder does not exist or is not "
                                   u"accessible.\r\nDo you want to coninue?"_qs.arg(Place(u"a/empty/"_qs),
                                                                                     Place(u"b/empty/"_qs)));
        EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONWARNING);
        EXPECT_EQ(PathOf(m_trip), Place(u"b/trip/"_qs));
        // The sub-folder was not in the list, yet its path has to follow that of "a/trip".
        EXPECT_EQ(PathOf(m_day), Place(u"b/trip/day/"_qs));
        // The record also takes over the identity of the target medium, not just the new path.
        EXPECT_EQ(Record(m_trip).MediaID(), u"CARDB"_qs);
        EXPECT_EQ(PathOf(m_empty), Place(u"a/empty/"_qs));
        EXPECT_EQ(PathOf(m_third), Place(c.third));
        EXPECT_EQ(PathOf(m_elsewhere), Place(u"elsewhere/"_qs));
    }
}

TEST_F(DriveRelocationTest, AnUncheckedFolderStaysAndADriveWithoutFoldersListsNone) {
    CDlgRelocateDriveNode dialog(m_engine, Place(u"a"_qs));
    dialog.show();
    // Row 0 is "a/trip", the first folder catalogued on this drive.
    for (int row = 0; row < dialog.Folders().count(); ++row)
        dialog.Folders().item(row)->setCheckState(row == 0 ? Qt::Unchecked : Qt::Checked);
    dialog.TargetEdit().setText(Place(u"b"_qs));
    // "a/empty" is still checked and has no target, so one question comes up and needs a Yes for
    // the run to reach "third".
    m_answers = {IDYES};
    dialog.accept();
    EXPECT_EQ(PathOf(m_trip), Place(u"a/trip/"_qs));
    EXPECT_EQ(PathOf(m_third), Place(u"b/third/"_qs));

    // The browser's folder gives its drive: the card's mount point.
    const TQFileDialog::Handler previous = TQFileDialog::SetHandler([&](TQFileDialog& browser) {
        EXPECT_EQ(browser.windowTitle(), u"Select the new target drive"_qs);
        browser.selectFile(Place(u"b/third"_qs));
        return int(QDialog::Accepted);
    });
    // No folder is catalogued below this path and it was not made on disk, so the list is empty
    // and OK starts disabled.
    CDlgRelocateDriveNode empty(m_engine, Place(u"nothing"_qs));
    empty.show();
    EXPECT_EQ(empty.Folders().count(), 0);
    EXPECT_FALSE(empty.OKButton().isEnabled());
    QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&empty, CDlgRelocateDriveNode::IdBrowse)),
                      Qt::LeftButton);
    TQFileDialog::SetHandler(previous);
    // The browser returned "b/third", but the target becomes "b", the root of that card.
    EXPECT_EQ(empty.TargetEdit().text(), Place(u"b"_qs));
    // An existing target is enough for OK, even with nothing in the list.
    EXPECT_TRUE(empty.OKButton().isEnabled());
    m_boxes.clear();
    // With no folders listed there is nothing to ask about and no record to change.
    empty.accept();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(PathOf(m_empty), Place(u"a/empty/"_qs));
}

} // namespace
