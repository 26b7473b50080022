// The selection tree over a real database: its fill, the engine's notifications, the
// result history, the selection shown in the right pane and the commands.
#include "SelTreeFixture.h"

#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQGroup.h"
#include "TQMemFile.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <cstring>
#include <sqlite3.h>

namespace {

// The hint under which the fixture's relay hands on engine notifications. Tests send it by hand
// where the engine itself is kept silent.
constexpr intptr_t HintEngine = 3;
// The object class put into the hand-made hints that report a changed stored result.
constexpr int32_t ObjectChanged = 13;

// Everything added before Load comes in through the fill, the last result through a notification
// to the loaded tree. The two ways differ: the fill keeps the engine's order of results and drops
// the empty one, while the late arrival sorts the branch and is shown though it is empty.
TEST_F(SelTreeTest, TheFillShowsTheFixedItemsSortedTemplatesAndStoredResultsWithFiles) {
    const uint32_t beta = AddTemplate(u"beta"_qs);
    const uint32_t alpha = AddTemplate(u"Alpha"_qs, true);
    AddTemplate(u"gamma"_qs);
    const uint32_t kept = AddResult(u"Kept"_qs, 2);
    const uint32_t dirty = AddResult(u"Dirty"_qs, 1, true);
    AddResult(u"Empty"_qs, 0);
    Load();
    QStringList top;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        top << m_tree->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{u"My Bookmarks"_qs, u"Selection Templates"_qs, u"Persistent Results"_qs,
                                u"Selection History"_qs}));
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), (QStringList{u"Alpha"_qs, u"beta"_qs, u"gamma"_qs}));
    EXPECT_TRUE(m_tree->TemplatesItem()->isExpanded());
    EXPECT_EQ(Image(Child(m_tree->TemplatesItem(), alpha)), CSelTree::ImageNeedsImages);
    EXPECT_EQ(Image(Child(m_tree->TemplatesItem(), beta)), CSelTree::ImageTemplate);
    // In the engine's order; the result without files is left out.
    EXPECT_EQ(Texts(m_tree->PersistentItem()), (QStringList{u"Kept"_qs, u"Dirty"_qs}));
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), kept)), CSelTree::ImagePersistent);
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), dirty)), CSelTree::ImageDirty);
    EXPECT_EQ(Texts(m_tree->HistoryItem()), QStringList{});
    // The fixed items carry 0 as their data, whereas templates and results carry the OID by which
    // Child finds them.
    for (QTreeWidgetItem* item : {m_tree->BookmarksItem(), m_tree->TemplatesItem(), m_tree->PersistentItem(),
                                  m_tree->HistoryItem()})
        EXPECT_EQ(item->data(0, CSelTree::DataRole).toUInt(), 0u);
    // Load empties the record of host calls after the fill, so this says that nothing has reached
    // the host since then.
    EXPECT_TRUE(m_host.calls.isEmpty()) << m_host.calls.join(u'\n').toStdString();

    // One without files that comes while the database is open is shown, and selected.
    const uint32_t added = AddResult(u"Added"_qs, 0);
    // The fill had left Kept before Dirty; the arrival puts the whole branch in order by name.
    EXPECT_EQ(Texts(m_tree->PersistentItem()), (QStringList{u"Added"_qs, u"Dirty"_qs, u"Kept"_qs}));
    EXPECT_EQ(m_tree->currentItem(), Child(m_tree->PersistentItem(), added));
}

// The damaged result lies between two whole ones, so the fill has to go on after the failure to
// reach Last.
TEST_F(SelTreeTest, ADamagedStoredResultIsLeftOutAndLoggedAndTheOthersShown) {
    const uint32_t first = AddResult(u"First"_qs, 1);
    const uint32_t damaged = AddResult(u"Damaged"_qs, 1);
    AddResult(u"Last"_qs, 1);
    // The record cut in the middle of its result set.
    CTQPersistantSelection stored(damaged);
    ASSERT_EQ(m_engine.GetPersSel(stored), TQErr::Ok);
    CTQMemFile whole(false, 4096, 4096);
    // The engine's own record is written out first, so the bytes start as valid ones and simply
    // end too soon.
    whole << stored;
    CTQMemFile bytes(false, 4096, 4096);
    bytes.SetSize(uint32_t(whole.GetFileSize() / 2));
    std::memcpy(bytes.GetBuffer(), whole.GetBuffer(), size_t(whole.GetFileSize() / 2));
    // Written into the store under the same OID rather than through UpdatePersSel, which takes a
    // whole selection and could not leave half a record behind.
    ASSERT_EQ(Core().Catalog().Store(CTQCatalog::StorePersSel).Set(damaged, bytes, true), SQLITE_OK);
    Load();
    EXPECT_EQ(Texts(m_tree->PersistentItem()), (QStringList{u"First"_qs, u"Last"_qs}));
    // The log entry names the OID, which tells a maintainer which result was left out.
    EXPECT_TRUE(LogText().contains(u"Loading persistant selection %1"_qs.arg(damaged))) << LogText().toStdString();
    EXPECT_NE(Child(m_tree->PersistentItem(), first), nullptr);
}

