/*
 * Checks which thumbnail window of the database view is refilled after a change reported by the
 * engine, and that the caption's size sum follows files that changed. The first fixture catalogues
 * a trip and a home folder, two categories and one bookmark; its test shows a content, clears what
 * the spy view has recorded, sends a hint through EngineHint and counts the fills and window hints
 * that result. The second fixture adds a category larger than CDBView::DirectSizeReads, so that
 * selecting everything takes the path for large selections.
 */
#include "DBViewFixture.h"

namespace {

// The view over the nested pictures, with a category of half the trip's files and one of
// a picture at home.
class DBViewHintsTest : public DBViewTest {
protected:
    void SetUp() override {
        CatalogPictures();
        m_tripFolder = FolderOf(m_trip);
        m_homeFolder = FolderOf(m_home);
        // Both FilesOf results must hold at least one file, because front() is taken from them,
        // and the trip needs six or more for the range below. The first trip file ends up in the
        // folder, in m_half and among the bookmarks, while the home file is in m_other alone, so
        // each can stand for "concerned" or "not concerned" in the table.
        const std::vector<uint32_t> trip = FilesOf(m_tripFolder);
        m_tripFile = trip.front();
        m_homeFile = FilesOf(m_homeFolder).front();
        m_half = AddCategory(u"Half the trip"_qs, std::vector<uint32_t>(trip.begin(), trip.begin() + 6));
        m_other = AddCategory(u"At home"_qs, {m_homeFile});
        CBitVector bookmarks;
        bookmarks.Set(m_tripFile);
        ASSERT_EQ(Engine().SetBookmarks(bookmarks), TQErr::Ok);
    }
    void Show(int32_t content) {
        switch (content) {
        case ITavoraDBView::FolderContent: View().ShowFolder(m_tripFolder, true, false); break;
        case ITavoraDBView::CategoryContent: View().ShowCategory(m_half, true); break;
        default: View().ShowBookmarks(true); break;
        }
        // A failed assertion here leaves just this helper; the calling test runs on, so a wrong
        // content shows up again in the checks that follow.
        ASSERT_EQ(View().GetViewContent(), content);
    }
    int Heard(const CThumbWindow& window, int32_t code) const {
        // The const_cast is there because the method is const while the view is reached through a
        // non-const accessor; the list is only read. A record counts when window, hint number and
        // code match together, so the same code sent to another window is not counted.
        const auto& hints = const_cast<DBViewHintsTest*>(this)->View().windowHints;
        return int(std::count_if(hints.begin(), hints.end(), [&](const SpyDBView::SWindowHint& h) {
            return h.window == &window && h.hint == 3 && h.code == code;
        }));
    }

