#include "TavoraDocFixture.h"

#include "TQGUIMessages.h"
#include "document/TavoraCategoryAssignment.h"
#include "shell/IdleLock.h"

namespace {

// The category assignment dialog stand-in: notes each call with the idle-lock count it
// was made under.
class FakeCategoryAssignment : public ITavoraCategoryAssignment {
public:
    // Keeps a reference, so the list must outlive the dialog.
    explicit FakeCategoryAssignment(QStringList& calls) : m_calls(calls) {}
    void SetSelectedFiles(const std::vector<uint32_t>& files) override {
        QStringList oids;
        for (uint32_t file : files)
            oids << QString::number(file);
        // Files 4 and 5 give "files 4,5"; an empty selection gives "files " with nothing after the
        // blank.
        Note(u"files "_qs + oids.join(u','));
    }
    void SetShownMode(bool shown) override { Note(shown ? u"shown mode"_qs : u"hidden mode"_qs); }
    void ShowWindow(bool show) override { Note(show ? u"show"_qs : u"hide"_qs); }
    void SetImmediateMode(bool immediate) override { Note(u"immediate %1"_qs.arg(int(immediate))); }

private:
    // The suffix tells whether the idle lock is held at this moment, not how many times. Without
    // an application there is no suffix.
    void Note(const QString& call) {
        const CTavoraApp* app = TavoraApp();
        m_calls << call + (app && app->IsIdleLocked() ? u" (locked)"_qs : QString());
    }
    QStringList& m_calls;
};

class TavoraDocCategoryAssignTest : public TavoraDocFixture {
protected:
    void SetUp() override {
        STavoraDocServices& services = CTavoraDoc::Services();
        // m_made goes up for each dialog created, which lets a test see whether one is reused.
        services.CreateCategoryAssignment = [this](CTavoraDoc&) {
            ++m_made;
            return std::make_unique<FakeCategoryAssignment>(m_calls);
        };
        services.RunCategoryPopup = [this](CTavoraDoc&, const std::vector<uint32_t>& files, bool assign) {
            m_popups.emplace_back(files, assign);
        };
        services.RunFolderWatch = [this](CTavoraDoc&) { m_calls << u"folder watch"_qs; };
        MakeDatabase(Database());
        m_document = Open(Database());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_document and m_view without checking them.
        ASSERT_NE(m_document, nullptr);
        m_view = ViewOf(m_document);
    }
    // The command is only posted, so the event loop has to run before its effects can be checked.
    void Command(uint32_t id) {
        ASSERT_TRUE(CTQGUIMessages::PostCommand(id));
        QCoreApplication::processEvents();
    }

    CTavoraDoc* m_document = nullptr;
    StandInDatabaseView* m_view = nullptr;
    QStringList m_calls;
    int m_made = 0;
    std::vector<std::pair<std::vector<uint32_t>, bool>> m_popups;
};

TEST_F(TavoraDocCategoryAssignTest, TheDialogShowsTheSelectionAndHandsOverItsPendingChangesWhenHidden) {
    m_view->selected = {4, 5};
    EXPECT_TRUE(Update(32794).first);
    Command(32794);
    // The selection arrives before the window is shown. The command holds the idle lock around all
    // three calls, while the direct calls further down run without it.
    EXPECT_EQ(m_calls, (QStringList{u"files 4,5 (locked)"_qs, u"shown mode (locked)"_qs, u"show (locked)"_qs}));
    EXPECT_TRUE(m_document->IsCategoryAssignmentShown());
    // Shown: the command is off and the thumbnail windows' selections reach the dialog.
    EXPECT_FALSE(Update(32794).first);
    m_calls.clear();
    m_document->UpdateCategoryAssignment({6}, true);
    EXPECT_EQ(m_calls, (QStringList{u"files 6"_qs, u"shown mode"_qs, u"show"_qs}));
    m_calls.clear();
    m_document->ShowCategoryAssignment(false);
    // Hiding first replaces the selection with an empty one, then changes the mode, and only then
    // hides the window.
    EXPECT_EQ(m_calls, (QStringList{u"files "_qs, u"hidden mode"_qs, u"hide"_qs}));
    EXPECT_FALSE(m_document->IsCategoryAssignmentShown());
    // Hidden: selections pass it by.
    m_calls.clear();
    m_document->UpdateCategoryAssignment({7}, true);
    // The immediate mode, unlike a selection, reaches the dialog even while it is hidden.
    m_document->SetCategoryAssignmentImmediate(true);
    EXPECT_EQ(m_calls, QStringList{u"immediate 1"_qs});
    EXPECT_EQ(m_made, 1);
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocCategoryAssignTest, NothingReachesADialogThatWasNeverMade) {
    // Neither call may create the dialog just to pass something on to it.
    m_document->UpdateCategoryAssignment({7}, true);
    m_document->SetCategoryAssignmentImmediate(false);
    EXPECT_EQ(m_made, 0);
    EXPECT_TRUE(m_calls.isEmpty());
}

TEST_F(TavoraDocCategoryAssignTest, TheGlobalPopupGetsTheSelectedFilesInItsMode) {
    m_view->selected.clear();
    // With nothing selected the popup is not run at all.
    Command(34331);
    EXPECT_TRUE(m_popups.empty());
    m_view->selected = {8, 9};
    Command(34331);
    // 34331 asks for the popup with assign true, 34332 with false, on the same files.
    Command(34332);
    ASSERT_EQ(m_popups.size(), 2u);
    EXPECT_EQ(m_popups[0], std::make_pair(std::vector<uint32_t>{8, 9}, true));
    EXPECT_EQ(m_popups[1], std::make_pair(std::vector<uint32_t>{8, 9}, false));
}

TEST_F(TavoraDocCategoryAssignTest, TheFolderMonitorRunsWithTheDatabaseWindowInFront) {
    Command(34110);
    EXPECT_EQ(m_calls, QStringList{u"folder watch"_qs});
    // The lock count is back at zero once the command is done.
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

} // namespace