// The checks follow the engine calls directly, without Settle or an idle hint, so the tree must
// have handled each notification by the time the engine call returns.
TEST_F(SelTreeTest, TemplateNotificationsAddRenewAndRemoveTheirItems) {
    Load();
    const uint32_t zeta = AddTemplate(u"zeta"_qs);
    const uint32_t eta = AddTemplate(u"eta"_qs);
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), (QStringList{u"eta"_qs, u"zeta"_qs}));
    // A new template takes the selection, so eta is current because it came last.
    EXPECT_EQ(m_tree->currentItem(), Child(m_tree->TemplatesItem(), eta));
    CTQSelector changed = Template(zeta);
    // SetSelectionTemplate gets nothing but the selector, so the OID in it has to name the record
    // to be replaced.
    changed.Oid() = zeta;
    changed.Properties().Name = u"Theta"_qs;
    changed.Properties().NeedsOriginals = true;
    ASSERT_EQ(m_engine.SetSelectionTemplate(changed), TQErr::Ok);
    // Looked up by OID, which stays the same while the name and the icon change.
    EXPECT_EQ(Child(m_tree->TemplatesItem(), zeta)->text(0), u"Theta"_qs);
    EXPECT_EQ(Image(Child(m_tree->TemplatesItem(), zeta)), CSelTree::ImageNeedsImages);
    ASSERT_EQ(m_engine.RemoveSelectionTemplate(eta), TQErr::Ok);
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), QStringList{u"Theta"_qs});
}

TEST_F(SelTreeTest, NewTemplateTwiceNamesThemOneAndTwoEachInLabelEditing) {
    Load();
    Select(m_tree->TemplatesItem());
    for (const QString& name : {u"New Template 1"_qs, u"New Template 2"_qs}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Enabled(CSelTree::IdNewTemplate));
        m_tree->RunCommand(CSelTree::IdNewTemplate);
        // The posted work runs before the editor is looked for. The rename tests do without this,
        // as their editor is open when RunCommand returns.
        Settle();
        ASSERT_TRUE(m_tree->IsEditingLabel());
        EXPECT_EQ(m_tree->LabelEditor()->text(), name);
        EXPECT_EQ(m_tree->currentItem()->text(0), name);
        // Escape ends the edit but keeps the template under the name it was stored with. The
        // second round therefore finds number 1 taken and comes to 2.
        FinishEdit(name, Qt::Key_Escape);
    }
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), (QStringList{u"New Template 1"_qs, u"New Template 2"_qs}));
    // A duplicate takes the name directly followed by the first free number.
    Select(m_tree->TemplatesItem()->child(0));
    m_tree->RunCommand(CSelTree::IdDuplicate);
    Settle();
    // Escape drops the typed text, so the check below sees the name the duplicate was given by the
    // command: "New Template 1" with 1 put directly behind it gives "New Template 11".
    FinishEdit(u"New Template 11"_qs, Qt::Key_Escape);
    EXPECT_EQ(Texts(m_tree->TemplatesItem()),
              (QStringList{u"New Template 1"_qs, u"New Template 11"_qs, u"New Template 2"_qs}));
}

// The store is replaced by a function that answers from a list, so the search for a free name runs
// without the engine. The answer 11004 sends the tree on to the next number; any other ends the
// search, and one that is not Ok brings up a single error box.
TEST_F(SelTreeTest, ANewTemplateTriesNumbersWhileTakenAndStopsAtAnyOtherAnswer) {
    Load();
    Select(m_tree->TemplatesItem());
    struct SCase {
        const char* what;
        // Given out in order, one for each attempt. The last one ends the search, and its message
        // is the one a box has to show.
        std::vector<uint32_t> answers;
        // The names offered to the store, one for each answer used.
        QStringList tried;
        size_t boxes;
    } const cases[] = {
        {"taken twice, then stored", {11004, 11004, TQErr::Ok}, {u"New Template 1"_qs, u"New Template 2"_qs, u"New Template 3"_qs}, 0},
        {"a full disk after one taken", {11004, 10008}, {u"New Template 1"_qs, u"New Template 2"_qs}, 1},
        {"a store that fails at once", {TQErr::Error}, {u"New Template 1"_qs}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        QStringList tried;
        size_t answered = 0;
        // Set anew in each round, since the function works on that round's own list of tried names
        // and count of answers.
        m_tree->SetTemplateStore([&](CTQSelector& selector) {
            tried << selector.Properties().Name;
            // A store that keeps failing would keep the search going: the answers end it.
            return answered < c.answers.size() ? c.answers[answered++] : TQErr::Error;
        });
        m_tree->RunCommand(CSelTree::IdNewTemplate);
        EXPECT_EQ(tried, c.tried);
        ASSERT_EQ(m_boxes.size(), c.boxes);
        if (c.boxes != 0) {
            // In the case with 11004 and 10008 the first answer only moves the search from number
            // 1 to 2, so the box must carry the message of 10008.
            EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(c.answers.back()));
            EXPECT_NE(m_boxes[0].style & MB_ICONERROR, 0u);
        }
    }
}

