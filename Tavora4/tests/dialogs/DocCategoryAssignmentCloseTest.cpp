// The document's category assignment dialog in a real database window: its owner is the
// window's left pane, and the user's Escape or close box hides it through the document.
#include "TQProfile.h"
#include "dbwindow/DBRepoView.h"
#include "dbwindow/DBWindowFixture.h"
#include "dialogs/DocCategoryAssignment.h"

#include <QCloseEvent>
#include <QTest>
#include <functional>
#include <vector>

namespace {

class DocCategoryAssignmentCloseTest : public DBWindowFixture {
protected:
    DocCategoryAssignmentCloseTest() {
        // Set before any dialog exists, so that its settings are kept in the test's own home
        // directory.
        CTQProfile::SetFile(m_env.Home() + u"/profile.conf"_qs);
        CTavoraDoc::Services().CreateCategoryAssignment = &CDocCategoryAssignment::Create;
    }
    ~DocCategoryAssignmentCloseTest() override {
        // Closing a document also destroys its dialog, which saves its settings then, so this
        // comes before the profile file is reset.
        CloseDocuments();
        CTQProfile::SetFile(QString());
    }
    // Asking the document creates the dialog on first use; the result is null if there is none or
    // it is of another class.
    static CDlgGroupAsignment* Dialog(CTavoraDoc* document) {
        auto* made = dynamic_cast<CDocCategoryAssignment*>(document->GetCategoryAssignmentDialog());
        return made ? made->Dialog() : nullptr;
    }
};

TEST_F(DocCategoryAssignmentCloseTest, TheUsersCloseHidesTheDialogThroughTheDocument) {
    const std::vector<std::pair<const char*, std::function<void(CDlgGroupAsignment&)>>> closes = {
        {"Escape", [](CDlgGroupAsignment& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"close box", [](CDlgGroupAsignment& dialog) { dialog.close(); }},
    };
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // Both ways of closing use the same document, so the second pass also shows that a dialog
    // hidden by Escape can be shown again.
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        document->ShowCategoryAssignment(true);
        CDlgGroupAsignment* dialog = Dialog(document);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), static_cast<QWidget*>(RepoOf(document)));
        ASSERT_TRUE(dialog->isVisible());
        close(*dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        // The document's own state has to follow, not just the window's visibility.
        EXPECT_FALSE(document->IsCategoryAssignmentShown());
        EXPECT_FALSE(dialog->IsActive());
    }
}

} // namespace
