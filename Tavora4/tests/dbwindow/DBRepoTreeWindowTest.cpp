#include "BigFolderTree.h"
#include "DBViewFixture.h"
#include "DBWindowScanFixture.h"
#include "../thumbs/PaintCounter.h"

#include "TQCmdUI.h"
#include "TQWnd.h"
#include "admin/DlgFindFolder.h"
#include "admin/DlgOfflineCache.h"
#include "admin/DlgRelocate.h"
#include "admin/DlgRelocateDriveNode.h"
#include "dbwindow/DBRepoTreeDocHost.h"
#include "foundation/TQResources.h"
#include "thumbs/TQToolMenu.h"
#include "thumbs/ThumbWindowServices.h"

#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

// The tree in the real folder window with the spying view on the right, whose engine stamp
// the test moves on where an import changes a file.
class RepoTreeWindowTest : public DBWindowScanFixture {
protected:
    RepoTreeWindowTest() {
        m_previousMaker = CDBChildFrame::SetRightViewMaker([] { return std::make_unique<SpyDBView>(); });
    }
    ~RepoTreeWindowTest() override {
        CloseDocuments();
        CDBChildFrame::SetRightViewMaker(m_previousMaker);
    }
    SpyDBView& View() { return *dynamic_cast<SpyDBView*>(RightOf(m_document)); }
    // The loads of the folder's files into a thumbnail window.
    int Loads(uint32_t folder) {
        return int(std::count_if(View().fills.begin(), View().fills.end(), [folder](const SpyDBView::SFill& fill) {
            return fill.owner == folder && fill.files > 0;
        }));
    }

    // A new database with a folder "many" of that many files, then "other" of four, each
    // scanned through the wizard; their paths.
    std::pair<QString, QString> ScanManyAndOther(int many) {
        std::pair<QString, QString> paths{WriteJpegs(u"many"_qs, many), WriteJpegs(u"other"_qs, 4)};
        for (const QString& folder : {paths.first, paths.second}) {
            WizardScans(folder);
            Command(CDBWindow::IdMaintenance);
        }
        return paths;
    }

    CDBChildFrame::RightViewMaker m_previousMaker;
};

// The program's services as the test found them, given back at its end.
struct SKeptServices {
    SThumbWindowServices saved = SThumbWindowServices::Get();
    ~SKeptServices() { SThumbWindowServices::Get() = saved; }
};

// A tool menu that writes its runs into the journal.
class JournalToolMenu : public CTQToolMenu {
public:
    explicit JournalToolMenu(QStringList& journal) : m_journal(journal) {}
    void RunTool(uint32_t command, CTQWinEngine*, const std::vector<uint32_t>& files) override {
        m_journal << u"tool %1 %2"_qs.arg(command).arg(files.size());
    }
    void OnToolCommand(CTQWinEngine*, const std::vector<uint32_t>&) override {}

private:
    QStringList& m_journal;
};

// Answers the next modal dialog of that class once it shows: the answer closes it.
template <class Dialog> class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(Dialog&)> answer) : m_answer(std::move(answer)) {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
                m_poll.stop();
                ++shown;
                m_answer(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        m_poll.start();
    }
    int shown = 0;

private:
    std::function<void(Dialog&)> m_answer;
    QTimer m_poll;
};

} // namespace