// The cases run in order on the same records and build on each other. Second is first refused the
// name "First" and then takes "first"; the other template becomes "Prime". For the results, Kept
// turns into "OTHER" beside "Other", which is why the last case expects "OTHER" to stay.
TEST_F(SelTreeTest, RenamesRefuseAnExactlyTakenNameAndAcceptADifferenceInCase) {
    const uint32_t first = AddTemplate(u"First"_qs);
    const uint32_t second = AddTemplate(u"Second"_qs);
    const uint32_t kept = AddResult(u"Kept"_qs, 1);
    AddResult(u"Other"_qs, 1);
    Load();
    struct SCase {
        const char* what;
        QTreeWidgetItem* parent;
        uint32_t oid;
        // The text as entered, with its outer blanks; the tree trims it before it is compared or
        // stored.
        QString typed;
        // Expected afterwards both as the item's label and as the name in the stored record.
        QString shown;
        QStringList boxes;
    };
    // Templates and results refuse a taken name with a message of their own, so a mix-up of the
    // two would be noticed.
    const QString templateTaken = LoadTavora4String(5050);
    const QString resultTaken = LoadTavora4String(5052);
    const SCase cases[] = {
        {"template to another's name", m_tree->TemplatesItem(), second, u"First"_qs, u"Second"_qs, {templateTaken}},
        {"template by case only", m_tree->TemplatesItem(), second, u"first"_qs, u"first"_qs, {}},
        {"template trimmed", m_tree->TemplatesItem(), first, u"  Prime  "_qs, u"Prime"_qs, {}},
        {"result to another's name", m_tree->PersistentItem(), kept, u"Other"_qs, u"Kept"_qs, {resultTaken}},
        {"result by case only", m_tree->PersistentItem(), kept, u"OTHER"_qs, u"OTHER"_qs, {}},
        {"a name that trims to empty", m_tree->PersistentItem(), kept, u"   "_qs, u"OTHER"_qs, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        Select(Child(c.parent, c.oid));
        // Each kind of item has its own rename command, so the command is chosen by the branch the
        // item hangs in.
        m_tree->RunCommand(c.parent == m_tree->TemplatesItem() ? CSelTree::IdRenameTemplate : CSelTree::IdRenameResult);
        FinishEdit(c.typed);
        QApplication::processEvents();
        // The item is found again by its OID, because an accepted name can move it within its
        // sorted branch.
        EXPECT_EQ(Child(c.parent, c.oid)->text(0), c.shown);
        EXPECT_EQ(BoxTexts(), c.boxes);
        // A right label alone would not show that the engine took the name, or kept the old one,
        // so the record is read back too.
        if (c.parent == m_tree->TemplatesItem()) {
            EXPECT_EQ(Template(c.oid).Properties().Name, c.shown);
        } else {
            CTQPersistantSelection stored(c.oid);
            ASSERT_EQ(m_engine.GetPersSel(stored), TQErr::Ok);
            EXPECT_EQ(stored.Properties().Name, c.shown);
        }
    }
    // The accepted names are sorted in.
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), (QStringList{u"first"_qs, u"Prime"_qs}));
}

TEST_F(SelTreeTest, AHistoryLabelEditEndsWithTheOldLabel) {
    Load();
    const int32_t entry = AddHistoryEntry(u"Result 1"_qs, nullptr);
    // The relay carries engine notifications only, so hint 5 is sent by hand to bring the new run
    // into the tree.
    Hint(5, 0, uint32_t(entry));
    Select(Child(m_tree->HistoryItem(), uint32_t(entry)));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(m_tree.get(), &f2);
    ASSERT_TRUE(m_tree->IsEditingLabel());
    // The editor does open on a run, and Return would accept the text on a template. Here the edit
    // is dropped, and the next checks look for the old name in the item and in the history entry.
    FinishEdit(u"Renamed"_qs);
    EXPECT_EQ(Texts(m_tree->HistoryItem()), QStringList{u"Result 1"_qs});
    EXPECT_EQ(m_history.GetEntry(entry)->Name, u"Result 1"_qs);
}

TEST_F(SelTreeTest, TheEditorTurnsTheFrameShortcutsOffAndOnOnceForEveryWayItCloses) {
    const uint32_t oid = AddTemplate(u"Kept"_qs);
    Load();
    // Closes the editor in one of three ways: 0 with Return, 1 with Escape, 2 by taking the focus
    // away.
    const auto closeBy = [this](int how) {
        if (how == 2) {
            // The focus goes elsewhere.
            QLineEdit other;
            other.show();
            other.activateWindow();
            // Sent to the editor directly, so the case does not hang on whether the platform moves
            // the focus when another window is activated.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(m_tree->LabelEditor(), &out);
        } else {
            FinishEdit(m_tree->LabelEditor()->text(), how == 0 ? Qt::Key_Return : Qt::Key_Escape);
        }
    };
    for (int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        m_host.calls.clear();
        Select(Child(m_tree->TemplatesItem(), oid));
        m_tree->RunCommand(CSelTree::IdRenameTemplate);
        ASSERT_TRUE(m_tree->IsEditingLabel());
        closeBy(how);
        QApplication::processEvents();
        EXPECT_FALSE(m_tree->IsEditingLabel());
        // Just one 0 on opening and one 1 on closing. An end handled twice, for example by Return
        // and again by the loss of focus that follows, would add a second 1.
        EXPECT_EQ(m_host.Calls(u"EnableAccelerators"_qs),
                  (QStringList{u"EnableAccelerators 0"_qs, u"EnableAccelerators 1"_qs}));
    }
}

TEST_F(SelTreeTest, DeleteInTheOpenEditorEditsTheTextAndDeletesNoTemplate) {
    const uint32_t oid = AddTemplate(u"Kept"_qs);
    Load();
    Select(Child(m_tree->TemplatesItem(), oid));
    m_tree->RunCommand(CSelTree::IdRenameTemplate);
    QLineEdit* editor = m_tree->LabelEditor();
    ASSERT_NE(editor, nullptr);
    // With the cursor before the first letter, Delete takes the "K" and leaves "ept".
    editor->setCursorPosition(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(editor, &del);
    EXPECT_EQ(editor->text(), u"ept"_qs);
    // The same through the command route: the editor's command, not the tree's.
    EXPECT_TRUE(m_tree->HandlesCommand(CSelTree::IdEditClear));
    EXPECT_FALSE(Enabled(CSelTree::IdDeleteTemplate));
    // Run although it is not offered: even then no question may come up and the template must
    // stay.
    m_tree->RunCommand(CSelTree::IdDeleteTemplate);
    EXPECT_TRUE(m_boxes.empty());
    // Escape throws the shortened text away, so both the item and the stored record still read
    // "Kept".
    FinishEdit(editor->text(), Qt::Key_Escape);
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), QStringList{u"Kept"_qs});
    EXPECT_EQ(Template(oid).Properties().Name, u"Kept"_qs);
}

