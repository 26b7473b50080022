/*
 * Drives one database view through repeated, deferred and failing shows, stored settings out of
 * range, caption edits and panel commands. The pictures are catalogued before each test, and the
 * expected item counts rest on them: 12 in the trip folder, 2 in the home folder. The tests steer
 * the spying view through duringFill and categoryReadCode and read back its fills and beeps.
 * Forget comes before the step whose fills are counted, so that the preparing shows do not count.
 */
#include "DBViewFixture.h"
#include "thumbs/OCCCommand.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "shell/Settings.h"

#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Counts the panel messages a window hears, by their wParam.
class PanelMessageCounter : public QObject {
public:
    // Returning false lets the message go on to the window, so counting does not change what the
    // test observes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType() &&
            static_cast<KSWindowMessageEvent*>(event)->Message() == CDBView::PanelMessage())
            ++heard;
        return false;
    }
    // One total for all windows the filter is installed on.
    int heard = 0;
};

class DBViewCasesTest : public DBViewTest {
protected:
    // GoogleTest skips the test body after a fatal failure in here, also one inside
    // CatalogPictures. Zero has to be ruled out because ShowFolder(0) asks for the information or
    // drive page, and a failed lookup would then test something else.
    void SetUp() override {
        CatalogPictures();
        m_tripFolder = FolderOf(m_trip);
        m_homeFolder = FolderOf(m_home);
        ASSERT_NE(m_tripFolder, 0u);
        ASSERT_NE(m_homeFolder, 0u);
    }
    // Passes a pointer into the text's own buffer, good only while the string lives, and gives the
    // view's reply. Without a reply the result is -1, which cannot be mistaken for the 0 of a
    // refused edit or the 1 of a stored one.
    intptr_t CaptionEdit(uintptr_t wParam, const QString& text) {
        return KSWindowMessageEvent::Send(&View(), CDBCaption::Message(), wParam,
                                          reinterpret_cast<intptr_t>(text.utf16()))
            .value_or(-1);
    }
    // ASSERT macros need a void function, so a failed read is reported with EXPECT and the helper
    // still returns.
    QString FolderComment(uint32_t folder) {
        CTQFolder record;
        EXPECT_EQ(Engine().GetFolder(folder, record), TQErr::Ok);
        return record.Comment();
    }

    uint32_t m_tripFolder = 0;
    uint32_t m_homeFolder = 0;
};

TEST_F(DBViewCasesTest, AFolderShownAgainReloadsOnlyAfterAChangeOrWhenForced) {
    SpyDBView& view = View();
    // The order matters, as each case starts from what the one before left. The last one proves
    // that neither the change nor the forced reload leaves another reload pending.
    const struct {
        const char* what;
        bool change;
        bool force;
        int fills;
    } cases[] = {
        {"unchanged", false, false, 0},
        {"changed", true, false, 1},
        {"forced", false, true, 1},
        {"unchanged again", false, false, 0},
    };
    view.Forget();
    view.ShowFolder(m_tripFolder, false, false);
    ASSERT_EQ(view.Fills(view.FolderWindow()), 1);
    for (const auto& c : cases) {
        view.Forget();
        // Change only raises the view's stamp and leaves the catalogue alone, so the reload is
        // owed to the stamp and the count stays 12.
        if (c.change)
            Change();
        view.ShowFolder(m_tripFolder, c.force, false);
        EXPECT_EQ(view.Fills(view.FolderWindow()), c.fills) << c.what;
        EXPECT_EQ(view.GetViewContent(), ITavoraDBView::FolderContent) << c.what;
        EXPECT_EQ(view.FolderWindow().GetItemCount(), 12) << c.what;
    }
}

TEST_F(DBViewCasesTest, FolderZeroShowsTheInformationPageOrTheDrivePage) {
    for (const bool drive : {false, true}) {
        // Fills the folder window with 12 items first; otherwise the count of 0 below would not
        // prove that folder 0 empties it.
        View().ShowFolder(m_tripFolder, false, false);
        View().ShowFolder(0, false, drive);
        EXPECT_EQ(View().GetViewContent(), CDBView::InfoContent) << drive;
        EXPECT_TRUE(View().InfoWindow().isVisible()) << drive;
        EXPECT_FALSE(View().FolderWindow().isVisible()) << drive;
        EXPECT_EQ(View().InfoWindow().GetMode(), drive ? 1 : 0);
        EXPECT_EQ(View().FolderWindow().GetItemCount(), 0) << drive;
        EXPECT_EQ(View().Caption().GetKind(), int32_t(CDBCaption::KindOther)) << drive;
        EXPECT_TRUE(View().Caption().GetTitle().isEmpty()) << drive;
    }
}

