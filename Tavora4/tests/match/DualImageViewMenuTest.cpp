/*
 * Checks the menus of the two panes: their entries, the entries' states and where a chosen command
 * goes. OpenPaneMenu ends in TrackPaneMenu, where MenuRecordingView notes the menu instead of
 * showing it and returns the command set in picked. RoutingMainWindow is registered as the main
 * window; it passes state questions back to the view and records the commands posted to it. The
 * tests load both panes with ShowBoth first, since a pane without an image opens no menu.
 */
#include "TQCmdUI.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "match/DualImageViewFixture.h"
#include "match/RSOrgControlMenu.h"
#include "shell/IdleLock.h"
#include "shell/TQWorkspace.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr QRgb Red = qRgb(220, 20, 20);
constexpr QRgb Blue = qRgb(20, 20, 220);

// The main window as the result window's routing makes it: a command's state comes from
// the view, and the commands posted to it are recorded.
class RoutingMainWindow : public QWidget {
public:
    // Keeps a reference only, so the view must outlive this window.
    explicit RoutingMainWindow(CDualImageView& view) : m_view(view) {}
    std::vector<uint32_t> commands;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto& message = static_cast<KSWindowMessageEvent&>(*event);
        if (message.Message() == CTQGUIMessages::Command())
            commands.push_back(uint32_t(message.WParam()));
        // LParam carries the address of the CCmdUI. A WParam other than 0 sends CN_COMMAND and 0
        // asks for the state; the reply is whether the view answered.
        if (message.Message() == CTQGUIMessages::UpdateCmdUI())
            if (auto* ui = reinterpret_cast<CCmdUI*>(message.LParam()))
                message.SetReply(m_view.OnCmdMsg(ui->m_nID, message.WParam() ? CN_COMMAND : CN_UPDATE_COMMAND_UI, ui));
        return true;
    }

private:
    CDualImageView& m_view;
};

// What the user sees of a pane's menu: every command entry with its text and whether it
// can be chosen, and the entries of the menu's own level in order (0 for a separator or a
// pop-up).
class MenuRecordingView : public CountingDualImageView {
public:
    struct SEntry {
        QString text;
        bool enabled = false;
    };
    // Filled from all levels of the menu, so a command that stands in two places keeps the entry
    // met last.
    std::map<uint32_t, SEntry> entries;
    std::vector<QString> topTexts;
    std::vector<bool> separators;
    // Keyed by the pop-up's text with its ampersand, as in "&Quick Copy".
    std::map<QString, std::vector<std::string>> popups;

protected:
    uint32_t TrackPaneMenu(QMenu& menu, const QPoint& screen) override {
        // Cleared at each opening, so the records describe the last menu alone.
        entries.clear();
        topTexts.clear();
        separators.clear();
        popups.clear();
        for (const QAction* action : menu.actions()) {
            separators.push_back(action->isSeparator());
            topTexts.push_back(action->text());
            if (const QMenu* inner = action->menu())
                for (const QAction* entry : inner->actions())
                    popups[action->text()].push_back(entry->text().toStdString());
        }
        Record(menu);
        // The base class records menuCommands and returns the picked command, so the choice works
        // as in the other tests.
        return CountingDualImageView::TrackPaneMenu(menu, screen);
    }

private:
    // Goes down into the pop-ups. An action without a command, such as a separator, gives 0 and is
    // left out.
    void Record(const QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            if (const QMenu* inner = action->menu())
                Record(*inner);
            else if (const uint32_t id = CTQResources::CommandOf(action))
                entries[id] = {action->text(), action->isEnabled()};
        }
    }
};

class DualImageViewMenuTest : public PaneAppFixture {
protected:
    DualImageViewMenuTest() {
        m_app->GetResourceCache().Load();
        m_parent.resize(600, 500);
        m_view.setParent(&m_parent);
        m_view.setGeometry(0, 0, 600, 500);
        m_parent.show();
        CTQGUIMessages::SetTQMainWindow(&m_routing);
    }
    // The destructor's body runs before the members go, so the global pointer is reset while
    // m_routing still exists.
    ~DualImageViewMenuTest() override { CTQGUIMessages::SetTQMainWindow(nullptr); }
    // Both panes show a picture.
    void ShowBoth() {
        // The OIDs 7 and 8 tell the original and the match apart in the import and export test.
        m_view.SetLeftFile(Picture(u"original.jpg"_qs, Red, 7));
        m_view.SetRightFile(Picture(u"match.jpg"_qs, Blue, 8), false);
        ASSERT_TRUE(FireTimer(m_view.GetTimer(0)));
        ASSERT_TRUE(FireTimer(m_view.GetTimer(1)));
    }
    STQFileDescriptor Picture(const QString& name, QRgb colour, uint32_t oid) {
        const QString path = m_folder.Folder() + u'/' + name;
        WriteFile(path, fixtures::MakeJpeg(Solid(160, 120, colour)));
        return STQFileDescriptor(oid, 0, CTQURI(path, false));
    }
    bool Has(uint32_t id) const { return m_view.entries.count(id) != 0; }