TEST_F(SelTreeTest, RunIsOfferedOnlyForTemplatesThatNeedNoImages) {
    const uint32_t free = AddTemplate(u"Free"_qs);
    const uint32_t needs = AddTemplate(u"Needs"_qs, true);
    Load();
    // The command's text changes with its state: string 177 goes with a template that can run, 178
    // with every other item tried here.
    const QString run = LoadTavora4String(177);
    const QString longer = LoadTavora4String(178);
    struct SCase {
        QTreeWidgetItem* item;
        bool enabled;
        QString text;
    } const cases[] = {
        {Child(m_tree->TemplatesItem(), free), true, run},
        {Child(m_tree->TemplatesItem(), needs), false, longer},
        {m_tree->TemplatesItem(), false, longer},
        {m_tree->BookmarksItem(), false, longer},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item->text(0).toStdString());
        Select(c.item);
        EXPECT_EQ(Enabled(CSelTree::IdRun), c.enabled);
        EXPECT_EQ(CommandText(CSelTree::IdRun), c.text);
    }
    Select(Child(m_tree->TemplatesItem(), free));
    m_host.calls.clear();
    m_tree->RunCommand(CSelTree::IdRun);
    // The calls were cleared after the selection, so both belong to the command itself: it first
    // shows the template in the right pane and then runs it.
    EXPECT_EQ(m_host.calls, (QStringList{u"ShowSelectionTemplateInView %1"_qs.arg(free), u"RunTemplate %1"_qs.arg(free)}));
}

TEST_F(SelTreeTest, UpdateAllIsEnabledOnlyWhileSomeResultShowsTheUpdateIcon) {
    const uint32_t clean = AddResult(u"Clean"_qs, 1);
    const uint32_t dirty = AddResult(u"Dirty"_qs, 1, true);
    Load();
    Select(Child(m_tree->PersistentItem(), clean));
    // The selected result is clean, yet the command for all is offered because another result is
    // dirty. The command for a single result goes by the selected one and is not offered.
    EXPECT_TRUE(Enabled(CSelTree::IdUpdateAllResults));
    EXPECT_FALSE(Enabled(CSelTree::IdUpdateResult));
    m_host.calls.clear();
    m_tree->RunCommand(CSelTree::IdUpdateAllResults);
    // Only the dirty result is run again; the clean one gets no call.
    EXPECT_EQ(m_host.calls, QStringList{u"RerunPersistentResultSet %1"_qs.arg(dirty)});
    Select(Child(m_tree->PersistentItem(), dirty));
    EXPECT_TRUE(Enabled(CSelTree::IdUpdateResult));
    // Stored clean again: the icon follows on the idle hint, and the command with it.
    CTQPersistantSelection stored(dirty);
    ASSERT_EQ(m_engine.GetPersSel(stored), TQErr::Ok);
    stored.SetDirty(false);
    ASSERT_EQ(m_engine.UpdatePersSel(stored), TQErr::Ok);
    // Still offered although the engine's record is already clean: the command goes by the icon
    // shown, and the notification has not changed that yet.
    EXPECT_TRUE(Enabled(CSelTree::IdUpdateAllResults));
    Hint(1);
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), dirty)), CSelTree::ImagePersistent);
    EXPECT_FALSE(Enabled(CSelTree::IdUpdateAllResults));
    // Asked once on a result and once on the branch, since the command is reachable from both.
    Select(m_tree->PersistentItem());
    EXPECT_FALSE(Enabled(CSelTree::IdUpdateAllResults));
}

TEST_F(SelTreeTest, TenChangeNotificationsRefreshTheIconsOnceOnTheNextIdleHint) {
    const uint32_t oid = AddResult(u"Stored"_qs, 1);
    Load();
    // Changed behind the tree's back, so that the ten hints below are the only word it gets of the
    // change.
    Behind([&] {
        CTQPersistantSelection stored(oid);
        ASSERT_EQ(m_engine.GetPersSel(stored), TQErr::Ok);
        stored.SetDirty(true);
        ASSERT_EQ(m_engine.UpdatePersSel(stored), TQErr::Ok);
    });
    for (int i = 0; i < 10; ++i)
        Hint(HintEngine, 41, oid, ObjectChanged);
    // The hints alone leave the old icon standing. They only note that a refresh is due, and the
    // work waits for the idle hint.
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), oid)), CSelTree::ImagePersistent);
    Hint(1);
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), oid)), CSelTree::ImageDirty);
    // Refreshed once: a change the tree was not told of stays unseen on the next idle hints.
    Behind([&] {
        CTQPersistantSelection stored(oid);
        ASSERT_EQ(m_engine.GetPersSel(stored), TQErr::Ok);
        stored.SetDirty(false);
        ASSERT_EQ(m_engine.UpdatePersSel(stored), TQErr::Ok);
    });
    Hint(1);
    Hint(1);
    // The record is clean by now, so a refresh on either of the two idle hints would have brought
    // back ImagePersistent. The dirty icon shows that the first idle hint used up the mark.
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), oid)), CSelTree::ImageDirty);
}

