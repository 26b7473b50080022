/*
 * Checks when the document's commands are enabled or checked, and what several of them do when
 * posted. Update returns a pair for a command id, the enabled state first and the check mark
 * second, and the tests compare it across an idle lock, a read-only database, a selection and
 * missing services. Commands that are posted run only when the event loop is turned, so
 * processEvents stands between a post and its check. The last test drives a modal dialog from a
 * timer.
 */
#include "ScriptingFakes.h"
#include "TavoraDocFixture.h"

#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "dialogs/DlgSortDefinition.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "shell/IdleLock.h"
#include "shell/ResultHistory.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

namespace {

// The dialogs of the commands are there, and do nothing.
class TavoraDocCommandsTest : public TavoraDocFixture {
protected:
    TavoraDocCommandsTest() {
        STavoraDocServices& services = CTavoraDoc::Services();
        services.RunSearchDialog = [](CTavoraDoc&, uint32_t, CTQSelector&) { return false; };
        services.RunExternalMatch = [](CTavoraDoc&, SExternalMatchChoice&) { return false; };
        services.RunFolderWatch = [](CTavoraDoc&) {};
        services.RunCategoryPopup = [](CTavoraDoc&, const std::vector<uint32_t>&, bool) {};
    }
};

TEST_F(TavoraDocCommandsTest, UpdatesFollowTheDatabaseTheSelectionAndTheIdleLock) {
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    StandInDatabaseView* view = ViewOf(document);
    struct Case {
        uint32_t id;
        bool enabled;
        bool whenLocked;
    };
    const Case cases[] = {
        {32771, true, false}, {34110, true, false}, {34331, true, false}, {34332, true, false},
        {34210, true, false}, {34222, true, false},
        {34218, false, false},  // no file selected
        {32906, false, false},  // no result window
        {35376, false, false}, {33089, false, false}, {33090, false, false}, {33095, false, false},
        {32798, true, true}, {32799, true, true},
    };
    // Each row is asked twice, first free and then under the lock. For 34110 that gives true and
    // then false; for 32798 it gives true both times.
    for (const Case& c : cases) {
        EXPECT_EQ(Update(c.id).first, c.enabled) << c.id;
        // Made after the first check and released at the end of the pass, so the next row starts
        // unlocked again.
        const CIdleLock lock;
        EXPECT_EQ(Update(c.id).first, c.whenLocked) << c.id;
    }
    view->selected = {3};
    EXPECT_TRUE(Update(34218).first);
    EXPECT_TRUE(Update(34221).first);
    // A result window goes when it is closed.
    auto window = std::make_unique<QWidget>();
    // Closing the window then also destroys it, which is how command 32906 is seen to lose its
    // target further down.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // A run that found something: an empty one leaves the history with its window.
    CTQResultSet found;
    found.Properties().Entries.emplace_back();
    // The window is released from its unique_ptr here, because from now on its own close deletes
    // it; keeping the pointer would delete it twice.
    ASSERT_NE(document->m_pResultHistory->AddResult(u"Run"_qs, found, CTQSelector(), window.release()), 0);
    EXPECT_TRUE(Update(32906).first);
    {
        const CIdleLock lock;
        EXPECT_FALSE(Update(32906).first);
    }
    ASSERT_TRUE(CTQGUIMessages::PostCommand(32906));
    QCoreApplication::processEvents();
    // The closed window is deleted only when its deferred delete is delivered, so this has to come
    // before the command is checked again.
    DeleteLater();
    EXPECT_FALSE(Update(32906).first);
    // Closing without removing keeps the run in the history.
    EXPECT_EQ(document->m_pResultHistory->Entries().size(), 1u);
}

TEST_F(TavoraDocCommandsTest, TheModeCommandsSwitchTheLeftViewAndShowWhichIsOn) {
    MakeDatabase(Database());
    ASSERT_NE(Open(Database()), nullptr);
    // Each pair is a command and the tab it selects. 32798 comes last, which leaves tab 0 on, so
    // the check mark of 32799 must be off again after the loop.
    for (const auto& [id, tab] : std::vector<std::pair<uint32_t, int>>{{32799, 1}, {32883, 2}, {32801, 3}, {32798, 0}}) {
        ASSERT_TRUE(CTQGUIMessages::PostCommand(id));
        QCoreApplication::processEvents();
        EXPECT_EQ(StandInDatabaseView::Calls().last(), u"SelectTab %1"_qs.arg(tab));
        EXPECT_EQ(Update(id).second, 1) << id;
    }
    EXPECT_EQ(Update(32799).second, 0);
}

TEST_F(TavoraDocCommandsTest, AReadOnlyDatabaseDisablesTheCommandsThatChangeIt) {
    MakeDatabase(Database());
    m_app->m_bOpenReadOnly = true;
    ASSERT_NE(Open(Database()), nullptr);
    for (uint32_t id : {32771u, 34110u, 34331u, 34332u})
        EXPECT_FALSE(Update(id).first) << id;
    EXPECT_TRUE(Update(34210).first);
}

TEST_F(TavoraDocCommandsTest, EachCommandFollowsItsOwnRule) {
    struct Case {
        uint32_t id;
        bool open;
        bool locked;
        bool readOnly;
    };
    // Enabled on a writable database, under an idle lock, and on a read-only one.
    const Case cases[] = {
        {982, true, false, true},    {32961, true, false, true},  {32976, true, false, true},
        {34210, true, false, true},  {35377, true, false, true},  {34217, true, false, true},
        {34110, true, false, false}, {32771, true, false, false}, {34331, true, false, false},
        {32798, true, true, true},   {32799, true, true, true},   {32883, true, true, true},
        {32801, true, true, true},   {32875, true, false, true},  {35406, true, false, false},
        // Their dialogs are not part of the program yet.
        {32794, false, false, false},
        {57603, false, false, false}, {57604, false, false, false}, {35376, false, false, false},
    };
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Update(c.id).first, c.open);
        // The lock ends with each pass, so the first check of a row is not affected by the row
        // before it.
        const CIdleLock lock;
        EXPECT_EQ(Update(c.id).first, c.locked);
    }
    // The same rows are asked again on a read-only document. The first one is closed before the
    // flag is set, and the database is then opened anew under it.
    document->OnCloseDocument();
    DeleteLater();
    m_app->m_bOpenReadOnly = true;
    ASSERT_NE(Open(Database()), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(Update(c.id).first, c.readOnly) << c.id;
}