    TempFolder m_folder;
    // The order of these members matters: m_routing refers to m_view and goes first, then m_view
    // leaves m_parent before that is destroyed.
    DualViewParent m_parent;
    MenuRecordingView m_view;
    RoutingMainWindow m_routing{m_view};
};

struct SPaneMenuCase {
    int32_t pane;
    std::vector<uint32_t> gone;
    std::vector<uint32_t> kept;
};

TEST_F(DualImageViewMenuTest, EachPaneOffersItsMenuWithoutTheCommandsThatMakeNoSenseThere) {
    ShowBoth();
    const SPaneMenuCase cases[] = {
        {0, {32931, 32929, 32969}, {32926, 32820, 32822, 32930, 32955, 57634, 32934}},
        {1, {32874, 32821, 32903, 32969, 32827, 32941}, {32828, 32829, 32826, 35374, 32976, 32955, 34336, 34175}},
    };
    for (const SPaneMenuCase& c : cases) {
        // Each opening replaces the records, so the checks below see this pane's menu only.
        ASSERT_TRUE(m_view.OpenPaneMenu(c.pane, QPoint())) << c.pane;
        for (uint32_t id : c.gone)
            EXPECT_FALSE(Has(id)) << c.pane << ' ' << id;
        for (uint32_t id : c.kept)
            EXPECT_TRUE(Has(id)) << c.pane << ' ' << id;
        // The separator of the read-only toggle went with it: no two in a row, none first.
        ASSERT_FALSE(m_view.separators.empty());
        EXPECT_FALSE(m_view.separators.front()) << c.pane;
        for (size_t i = 1; i < m_view.separators.size(); ++i)
            EXPECT_FALSE(m_view.separators[i] && m_view.separators[i - 1]) << c.pane << ' ' << i;
    }
}

// A match's menu offered the place holders of the quick copy and move pop-ups instead of
// the folders the user copied and moved to.
TEST_F(DualImageViewMenuTest, BothPanesListTheRecentCopyAndMoveFolders) {
    // An ampersand in a menu text marks the shortcut letter, so the folder "b&c" must appear as
    // "b&&c" to be shown with one.
    Settings().CopyHistory = {u"/copies/a"_qs, u"/copies/b&c"_qs};
    Settings().MoveHistory = {u"/moves/m"_qs};
    ShowBoth();
    for (int32_t pane : {0, 1}) {
        ASSERT_TRUE(m_view.OpenPaneMenu(pane, QPoint())) << pane;
        const std::vector<std::string> copies{"/copies/a", "/copies/b&&c"};
        const std::vector<std::string> moves{"/moves/m"};
        // A pop-up that is not there yields an empty list here, so it fails the comparison too.
        EXPECT_EQ(m_view.popups[u"&Quick Copy"_qs], copies) << pane;
        EXPECT_EQ(m_view.popups[u"Quic&k Move"_qs], moves) << pane;
        EXPECT_FALSE(Has(32855)) << pane;
        EXPECT_FALSE(Has(32834)) << pane;
    }
}

// The entries' states are the main window's: what the routing reaches decides, a command
// nobody answers cannot be chosen.
TEST_F(DualImageViewMenuTest, EntriesTakeTheirStatesFromTheMainWindowsRouting) {
    ShowBoth();
    // A widget can hold the focus only in the active window, so this comes before setFocus.
    QApplication::setActiveWindow(&m_parent);
    m_view.GetPane(1).setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &m_view.GetPane(1));
    ASSERT_TRUE(m_view.OpenPaneMenu(1, QPoint()));
    // The view answers for the first two commands. The last two are in the menu, but no one on the
    // route enables them.
    const std::map<uint32_t, bool> expected{{32955, true}, {32976, true}, {32820, false}, {32828, false}};
    for (const auto& [id, enabled] : expected) {
        ASSERT_TRUE(Has(id)) << id;
        EXPECT_EQ(m_view.entries[id].enabled, enabled) << id;
    }
}

