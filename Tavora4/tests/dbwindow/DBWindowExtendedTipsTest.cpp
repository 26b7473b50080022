/*
 * Opens a document for each stored option value and compares the tree's extended tips state with
 * the expected one.
 */
#include "DBWindowFixture.h"

#include "TQProfile.h"
#include "dbwindow/DBRepoTree.h"

namespace {

class DBWindowExtendedTipsTest : public DBWindowFixture {};

TEST_F(DBWindowExtendedTipsTest, TheFolderWindowHandsTheStoredOptionToItsTree) {
    // The 7 shows that a nonzero value other than 1 also switches the tips on.
    const struct {
        int stored;
        bool extended;
    } cases[] = {{0, false}, {1, true}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CTQProfile::WriteInt(u"Settings"_qs, u"ExtendedFolderTips"_qs, c.stored);
        NotifiedDoc* document = New();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(Pane<RecordingFolderWindow>(document, 0).GetTree()->ExtendedTips(), c.extended);
        document->OnCloseDocument();
        // Deletes the closed document's leftovers before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