TEST_F(SelTreeTest, RemovalsShowTheirRefusalAndKeepTheItem) {
    const uint32_t referenced = AddResult(u"Referenced"_qs, 1);
    const uint32_t gone = AddTemplate(u"Gone"_qs);
    CTQGroup group;
    group.Name() = u"Uses it"_qs;
    CTQGroup::SExpr element;
    element.Type = CTQGroup::TokPersSel;
    element.Oid = referenced;
    // A group whose formula names the result makes the engine refuse its removal.
    group.FormulaStack() = {element};
    ASSERT_EQ(m_engine.AddGroup(group), TQErr::Ok);
    Load();
    struct SCase {
        const char* what;
        QTreeWidgetItem* item;
        uint32_t command;
        QString box;
    } const cases[] = {
        {"a result categories refer to", Child(m_tree->PersistentItem(), referenced), CSelTree::IdDeleteResult,
         LoadTavora4String(10004)},
        {"a template the engine no longer has", Child(m_tree->TemplatesItem(), gone), CSelTree::IdDeleteTemplate,
         CTQWinEngine::GetErrorMessage(TQErr::NotFound)},
    };
    // The cases above hold their items already. As the tree is not told of this removal, Gone
    // keeps its item and the delete command meets an OID that the engine does not find.
    Behind([&] { ASSERT_EQ(m_engine.RemoveSelectionTemplate(gone), TQErr::Ok); });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        Select(c.item);
        m_tree->RunCommand(c.command);
        // The question, then the refusal.
        ASSERT_EQ(m_boxes.size(), 2u);
        // The fixture answers IDYES unless a test says otherwise, so the question is passed and
        // the engine is really asked.
        EXPECT_EQ(m_boxes[0].style & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(m_boxes[1].text, c.box);
        // Compared by address: the very same item has to be there still, not a new one with the
        // same OID.
        EXPECT_EQ(m_tree->FindChildByData(c.item->parent(), c.item->data(0, CSelTree::DataRole).toUInt()), c.item);
    }
}

TEST_F(SelTreeTest, ARenameTheEngineRefusesKeepsTheOldLabelAndShowsTheMessage) {
    const uint32_t oid = AddTemplate(u"Old"_qs);
    Load();
    Select(Child(m_tree->TemplatesItem(), oid));
    m_tree->RunCommand(CSelTree::IdRenameTemplate);
    // The template goes while its editor is open, so the rename reaches the engine with an OID it
    // can no longer find.
    Behind([&] { ASSERT_EQ(m_engine.RemoveSelectionTemplate(oid), TQErr::Ok); });
    FinishEdit(u"New"_qs);
    // The tree was not told of the removal, so the item is still there to take its old label back.
    EXPECT_EQ(Child(m_tree->TemplatesItem(), oid)->text(0), u"Old"_qs);
    EXPECT_EQ(BoxTexts(), QStringList{CTQWinEngine::GetErrorMessage(TQErr::NotFound)});
}

TEST_F(SelTreeTest, ADeleteAnsweredNoKeepsTheTemplateAndYesRemovesIt) {
    const uint32_t oid = AddTemplate(u"Kept"_qs);
    Load();
    Select(Child(m_tree->TemplatesItem(), oid));
    m_answer = IDNO;
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // No editor is open, so the key goes to the tree itself and stands for the delete command of
    // the selected template.
    QApplication::sendEvent(m_tree.get(), &del);
    // The question comes before anything is removed. Answered with IDNO it is the only box, and
    // the item stays.
    EXPECT_EQ(BoxTexts(), QStringList{LoadTavora4String(5051)});
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), QStringList{u"Kept"_qs});
    m_answer = IDYES;
    QApplication::sendEvent(m_tree.get(), &del);
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), QStringList{});
    std::vector<uint32_t> left;
    // The item's disappearance alone would not prove the removal, so the engine is asked for what
    // is left.
    ASSERT_EQ(m_engine.GetSelectionTemplates(left), TQErr::Ok);
    EXPECT_TRUE(left.empty());
}

TEST_F(SelTreeTest, TheSelectedItemDecidesWhatTheRightPaneShows) {
    const uint32_t oid = AddTemplate(u"Shown"_qs);
    const uint32_t result = AddResult(u"Stored"_qs, 1);
    const int32_t entry = AddHistoryEntry(u"Run"_qs, nullptr);
    Load();
    Hint(5, 0, uint32_t(entry));
    struct SCase {
        QTreeWidgetItem* item;
        // The single call a selection makes. Items with nothing to show in the right pane switch
        // the view off instead of leaving the earlier content there.
        QString call;
    } const cases[] = {
        {m_tree->BookmarksItem(), u"ShowBookmarksInView"_qs},
        {Child(m_tree->TemplatesItem(), oid), u"ShowSelectionTemplateInView %1"_qs.arg(oid)},
        {m_tree->PersistentItem(), u"DisableDatabaseView"_qs},
        {Child(m_tree->PersistentItem(), result), u"DisableDatabaseView"_qs},
        {m_tree->TemplatesItem(), u"DisableDatabaseView"_qs},
        {Child(m_tree->HistoryItem(), uint32_t(entry)), u"DisableDatabaseView"_qs},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        m_host.calls.clear();
        // Each case selects another item than the one before; selecting the current item again
        // would change nothing and make no call.
        Select(c.item);
        EXPECT_EQ(m_host.calls, QStringList{c.call});
    }
    // A persistent result while the tree is hidden leaves the pane alone.
    m_tree->hide();
    m_host.calls.clear();
    Select(m_tree->BookmarksItem());
    Select(Child(m_tree->PersistentItem(), result));
    // Hidden, the tree still shows the bookmarks when they are selected, but the stored result
    // adds no DisableDatabaseView as it did while the tree was visible.
    EXPECT_EQ(m_host.calls, QStringList{u"ShowBookmarksInView"_qs});
    // The left view selects a persistent result by its OID.
    Select(m_tree->BookmarksItem());
    m_tree->SelectPersistentResult(result);
    EXPECT_EQ(m_tree->GetSelectedPersistentSelection(), result);
    // This is the OID of the template, which no stored result has, so the selection stays where it
    // was.
    m_tree->SelectPersistentResult(oid);
    EXPECT_EQ(m_tree->GetSelectedPersistentSelection(), result);
}