TEST_F(DualImageViewMenuTest, TheChosenCommandGoesToTheMainWindowAndNothingOpensWithoutAnImageOrWhileLocked) {
    // Set before the refused openings: had one of them gone through, the command would turn up a
    // second time in the list at the end.
    m_view.picked = 32976;
    EXPECT_FALSE(m_view.OpenPaneMenu(1, QPoint()));
    ShowBoth();
    {
        // Held for this block only; the same call succeeds once the lock is gone.
        const CIdleLock busy;
        EXPECT_FALSE(m_view.OpenPaneMenu(1, QPoint()));
    }
    // Still empty, so neither refused call got as far as TrackPaneMenu.
    EXPECT_TRUE(m_view.entries.empty());
    ASSERT_TRUE(m_view.OpenPaneMenu(1, QPoint()));
    // 0 stands for a menu closed without a choice: it opens, but sends no command.
    m_view.picked = 0;
    ASSERT_TRUE(m_view.OpenPaneMenu(0, QPoint()));
    // The command is posted, not sent, so it arrives only when the posted events are delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_routing.commands, std::vector<uint32_t>{32976});
}

// The command goes to the main window's active view: the view's frame becomes the active
// one before the menu shows.
TEST_F(DualImageViewMenuTest, OpeningAPaneMenuActivatesTheViewsFrame) {
    QMdiArea area;
    area.resize(900, 700);
    // The area takes over the widget, hence the release.
    QMdiSubWindow* own = area.addSubWindow(std::make_unique<QWidget>().release());
    QMdiSubWindow* other = area.addSubWindow(std::make_unique<QWidget>().release());
    // Puts the view inside the first frame, so that there is a frame for it to activate.
    m_parent.setParent(own->widget());
    area.show();
    ShowBoth();
    for (int32_t pane : {0, 1}) {
        // The other frame is made active again for each pane, or the second round would pass
        // without any activation.
        area.setActiveSubWindow(other);
        ASSERT_EQ(area.activeSubWindow(), other);
        ASSERT_TRUE(m_view.OpenPaneMenu(pane, QPoint())) << pane;
        EXPECT_EQ(area.activeSubWindow(), own) << pane;
    }
    // Taken out before the area is destroyed; as its descendant the fixture's member would be
    // deleted with it.
    m_parent.setParent(nullptr);
}

// Import and Export works on the image of the focused pane, or on none.
TEST_F(DualImageViewMenuTest, ImportAndExportRunsForTheFocusedPanesImage) {
    CTavoraDoc document;
    CTQWorkspace workspace;
    m_view.Attach(&document, workspace);
    ShowBoth();
    std::vector<SImportExportRequest> runs;
    // The service is shared by all documents and the function refers to the local list, so it is
    // reset below before the list goes out of scope.
    CTavoraDoc::Services().RunImportExportModule = [&runs](CTavoraDoc&, const SImportExportRequest& request) {
        runs.push_back(request);
    };
    QApplication::setActiveWindow(&m_parent);
    // The match comes first, so the runs are expected with the OIDs 8 and 7.
    for (int32_t pane : {1, 0}) {
        m_view.GetPane(pane).setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &m_view.GetPane(pane));
        m_view.OnCmdMsg(CDualImageView::IdImportExport, CN_COMMAND, nullptr);
    }
    // With no pane focused the command still runs, for object 0.
    m_view.GetPane(0).clearFocus();
    m_view.OnCmdMsg(CDualImageView::IdImportExport, CN_COMMAND, nullptr);
    CTavoraDoc::Services().RunImportExportModule = nullptr;
    // Detached while the document still exists, because the view, a member of the fixture,
    // outlives it.
    m_view.Attach(nullptr, workspace);
    ASSERT_EQ(runs.size(), 3u);
    const int32_t objects[] = {8, 7, 0};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Kind, SImportExportRequest::Dialog) << i;
        EXPECT_EQ(runs[i].Context1, 40501) << i;
        EXPECT_EQ(runs[i].Context2, objects[i]) << i;
    }
}

} // namespace
