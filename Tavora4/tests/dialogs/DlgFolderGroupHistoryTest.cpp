// The "History" dialog over a real database: what it lists for categories and folders,
// the preselection, what Go to, a double click and Cancel return, and the category and
// folder windows' drop-downs running it.
#include "GroupDialogFixture.h"

#include "TQWnd.h"
#include "dbwindow/DBWindow.h"
#include "dbwindow/GroupWindow.h"
#include "dialogs/DlgFolderGroupHistory.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace {

// An id that the tests expect to belong to no category or folder. It serves as an unreadable
// history entry and as a current entry that is not in the list.
constexpr uint32_t Missing = 0x7FFF0001;

// Animals with Dogs below it, Pets; and a second folder beside the fixture's.
class DlgFolderGroupHistoryTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        m_animals = AddCategory(u"Animals"_qs);
        // Created with Animals as its parent, so the dialog lists it by its path, "Animals.Dogs".
        m_dogs = AddCategory(u"Dogs"_qs, {}, 0, m_animals);
        m_pets = AddCategory(u"Pets"_qs);
        CTQFolder folder(CTQURI(u"/archive/"_qs, true), 0, 0);
        ASSERT_EQ(Core().AddFolder(folder), TQErr::Ok);
        // The id is read only after AddFolder has succeeded, since the folder was built without
        // one.
        m_archive = folder.Oid();
    }
    static QStringList Texts(CDlgFolderGroupHistory& dialog) {
        QStringList texts;
        for (int row = 0; row < dialog.Entries().count(); ++row)
            texts << dialog.Entries().item(row)->text();
        return texts;
    }
    // Gives a null string when no row is selected, which the tables use as the expected value for
    // "no preselection".
    static QString Selected(CDlgFolderGroupHistory& dialog) {
        const QList<QListWidgetItem*> selected = dialog.Entries().selectedItems();
        return selected.isEmpty() ? QString() : selected.front()->text();
    }
    static void DoubleClick(CDlgFolderGroupHistory& dialog, int row) {
        QListWidget& list = dialog.Entries();
        // The rows get their places on the first layout, which is otherwise posted.
        list.doItemsLayout();
        // visualItemRect is in the coordinates of the viewport, so the clicks must go to the
        // viewport and not to the list itself.
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    uint32_t m_animals = 0, m_dogs = 0, m_pets = 0, m_archive = 0;
    // The two folders as the dialog lists them.
    const QString photos = CTQURI(u"/photos/"_qs, true).WindowsPath();
    const QString archive = CTQURI(u"/archive/"_qs, true).WindowsPath();
};

// The order comes from the paths, not from the history: {Pets, Missing, Dogs} is listed as
// "Animals.Dogs", "Pets". An unreadable entry is left out and logged once, so two of them give an
// empty list and a count of 2. A current id that is not listed selects nothing.
TEST_F(DlgFolderGroupHistoryTest, ListsTheReadableEntriesByPathWithTheCurrentOneSelected) {
    const struct {
        bool categories;
        std::vector<uint32_t> history;
        uint32_t current;
        QStringList texts;
        QString selected;
        int logged;
    } cases[] = {
        {true, {m_pets, Missing, m_dogs}, m_pets, {u"Animals.Dogs"_qs, u"Pets"_qs}, u"Pets"_qs, 1},
        {true, {m_dogs, m_animals}, m_dogs, {u"Animals"_qs, u"Animals.Dogs"_qs}, u"Animals.Dogs"_qs, 0},
        {true, {m_dogs, m_pets}, Missing, {u"Animals.Dogs"_qs, u"Pets"_qs}, QString(), 0},
        {false, {m_folder, Missing, m_archive}, m_archive, {archive, photos}, archive, 1},
        {false, {Missing, Missing}, Missing, {}, QString(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.join(u'|').toStdString());
        const QString before = LogText();
        CDlgFolderGroupHistory dialog(&m_engine, c.history, c.categories, c.current);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"History"_qs);
        EXPECT_EQ(CTQWnd::GetDlgItem(&dialog, CDlgFolderGroupHistory::IdEntries), &dialog.Entries());
        EXPECT_EQ(Texts(dialog), c.texts);
        EXPECT_EQ(Selected(dialog), c.selected);
        EXPECT_EQ(dialog.GotoButton().text(), u"Go to"_qs);
        // The log keeps growing from case to case, so only the part added since this dialog was
        // built is counted.
        const QString logged = LogText().mid(before.size());
        EXPECT_EQ(logged.count(u"CDlgFolderGroupHistory"_qs), c.logged) << logged.toStdString();
        // The shorter name is also found inside the longer one, so those hits are taken off. One
        // logged entry contains each name once: the shorter is found twice, the longer once, and 2
        // - 1 = 1 remains.
        EXPECT_EQ(logged.count(u"DlgFolderGroupHistory"_qs) - logged.count(u"CDlgFolderGroupHistory"_qs),
                  c.logged);
    }
}