TEST_F(TavoraDocCommandsTest, ACommandWhoseDialogIsMissingShowsDisabled) {
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    // With a file selected, a disabled command below cannot be put down to an empty selection, and
    // 34218, which needs one, can be enabled.
    ViewOf(document)->selected = {1};
    // Replaces the whole set with empty services while the document is open, so the updates have
    // to look at the services as they are now.
    CTavoraDoc::Services() = STavoraDocServices();
    for (uint32_t id : {34210u, 35377u, 34211u, 32961u, 34110u, 34331u, 34332u, 32794u})
        EXPECT_FALSE(Update(id).first) << id;
    // The built searches need none.
    for (uint32_t id = 34214; id <= 34222; ++id)
        EXPECT_TRUE(Update(id).first) << id;
}

TEST_F(TavoraDocCommandsTest, RefreshViewsTellsEveryViewAndLeavesTheIdleLockAlone) {
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    // Drops the hints that opening the document has sent, so that only those from the command are
    // counted.
    ViewOf(document)->hints.clear();
    ASSERT_TRUE(CTQGUIMessages::PostCommand(982));
    QCoreApplication::processEvents();
    // Other queued work of the frame may reach the view too: the refresh comes once.
    const std::vector<intptr_t>& hints = ViewOf(document)->hints;
    // Counts the hint 12 alone and ignores the others, since the view may be told of unrelated
    // work in the same turn of the event loop.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), 12), 1);
    EXPECT_FALSE(m_app->IsIdleLocked());
}

// The Script Manager waits for a ready script engine and the end of an idle lock; each
// run reads the list afresh and shows the dialog once.
TEST_F(TavoraDocCommandsTest, TheScriptManagerNeedsAReadyEngine) {
    QStringList runs;
    // Writes each call into a list owned by the test, because the manager itself is made by the
    // creator and the test never holds it.
    class CCountingManager : public FakeScriptManager {
    public:
        explicit CCountingManager(QStringList& runs) : m_runs(runs) {}
        int32_t LoadScripts(bool) override {
            m_runs << u"load"_qs;
            return Loaded;
        }
        void ShowManagerDialog() override { m_runs << u"show"_qs; }

    private:
        QStringList& m_runs;
    };
    CTQScriptManager::Creator::Set([&runs] { return std::make_unique<CCountingManager>(runs); });
    // The creator refers to the local list runs, so it must be taken out before that list goes.
    // The guard does this even when an ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { CTQScriptManager::Creator::Set(nullptr); });
    MakeDatabase(Database());
    ASSERT_NE(Open(Database()), nullptr);
    EXPECT_FALSE(Update(33095).first);
    auto engine = std::make_unique<FakeEngine>();
    // The frame takes over the engine two lines on; this plain pointer is kept to switch its
    // readiness while the frame owns it.
    FakeEngine* fake = engine.get();
    m_frame->SetBasicEngine(std::move(engine));
    fake->ready = false;
    EXPECT_FALSE(Update(33095).first);
    fake->ready = true;
    EXPECT_TRUE(Update(33095).first);
    {
        const CIdleLock lock;
        EXPECT_FALSE(Update(33095).first);
    }
    ASSERT_TRUE(CTQGUIMessages::PostCommand(33095));
    QCoreApplication::processEvents();
    // One load before one show: the dialog opens on a list that has just been read, and neither
    // step is repeated.
    EXPECT_EQ(runs, (QStringList{u"load"_qs, u"show"_qs}));
}

} // namespace

// The editor works on a copy: the engine's list changes after OK only.
TEST_F(TavoraDocCommandsTest, SortPresetsAreStoredAfterOKOnly) {
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    const CTQWinEngine& engine = *document->GetWinEngine();
    // Reads the engine's list on each call, so the same lambda gives the state before and after
    // the dialog.
    const auto names = [&] {
        QStringList list;
        for (const CTQSortDefinition& definition : engine.SortDefinitions())
            list << definition.Name();
        return list;
    };
    const QStringList before = names();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        bool shown = false;
        // OnCmdMsg does not return while the modal dialog is open, so the timer is set first and
        // fires inside the dialog's own event loop. The lambda refers to locals of this pass,
        // which are still alive then.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDlgSortDefinition*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->windowTitle().startsWith(u"Sort Presets for "_qs);
            dialog->Presets().setEditText(u"Mine"_qs);
            // Saved in both passes, so the only difference is how the dialog ends: rejecting must
            // drop the saved preset, and accepting must keep it.
            dialog->OnSave();
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
        EXPECT_TRUE(document->OnCmdMsg(32875, CN_COMMAND, nullptr));
        EXPECT_TRUE(shown);
        EXPECT_EQ(names().contains(u"Mine"_qs), ok) << names().join(u", "_qs).toStdString();
    }
    // The rejected pass adds nothing and the accepted pass adds one, so two runs of the dialog
    // make the list longer by exactly one.
    EXPECT_EQ(names().size(), before.size() + 1);
}
