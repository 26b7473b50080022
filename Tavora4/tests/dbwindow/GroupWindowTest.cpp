// The category window: its layout around the builder, the builder's stored height and
// state, and the category history of its tool bar.
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQToolBar.h"
#include "dbwindow/DBReBar.h"
#include "dbwindow/GroupBuilder.h"
#include "dbwindow/GroupBuilderPane.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupWindow.h"
#include "document/TavoraDocFixture.h"
#include "shell/TQWorkspace.h"

#include <QTest>
#include <QWidget>
#include <utility>

namespace {

const QString Section = u"Settings\\GroupWindow"_qs;

// A builder of a plain window that keeps its minimised state.
class FakeBuilder : public IGroupBuilderPane {
public:
    explicit FakeBuilder(QWidget* parent) : m_widget(parent) {}
    QWidget* Widget() override { return &m_widget; }
    void SetMinimized(bool minimized) override { m_minimized = minimized; }
    bool IsMinimized() const override { return m_minimized; }
    bool OnCmdMsg(uint32_t, int, CCmdUI*) override { return false; }
    void SetEngine(CTQWinEngine*) override {}

private:
    QWidget m_widget;
    bool m_minimized = false;
};

// A window that exposes its message handler, as the builder calls it.
class ReportingWindow : public CGroupWindow {
public:
    using CGroupWindow::WindowProc;
};

class GroupWindowTest : public TavoraDocFixture {
protected:
    GroupWindowTest() {
        CTQProfile::SetFile(m_env.Home() + u"/profile.conf"_qs);
        m_programBuilder = std::exchange(CGroupWindow::Builder(), [](CGroupTree&, QWidget* parent) {
            return std::make_unique<FakeBuilder>(parent);
        });
    }
    ~GroupWindowTest() override {
        m_window.reset();
        CGroupWindow::Builder() = m_programBuilder;
        CTQProfile::SetFile(QString());
    }
    CGroupWindow& Window() {
        m_window = std::make_unique<ReportingWindow>();
        EXPECT_TRUE(m_window->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 600), &m_host, CGroupWindow::WindowId));
        m_host.resize(300, 600);
        m_host.show();
        return *m_window;
    }
    QRect BuilderRect() { return m_window->GetBuilder()->Widget()->geometry(); }
    QRect TreeRect() { return m_window->GetTree()->geometry(); }
    int BarHeight() { return m_window->GetRebar()->GetBarHeight(); }
    void Report(uintptr_t report, intptr_t rect = 0) {
        m_window->WindowProc(CGroupWindow::BuilderMessage, report, rect);
    }
    bool BackEnabled() {
        m_window->OnIdleUpdateCmdUI(0, 0);
        CTQToolBar* bar = m_window->GetToolBar();
        return bar->ButtonWidget(bar->CommandToIndex(CGroupWindow::IdHistoryBack))->isEnabled();
    }

    QWidget m_host;
    std::unique_ptr<ReportingWindow> m_window;
    CGroupWindow::BuilderMaker m_programBuilder;
};

} // namespace

// Without stored values the builder is expanded and 250 pixels high; minimised it keeps
// a 21-pixel strip and the tree the rest; a tracked height is kept, restored, and stored
// on close with the minimised state.
TEST_F(GroupWindowTest, TheBuilderKeepsItsHeightAndStateThroughTheProfile) {
    CGroupWindow& window = Window();
    ASSERT_NE(window.GetBuilder(), nullptr);
    EXPECT_EQ(BuilderRect(), QRect(0, 600 - 250, 300, 250));
    EXPECT_EQ(TreeRect(), QRect(0, BarHeight(), 300, 600 - BarHeight() - 250));
    EXPECT_GT(BarHeight(), 0);
    const CRect tracked{0, 200, 300, 380};
    Report(CGroupWindow::BuilderTracked, reinterpret_cast<intptr_t>(&tracked));
    EXPECT_EQ(BuilderRect().height(), 180);
    window.GetBuilder()->SetMinimized(true);
    Report(CGroupWindow::BuilderMinimized);
    EXPECT_EQ(BuilderRect(), QRect(0, 600 - 21, 300, 21));
    EXPECT_EQ(TreeRect().height(), 600 - BarHeight() - 21);
    m_window.reset();
    EXPECT_EQ(CTQProfile::GetInt(Section, u"GroupBuilderHeight"_qs, 0), 180);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"GroupBuilderState"_qs, 0), 1);
    CGroupWindow& again = Window();
    EXPECT_TRUE(again.GetBuilder()->IsMinimized());
    again.GetBuilder()->SetMinimized(false);
    Report(CGroupWindow::BuilderMinimized);
    EXPECT_EQ(BuilderRect().height(), 180);
}

// The program's window holds the expression builder: a click on its caption minimises it
// and the window gives the tree the room at once; the document's engine reaches it.
TEST_F(GroupWindowTest, TheProgramsBuilderSitsBelowTheTreeAndReportsItsState) {
    CGroupWindow::Builder() = m_programBuilder;
    CGroupWindow& window = Window();
    ASSERT_NE(window.GetBuilder(), nullptr);
    auto* builder = dynamic_cast<CGroupBuilder*>(window.GetBuilder()->Widget());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(CTQWnd::GetDlgItem(&window, CGroupWindow::BuilderId), builder);
    EXPECT_EQ(BuilderRect(), QRect(0, 600 - 250, 300, 250));
    QTest::mouseClick(builder, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(builder->IsMinimized());
    EXPECT_EQ(BuilderRect(), QRect(0, 600 - 21, 300, 21));
    EXPECT_EQ(TreeRect().height(), 600 - BarHeight() - 21);
    QTest::mouseClick(builder, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(BuilderRect().height(), 250);

    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    window.LoadState(CTQWorkspace(), document);
    EXPECT_TRUE(window.OnCmdMsg(CGroupBuilder::IdGotoInteractive, CN_COMMAND, nullptr));
    EXPECT_EQ(window.GetSelectedCategory(), document->m_WinEngine.Catalog().GetInteractiveGroup());
}

// Without a builder the tree takes everything below the bar.
TEST_F(GroupWindowTest, WithoutABuilderTheTreeFillsTheWindowBelowTheBar) {
    CGroupWindow::Builder() = nullptr;
    CGroupWindow& window = Window();
    EXPECT_EQ(window.GetBuilder(), nullptr);
    EXPECT_EQ(TreeRect(), QRect(0, BarHeight(), 300, 600 - BarHeight()));
}

// Back is disabled in a new window; after two categories were shown it goes back to the
// first.
TEST_F(GroupWindowTest, BackGoesToTheCategoryShownBefore) {
    CGroupWindow& window = Window();
    CTavoraDoc document;
    CTQWorkspace workspace;
    window.LoadState(workspace, &document);
    EXPECT_FALSE(BackEnabled());
    window.ShowCategory(5);
    window.ShowCategory(6);
    EXPECT_TRUE(BackEnabled());
    EXPECT_TRUE(window.OnCmdMsg(CGroupWindow::IdHistoryBack, CN_COMMAND, nullptr));
    EXPECT_EQ(document.m_nHistoryCategory, 5u);
    EXPECT_FALSE(BackEnabled());
    CCmdUI next;
    next.m_nID = CGroupWindow::IdHistoryNext;
    EXPECT_TRUE(window.OnCmdMsg(CGroupWindow::IdHistoryNext, CN_UPDATE_COMMAND_UI, &next));
    EXPECT_TRUE(next.IsEnabled());
    m_window.reset();
}