TEST_F(SelTreeTest, ASelectionChangeWhoseHandlerSelectsAnotherItemIsHandledOnce) {
    Load();
    // The host selects another item while the tree is still handling the first change.
    m_host.onShowBookmarks = [this] { Select(m_tree->TemplatesItem()); };
    Select(m_tree->BookmarksItem());
    // Selecting the templates item would call DisableDatabaseView on its own, as the test above
    // shows. Inside the running change it makes no call, but the current item does move.
    EXPECT_EQ(m_host.calls, QStringList{u"ShowBookmarksInView"_qs});
    EXPECT_EQ(m_tree->currentItem(), m_tree->TemplatesItem());
}

TEST_F(SelTreeTest, DoubleClicksOpenTheWindowsOfResultsOnly) {
    const uint32_t result = AddResult(u"Stored"_qs, 1);
    const int32_t entry = AddHistoryEntry(u"Run"_qs, nullptr);
    Load();
    Hint(5, 0, uint32_t(entry));
    struct SCase {
        QTreeWidgetItem* item;
        QStringList calls;
    } const cases[] = {
        {Child(m_tree->HistoryItem(), uint32_t(entry)), {u"ShowResultWindow %1"_qs.arg(entry)}},
        {Child(m_tree->PersistentItem(), result), {u"ShowPersistentResultSet %1"_qs.arg(result)}},
        {m_tree->HistoryItem(), {}},
        {m_tree->BookmarksItem(), {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item->text(0).toStdString());
        Select(c.item);
        // Selecting the item makes a call for the right pane, which is taken out here so that only
        // the double click counts. On the fixed items the list then has to stay empty.
        m_host.calls.clear();
        m_tree->OnDoubleClick();
        EXPECT_EQ(m_host.calls, c.calls);
    }
}

TEST_F(SelTreeTest, TheHistoryShowsTheRunsAndWhichWindowsAreOpen) {
    Load();
    FakeResultWindow window(nullptr);
    const int32_t open = AddHistoryEntry(u"Open run"_qs, &window);
    Hint(5, 0, uint32_t(open));
    const int32_t closed = AddHistoryEntry(u"Closed run"_qs, nullptr);
    Hint(5, 0, uint32_t(closed));
    // Persistent entries are no part of the history.
    CTQPersistantSelection selection(77);
    selection.Properties().Name = u"Persistent"_qs;
    // Put into the same history object as the runs, so the tree has to tell the two kinds of
    // entries apart.
    m_history.AddPersistentSelection(selection, nullptr);
    // Sent again to make the tree read the history now that it holds the persistent entry; without
    // it the entry's absence would prove nothing.
    Hint(5, 0, uint32_t(open));
    EXPECT_EQ(Texts(m_tree->HistoryItem()), (QStringList{u"Open run"_qs, u"Closed run"_qs}));
    EXPECT_TRUE(m_tree->HistoryItem()->isExpanded());
    QTreeWidgetItem* openItem = Child(m_tree->HistoryItem(), uint32_t(open));
    EXPECT_EQ(Image(openItem), CSelTree::ImageHistoryOpen);
    EXPECT_TRUE(Bold(openItem));
    QTreeWidgetItem* closedItem = Child(m_tree->HistoryItem(), uint32_t(closed));
    EXPECT_EQ(Image(closedItem), CSelTree::ImageHistory);
    EXPECT_FALSE(Bold(closedItem));

    // Only the entry changes here. The tree learns of it through hint 8 for a closed window, and
    // further down through hint 7 for an opened one.
    m_history.GetEntry(open)->Window.clear();
    Hint(8, 0, uint32_t(open));
    // Looked up anew, because the hint may have replaced the items and left the old pointer
    // without an object.
    openItem = Child(m_tree->HistoryItem(), uint32_t(open));
    EXPECT_EQ(Image(openItem), CSelTree::ImageHistory);
    EXPECT_FALSE(Bold(openItem));
    m_history.GetEntry(closed)->Window = &window;
    Hint(7, 0, uint32_t(closed));
    EXPECT_TRUE(Bold(Child(m_tree->HistoryItem(), uint32_t(closed))));
}

TEST_F(SelTreeTest, EveryOtherHintReachesTheOpenResultWindowsOnce) {
    Load();
    FakeResultWindow window(nullptr);
    const int32_t entry = AddHistoryEntry(u"Run"_qs, &window);
    // Six hints go in. 1, 3, 4 and 12 have to reach the window once each and in this order, while
    // 5 and 7 stop at the tree.
    for (const intptr_t hint : {intptr_t(1), intptr_t(3), intptr_t(4), intptr_t(5), intptr_t(7), intptr_t(12)})
        Hint(hint, 0, uint32_t(entry));
    // The document hands the result windows the history's own hints itself.
    EXPECT_EQ(window.hints, (std::vector<intptr_t>{1, 3, 4, 12}));
}

TEST_F(SelTreeTest, NamesShowAsPlainTextOnOneRow) {
    const QString markup = u"<b>bold</b> & <i>x</i>"_qs;
    const QString lines = u"first\nsecond"_qs;
    // Far wider than the tree's 320 pixels, to show that the text is neither cut in the item nor
    // given more height.
    const QString longName = QString(4096, u'w');
    const uint32_t a = AddTemplate(markup);
    const uint32_t b = AddTemplate(lines);
    const uint32_t c = AddTemplate(longName);
    Load();
    EXPECT_EQ(Child(m_tree->TemplatesItem(), a)->text(0), markup);
    // A line break in a name becomes a blank in the label, and the item keeps its single row.
    EXPECT_EQ(Child(m_tree->TemplatesItem(), b)->text(0), u"first second"_qs);
    EXPECT_EQ(Child(m_tree->TemplatesItem(), c)->text(0), longName);
    // A fixed item with a short text gives the height of one row; a name laid out on two lines
    // would be taller.
    const int row = m_tree->visualItemRect(m_tree->BookmarksItem()).height();
    for (const uint32_t oid : {a, b, c})
        EXPECT_EQ(m_tree->visualItemRect(Child(m_tree->TemplatesItem(), oid)).height(), row);
}

TEST_F(SelTreeTest, TheContextMenusFollowTheItemUnderTheCursor) {
    const uint32_t oid = AddTemplate(u"Shown"_qs);
    Load();
    struct SCase {
        QTreeWidgetItem* item;
        QString first;
        // Separators count too, since QMenu lists them among its actions.
        int actions;
    } const cases[] = {
        {Child(m_tree->TemplatesItem(), oid), u"&Run..."_qs, 7},
        {m_tree->HistoryItem(), u"&Open..."_qs, 5},
        {m_tree->PersistentItem(), u"&Open..."_qs, 9},
        {m_tree->BookmarksItem(), u"S&lide Show"_qs, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        m_host.calls.clear();
        // The position is in the viewport's coordinates, which is what visualItemRect gives.
        const std::unique_ptr<QMenu> menu = m_tree->BuildContextMenu(m_tree->visualItemRect(c.item).center());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().size(), c.actions);
        EXPECT_EQ(menu->actions().front()->text(), c.first);
        // Building the menu also selects the item at the position, so the commands in it refer to
        // that item.
        EXPECT_EQ(m_tree->currentItem(), c.item);
        // This call has to come before any others, those of the selection included. With no calls
        // at all, value(0) gives an empty string and the check fails without an index out of
        // range.
        EXPECT_EQ(m_host.calls.value(0), u"coach 12974"_qs);
        EXPECT_TRUE(m_host.calls.contains(u"menu icons"_qs));
    }
    // The slide show waits for the program's slide show; the template's Run follows its rule.
    std::unique_ptr<QMenu> menu = m_tree->BuildContextMenu(m_tree->visualItemRect(m_tree->BookmarksItem()).center());
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    menu = m_tree->BuildContextMenu(m_tree->visualItemRect(Child(m_tree->TemplatesItem(), oid)).center());
    EXPECT_TRUE(menu->actions().front()->isEnabled());
    // Below the items no menu opens.
    EXPECT_EQ(m_tree->BuildContextMenu(QPoint(5, m_tree->viewport()->height() - 2)), nullptr);
}

TEST_F(SelTreeTest, KeysAndHelpGoWhereTheyBelong) {
    Load();
    Select(m_tree->TemplatesItem());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(m_tree.get(), &tab);
    // Tab is handed to the main window as a posted command. The calls are filtered by name because
    // selecting the templates item has made one of its own.
    EXPECT_EQ(m_host.Calls(u"PostMainCommand"_qs), QStringList{u"PostMainCommand 32818"_qs});
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    // Insert on the templates item acts like the command for a new template: it stores one and
    // opens its editor. Return then puts the typed name in place of the one it was given.
    QApplication::sendEvent(m_tree.get(), &insert);
    Settle();
    EXPECT_TRUE(m_tree->IsEditingLabel());
    FinishEdit(u"Inserted"_qs);
    EXPECT_EQ(Texts(m_tree->TemplatesItem()), QStringList{u"Inserted"_qs});
    for (const intptr_t context : {intptr_t(0), intptr_t(4711)}) {
        m_host.calls.clear();
        // A message nobody answers counts as 0 and fails. The tree answers 1 for both contexts: 0
        // is replaced by its own topic 166005, while 4711 is passed on as it came.
        EXPECT_EQ(KSWindowMessageEvent::Send(m_tree.get(), 0x0365, 0, context).value_or(0), 1);
        EXPECT_EQ(m_host.calls, QStringList{u"help %1"_qs.arg(context ? 4711 : 166005)});
    }
    // Nothing may change while an idle lock is held.
    m_host.idleLocked = true;
    // The templates item is still selected, where the command was offered before, so the lock
    // alone makes the difference.
    EXPECT_FALSE(Enabled(CSelTree::IdNewTemplate));
    EXPECT_FALSE(Enabled(CSelTree::IdImportExport));
}

TEST_F(SelTreeTest, ResultCommandsReachTheDocumentWithTheirItems) {
    const uint32_t result = AddResult(u"Stored"_qs, 1);
    FakeResultWindow window(nullptr);
    const int32_t entry = AddHistoryEntry(u"Run"_qs, &window);
    Load();
    Hint(5, 0, uint32_t(entry));
    // Each call carries the id behind the selected item: the OID for a stored result, the entry's
    // id for a run. Import and export also names the kind of item by a number, 40508 for a result,
    // 40507 for a run and 40504 for the bookmarks, which have no id and pass 0.
    struct SCase {
        QTreeWidgetItem* item;
        uint32_t command;
        QString call;
    } const cases[] = {
        {Child(m_tree->PersistentItem(), result), CSelTree::IdOpenResult, u"ShowPersistentResultSet %1"_qs.arg(result)},
        {Child(m_tree->PersistentItem(), result), CSelTree::IdImportExport, u"RunImportExport 40508 %1"_qs.arg(result)},
        {Child(m_tree->HistoryItem(), uint32_t(entry)), CSelTree::IdOpenResultSet, u"ShowResultWindow %1"_qs.arg(entry)},
        {Child(m_tree->HistoryItem(), uint32_t(entry)), CSelTree::IdCloseResultSet, u"CloseResultWindow %1"_qs.arg(entry)},
        {Child(m_tree->HistoryItem(), uint32_t(entry)), CSelTree::IdImportExport, u"RunImportExport 40507 %1"_qs.arg(entry)},
        {Child(m_tree->HistoryItem(), uint32_t(entry)), CSelTree::IdClearHistory, u"CloseResultWindows 1 1"_qs},
        {m_tree->HistoryItem(), CSelTree::IdCloseAllResultSets, u"CloseResultWindows 0 1"_qs},
        {m_tree->BookmarksItem(), CSelTree::IdImportExport, u"RunImportExport 40504 0"_qs},
    };
    for (const SCase& c : cases)
        ExpectCall(c.item, c.command, c.call);
    // No persistent result has a window: closing them is not offered.
    Select(Child(m_tree->PersistentItem(), result));
    // The one open window belongs to a run in the history and does not count for stored results,
    // neither here nor on their branch.
    EXPECT_FALSE(Enabled(CSelTree::IdCloseResult));
    Select(m_tree->PersistentItem());
    EXPECT_FALSE(Enabled(CSelTree::IdCloseAllResults));
}

} // namespace

