#include "BigFolderTree.h"
#include "DBViewFixture.h"
#include "DBWindowScanFixture.h"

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

    CDBChildFrame::RightViewMaker m_previousMaker;
};

} // namespace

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