TEST_F(DBViewCasesTest, DeferringKeepsTheLastFolderAndShowsItOnceOnlyInTheFolderContent) {
    SpyDBView& view = View();
    const uint32_t category = AddCategory(u"Some"_qs, {FilesOf(m_homeFolder).front()});
    for (const bool folderShown : {true, false}) {
        view.ShowFolder(m_tripFolder, true, false);
        if (!folderShown)
            view.ShowCategory(category, true);
        view.Forget();
        // Update 13 starts the deferring and update 14 ends it. In between, home, trip and home
        // are asked for without a fill, and the last request replaces the earlier ones: the single
        // fill has home as its owner and 2 items, where trip would give 12.
        view.OnUpdate(nullptr, 13, nullptr);
        EXPECT_TRUE(view.IsDeferring());
        view.ShowFolder(m_homeFolder, false, false);
        view.ShowFolder(m_tripFolder, false, false);
        view.ShowFolder(m_homeFolder, false, false);
        EXPECT_TRUE(view.fills.empty()) << folderShown;
        view.OnUpdate(nullptr, 14, nullptr);
        EXPECT_FALSE(view.IsDeferring());
        // In the second round a category is shown when the deferring ends, so the kept folder
        // causes no fill at all.
        ASSERT_EQ(view.fills.size(), folderShown ? 1u : 0u) << folderShown;
        if (folderShown) {
            EXPECT_EQ(view.fills[0].owner, m_homeFolder);
            EXPECT_EQ(view.FolderWindow().GetItemCount(), 2);
        }
    }
}