namespace {

TEST_F(SelTreeTest, AStoredResultWithAnOpenWindowIsBoldAndOffersItsClosing) {
    const uint32_t clean = AddResult(u"Clean"_qs, 1);
    const uint32_t dirty = AddResult(u"Dirty"_qs, 1, true);
    Load();
    FakeResultWindow window(nullptr);
    // Both results get the same window. What matters to the tree is that each entry has one, not
    // which.
    for (const uint32_t oid : {clean, dirty}) {
        CTQPersistantSelection selection(oid);
        ASSERT_EQ(m_engine.GetPersSel(selection), TQErr::Ok);
        m_history.AddPersistentSelection(selection, &window);
    }
    // One hint has to renew both results. It carries code 1 and an id counted from
    // FirstPersistentId, where the hints for runs carry code 0 and the run's own id.
    Hint(7, 1, uint32_t(CResultHistory::FirstPersistentId + 1));
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), clean)), CSelTree::ImagePersistentOpen);
    // The dirty state and the open window are shown together by an icon of their own, so neither
    // hides the other.
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), dirty)), CSelTree::ImageDirtyOpen);
    EXPECT_TRUE(Bold(Child(m_tree->PersistentItem(), dirty)));
    struct SCase {
        QTreeWidgetItem* item;
        uint32_t command;
        QString call;
    } const cases[] = {
        {Child(m_tree->PersistentItem(), clean), CSelTree::IdCloseResult,
         u"CloseResultWindowOfPersistentSelection %1"_qs.arg(clean)},
        {Child(m_tree->PersistentItem(), dirty), CSelTree::IdUpdateResult, u"RerunPersistentResultSet %1"_qs.arg(dirty)},
        {m_tree->PersistentItem(), CSelTree::IdCloseAllResults, u"CloseResultWindows 1 2"_qs},
    };
    for (const SCase& c : cases)
        ExpectCall(c.item, c.command, c.call);
    // The windows closed: the icons and the weight go back on the hint.
    for (const auto& entry : m_history.Entries())
        entry->Window.clear();
    // Again a single hint for both entries, although it names only one id.
    Hint(8, 1, uint32_t(CResultHistory::FirstPersistentId + 1));
    EXPECT_EQ(Image(Child(m_tree->PersistentItem(), clean)), CSelTree::ImagePersistent);
    EXPECT_FALSE(Bold(Child(m_tree->PersistentItem(), clean)));
    Select(m_tree->PersistentItem());
    EXPECT_FALSE(Enabled(CSelTree::IdCloseAllResults));
}