// The relocation, find-folder and off-line cache commands show enabled and run the
// program's own dialogs, whose answers reach the database, the tree and the document.
TEST_F(RepoTreeWindowTest, RelocateFindFolderAndOfflineCachingRunTheProgramsDialogs) {
    OpenNew();
    m_app->GetSettings()->Data.CacheFolder = m_env.Home() + u"/cache"_qs;
    const QString trip = WriteJpegs(u"trip"_qs, 2);
    const QString other = WriteJpegs(u"other"_qs, 1);
    for (const QString& folder : {trip, other}) {
        WizardScans(folder);
        Command(CDBWindow::IdMaintenance);
    }
    const uint32_t folder = FolderOf(trip);
    ASSERT_NE(folder, 0u);
    CDBRepoTree& tree = *Window().GetTree();
    tree.SelectFolder(folder);
    for (const uint32_t id : {uint32_t(CDBRepoTree::IdRelocateFolder), uint32_t(CDBRepoTree::IdRelocateDriveNode),
                              uint32_t(CDBRepoTree::IdFindFolder), uint32_t(CDBRepoTree::IdOfflineCaching)})
        EXPECT_TRUE(Update(id).first) << id;

    const QString moved = WriteJpegs(u"moved"_qs, 2);
    {
        DialogAnswer<CDlgRelocate> answer([&](CDlgRelocate& dialog) {
            EXPECT_EQ(dialog.OldLocationEdit().text(), CTQURI(trip, true).WindowsPath());
            dialog.NewLocationEdit().setText(moved);
            dialog.accept();
        });
        Command(CDBRepoTree::IdRelocateFolder);
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_EQ(FolderOf(moved), folder);
    EXPECT_TRUE(m_boxes.empty());

    tree.SelectFolder(FolderOf(other));
    {
        DialogAnswer<CDlgFindFolder> answer([](CDlgFindFolder& dialog) {
            dialog.TextEdit().setText(u"moved"_qs);
            dialog.Search();
            dialog.Matches().setCurrentRow(0);
            dialog.accept();
        });
        Command(CDBRepoTree::IdFindFolder);
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_EQ(tree.GetSelectedFolder(), folder);

    {
        DialogAnswer<CDlgOfflineCache> answer([](CDlgOfflineCache& dialog) {
            EXPECT_FALSE(dialog.EnableBox().isChecked());
            dialog.EnableBox().setChecked(true);
            dialog.accept();
        });
        Command(CDBRepoTree::IdOfflineCaching);
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_TRUE(m_document->IsOfflineCached(folder, false));

    // The drive node's dialog lists the drive's folders; Cancel moves none.
    CDBRepoTreeDocHost host(Window());
    QStringList listed;
    const QString drive = CDlgRelocateDriveNode::DriveOf(CTQURI(moved, true));
    {
        DialogAnswer<CDlgRelocateDriveNode> answer([&](CDlgRelocateDriveNode& dialog) {
            for (int row = 0; row < dialog.Folders().count(); ++row)
                listed << dialog.Folders().item(row)->text();
            EXPECT_EQ(dialog.TargetEdit().text(), drive);
            dialog.reject();
        });
        EXPECT_FALSE(host.RelocateDrive(drive));
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_TRUE(listed.contains(CTQURI(moved, true).WindowsPath())) << listed.join(u'|').toStdString();
    EXPECT_EQ(FolderOf(moved), folder);
    CloseDocuments();
}

// The tree's slide show, review and user tools reach the parts of the program that provide
// them, as the thumbnail windows' do, with the tree as their window; while a part is
// missing its command shows disabled.
TEST_F(RepoTreeWindowTest, SlideShowReviewAndToolsReachTheProgramsServices) {
    SBigFolderTree database(1, 0, 0, [](size_t) { return 3u; });
    ASSERT_EQ(database.engine.Close(), TQErr::Ok);
    const uint32_t folder = database.folders[0];
    m_document = Open(database.info.Path);
    ASSERT_NE(m_document, nullptr);
    CDBRepoTree& tree = *Window().GetTree();
    tree.SelectFolder(folder);
    ASSERT_EQ(tree.GetSelectedFolder(), folder);
    const SKeptServices kept;
    SThumbWindowServices& services = SThumbWindowServices::Get();
    services.RunSlideShow = nullptr;
    services.RunReviewer = nullptr;
    services.MainFrameToolMenu = nullptr;
    const uint32_t tool = CDBRepoTree::IdFirstUserTool + 2;
    const auto enabled = [&tree](uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(tree.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
        return ui.IsEnabled();
    };
    for (const uint32_t id : {uint32_t(CDBRepoTree::IdSlideShow), uint32_t(CDBRepoTree::IdReview), tool})
        EXPECT_FALSE(enabled(id)) << id;

    QStringList journal;
    JournalToolMenu tools(journal);
    const auto ours = [&](QWidget* window, TQDatabaseDocument* document) {
        return window == &tree && document == m_document;
    };
    services.RunSlideShow = [&](CTQWinEngine& engine, TQDatabaseDocument* document, QWidget* window,
                                const std::vector<uint32_t>& files, uint32_t first, int32_t mode) {
        journal << u"show %1 %2 %3 %4"_qs.arg(files.size()).arg(first).arg(mode).arg(
                       ours(window, document) && &engine == &Engine());
    };
    services.RunReviewer = [&](TQDatabaseDocument* document, const std::vector<uint32_t>& files, int32_t sorted,
                               QWidget* window) {
        journal << u"review %1 %2 %3"_qs.arg(files.size()).arg(sorted).arg(ours(window, document));
    };
    services.MainFrameToolMenu = [&tools](SThumbWindowServices::EToolMenu kind) -> CTQToolMenu* {
        return kind == SThumbWindowServices::EToolMenu::Tools ? &tools : nullptr;
    };
    for (const uint32_t id : {uint32_t(CDBRepoTree::IdSlideShow), uint32_t(CDBRepoTree::IdReview), tool})
        EXPECT_TRUE(enabled(id)) << id;
    m_answers = {IDNO};
    Command(CDBRepoTree::IdSlideShow);
    Command(CDBRepoTree::IdReview);
    Command(tool);
    EXPECT_EQ(journal, QStringList({u"show 3 0 0 1"_qs, u"review 3 0 1"_qs, u"tool %1 3"_qs.arg(tool)}));
    CloseDocuments();
}

// Adding a folder ends with the folder window's own selection of the new folder and the end
// of the scan; the right view loads the folder once, and once more only when an import
// changed the engine in between.
TEST_F(RepoTreeWindowTest, ScanEndLoadsTheShownFolderAgainOnlyWhenAnImportChangedIt) {
    for (const bool importChanges : {false, true}) {
        SCOPED_TRACE(importChanges ? "import changes a file" : "nothing changes");
        OpenNew();
        const QString folder = WriteJpegs(importChanges ? u"changed"_qs : u"same"_qs, 6);
        m_wizardFill = [folder](SDBWizardInfo& info) {
            info.Folder = folder;
            info.BuildExtensions();
            info.ImportEXIF = true;
        };
        CDBWindow::Services().ImportEXIF = [&](CTavoraDoc&, const SDBWizardInfo&, const std::vector<uint32_t>&) {
            if (importChanges)
                ++View().stamp;
        };
        View().Forget();
        Command(CDBWindow::IdMaintenance);
        const uint32_t added = FolderOf(folder);
        ASSERT_NE(added, 0u);
        EXPECT_EQ(Window().GetTree()->GetSelectedFolder(), added);
        EXPECT_EQ(Loads(added), importChanges ? 2 : 1);

        // Another end of a scan with nothing changed since leaves the shown files alone.
        View().Forget();
        m_document->UpdateAllViews(nullptr, CDBWindow::ScanEndedHint);
        EXPECT_EQ(Loads(added), 0);
        ++View().stamp;
        m_document->UpdateAllViews(nullptr, CDBWindow::ScanEndedHint);
        EXPECT_EQ(Loads(added), 1);
        CloseDocuments();
    }
}

// A help request without a topic reaches the focused tree through the right view; the tree
// opens its own topic, or the one a request names.
TEST_F(RepoTreeWindowTest, ContextHelpOfTheFocusedTreeOpensItsTopic) {
    const QString helpFile = m_env.Home() + u"/help.html"_qs;
    WriteFile(helpFile, QByteArray("<html></html>"));
    CTQProfile::WriteString(u"Settings"_qs, u"HelpFileName"_qs, helpFile);
    QStringList opened;
    m_app->SetHelpOpener([&opened](const QString& url) {
        opened << QUrl(url).fragment();
        return true;
    });
    OpenNew();
    CDBRepoTree& tree = *Window().GetTree();
    tree.setFocus();
    ASSERT_TRUE(tree.hasFocus());
    EXPECT_EQ(KSWindowMessageEvent::Send(&View(), CDBView::CommandHelpMessage, 0, 0).value_or(0), 1);
    EXPECT_EQ(KSWindowMessageEvent::Send(&tree, CDBRepoTree::CommandHelpMessage, 0, 4711).value_or(0), 1);
    EXPECT_EQ(opened, (QStringList{u"166003"_qs, u"4711"_qs}));
}

// Remove from database of a folder whose 100 sub-folders hold 100,000 files: the engine
// tells the removal of the branch's root alone, the tree drops the branch in one step and
// forgets its sub-folders (a late report of one finds nothing), and the right view loads
// at most once, ending on what the tree selects.
TEST_F(RepoTreeWindowTest, RemovingABranchOf100000FilesDropsItOnceAndLoadsTheViewAtMostOnce) {
    constexpr uint32_t SubFolders = 100;
    constexpr uint32_t FilesEach = 1000;
    constexpr int32_t FolderRemoved = 16;
    // Two top-level folders: the first holds the sub-folders, the second five files.
    SBigFolderTree database(2, 0, SubFolders, [](size_t index) { return index == 0 ? 0u : index == 1 ? 5u : FilesEach; });
    ASSERT_EQ(database.engine.Close(), TQErr::Ok);
    const uint32_t root = database.folders[0];
    const uint32_t beside = database.folders[1];
    m_document = Open(database.info.Path);
    ASSERT_NE(m_document, nullptr);
    CDBRepoTree& tree = *Window().GetTree();
    // A sub-folder's files shown, then the branch's root picked, as a right click picks it.
    tree.SelectFolder(database.extra[5]);
    QApplication::processEvents();
    ASSERT_EQ(View().GetShownFolder(), database.extra[5]);
    tree.SelectFolder(root);
    QApplication::processEvents();
    ASSERT_EQ(tree.GetSelectedFolder(), root);
    int removals = 0;
    const QObject counter;
    QObject::connect(&tree.Model(), &QAbstractItemModel::rowsAboutToBeRemoved, &counter, [&removals] { ++removals; });
    View().Forget();
    m_document->changes.clear();
    m_answers = {IDYES};
    Command(CDBRepoTree::IdRemoveFolder);
    QApplication::processEvents();

    const auto told = std::count_if(m_document->changes.begin(), m_document->changes.end(),
                                    [](const auto& change) { return change.first == uint32_t(FolderRemoved); });
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(std::find(m_document->changes.begin(), m_document->changes.end(),
                          std::pair(uint32_t(FolderRemoved), root)) != m_document->changes.end());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(tree.FindFolderItem(root), nullptr);
    EXPECT_TRUE(std::none_of(database.extra.begin(), database.extra.end(),
                             [&tree](uint32_t sub) { return tree.FindFolderItem(sub) != nullptr; }));
    EXPECT_NE(tree.FindFolderItem(beside), nullptr);
    EXPECT_EQ(FileCount(database.extra[5]), 0u);
    EXPECT_LE(View().fills.size(), 1u);
    EXPECT_EQ(View().GetShownFolder(), tree.GetSelectedFolder());

    CDocHint late;
    late.Class = int32_t(CTQWinEngine::CBObjectChanged);
    late.Code = FolderRemoved;
    late.Id = database.extra[7];
    late.Document = m_document;
    tree.OnDocumentUpdate(3, &late);
    EXPECT_EQ(removals, 1);
    EXPECT_NE(tree.FindFolderItem(beside), nullptr);
    CloseDocuments();
}

// A folder's menu shows the pictures the program has for its commands: the folder window's
// tool bar gives those of its buttons.
TEST_F(RepoTreeWindowTest, FolderMenuShowsThePicturesOfTheFolderWindowsButtons) {
    SBigFolderTree database(1, 0, 0);
    ASSERT_EQ(database.engine.Close(), TQErr::Ok);
    m_document = Open(database.info.Path);
    ASSERT_NE(m_document, nullptr);
    CDBRepoTree& tree = *Window().GetTree();
    const std::unique_ptr<QMenu> menu = tree.ContextMenuFor(tree.FindFolderItem(database.folders[0]));
    ASSERT_NE(menu, nullptr);
    std::map<uint32_t, bool> pictured;
    for (const QAction* action : menu->actions())
        if (const uint32_t command = CTQResources::CommandOf(action))
            pictured[command] = !action->icon().isNull();
    EXPECT_TRUE(pictured[CDBRepoTree::IdFriendlyNames]);
    EXPECT_TRUE(pictured[CDBRepoTree::IdFindFolder]);
    EXPECT_TRUE(pictured[CDBRepoTree::IdRescanFolder]);
    EXPECT_FALSE(pictured[CDBRepoTree::IdNewFolder]);
    CloseDocuments();
}

// A click on a folder shows its files with the remembered one focused and scrolled into
// view, and leaves the painting to the window's next paint: the thumbnails and the tree are
// painted once each, after the click, not a first time half changed inside it.
TEST_F(RepoTreeWindowTest, ClickingAFolderPaintsItsFilesAndTheTreeOnceAfterTheClick) {
    OpenNew();
    const auto [many, other] = ScanManyAndOther(120);
    CDBRepoTree& tree = *Window().GetTree();
    ASSERT_EQ(tree.GetSelectedFolder(), FolderOf(other));
    std::vector<uint32_t> files;
    Engine().GetFolderFiles(FolderOf(many), files, false);
    ASSERT_EQ(files.size(), 120u);
    ASSERT_EQ(Engine().SetFolderLastActiveOid(FolderOf(many), files.back()), TQErr::Ok);
    QCoreApplication::processEvents();

    CThumbControlEx& thumbs = *View().FolderWindow().GetThumbControl();
    CPaintCounter thumbPaints;
    thumbs.viewport()->installEventFilter(&thumbPaints);
    CPaintCounter treePaints;
    tree.viewport()->installEventFilter(&treePaints);
    const QModelIndex index = tree.Model().IndexOf(tree.FindFolderItem(FolderOf(many)));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(index).center());
    EXPECT_EQ(View().GetShownFolder(), FolderOf(many));
    EXPECT_EQ(thumbs.GetFocusedFile(), files.back());
    EXPECT_TRUE(thumbs.IsItemVisible(thumbs.FindFileIndex(files.back())));
    EXPECT_FALSE(thumbs.IsItemVisible(thumbs.FindFileIndex(files.front())));
    EXPECT_EQ(thumbPaints.paints, 0);
    EXPECT_EQ(treePaints.paints, 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(thumbPaints.paints, 1);
    EXPECT_EQ(treePaints.paints, 1);
    EXPECT_EQ(tree.GetSelectedFolder(), FolderOf(many));
    thumbs.viewport()->removeEventFilter(&thumbPaints);
    tree.viewport()->removeEventFilter(&treePaints);
}

// Leaving a folder whose focus the user never moved from the first file it opened at stores
// nothing, and it opens at that file again; a focus the user moved is stored and shown on
// the next visit.
TEST_F(RepoTreeWindowTest, LeavingAFolderStoresOnlyAFocusTheUserMoved) {
    OpenNew();
    const auto [many, other] = ScanManyAndOther(12);
    CDBRepoTree& tree = *Window().GetTree();
    CThumbControlEx& thumbs = *View().FolderWindow().GetThumbControl();
    const auto click = [&](const QString& folder) {
        const QModelIndex index = tree.Model().IndexOf(tree.FindFolderItem(FolderOf(folder)));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(index).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(View().GetShownFolder(), FolderOf(folder));
    };
    const auto stored = [&](const QString& folder) {
        CTQFolder record;
        EXPECT_EQ(Engine().GetFolder(FolderOf(folder), record), TQErr::Ok);
        return record.LastActiveOid();
    };
    const QString database = Engine().GetNameAndPath();
    const auto bytes = [&database] {
        QFile file(database);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    click(many);
    const uint32_t first = thumbs.GetFocusedFile();
    ASSERT_NE(first, 0u);
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    const int notified = m_document->notified;

    click(other);
    EXPECT_EQ(stored(many), 0u);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(m_document->notified, notified);
    click(many);
    EXPECT_EQ(thumbs.GetFocusedFile(), first);
    EXPECT_EQ(stored(other), 0u);
    EXPECT_EQ(bytes(), before);

    thumbs.setFocus();
    QTest::keyClick(&thumbs, Qt::Key_Right);
    const uint32_t moved = thumbs.GetFocusedFile();
    ASSERT_NE(moved, first);
    click(other);
    EXPECT_EQ(stored(many), moved);
    click(many);
    EXPECT_EQ(thumbs.GetFocusedFile(), moved);

    QTest::keyClick(&thumbs, Qt::Key_Left);
    ASSERT_EQ(thumbs.GetFocusedFile(), first);
    click(other);
    EXPECT_EQ(stored(many), first);
}
