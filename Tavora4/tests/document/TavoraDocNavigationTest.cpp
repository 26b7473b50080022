/*
 * Drives the folder and category histories of CTavoraDoc and its show and go-to calls, and
 * compares what they return, keep and send to the view with fixed answers. The first test works on
 * a bare document: OIDs are added, one is made current, and one step is taken from it. The other
 * two open a database file and read the calls that reached StandInDatabaseView. That record is
 * shared and keeps growing, so it is cleared before each group of calls that is compared.
 */
#include "TavoraDocFixture.h"

#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

namespace {

class TavoraDocNavigationTest : public TavoraDocFixture {};

TEST_F(TavoraDocNavigationTest, HistoriesKeepTheLastTwentyAndNavigateAroundTheCurrentEntry) {
    struct Case {
        const char* name;
        std::vector<uint32_t> added;
        uint32_t makeCurrent;
        bool back;
        bool move;
        uint32_t answer;
        uint32_t currentAfter;
        size_t size;
    };
    const std::vector<uint32_t> many = [] {
        std::vector<uint32_t> oids;
        for (uint32_t oid = 1; oid <= 25; ++oid)
            oids.push_back(oid);
        return oids;
    }();
    const Case cases[] = {
        // The first is made current; the oldest go once there are 21.
        {"25 kept as 20", many, 21, true, false, 20, 21, 20},
        // The first one added, current from the start, is dropped: 0 until another is set.
        {"current dropped", many, 0, true, false, 0, 1, 20},
        {"present changes nothing", {5, 6, 5}, 0, false, false, 6, 5, 2},
        {"empty", {}, 0, true, true, 0, 0, 0},
        {"an OID not in the list is not made current", {5, 6}, 9, false, false, 6, 5, 2},
        {"back without move", {5, 6, 7}, 6, true, false, 5, 6, 3},
        {"back with move", {5, 6, 7}, 6, true, true, 5, 5, 3},
        {"forward with move", {5, 6, 7}, 6, false, true, 7, 7, 3},
        {"nothing before the first", {5, 6, 7}, 5, true, true, 0, 5, 3},
        {"nothing after the last", {5, 6, 7}, 7, false, true, 0, 7, 3},
        {"zero ignored", {0, 5}, 0, true, false, 0, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool folders : {true, false}) {
            // A new document for each row and each kind, so that no history carries over; a row
            // must hold for folders and categories alike.
            CTavoraDoc document;
            for (uint32_t oid : c.added)
                folders ? document.AddToFolderHistory(oid) : document.AddToCategoryHistory(oid);
            // A 0 here leaves the current entry as the adding left it: after {5, 6, 5} it is still
            // 5, so forward answers 6.
            folders ? document.SetHistoryFolder(c.makeCurrent) : document.SetHistoryCategory(c.makeCurrent);
            // The answer is the neighbour's OID, or 0 without one. Current follows it only with
            // move: from 6 in {5, 6, 7}, back answers 5 either way, but current stays 6 without
            // move.
            const uint32_t answer = folders ? document.NavigateFolderHistory(c.back, c.move)
                                            : document.NavigateCategoryHistory(c.back, c.move);
            EXPECT_EQ(answer, c.answer);
            EXPECT_EQ(folders ? document.m_nHistoryFolder : document.m_nHistoryCategory, c.currentAfter);
            EXPECT_EQ((folders ? document.m_FolderHistory : document.m_CategoryHistory).size(), c.size);
        }
    }
}

TEST_F(TavoraDocNavigationTest, TheAllImagesCategoryShowsOnlyWhenTheOptionIsOn) {
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    const QString all = QString::number(CTavoraDoc::AllImagesCategory);
    for (bool on : {false, true}) {
        Settings().Data.CategoryViewFlags = on ? 1 : 0;
        StandInDatabaseView::Calls().clear();
        document->ShowCategoryFiles(CTavoraDoc::AllImagesCategory);
        QStringList expected = {u"ShowCategory "_qs + all, u"EnableView %1"_qs.arg(int(on))};
        if (!on)
            expected << u"SetCaption '"_qs + LoadTavora4String(214) + u"' ''"_qs;
        expected << u"SetPreviewFile 0"_qs;
        EXPECT_EQ(StandInDatabaseView::Calls(), expected) << on;
    }
    // Shown twice in a row, the category is still recorded once.
    EXPECT_EQ(document->m_CategoryHistory, std::vector<uint32_t>{CTavoraDoc::AllImagesCategory});
    EXPECT_EQ(document->m_nHistoryCategory, CTavoraDoc::AllImagesCategory);

    StandInDatabaseView::Calls().clear();
    document->ShowCategoryFiles(12);
    // An ordinary category enables the view before it is shown, the reverse of the order expected
    // above.
    EXPECT_EQ(StandInDatabaseView::Calls(),
              (QStringList{u"EnableView 1"_qs, u"ShowCategory 12"_qs, u"SetPreviewFile 0"_qs}));
}

TEST_F(TavoraDocNavigationTest, GoingToAFolderOrCategorySelectsItAndRecordsIt) {
    MakeDatabase(Database());
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    StandInDatabaseView::Calls().clear();
    document->GotoFolder(4, 40);
    document->GotoFolder(5, 0);
    document->GotoCategory(8);
    // The second GotoFolder passes file 0, so no SelectFile follows its SelectFolder.
    EXPECT_EQ(StandInDatabaseView::Calls(),
              (QStringList{u"SelectFolder 4"_qs, u"SelectFile 40"_qs, u"SelectFolder 5"_qs, u"SelectCategory 8"_qs}));
    EXPECT_EQ(document->m_FolderHistory, (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(document->m_nHistoryFolder, 5u);
    EXPECT_EQ(document->m_nHistoryCategory, 8u);
    // The step back from 5 to 4 also moves the current entry, yet showing folder 6 below makes 6
    // current.
    EXPECT_EQ(document->NavigateFolderHistory(true, true), 4u);

    StandInDatabaseView::Calls().clear();
    ViewOf(document)->nodeKind = 2;
    document->ShowFolder(6, 0);
    EXPECT_EQ(StandInDatabaseView::Calls(), (QStringList{u"ShowFolder 6 1"_qs, u"SetPreviewFile 0"_qs}));
    EXPECT_EQ(document->m_nHistoryFolder, 6u);
}

} // namespace