TEST_F(SelTreeTest, TheContextMenuKeyOpensTheMenuOfTheItemUnderTheCursorAtTheCursor) {
    const uint32_t oid = AddTemplate(u"Under the cursor"_qs);
    // Moves the tree to the corner of the screen, so that the item's position can be reached by
    // the cursor.
    m_tree->move(0, 0);
    Load();
    QTreeWidgetItem* item = Child(m_tree->TemplatesItem(), oid);
    ASSERT_NE(item, nullptr);
    const QPoint cursor = m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(item).center());
    QCursor::setPos(cursor);
    // Not every platform lets a program place the cursor. Where it stays put, the test ends here
    // instead of failing on the wrong menu.
    ASSERT_EQ(QCursor::pos(), cursor);
    // The key's event names the top of the tree, over the bookmarks: the cursor decides.
    const QPoint top = m_tree->visualItemRect(m_tree->BookmarksItem()).topLeft() + QPoint(2, 2);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, top, m_tree->viewport()->mapToGlobal(top));
    QString first;
    QPoint shownAt;
    // Set up before the event is sent, because sendEvent does not return while the menu is open.
    // The timer fires inside that wait, reads the menu's first action and position and closes it,
    // which lets the test go on.
    QTimer::singleShot(0, m_tree.get(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // This leaves only the timer's function; the checks after sendEvent still run, with an
        // empty text and a null point.
        ASSERT_NE(menu, nullptr);
        first = menu->actions().front()->text();
        shownAt = menu->pos();
        menu->close();
    });
    QApplication::sendEvent(m_tree->viewport(), &key);
    EXPECT_EQ(first, u"&Run..."_qs);
    // The menu's upper left corner lies exactly at the cursor, not at the position the key event
    // named.
    EXPECT_EQ(shownAt, cursor);
    // The item under the cursor becomes current, so the commands of the menu act on the template
    // and not on the bookmarks.
    EXPECT_EQ(m_tree->currentItem(), item);
    EXPECT_EQ(m_host.calls.value(0), u"coach 12974"_qs);
}

} // namespace
