/*
 * Opens the splasher editor on lists stored through the engine, edits them as a user would, and
 * compares the dialog's working copy with the engine's stored list. Splashers() shows what the
 * dialog has taken over, GroupSplashers() what accept has written; after a cancel or a failed
 * write the second must be unchanged. A test that needs a list stores it before it opens the
 * dialog. Helpers find items by name because the list is shown sorted while the splashers keep
 * their stored order.
 */
#include "GroupDialogFixture.h"
#include "TQCoreResultCodes.h"
#include "TQWnd.h"
#include "dialogs/DlgGroupSplasher.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Splasher = CTQWinEngine::SGroupSplasher;

// Files and three categories ("Beach" holds the first file, "City" the second); splashers
// are stored through the engine.
class GroupSplasherTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        m_files = AddFiles(3);
        m_beach = AddCategory(u"Beach"_qs, {m_files[0]});
        m_city = AddCategory(u"City"_qs, {m_files[1]});
        // Holds no file, so a tick on it can come from a splasher but not from the selected files.
        m_hills = AddCategory(u"Hills"_qs);
    }

    void Store(const std::vector<Splasher>& splashers) {
        // Replaces the whole stored list, so a loop can start each round from the same splashers.
        ASSERT_EQ(m_engine.SetGroupSplashers(splashers), TQErr::Ok);
    }
    std::unique_ptr<CDlgGroupSplasher> Open(std::vector<uint32_t> files = {}) {
        auto dialog = std::make_unique<CDlgGroupSplasher>(&m_engine, std::move(files));
        dialog->show();
        return dialog;
    }
    static QListWidgetItem* Item(CDlgGroupSplasher& dialog, const QString& name) {
        const QList<QListWidgetItem*> found = dialog.List().findItems(name, Qt::MatchExactly);
        // Null when no item has the name, which some tests use as their check; with equal names
        // the first match is returned.
        return found.isEmpty() ? nullptr : found.front();
    }
    static QStringList Names(CDlgGroupSplasher& dialog) {
        QStringList names;
        for (int row = 0; row < dialog.List().count(); ++row)
            names << dialog.List().item(row)->text();
        return names;
    }
    static QLineEdit* OpenEditor(CDlgGroupSplasher& dialog) {
        // Opening or removing an editor can still be waiting in the event queue, so events run
        // before the search. Item views make their editors children of the viewport, and null
        // means that no label is being edited.
        QCoreApplication::processEvents();
        return dialog.List().viewport()->findChild<QLineEdit*>();
    }
    // Ends the label edit Add started with the text, as Enter in the editor does.
    static void FinishEdit(CDlgGroupSplasher& dialog, const QString& text) {
        QLineEdit* editor = OpenEditor(dialog);
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter makes the delegate commit through a queued call, so the rename has not happened
        // until events have run.
        QCoreApplication::processEvents();
    }
    static QSet<uint32_t> Ticked(CDlgGroupSplasher& dialog) {
        std::vector<uint32_t> keys;
        dialog.Tree().GetCheckedItems(keys);
        // A set, so that tests can compare ticks without depending on the order in which the tree
        // reports them.
        return QSet<uint32_t>(keys.begin(), keys.end());
    }
    void RefuseWrites() {
        // A SQLite trigger handles one event, so inserting and updating need one each: the first
        // is refuse_INSERT, BEFORE INSERT. TEMP ties them to this connection and keeps them out of
        // the database file, and RAISE(ABORT) makes the statement fail.
        for (const char* when : {"INSERT", "UPDATE"})
            ASSERT_EQ(m_engine.DB()->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON b4tset "
                                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                 .arg(QString::fromLatin1(when))),
                      0);
    }

    // Add, name the new splasher "Travel", tick two categories, type "tr", OK.
    void AddsTravel(bool empty);

    std::vector<uint32_t> m_files;
    uint32_t m_beach = 0;
    uint32_t m_city = 0;
    uint32_t m_hills = 0;
};

