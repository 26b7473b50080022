// The selection window inside the program: the tree's colours follow the application's
// colour scheme when the options change, and its tool buttons ask the main frame for
// their prompts and tips.
#include "MainFrameFixture.h"
#include "TQGUIWinDefs.h"
#include "TQStringTable.h"
#include "TQToolBar.h"
#include "TQWinDefs.h"
#include "dbwindow/SelTree.h"
#include "dbwindow/SelWindow.h"
#include "res/Tavora4Strings.h"
#include "shell/RessourceCache.h"
#include "shell/TQWorkspace.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

constexpr intptr_t OptionsChanged = 4;

// How many pixels of the picture's area have exactly the colour.
int Count(const QImage& picture, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.rect().contains(x, y) && QColor(picture.pixel(x, y)) == colour ? 1 : 0;
    return count;
}

class SelWindowFrameTest : public MainFrameFixture {
protected:
    SelWindowFrameTest() {
        RegisterTavora4Strings();
        m_parent.resize(300, 400);
        // Away from the tree: items under the mouse would put their own texts in the status bar.
        QCursor::setPos(790, 590);
    }
    ~SelWindowFrameTest() override {
        // The tip window would otherwise outlive the application object.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel"))
                window->deleteLater();
    }
    // Hidden at once: the tip's own hiding waits for a timer.
    static void HideTips() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel"))
                window->hide();
    }
    CSelWindow& Window() {
        EXPECT_TRUE(m_window.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &m_parent, 1204));
        m_parent.show();
        m_window.LoadState(CTQWorkspace(), nullptr);
        return m_window;
    }
    void SetColours(COLORREF background, COLORREF text) {
        m_app->GetResourceCache().TreeBkColor = background;
        m_app->GetResourceCache().TreeTextColor = text;
    }

    QWidget m_parent;
    CSelWindow m_window;
};

TEST_F(SelWindowFrameTest, ChangedOptionsRepaintTheTreeInTheSchemesColours) {
    SetColours(RGB(250, 250, 250), RGB(0, 0, 0));
    CSelTree* tree = Window().GetTree();
    ASSERT_NE(tree, nullptr);
    // Below the four items, where only the background shows.
    const QRect empty(10, tree->viewport()->height() - 40, tree->viewport()->width() - 20, 30);
    const QRect label = tree->visualItemRect(tree->TemplatesItem()).adjusted(20, 0, 0, 0);
    const QColor background(20, 40, 120);
    const QColor text(250, 250, 0);
    SetColours(RGB(20, 40, 120), RGB(250, 250, 0));
    QImage shot = tree->viewport()->grab().toImage();
    EXPECT_EQ(Count(shot, empty, background), 0) << "before the options change";
    tree->OnDocumentUpdate(OptionsChanged, nullptr);
    shot = tree->viewport()->grab().toImage();
    EXPECT_EQ(Count(shot, empty, background), empty.width() * empty.height());
    EXPECT_GT(Count(shot, label, text), 0);
    EXPECT_EQ(tree->palette().color(QPalette::Text), text);
}

TEST_F(SelWindowFrameTest, ToolButtonsShowTheFramesPromptAndTip) {
    static const TQStringTable::Registrar strings(u"selwindow-frame-test"_qs, {
        {CSelTree::IdNewTemplate, u"Makes a new selection template\nNew Template"},
        {CSelTree::IdRenameTemplate, u"Renames the selected template"},
    });
    CMainFrame& frame = Frame();
    CTQToolBar* bar = Window().GetToolBar();
    ASSERT_NE(bar, nullptr);
    const struct {
        uint32_t id;
        QString status;
        QString tip;
    } cases[] = {
        {CSelTree::IdNewTemplate, u"Makes a new selection template"_qs, u"New Template"_qs},
        {CSelTree::IdRenameTemplate, u"Renames the selected template"_qs, QString()},
        {CSelTree::IdDeleteTemplate, u"unchanged"_qs, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        HideTips();
        frame.SetStatusText(u"unchanged"_qs, true);
        QWidget* button = bar->ButtonWidget(bar->CommandToIndex(c.id));
        ASSERT_NE(button, nullptr);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(button, &help);
        EXPECT_EQ(frame.GetStatusText(), c.status);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tip);
    }
}

} // namespace
