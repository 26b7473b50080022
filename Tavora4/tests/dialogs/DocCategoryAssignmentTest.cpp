// The document's own category assignment dialog: made on first use for the open database,
// driven by the document's command and hand-overs, told of catalog changes, and gone with
// the database or with the view that owns it.
#include "CheckTreeItem.h"
#include "TQGUIMessages.h"
#include "TQGroup.h"
#include "TQProfile.h"
#include "dialogs/DocCategoryAssignment.h"
#include "document/TavoraDocFixture.h"

#include <QPointer>
#include <QTreeWidgetItem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

class DocCategoryAssignmentTest : public TavoraDocFixture {
protected:
    void SetUp() override {
        CTQProfile::SetFile(m_env.Home() + u"/profile.conf"_qs);
        CTavoraDoc::Services().CreateCategoryAssignment = &CDocCategoryAssignment::Create;
        MakeDatabase(Database());
        m_document = Open(Database());
        ASSERT_NE(m_document, nullptr);
        m_view = ViewOf(m_document);
        m_two = AddCategory(u"Two"_qs, {4, 5});
        m_one = AddCategory(u"One"_qs, {4});
    }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    uint32_t AddCategory(const QString& name, std::initializer_list<uint32_t> files = {}) {
        CTQGroup group;
        group.Name() = name;
        for (uint32_t file : files)
            group.Images().Set(file);
        EXPECT_EQ(m_document->m_WinEngine.AddGroup(group), TQErr::Ok);
        QCoreApplication::processEvents();
        return group.Oid();
    }
    void Command(uint32_t id) {
        ASSERT_TRUE(CTQGUIMessages::PostCommand(id));
        QCoreApplication::processEvents();
    }
    CDlgGroupAsignment* Dialog() {
        auto* made = dynamic_cast<CDocCategoryAssignment*>(m_document->GetCategoryAssignmentDialog());
        return made ? made->Dialog() : nullptr;
    }
    static int32_t State(CDlgGroupAsignment& dialog, const QString& name) {
        const auto found = dialog.Tree().findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? -1 : dialog.Tree().GetCheckState(found.front());
    }

    CTavoraDoc* m_document = nullptr;
    StandInDatabaseView* m_view = nullptr;
    uint32_t m_two = 0;
    uint32_t m_one = 0;
};

TEST_F(DocCategoryAssignmentTest, TheCommandShowsTheDialogForTheSelectedFilesBesideTheView) {
    m_view->selected = {4, 5};
    EXPECT_TRUE(Update(32794).first);
    Command(32794);
    CDlgGroupAsignment* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(dialog->parentWidget(), static_cast<QWidget*>(m_view));
    EXPECT_EQ(dialog->GetOwner(), static_cast<QObject*>(m_view));
    EXPECT_EQ(dialog->CountText().text(), u"2 image(s) selected"_qs);
    EXPECT_EQ(State(*dialog, u"Two"_qs), CTS_CHECKED);
    EXPECT_EQ(State(*dialog, u"One"_qs), CTS_PARTIAL);
    EXPECT_FALSE(Update(32794).first);

    m_document->SetCategoryAssignmentImmediate(true);
    EXPECT_TRUE(dialog->IsImmediateMode());
    m_document->UpdateCategoryAssignment({4}, true);
    EXPECT_EQ(dialog->CountText().text(), u"1 image(s) selected"_qs);
    EXPECT_EQ(State(*dialog, u"One"_qs), CTS_CHECKED);

    m_document->ShowCategoryAssignment(false);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_TRUE(dialog->SelectedFiles().empty());
    EXPECT_TRUE(Update(32794).first);
    // One dialog for the document, made once.
    Command(32794);
    EXPECT_EQ(Dialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

// A category made while the dialog shows appears at once; one made while it is hidden
// appears when it shows again.
TEST_F(DocCategoryAssignmentTest, CatalogChangesReachTheDialogShownOrHidden) {
    m_view->selected = {4, 5};
    Command(32794);
    CDlgGroupAsignment* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    AddCategory(u"Shown"_qs, {4, 5});
    EXPECT_EQ(State(*dialog, u"Shown"_qs), CTS_CHECKED);

    m_document->ShowCategoryAssignment(false);
    AddCategory(u"Hidden"_qs);
    EXPECT_TRUE(dialog->IsTreeDirty());
    EXPECT_EQ(State(*dialog, u"Hidden"_qs), -1);
    Command(32794);
    EXPECT_EQ(State(*dialog, u"Hidden"_qs), CTS_UNCHECKED);
    EXPECT_EQ(State(*dialog, u"Two"_qs), CTS_CHECKED);
}

TEST_F(DocCategoryAssignmentTest, TheDialogGoesBeforeTheDatabaseCloses) {
    m_view->selected = {4};
    Command(32794);
    const QPointer<CDlgGroupAsignment> dialog = Dialog();
    ASSERT_TRUE(dialog);
    m_document->OnCloseDocument();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(CTQProfile::ChildKeys(u"DlgCatAssign"_qs).isEmpty());
}

// Without a database there is no dialog, and a creation that fails is logged and gives
// none; the command stays off.
TEST_F(DocCategoryAssignmentTest, NoDatabaseOrAFailedCreationGivesNoDialog) {
    CTavoraDoc unopened;
    EXPECT_EQ(unopened.GetCategoryAssignmentDialog(), nullptr);

    // A standard exception and anything else.
    const std::vector<std::function<void()>> throwers = {
        [] { throw std::runtime_error("no window"); },
        [] { throw 5; },
    };
    size_t thrower = 0;
    int attempts = 0;
    CTavoraDoc::Services().CreateCategoryAssignment =
        [&](CTavoraDoc&) -> std::unique_ptr<ITavoraCategoryAssignment> {
        ++attempts;
        throwers[thrower]();
        return nullptr;
    };
    for (thrower = 0; thrower < throwers.size(); ++thrower) {
        SCOPED_TRACE(thrower);
        const qsizetype logged = m_env.CountInLog(u"Failed to create group assignment dialog"_qs);
        EXPECT_EQ(m_document->GetCategoryAssignmentDialog(), nullptr);
        EXPECT_EQ(attempts, int(thrower) + 1);
        EXPECT_EQ(m_env.CountInLog(u"Failed to create group assignment dialog"_qs), logged + 1);
    }
    thrower = 0;
    m_view->selected = {4};
    EXPECT_FALSE(Update(32794).first);
    Command(32794);
    EXPECT_FALSE(m_document->IsCategoryAssignmentShown());
}

// The view that owns the window may be destroyed before the document lets the dialog go:
// the window goes with the view and the document's later calls are passed by.
TEST_F(DocCategoryAssignmentTest, AnOwnerDestroyedFirstTakesTheWindowAlong) {
    auto owner = std::make_unique<QWidget>();
    auto made = std::make_unique<CDocCategoryAssignment>(
        CDlgGroupAsignment::CreateModeless(&m_document->m_WinEngine, owner.get()));
    ASSERT_NE(made->Dialog(), nullptr);
    made->SetSelectedFiles({4, 5});
    made->SetShownMode(true);
    made->ShowWindow(true);
    EXPECT_TRUE(made->Dialog()->isVisible());
    owner.reset();
    EXPECT_EQ(made->Dialog(), nullptr);
    made->SetSelectedFiles({4});
    made->SetShownMode(false);
    made->ShowWindow(false);
    made->SetImmediateMode(true);
    made.reset();
}

} // namespace