TEST_F(GroupSplasherTest, TheFilesButtonAndItsExplanationShowOnlyWithFiles) {
    Store({MakeSplasher(u"One"_qs, u"1"_qs)});
    for (const bool withFiles : {false, true}) {
        SCOPED_TRACE(withFiles);
        auto dialog = Open(withFiles ? m_files : std::vector<uint32_t>());
        // isVisible needs the window itself to be on screen, which is why Open shows the dialog.
        EXPECT_EQ(dialog->SetCategoriesButton().isVisible(), withFiles);
        EXPECT_EQ(dialog->SetCategoriesButton().isEnabled(), withFiles);
        EXPECT_EQ(dialog->SetExplanation().isVisible(), withFiles);
        EXPECT_EQ(dialog->windowTitle(), u"Category Splashers"_qs);
        EXPECT_EQ(CTQWnd::GetDlgItem(dialog.get(), CDlgGroupSplasher::IdSetCategories), &dialog->SetCategoriesButton());
    }
}

TEST_F(GroupSplasherTest, OpensOnTheFirstSortedSplasherWithItsTicksAndCode) {
    // "Zoo" is stored first, so opening on "Alps" shows that the sorted list decides and not the
    // stored order.
    Store({MakeSplasher(u"Zoo"_qs, u"z"_qs, {m_city}), MakeSplasher(u"Alps"_qs, u"al"_qs, {m_beach, m_hills})});
    auto dialog = Open();
    EXPECT_EQ(Names(*dialog), (QStringList{u"Alps"_qs, u"Zoo"_qs}));
    EXPECT_EQ(dialog->CodeEdit().text(), u"al"_qs);
    EXPECT_EQ(Ticked(*dialog), (QSet<uint32_t>{m_beach, m_hills}));
    EXPECT_TRUE(dialog->DeleteButton().isEnabled());
}

TEST_F(GroupSplasherTest, AnEmptyListDisablesEditingUntilAddAndOkWritesItEmpty) {
    Store({MakeSplasher(u"Old"_qs, u"o"_qs)});
    auto dialog = Open();
    dialog->Delete();
    EXPECT_FALSE(dialog->DeleteButton().isEnabled());
    EXPECT_FALSE(dialog->Tree().isEnabled());
    EXPECT_FALSE(dialog->CodeEdit().isEnabled());
    dialog->accept();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_TRUE(m_engine.GroupSplashers().empty());
    // The first dialog became empty by deleting, this one loads an empty list; both have to end up
    // with editing disabled.
    auto again = Open();
    EXPECT_FALSE(again->CodeEdit().isEnabled());
    again->Add();
    EXPECT_TRUE(again->DeleteButton().isEnabled());
    EXPECT_TRUE(again->Tree().isEnabled());
    EXPECT_TRUE(again->CodeEdit().isEnabled());
}

// Moving away from a splasher takes its code over first; a refused code keeps the user there.
TEST_F(GroupSplasherTest, MovingAwayChecksTheCodeAndStaysOnARefusedOne) {
    // Blanks alone count as no code, "abc" already belongs to "One", "ABC" passes because codes
    // that differ in case are different, and "  new " is taken over as "new".
    const struct {
        const char16_t* code;
        uint32_t message;
        bool moves;
    } cases[] = {{u"   ", 1008, false}, {u"abc", 999, false}, {u"ABC", 0, true}, {u"  new ", 0, true}};
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        Store({MakeSplasher(u"One"_qs, u"abc"_qs), MakeSplasher(u"Two"_qs, u"x"_qs)});
        m_boxes.clear();
        auto dialog = Open();
        // The dialog opens on "One", so the test goes to "Two" first, types there and then tries
        // to go back.
        dialog->List().setCurrentItem(Item(*dialog, u"Two"_qs));
        dialog->CodeEdit().setText(code);
        dialog->List().setCurrentItem(Item(*dialog, u"One"_qs));
        const QString on = c.moves ? u"One"_qs : u"Two"_qs;
        // The list keeps selection and current item apart, and a refused move has to put both
        // back.
        ASSERT_EQ(dialog->List().selectedItems().size(), 1);
        EXPECT_EQ(dialog->List().selectedItems().front()->text(), on);
        EXPECT_EQ(dialog->List().currentItem()->text(), on);
        if (c.message) {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].helpId, c.message);
            EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
            // The refused text stays as typed, blanks included, for the user to correct.
            EXPECT_EQ(dialog->CodeEdit().text(), code);
        } else {
            EXPECT_TRUE(m_boxes.empty());
            // Index 1 is "Two" in stored order: the splasher that was left gets the trimmed code,
            // while the field already shows the code of "One".
            EXPECT_EQ(dialog->Splashers()[1].Code, code.trimmed());
            EXPECT_EQ(dialog->CodeEdit().text(), u"abc"_qs);
        }
    }
}

