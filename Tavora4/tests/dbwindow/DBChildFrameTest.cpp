/*
 * Opens databases in real child frames and checks the tab pane on the left: its tabs and icons,
 * its widths, its page geometry and the cleanup after a failed creation. Widths are compared
 * twice, as the frame reports them and as the widget really measures, so that stored value and
 * layout cannot drift apart. The width test is one continuous sequence in which each step builds
 * on the state before it.
 */
#include "DBWindowFixture.h"

#include "WidgetImage.h"

#include <QFile>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace {

class DBChildFrameTest : public DBWindowFixture {};

// Icons have no equality operator, so they are compared as pictures of one size and one pixel
// format.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(QSize(16, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(DBChildFrameTest, ANewDatabaseShowsItsTabsBelowALeftPaneOf320PixelsOnTheDatabaseTab) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // Lets the layout settle before widths and positions are read.
    QCoreApplication::processEvents();
    CDBChildFrame* frame = FrameOf(document);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->GetLeftPaneWidth(), 320);
    EXPECT_EQ(LeftWidth(document), 320);
    EXPECT_GT(RightOf(document)->width(), 0);
    CDBRepoTab& tab = TabOf(document);
    ASSERT_EQ(tab.count(), 4);
    QStringList texts;
    for (int i = 0; i < tab.count(); ++i)
        texts << tab.tabText(i);
    EXPECT_EQ(texts, (QStringList{u"Database"_qs, u"Categories"_qs, u"Selections"_qs, u"View"_qs}));
    EXPECT_EQ(tab.GetCurrentTab(), 0);
    EXPECT_EQ(tab.currentIndex(), 0);
    EXPECT_EQ(tab.tabPosition(), QTabWidget::South);
    EXPECT_EQ(IconImage(tab.tabIcon(0)), IconImage(CDBRepoTab::StripIcon(0)));
    // The two pictures must differ, or the read-only icon test below would prove nothing.
    EXPECT_NE(IconImage(CDBRepoTab::StripIcon(0)), IconImage(CDBRepoTab::StripIcon(1)));
    // The tabs are drawn below the pane's window.
    const QImage shown = frame->grab().toImage();
    EXPECT_FALSE(shown.isNull());
    // Both positions are mapped into the frame, since bar and page have different parents and
    // their own coordinates could not be compared.
    const QPoint bar = tab.tabBar()->mapTo(frame, QPoint(0, 0));
    const QPoint page = tab.GetTabWindow(0)->mapTo(frame, QPoint(0, 0));
    EXPECT_GT(bar.y(), page.y());
    // The document holds interface pointers; the cast makes sure the matching part of the view
    // object is compared.
    EXPECT_EQ(document->m_pRepoView, static_cast<ITavoraRepoView*>(RepoOf(document)));
    EXPECT_EQ(document->m_pDBView, static_cast<ITavoraDBView*>(RightOf(document)));
    EXPECT_EQ(frame->GetActiveView(), RepoOf(document));
}

TEST_F(DBChildFrameTest, ADatabaseWithoutTheOwnerWriteBitShowsTheReadOnlyDatabaseIcon) {
    const QString path = m_env.Home() + u"/locked.tqd4"_qs;
    MakeDatabase(path);
    // The file must be created first and lose its write permission afterwards, before it is
    // opened.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    NotifiedDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->m_WinEngine.IsMutable());
    EXPECT_EQ(IconImage(TabOf(document).tabIcon(0)), IconImage(CDBRepoTab::StripIcon(1)));
}

