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