TEST_F(GroupSplasherTest, ARefusedDuplicateCodeNamesTheSplasherThatHasIt) {
    Store({MakeSplasher(u"One"_qs, u"abc"_qs), MakeSplasher(u"Two"_qs, u"x"_qs)});
    auto dialog = Open();
    dialog->List().setCurrentItem(Item(*dialog, u"Two"_qs));
    dialog->CodeEdit().setText(u"abc"_qs);
    // OK runs the same check of the code as moving away, here without any change of the current
    // item.
    dialog->accept();
    ASSERT_EQ(m_boxes.size(), 1u);
    // The message has to name the owner of the code, "One", and not "Two", which is being edited.
    EXPECT_TRUE(m_boxes[0].text.contains(u"'One'"_qs));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(GroupSplasherTest, RenamesKeepNamesUniqueAndNonEmpty) {
    const struct {
        const char16_t* typed;
        const char16_t* shown;
        bool message;
    } cases[] = {
        {u"One", u"One", false}, {u"", u"One", false},          {u"Two", u"One", true},
        {u" New ", u"New", false}, {u"one", u"one", false},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        Store({MakeSplasher(u"One"_qs, u"1"_qs), MakeSplasher(u"Two"_qs, u"2"_qs)});
        m_boxes.clear();
        auto dialog = Open();
        QListWidgetItem* item = Item(*dialog, u"One"_qs);
        // Setting the text emits the list's itemChanged signal, so the name is checked without
        // going through an editor.
        item->setText(typed);
        const QString shown = QString::fromUtf16(c.shown);
        EXPECT_EQ(item->text(), shown);
        EXPECT_EQ(m_boxes.size(), c.message ? 1u : 0u);
        // After the refused name the label is open for editing again, and the accept below has to
        // work in that state too.
        EXPECT_EQ(OpenEditor(*dialog) != nullptr, c.message);
        dialog->accept();
        ASSERT_EQ(m_engine.GroupSplashers().size(), 2u);
        EXPECT_EQ(m_engine.GroupSplashers()[0].Name, shown);
        EXPECT_EQ(m_engine.GroupSplashers()[1].Name, u"Two"_qs);
    }
}

TEST_F(GroupSplasherTest, AnAddedSplasherBecomesCurrentAndOkStoresItsTicksAndCode) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        Store(empty ? std::vector<Splasher>() : std::vector<Splasher>{MakeSplasher(u"Other"_qs, u"o"_qs, {m_hills})});
        AddsTravel(empty);
    }
}

void GroupSplasherTest::AddsTravel(bool empty) {
    auto dialog = Open();
    dialog->Add();
    FinishEdit(*dialog, u"Travel"_qs);
    ASSERT_EQ(dialog->List().selectedItems().size(), 1);
    EXPECT_EQ(dialog->List().selectedItems().front()->text(), u"Travel"_qs);
    dialog->Tree().SetCheckedItems({m_beach, m_city}, false);
    dialog->CodeEdit().setText(u"tr"_qs);
    dialog->accept();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    ASSERT_EQ(m_engine.GroupSplashers().size(), empty ? 1u : 2u);
    // A new splasher goes to the end of the stored list, behind "Other" when there is one.
    const Splasher& stored = m_engine.GroupSplashers().back();
    EXPECT_EQ(stored.Name, u"Travel"_qs);
    EXPECT_EQ(stored.Code, u"tr"_qs);
    EXPECT_TRUE(stored.Groups[m_beach]);
    EXPECT_TRUE(stored.Groups[m_city]);
    // Exactly two: a tick on "Hills" left over from "Other" would make it three.
    EXPECT_EQ(stored.Groups.Count(), 2u);
    if (!empty) {
        ASSERT_EQ(m_engine.GroupSplashers().size(), 2u);
        EXPECT_EQ(m_engine.GroupSplashers()[0].Code, u"o"_qs);
        // The ticks and the code entered for "Travel" must not have been written into the splasher
        // that was current before.
        EXPECT_EQ(m_engine.GroupSplashers()[0].Groups.Count(), 1u);
    }
}