TEST_F(DBViewCasesTest, CategoryFailuresClearTheWindowAndOnlyAFileListFailureBeeps) {
    SpyDBView& view = View();
    const uint32_t category = AddCategory(u"Trip picks"_qs, FilesOf(m_tripFolder));
    const struct {
        const char* what;
        uint32_t category;
        uint32_t readCode;
        int beeps;
        QString description;
    } cases[] = {
        {"readable", category, 0, 0, QString()},
        {"missing category", 987'654, 0, 0, QString()},
        {"file list fails", category, 10020, 1, CTQWinEngine::GetErrorMessage(10020)},
    };
    for (const auto& c : cases) {
        // Starts each case from a window with 12 items, so that a 0 afterwards means it was
        // cleared and not that it was never filled.
        view.ShowCategory(category, true);
        ASSERT_EQ(view.CategoryWindow().GetItemCount(), 12) << c.what;
        view.beeps = 0;
        // The failure code is set around this one show only; left in place, it would also fail the
        // preparing show of a following case.
        view.categoryReadCode = c.readCode;
        view.ShowCategory(c.category, true);
        view.categoryReadCode = 0;
        EXPECT_EQ(view.GetViewContent(), ITavoraDBView::CategoryContent) << c.what;
        // 12 remain only when the category exists and its file list can be read. The missing
        // category is cleared quietly, without a beep or a description, while code 10020 leaves
        // its error text in the caption.
        EXPECT_EQ(view.CategoryWindow().GetItemCount(), c.readCode == 0 && c.category == category ? 12 : 0) << c.what;
        EXPECT_EQ(view.beeps, c.beeps) << c.what;
        EXPECT_EQ(view.Caption().GetDescription(), c.description) << c.what;
        EXPECT_TRUE(m_boxes.empty()) << c.what;
    }
}

TEST_F(DBViewCasesTest, TheAllImagesCategoryIsFilledOnlyWithItsOption) {
    CSettings* settings = m_app->GetSettings();
    for (const int flags : {0, 1}) {
        settings->Data.CategoryViewFlags = flags;
        View().ShowCategory(CTavoraDoc::AllImagesCategory, true);
        EXPECT_EQ(View().GetViewContent(), ITavoraDBView::CategoryContent) << flags;
        // 17 is the whole catalogue, 12 + 3 + 2 pictures. The title is the same with and without
        // the option, and the subtitle follows the item count.
        EXPECT_EQ(View().CategoryWindow().GetItemCount(), flags ? 17 : 0) << flags;
        EXPECT_EQ(View().Caption().GetTitle(), u"This Category represents all images in your database"_qs) << flags;
        EXPECT_EQ(View().Caption().GetSubtitle(), flags ? u"17 images"_qs : u"0 images"_qs) << flags;
    }
}

TEST_F(DBViewCasesTest, AStoredPanelWidthOutsideItsRangeIsTakenAsTheDefault) {
    // Both bounds belong to the range: 50 and 1024 are kept. A value outside becomes 100 and is
    // not moved to the nearest bound, so 49 gives 100 and not 50.
    const struct {
        int stored;
        int used;
    } cases[] = {{30, 100}, {2000, 100}, {49, 100}, {50, 50}, {1024, 1024}, {300, 300}};
    for (const auto& c : cases) {
        CTQProfile::WriteInt(u"OCC"_qs, u"Width"_qs, c.stored);
        // A new view is made after each write, so the width cannot come from a view that existed
        // before.
        EXPECT_EQ(CDBView().GetPanelWidth(), c.used) << c.stored;
    }
    CTQProfile::WriteInt(u"OCC"_qs, u"Visible"_qs, 1);
    EXPECT_TRUE(CDBView().IsPanelVisible());
    // A stored 2 counts as hidden, so the flag is not simply tested for being nonzero.
    CTQProfile::WriteInt(u"OCC"_qs, u"Visible"_qs, 2);
    EXPECT_FALSE(CDBView().IsPanelVisible());
}

TEST_F(DBViewCasesTest, AnEditedDescriptionIsStoredOnlyForAFolderOrCategory) {
    const uint32_t category = AddCategory(u"Edited"_qs, FilesOf(m_homeFolder));
    const struct {
        const char* what;
        int32_t content;
        uintptr_t wParam;
        intptr_t reply;
    } cases[] = {
        {"folder", ITavoraDBView::FolderContent, 0, 1},
        {"category", ITavoraDBView::CategoryContent, 0, 1},
        {"bookmarks", ITavoraDBView::BookmarkContent, 0, 0},
        {"template", CDBView::TemplateContent, 0, 0},
        {"folder, nonzero wParam", ITavoraDBView::FolderContent, 1, 0},
    };
    int round = 0;
    for (const auto& c : cases) {
        // A folder is shown first in every case, so the bookmarks and the template follow directly
        // on one; their edit must not end in that folder.
        View().ShowFolder(m_tripFolder, true, false);
        if (c.content == ITavoraDBView::CategoryContent)
            View().ShowCategory(category, true);
        else if (c.content == ITavoraDBView::BookmarkContent)
            View().ShowBookmarks(true);
        else if (c.content == CDBView::TemplateContent)
            View().ShowSelectionTemplate(55, true);
        ASSERT_EQ(View().GetViewContent(), c.content) << c.what;
        // The text differs in each round, so one stored by an earlier case cannot pass for this
        // one.
        const QString text = u"Described %1"_qs.arg(++round);
        EXPECT_EQ(CaptionEdit(c.wParam, text), c.reply) << c.what;
        CTQGroup group;
        ASSERT_EQ(Engine().GetGroup(category, group), TQErr::Ok);
        // Both records are searched whatever is shown, so a refused edit is proved to have reached
        // neither.
        const bool stored = FolderComment(m_tripFolder) == text || group.Description() == text;
        EXPECT_EQ(stored, c.reply == 1) << c.what;
    }
}

TEST_F(DBViewCasesTest, OnlyTheCategorySwitchOfAPanelEntryAlsoReachesTheThumbnails) {
    const uint32_t category = AddCategory(u"Panel"_qs, FilesOf(m_homeFolder));
    // The folder switch sets the history folder and no thumbnail window hears of it. The category
    // switch sets the history category and is also passed on to one window. Command 35000 is
    // neither of them: it is passed on and leaves both history fields at 0.
    const struct {
        uint32_t command;
        uint32_t entry;
        uint32_t historyCategory;
        uint32_t historyFolder;
        int heard;
    } cases[] = {
        {CDBView::SwitchToCategoryCommand, category, category, 0, 1},
        {CDBView::SwitchToFolderCommand, m_homeFolder, 0, m_homeFolder, 0},
        {35000, m_homeFolder, 0, 0, 1},
    };
    for (const auto& c : cases) {
        View().ShowFolder(m_tripFolder, true, false);
        m_document->m_nHistoryCategory = 0;
        m_document->m_nHistoryFolder = 0;
        // Lives for one round; Qt drops a destroyed filter object, so the counts of the cases do
        // not add up.
        PanelMessageCounter counter;
        for (CThumbWindow* window : {&View().FolderWindow(), &View().CategoryWindow(), &View().BookmarksWindow()})
            window->installEventFilter(&counter);
        const SOCCItem item(u"Entry"_qs, c.entry, QString());
        // The message carries only the address of this record, which in turn points to the item,
        // so both must outlive the Send.
        const SOCCCommand record{EOCCKind::Assign, &item, int(c.command)};
        KSWindowMessageEvent::Send(&View(), CDBView::PanelMessage(), 2, reinterpret_cast<intptr_t>(&record));
        EXPECT_EQ(m_document->m_nHistoryCategory, c.historyCategory) << c.command;
        EXPECT_EQ(m_document->m_nHistoryFolder, c.historyFolder) << c.command;
        EXPECT_EQ(counter.heard, c.heard) << c.command;
    }
}

TEST_F(DBViewCasesTest, ALayoutScaleThatIsNoScaleIsShownAsOne) {
    // Negative values are not refused as such: -4 and -160 come through unchanged, while -0.5 and
    // -40000 become 1. NaN needs its own case because every ordered comparison with it is false,
    // so a test for too small or too large does not catch it.
    const struct {
        double stored;
        double used;
    } cases[] = {
        {0.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {1e9, 1.0},
        {-1e9, 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
        {-0.5, 1.0},
        {1.5, 1.5},
        {-4.0, -4.0},
        {-160.0, -160.0},
        {-40000.0, 1.0},
    };
    const int32_t mode = View().FolderWindow().GetDisplayMode();
    for (const auto& c : cases) {
        m_document->m_Workspace.m_ThumbSizes[0][size_t(mode)] = c.stored;
        View().Forget();
        View().ShowFolder(m_tripFolder, true, false);
        ASSERT_EQ(View().fills.size(), 1u) << c.stored;
        EXPECT_EQ(View().fills[0].scale, c.used) << c.stored;
        EXPECT_EQ(View().GetScaleForDisplayMode(mode), c.used) << c.stored;
    }
    EXPECT_EQ(View().GetScaleForDisplayMode(-1), 1.0);
    EXPECT_EQ(View().GetScaleForDisplayMode(10), 1.0);
}

TEST_F(DBViewCasesTest, ClosingTheDocumentDuringAFillDoesNotCrash) {
    // Runs from inside ShowFolder, so the document closes while the fill is still on the call
    // stack.
    View().duringFill = [this] { m_document->OnCloseDocument(); };
    View().ShowFolder(m_tripFolder, true, false);
    DeleteLater();
    // Getting this far is the whole result, as a crash would end the process.
    SUCCEED();
}

TEST_F(DBViewCasesTest, AFailingShowIsLoggedAsTheViewsAndAFrameworkFailureIsShown) {
    TempFolder logs;
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(logs.Path(u"view.log"), 9));
    CTavoraApp::SetLogFile(&log);
    // Declared after the log and so run before its destruction, also when an ASSERT leaves the
    // test early; the application never keeps a pointer to a destroyed log.
    const auto unset = qScopeGuard([] { CTavoraApp::SetLogFile(nullptr); });
    const uint32_t category = AddCategory(u"Failing"_qs, FilesOf(m_homeFolder));
    const struct {
        const char* what;
        int content;
        bool framework;
    } cases[] = {
        {"folder", ITavoraDBView::FolderContent, true},
        {"category", ITavoraDBView::CategoryContent, true},
        {"bookmarks", ITavoraDBView::BookmarkContent, true},
        {"folder, engine failure", ITavoraDBView::FolderContent, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        const QString text = u"failure %1"_qs.arg(++round);
        View().duringFill = [&] {
            // Both kinds are thrown out of the middle of a fill, and the show has to catch them
            // itself, since nothing here does.
            if (c.framework)
                throw std::runtime_error(text.toStdString());
            throw CTQException(10204, 1, u"DBViewCasesTest.cpp"_qs, __LINE__);
        };
        m_boxes.clear();
        if (c.content == ITavoraDBView::FolderContent)
            View().ShowFolder(m_tripFolder, true, false);
        else if (c.content == ITavoraDBView::CategoryContent)
            View().ShowCategory(category, true);
        else
            View().ShowBookmarks(true);
        // The file is read back through a second handle, so buffered lines have to be written out
        // first.
        log.Flush();
        QFile file(logs.Path(u"view.log"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The log holds UTF-16, two bytes to a unit, hence half the byte count. The file grows
        // over the rounds, so the last line naming the view is the one to check.
        const QStringList lines =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                .split(u'\n')
                .filter(u"DBView"_qs);
        ASSERT_FALSE(lines.isEmpty()) << c.what;
        // A framework failure is logged with its own text and shown in one box; an engine failure
        // is logged with its code 10204 and shows none.
        if (c.framework) {
            EXPECT_TRUE(lines.last().contains(text)) << c.what << " " << lines.last().toStdString();
            EXPECT_EQ(m_boxes.size(), 1u) << c.what;
        } else {
            EXPECT_TRUE(lines.last().contains(u"10204"_qs)) << c.what << " " << lines.last().toStdString();
            EXPECT_TRUE(m_boxes.empty()) << c.what;
        }
    }
}

} // namespace