TEST_F(DBChildFrameTest, EachTabKeepsItsLeftPaneWidthUnlessAPaneIsMaximised) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    CDBRepoTab& tab = TabOf(document);
    struct SStep {
        const char* what;
        std::function<void()> act;
        int width;
    };
    // A tab without a width of its own takes over the current one, so the preview tab starts at
    // 400. Once it has been set to 600, each of the two tabs returns to its own value: 400 for tab
    // 0, 600 for tab 3.
    const SStep steps[] = {
        {"new", [] {}, 320},
        {"widened on the database tab", [&] { frame->SetLeftPaneWidth(400); }, 400},
        {"preview tab without a width of its own", [&] { tab.SelectTab(3); }, 400},
        {"widened on the preview tab", [&] { frame->SetLeftPaneWidth(600); }, 600},
        {"back on the database tab", [&] { tab.SelectTab(0); }, 400},
        {"the preview tab again", [&] { tab.SelectTab(3); }, 600},
    };
    for (const SStep& step : steps) {
        step.act();
        EXPECT_EQ(frame->GetLeftPaneWidth(), step.width) << step.what;
        EXPECT_EQ(LeftWidth(document), step.width) << step.what;
    }
    // The preview fills the frame; switching tabs meanwhile stores nothing.
    EXPECT_EQ(PreviewRequest(document, 0), 0);
    // Request 1 maximises the pane, request 0 reports whether it is maximised, and request 2
    // further down restores it.
    EXPECT_EQ(PreviewRequest(document, 1, 0), 0);
    EXPECT_EQ(PreviewRequest(document, 0), 1);
    EXPECT_EQ(LeftWidth(document), frame->GetSplitter().width());
    EXPECT_FALSE(RightOf(document)->isVisible());
    // A copy taken while the pane is maximised; the tab switches below must leave both stored
    // widths equal to it.
    const CTQWorkspace before = document->m_Workspace;
    tab.SelectTab(0);
    tab.SelectTab(3);
    EXPECT_EQ(document->m_Workspace.m_nPaneWidth0, before.m_nPaneWidth0);
    EXPECT_EQ(document->m_Workspace.m_nPaneWidth3, before.m_nPaneWidth3);
    EXPECT_EQ(LeftWidth(document), frame->GetSplitter().width());
    // Nor does saving the layout: the frame's width is no width of a tab.
    CTQWorkspace whileMaximised;
    tab.SaveState(whileMaximised);
    EXPECT_EQ(whileMaximised.m_nPaneWidth3, -1);
    EXPECT_EQ(PreviewRequest(document, 2), 0);
    EXPECT_FALSE(frame->IsPaneMaximized());
    EXPECT_EQ(LeftWidth(document), 600);
    EXPECT_TRUE(RightOf(document)->isVisible());
    // The right pane gets what is left: in a splitter of 1000 with a handle of 4 that would be
    // 1000 - 600 - 4 = 396.
    EXPECT_EQ(RightOf(document)->width(), frame->GetSplitter().width() - 600 - frame->GetSplitter().handleWidth());
    // Saved on the preview tab, the layout names the database tab, and a load starts there.
    CTQWorkspace saved;
    tab.SaveState(saved);
    EXPECT_EQ(saved.m_nActiveTree, 0);
    EXPECT_EQ(saved.m_nPaneWidth3, 600);
    // Saving fills in the width of the current tab; the database tab's entry stays at -1 although
    // that tab has a width of 400.
    EXPECT_EQ(saved.m_nPaneWidth0, -1);
    tab.LoadState(saved);
    EXPECT_EQ(tab.GetCurrentTab(), 0);
}

TEST_F(DBChildFrameTest, ThePagesAreOnePixelWiderOnEachSideAndOnePixelShorterThanAPlainTabControls) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBRepoTab& tab = TabOf(document);
    // A standard tab control with the same font, icons and texts serves as the yardstick, so its
    // tab bar takes the same room and the difference comes from the page area alone.
    QTabWidget plain;
    plain.setTabPosition(QTabWidget::South);
    plain.tabBar()->setFont(tab.tabBar()->font());
    for (int i = 0; i < tab.count(); ++i)
        plain.addTab(new QWidget, tab.tabIcon(i), tab.tabText(i));
    plain.show();
    for (const int width : {320, 517}) {
        FrameOf(document)->SetLeftPaneWidth(width);
        QCoreApplication::processEvents();
        plain.resize(tab.size());
        QCoreApplication::processEvents();
        // QTabWidget keeps its pages in a stacked widget that is its direct child; the search
        // stops at that level so that a stack inside a page is not found instead.
        auto* ours = tab.findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        auto* theirs = plain.findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        // Left edge one pixel further left, right edge one further right, bottom one higher: two
        // pixels wider and one shorter in total.
        EXPECT_EQ(ours->geometry(), theirs->geometry().adjusted(-1, 0, 1, -1)) << width;
        EXPECT_EQ(tab.GetTabWindow(tab.GetCurrentTab())->size(), ours->size()) << width;
    }
}

TEST_F(DBChildFrameTest, AWindowOfTheTabsThatCannotBeMadeLeavesNeitherFrameNorDocument) {
    // A maker that returns null plays the part of a window that cannot be created.
    CDBRepoTab::WindowMakers().Preview = [] { return std::unique_ptr<CImgPreview>(); };
    EXPECT_EQ(New(), nullptr);
    // Widgets given up during the failed creation may still await deletion, so that is completed
    // before the windows are counted.
    DeleteLater();
    EXPECT_TRUE(m_frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(m_template->GetDocumentCount(), 0u);
    EXPECT_FALSE(QFile::exists(m_env.Home() + u"/New Photos 1.tqd4"_qs));
}

} // namespace