TEST_F(GroupSplasherTest, AddDeleteAddAndRenameNeverLeaveTwoSplashersOfOneName) {
    Store({MakeSplasher(u"Splasher 0"_qs, u"a"_qs)});
    auto dialog = Open();
    dialog->Add();
    FinishEdit(*dialog, u"Splasher 1"_qs);
    dialog->List().setCurrentItem(Item(*dialog, u"Splasher 0"_qs));
    dialog->Delete();
    // One item again: a name numbered by the count alone would be the remaining one's.
    dialog->Add();
    FinishEdit(*dialog, u"Splasher 1"_qs);
    // The remaining splasher is already called "Splasher 1", so the second rename is refused with
    // one message and the new item keeps the name that Add gave it.
    EXPECT_EQ(m_boxes.size(), 1u);
    QSet<QString> names;
    for (const Splasher& splasher : dialog->Splashers())
        names.insert(splasher.Name);
    EXPECT_EQ(dialog->Splashers().size(), 2u);
    // A set drops duplicates, so equal sizes mean that no two splashers share a name.
    EXPECT_EQ(names.size(), qsizetype(dialog->Splashers().size()));
    EXPECT_EQ(dialog->List().count(), int(dialog->Splashers().size()));
    // Looks up the working copy's names in the list, so a name put back in one but not in the
    // other is found.
    for (const Splasher& splasher : dialog->Splashers())
        EXPECT_NE(Item(*dialog, splasher.Name), nullptr) << splasher.Name.toStdString();
}

TEST_F(GroupSplasherTest, DeleteThenCancelWritesNothingAndOkKeepsOrderAndCarriedFields) {
    Splasher first = MakeSplasher(u"B first"_qs, u"b"_qs, {m_beach});
    // MakeSplasher does not set these fields, so the test fills them by hand. Using the first and
    // the last of the 32 bytes of Extra makes a copy that stops short fail.
    first.Value1 = 7;
    first.Value2 = 0xFFFFFFFF;
    first.Extra[0] = 1;
    first.Extra[31] = 0xAB;
    // Sorted, "A second" is in row 0, but it is stored at index 1. A delete that took the row for
    // the index would remove "B first".
    Store({first, MakeSplasher(u"A second"_qs, u"a"_qs), MakeSplasher(u"C third"_qs, u"c"_qs)});
    {
        auto dialog = Open();
        dialog->List().setCurrentItem(Item(*dialog, u"C third"_qs));
        dialog->Delete();
        dialog->reject();
        // The delete changed the working copy alone, so after reject the engine still has all
        // three.
        EXPECT_EQ(m_engine.GroupSplashers().size(), 3u);
    }
    auto dialog = Open();
    dialog->List().setCurrentItem(Item(*dialog, u"A second"_qs));
    dialog->Delete();
    dialog->accept();
    const std::vector<Splasher>& stored = m_engine.GroupSplashers();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Name, u"B first"_qs);
    EXPECT_EQ(stored[1].Name, u"C third"_qs);
    EXPECT_EQ(stored[0].Value1, 7u);
    EXPECT_EQ(stored[0].Value2, 0xFFFFFFFFu);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stored[0].Extra), 32),
              QByteArray(reinterpret_cast<const char*>(first.Extra), 32));
    EXPECT_TRUE(stored[0].Groups[m_beach]);
}