    uint32_t m_tripFolder = 0;
    uint32_t m_homeFolder = 0;
    uint32_t m_tripFile = 0;
    uint32_t m_homeFile = 0;
    uint32_t m_half = 0;
    uint32_t m_other = 0;
};

TEST_F(DBViewHintsTest, EachChangeReloadsOnlyTheWindowItConcerns) {
    // The enumerators serve as indexes into oids further down, so both lists must keep the same
    // order; None picks the closing 0, an object that does not exist.
    enum EObject { TripFolder, HomeFolder, TripFile, HomeFile, Half, Other, None };
    // The last three columns are the expected numbers of refills for the folder, category and
    // bookmarks windows. Two rows are easy to misread: with the category shown, an added home file
    // refills it once although it is not in m_half, whereas a moved home file gives 0. With the
    // bookmarks shown, an added trip file gives 0 even though that file is bookmarked.
    const struct {
        int32_t content;
        uint32_t code;
        EObject object;
        int folder;
        int category;
        int bookmarks;
    } cases[] = {
        {ITavoraDBView::FolderContent, CTQWinEngine::CBFolderChanged, TripFolder, 1, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBFolderChanged, HomeFolder, 0, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBFileAdded, TripFile, 1, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBFileAdded, HomeFile, 0, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBFileMoved, TripFile, 1, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBFileMoved, HomeFile, 0, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBGroupChanged, Half, 0, 0, 0},
        {ITavoraDBView::FolderContent, CTQWinEngine::CBBookmarksChanged, None, 0, 0, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBFolderChanged, TripFolder, 0, 0, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBFileAdded, HomeFile, 0, 1, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBFileMoved, TripFile, 0, 1, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBFileMoved, HomeFile, 0, 0, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBGroupChanged, Half, 0, 1, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBGroupChanged, Other, 0, 0, 0},
        {ITavoraDBView::CategoryContent, CTQWinEngine::CBBookmarksChanged, None, 0, 0, 0},
        {ITavoraDBView::BookmarkContent, CTQWinEngine::CBBookmarksChanged, None, 0, 0, 1},
        {ITavoraDBView::BookmarkContent, CTQWinEngine::CBFileAdded, TripFile, 0, 0, 0},
        {ITavoraDBView::BookmarkContent, CTQWinEngine::CBGroupChanged, Half, 0, 0, 0},
    };
    const uint32_t oids[] = {m_tripFolder, m_homeFolder, m_tripFile, m_homeFile, m_half, m_other, 0};
    SpyDBView& view = View();
    for (const auto& c : cases) {
        Show(c.content);
        // Showing the content has filled windows itself. Forgetting that here makes the exact
        // counts below speak of this hint alone.
        view.Forget();
        Change();
        EngineHint(c.code, oids[c.object]);
        const std::string what = std::to_string(c.content) + " code " + std::to_string(c.code) + " object " +
                                 std::to_string(int(c.object));
        EXPECT_EQ(view.Fills(view.FolderWindow()), c.folder) << what;
        EXPECT_EQ(view.Fills(view.CategoryWindow()), c.category) << what;
        EXPECT_EQ(view.Fills(view.BookmarksWindow()), c.bookmarks) << what;
        EXPECT_EQ(view.GetViewContent(), c.content) << what;
        // Every window hears the change; a category's change the folder and category ones twice.
        const int twice = c.code == CTQWinEngine::CBGroupChanged ? 2 : 1;
        EXPECT_EQ(Heard(view.FolderWindow(), int32_t(c.code)), twice) << what;
        EXPECT_EQ(Heard(view.CategoryWindow(), int32_t(c.code)), twice) << what;
        EXPECT_EQ(Heard(view.BookmarksWindow(), int32_t(c.code)), 1) << what;
        // The change is taken in: the same content asked for again is not read anew.
        view.Forget();
        // Show passed true, this call passes false, and no fill may follow. This holds for the
        // rows that refilled the category and for those that left it alone, so a hint may not
        // leave the window marked as out of date.
        if (c.content == ITavoraDBView::CategoryContent && view.GetShownCategory() == m_half) {
            view.ShowCategory(m_half, false);
            EXPECT_EQ(view.Fills(view.CategoryWindow()), 0) << what;
        }
    }
}

// A catalogue of more files than a selection reads one by one, in one category.
class DBViewSizeTest : public DBViewHintsTest {
protected:
    void SetUp() override {
        // The base fixture goes first because it catalogues the pictures and builds the categories
        // that the inherited members refer to.
        DBViewHintsTest::SetUp();
        m_many = WritePictures(u"Many"_qs, int(CDBView::DirectSizeReads) + 20, 20);
        ASSERT_EQ(Engine().ScanFolder(m_many, {u"*.jpg"_qs}, {}, 0, nullptr, 1), TQErr::Ok);
        m_manyFiles = FilesOf(FolderOf(m_many));
        // The tests are about selections above DirectSizeReads, so the count is checked exactly;
        // with fewer files they would pass without reaching that path.
        ASSERT_EQ(m_manyFiles.size(), CDBView::DirectSizeReads + 20);
        m_manyCategory = AddCategory(u"Many"_qs, m_manyFiles);
    }
    int64_t Total() {
        // The sizes are added in 64 bits and asked from the engine again on every call, so the
        // result includes files that have grown since the last one.
        int64_t total = 0;
        for (const uint32_t file : m_manyFiles)
            total += SizeOf(file);
        return total;
    }
    // The file grows on disk and is read again, without telling anyone.
    void Grow(uint32_t file) {
        const QString path = m_many + u"/"_qs + NameOf(file);
        WriteFile(path, fixtures::MakeJpeg(fixtures::Pattern(300, 200)));
        // The call returns the former setting, which is put back below. With notifications off,
        // the view cannot learn of the new size from the refresh and depends on the hint that the
        // test sends later.
        const bool notifying = Engine().EnableNotifications(false);
        ASSERT_EQ(Engine().RefreshFile(file, true, false, false), TQErr::Ok);
        Engine().EnableNotifications(notifying);
    }

    QString m_many;
    std::vector<uint32_t> m_manyFiles;
    uint32_t m_manyCategory = 0;
};

TEST_F(DBViewSizeTest, ASelectAllAfterAFileChangedShowsTheNewSum) {
    for (const uint32_t code : {CTQWinEngine::CBFileAdded, CTQWinEngine::CBFileMoved}) {
        // A file grown in the first pass stays grown in the second. That does no harm, as Total
        // reads the present sizes and the content is shown anew.
        View().ShowCategory(m_manyCategory, true);
        CThumbWindow& window = View().CategoryWindow();
        ASSERT_EQ(size_t(window.GetItemCount()), m_manyFiles.size());
        SelectAll(window);
        EXPECT_EQ(View().Caption().SelectionCount(), m_manyFiles.size()) << code;
        EXPECT_EQ(View().Caption().SelectionSize(), Total()) << code;
        // The remainder keeps the index inside the list whatever the code's value is.
        const uint32_t file = m_manyFiles[code % m_manyFiles.size()];
        const uint32_t before = SizeOf(file);
        Grow(file);
        // Without real growth the old and the new sum would be equal, and a view still showing the
        // old one would pass.
        ASSERT_GT(SizeOf(file), before);
        EngineHint(code, file);
        SelectAll(window);
        EXPECT_EQ(View().Caption().SelectionSize(), Total()) << code;
    }
}

TEST_F(DBViewSizeTest, AnyFileSelectedNeverCollectsTheSelection) {
    View().ShowCategory(m_manyCategory, true);
    CThumbWindow& window = View().CategoryWindow();
    SelectAll(window);
    // Selecting everything may have collected the selection already, so the counter starts from 0
    // here. The single GetSelectedFiles call below then brings it to exactly 1, which shows that
    // the counter does count and that the 0 after a hundred questions means something.
    View().collections = 0;
    for (int pass = 0; pass < 100; ++pass)
        EXPECT_TRUE(View().AnyFileSelected());
    EXPECT_EQ(View().collections, 0);
    std::vector<uint32_t> files;
    View().GetSelectedFiles(files);
    EXPECT_EQ(files.size(), m_manyFiles.size());
    EXPECT_EQ(View().collections, 1);
    View().ShowFolder(0, false, false);
    EXPECT_FALSE(View().AnyFileSelected());
}

} // namespace