TEST_F(DlgFolderGroupHistoryTest, GoToReturnsTheSelectedEntryAndWithoutOneBeepsAndStaysOpen) {
    CDlgFolderGroupHistory dialog(&m_engine, {m_dogs, m_pets}, true, Missing);
    dialog.show();
    // Go to starts out enabled even though nothing is preselected, so it can be clicked without an
    // entry. That click must beep, leave the dialog open and keep the id at 0.
    EXPECT_TRUE(dialog.GotoButton().isEnabled());
    QTest::mouseClick(&dialog.GotoButton(), Qt::LeftButton);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetOid(), 0u);
    dialog.Entries().setCurrentRow(1);
    EXPECT_TRUE(dialog.GotoButton().isEnabled());
    // Once a selection has been made, clearing it disables the button, unlike the state on
    // opening.
    dialog.Entries().clearSelection();
    EXPECT_FALSE(dialog.GotoButton().isEnabled());
    // Row 1 is Pets, because "Animals.Dogs" sorts before it.
    dialog.Entries().setCurrentRow(1);
    QTest::mouseClick(&dialog.GotoButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetOid(), m_pets);
}

TEST_F(DlgFolderGroupHistoryTest, ADoubleClickGoesToTheEntryAndCancelToNone) {
    CDlgFolderGroupHistory chosen(&m_engine, {m_pets, m_dogs}, true, m_pets);
    chosen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chosen));
    // Row 0 is Dogs although Pets comes first in the history and is preselected, so the id
    // returned must come from the row that was clicked.
    DoubleClick(chosen, 0);
    EXPECT_EQ(chosen.result(), int(QDialog::Accepted));
    EXPECT_EQ(chosen.GetOid(), m_dogs);

    CDlgFolderGroupHistory cancelled(&m_engine, {m_pets, m_dogs}, true, m_pets);
    cancelled.show();
    QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&cancelled, CDlgFolderGroupHistory::IdCancel)),
                      Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), int(QDialog::Rejected));
    // Neither a double click nor Cancel may beep; the beep is for Go to without an entry.
    EXPECT_EQ(m_beeps, 0);
}

// The arrows of the category and folder windows run the dialog modally, each in its mode.
TEST_F(DlgFolderGroupHistoryTest, TheWindowsDropDownsRunTheDialogInTheirModes) {
    const struct {
        const char* window;
        const CGroupWindow::HistoryDialog& run;
        std::vector<uint32_t> history;
        uint32_t preselect;
        // The listed rows followed by the text of the selected one, so a single comparison covers
        // both. For the categories that is "Animals", "Pets" and then "Animals" again as the
        // preselection.
        QStringList shown;
        int row;
        uint32_t chosen;
    } cases[] = {
        {"categories", CGroupWindow::History(), {m_pets, m_animals}, m_animals,
         {u"Animals"_qs, u"Pets"_qs, u"Animals"_qs}, 1, m_pets},
        {"folders", CDBWindow::Services().RunFolderHistory, {m_folder, m_archive}, m_folder,
         {archive, photos, photos}, 0, m_archive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget parent;
        QStringList shown;
        // The call to run below blocks until the dialog closes, so the work on the dialog is
        // queued beforehand and is carried out by the dialog's own event loop. Moved after the
        // call, it would never get to see the dialog.
        QTimer::singleShot(0, &parent, [&] {
            auto* dialog = dynamic_cast<CDlgFolderGroupHistory*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = Texts(*dialog);
            shown << Selected(*dialog);
            DoubleClick(*dialog, c.row);
            // A double click that went astray must not leave the test waiting.
            if (dialog->isVisible())
                dialog->reject();
        });
        uint32_t chosen = 0;
        ASSERT_TRUE(c.run);
        // The same signature serves both windows, and the listed paths show that each runs the
        // dialog in its own mode. The chosen id comes back through the reference, and true tells
        // that an entry was chosen.
        EXPECT_TRUE(c.run(m_engine, c.history, c.preselect, chosen, &parent));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(chosen, c.chosen);
    }
}

} // namespace