TEST_F(GroupSplasherTest, AFailedWriteKeepsTheEditorOpenWithItsEdits) {
    Store({MakeSplasher(u"One"_qs, u"1"_qs)});
    auto dialog = Open();
    dialog->Add();
    FinishEdit(*dialog, u"Two"_qs);
    // Set up after Store, which has to write, and before accept, which must fail.
    RefuseWrites();
    dialog->accept();
    // No code was typed for "Two", yet the single box is the write failure, so the code Add gave
    // it passed the check.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].helpId, CDlgGroupSplasher::WriteFailureHelpId);
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(dialog->isVisible());
    // The working copy keeps both splashers for another try, while the engine still has the one
    // stored before.
    EXPECT_EQ(dialog->Splashers().size(), 2u);
    EXPECT_EQ(m_engine.GroupSplashers().size(), 1u);
}

TEST_F(GroupSplasherTest, OnAReadOnlyDatabaseOkTellsTheListCannotBeKept) {
    Store({MakeSplasher(u"One"_qs, u"1"_qs)});
    // The list has to be stored while the database is writable; the same file is then opened again
    // as read-only.
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    CTQEngine::STQCreateInfo info;
    info.Path = m_dir.Path(u"db.tqd4");
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    auto dialog = Open();
    dialog->CodeEdit().setText(u"changed"_qs);
    dialog->accept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(TQCoreErr::ReadOnly));
    EXPECT_TRUE(dialog->isVisible());
    // The code was taken over before the write was refused, so the edit survives in the dialog but
    // not in the engine.
    EXPECT_EQ(dialog->Splashers()[0].Code, u"changed"_qs);
    EXPECT_EQ(m_engine.GroupSplashers()[0].Code, u"1"_qs);
}

TEST_F(GroupSplasherTest, SetCategoriesAddsTheFilesCategoriesToTheTicks) {
    Store({MakeSplasher(u"One"_qs, u"1"_qs, {m_hills})});
    auto dialog = Open({m_files[0], m_files[1], m_files[2]});
    dialog->SetCategoriesOfFiles();
    // The first file brings "Beach", the second "City" and the third nothing. "Hills" was ticked
    // already and stays, which makes three.
    EXPECT_EQ(Ticked(*dialog),
              (QSet<uint32_t>{m_beach, m_city, m_hills}));
    dialog->accept();
    EXPECT_EQ(m_engine.GroupSplashers()[0].Groups.Count(), 3u);
}

TEST_F(GroupSplasherTest, HelpAsksForTheEditorsOwnPage) {
    auto dialog = Open();
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    const auto previous = CDialogBase::SetHelpHook(
        [&](uint32_t data, uint32_t command) { requests.emplace_back(data, command); });
    QPushButton* help = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == u"&Help"_qs)
            help = button;
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    // The hook writes into a local vector, so the previous one is put back as soon as the click is
    // done.
    CDialogBase::SetHelpHook(previous);
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, uint32_t>>{
                            {CDialogBase::HelpIdBase + CDlgGroupSplasher::TemplateId, CDialogBase::HelpContext}}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(GroupSplasherTest, TenThousandWildSplashersOpenAndALongCodeIsKept) {
    std::vector<Splasher> splashers;
    for (int n = 0; n < 10000; ++n) {
        // Gives empty and repeated texts: 0 and 3 are empty, 1 and 151 both give "s1". The editor
        // would refuse such names or codes when typed, but it has to load them.
        const QString text = n % 3 == 0 ? QString() : u"s%1"_qs.arg(n % 50);
        splashers.push_back(MakeSplasher(text, text));
    }
    Store(splashers);
    auto dialog = Open(m_files);
    // Splashers with equal or empty names are not merged; each gets a row of its own.
    EXPECT_EQ(dialog->List().count(), 10000);
    const QString longCode(1000, u'q');
    dialog->CodeEdit().setText(longCode);
    // Returns true although the rest of the list is full of empty and repeated codes, so those do
    // not block a good code in the current splasher.
    EXPECT_TRUE(dialog->TakeOver());
    EXPECT_EQ(dialog->CodeEdit().text(), longCode);
}

} // namespace
