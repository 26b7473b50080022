/*
 * Runs the bar of copy, move, assign, splash and script buttons on a database of its own. Seed
 * stores a configuration and makes it the active one; MakeBar builds a bar that loads it, so Seed
 * comes first wherever its buttons are expected. What the bar sends to its parent is kept by
 * CRecordingHost, while menus and dialogs are answered by functions the tests install. Several
 * bars may share one stored record, and many tests check when a bar takes up a newer record and
 * when it must leave the stored one alone.
 */
#include "KSWindowMessageEvent.h"
#include "OCCDatabaseFixture.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQProfile.h"
#include "TQSQLite.h"
#include "shell/DocHint.h"
#include "thumbs/DlgBtnListConfigure.h"
#include "thumbs/OCCCommand.h"
#include "thumbs/OCCTab.h"
#include "thumbs/ThumbOCContainer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QScrollBar>
#include <optional>

namespace {

// The bar's parent: keeps every report of the bar and every command posted to it.
class CRecordingHost : public QWidget {
public:
    // Which fields are filled depends on wParam: 0 brings the rectangle of a splitter drag, 1 a
    // clicked button and 2 an item command with its number. The values are copied, because the
    // message hands over mere pointers that are used just while it is handled.
    struct SReport {
        uintptr_t wParam = 0;
        EOCCKind kind = EOCCKind::Copy;
        QString name;
        uint32_t id = 0;
        int command = -1;
        CRect rect;
    };
    std::vector<SReport> reports;
    std::vector<uint32_t> posted;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CTQGUIMessages::Command())
            posted.push_back(uint32_t(message->WParam()));
        // A command noted above leaves here as well, as its message is not the tab's.
        if (message->Message() != COCCTab::Message())
            return true;
        SReport report;
        report.wParam = message->WParam();
        if (report.wParam == 0) {
            report.rect = *reinterpret_cast<const CRect*>(message->LParam());
        } else {
            const auto* record = reinterpret_cast<const SOCCCommand*>(message->LParam());
            report.kind = record->Kind;
            report.name = record->Item->Name;
            report.id = record->Item->Id;
            report.command = record->Command;
        }
        reports.push_back(report);
        message->SetReply(0);
        return true;
    }
};

class ThumbOCContainerTest : public OCCDatabaseFixture {
protected:
    void SetUp() override {
        OCCDatabaseFixture::SetUp();
        // A closing bar stores its tab in the profile, so the tests begin from a known one: the
        // Copy tab.
        CTQProfile::WriteInt(u"OCC"_qs, u"ActiveTab"_qs, 0);
        // Notes the commands of the menu and answers with m_chosen instead of opening it, so that
        // no test waits for a click.
        m_previousTracker = COCCTab::SetMenuTracker([this](QMenu& menu, QPoint) {
            m_menus.push_back(Commands(menu));
            return m_chosen;
        });
    }
    void TearDown() override {
        // The bars are closed while the engine and the profile are still there, since closing
        // writes the active tab. The tracker captures this and goes back to the earlier one
        // afterwards.
        m_bars.clear();
        COCCTab::SetMenuTracker(m_previousTracker);
        COCCTab::SetDialogRunner(nullptr);
        OCCDatabaseFixture::TearDown();
    }

    // The stored configuration the bars start with: two or one button of each kind.
    uint32_t Seed() {
        COCCConfig seed(&m_engine);
        seed.Name = u"Trip"_qs;
        seed.Items(EOCCKind::Copy) = {{u"To A"_qs, m_folderA, {}}, {u"To B"_qs, m_folderB, {}}};
        seed.Items(EOCCKind::Move) = {{u"Move A"_qs, m_folderA, {}}};
        seed.Items(EOCCKind::Assign) = {{u"Plain"_qs, m_plain, {}}, {u"Sealed"_qs, m_sealed, {}}};
        seed.Items(EOCCKind::Splash) = {{u"One"_qs, 0, u"One"_qs}};
        seed.Items(EOCCKind::Script) = {{u"a"_qs, 0, u"tools/a.bas"_qs}};
        uint32_t oid = 0;
        EXPECT_TRUE(seed.Save(oid));
        // Saving alone is not enough: a bar looks for the active record, so the new oid is made
        // the active one before any bar is built.
        m_engine.SetActiveOCC(oid);
        return oid;
    }
    CThumbOCContainer& MakeBar(int width = 200, int height = 400) {
        // Host and bar live on the heap, so a reference returned for one bar stays good when the
        // vector grows for the next.
        auto& [host, bar] = m_bars.emplace_back();
        host = std::make_unique<CRecordingHost>();
        // The host is 100 pixels wider than the bar, which stands at its right side. That leaves
        // room for the left edge to be dragged outwards.
        host->resize(width + 100, height);
        // Shown, so that sizes reach the widgets at once, but never put on the screen.
        host->setAttribute(Qt::WA_DontShowOnScreen);
        host->show();
        bar = std::make_unique<CThumbOCContainer>(&m_engine, nullptr);
        EXPECT_TRUE(bar->Create(host.get(), 1749));
        bar->setGeometry(100, 0, width, height);
        bar->show();
        QCoreApplication::processEvents();
        return *bar;
    }
    CRecordingHost& HostOf(size_t bar) { return *m_bars[bar].first; }
    static QStringList Shown(COCCListBox& list) {
        QStringList names;
        for (int row = 0; row < list.count(); ++row)
            names << list.ItemOfRow(row)->Name;
        return names;
    }
    static QList<uint32_t> Commands(const QMenu& menu) {
        QList<uint32_t> commands;
        for (const QAction* action : menu.actions())
            commands << action->property("TQCtrlId").toUInt();
        return commands;
    }
    static void Notify(COCCTab& tab, uint32_t code, int row) {
        // Sent and not posted, so the record on this stack is still there when the tab reads it.
        const COCCListBox::SNotify record{10, 10, row};
        KSWindowMessageEvent::Send(&tab, COCCListBox::NotifyMessage, code, reinterpret_cast<intptr_t>(&record));
    }
    // The stored record as another bar saved it a day later.
    void MakeStoredNewer(uint32_t oid) {
        CTQBlobStore* store = m_engine.GetOCC();
        // The statement moves the time stamp and leaves the stored bytes as they are, so a bar
        // that reacts does so because the record counts as newer.
        ASSERT_EQ(store->DBInstance()->Execute(
                      u"UPDATE %1 SET ts = ts + 1 WHERE oid = %2"_qs.arg(store->TableName()).arg(oid)),
                  0);
    }
    static void Mouse(QWidget& widget, QEvent::Type type, int x) {
        const QPointF at(x, 200);
        // Follows the way Qt describes a drag: a move names no button but has the left one held, a
        // release names the left one with none held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
    static void FocusOut(QWidget& widget) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(&widget, &out);
    }
    bool Enabled(CThumbOCContainer& bar, uint32_t command) {
        CCmdUI ui;
        ui.m_nID = command;
        EXPECT_TRUE(bar.OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &ui)) << command;
        return ui.IsEnabled();
    }

    // The bar is the second of the pair and so is destroyed before its host. The other order would
    // let the host delete a child that the pointer still owns.
    std::vector<std::pair<std::unique_ptr<CRecordingHost>, std::unique_ptr<CThumbOCContainer>>> m_bars;
    COCCTab::MenuTracker m_previousTracker;
    std::vector<QList<uint32_t>> m_menus;
    uint32_t m_chosen = 0;
};

TEST_F(ThumbOCContainerTest, ShowsTheTabIconsTheSplitterEdgeAndTheColouredButtons) {
    COCCConfig seed(&m_engine);
    SOCCItem first(u"Holidays"_qs, m_folderA, {});
    // Item colours keep red in the lowest byte: 0x00308050 is red 50, green 80 and blue 30, which
    // an RGB image shows as the 0x508030 expected below.
    first.Background = 0x00308050;
    first.TextColor = 0x00FFFFFF;
    seed.Items(EOCCKind::Copy) = {first};
    uint32_t oid = 0;
    ASSERT_TRUE(seed.Save(oid));
    m_engine.SetActiveOCC(oid);
    // Gradients are off, because the edge is compared with one flat palette colour further down.
    Settings().GradientPanels = false;
    CThumbOCContainer& bar = MakeBar(200, 400);
    COCCTab& tab = *bar.Tab();
    ASSERT_EQ(tab.Tabs().count(), 5);
    const QStringList names{u"Copy"_qs, u"Move"_qs, u"Assign"_qs, u"Splash"_qs, u"Script"_qs};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tab.Tabs().tabText(i), names[i]);
        EXPECT_FALSE(tab.Tabs().tabIcon(i).isNull()) << i;
    }
    // Taken now, while the Copy tab is open; the loop below changes the tab, and the row's colours
    // are later read from this image.
    const QImage shown = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(200, 400));
    for (int y : {bar.Rebar()->height() + 1, 200, 398})
        EXPECT_EQ(shown.pixel(4, y) & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(QColor(shown.pixel(1, 200)), bar.palette().color(QPalette::Button));
    // Each tab shows its icon: without it the tab looks otherwise.
    const auto tabImage = [&tab](const QRect& area) {
        return tab.Tabs().grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The tabs scroll: the current one is in view.
    for (int i = 0; i < 5; ++i) {
        // Selecting comes before asking for the rectangle, as scrolling a tab into view moves it.
        // The icon is put back so that the next tab is compared with an unchanged bar.
        tab.SelectKind(i);
        const QRect tabRect = tab.Tabs().tabRect(i);
        const QImage with = tabImage(tabRect);
        const QIcon icon = tab.Tabs().tabIcon(i);
        tab.Tabs().setTabIcon(i, QIcon());
        EXPECT_NE(with, tabImage(tabRect)) << i;
        tab.Tabs().setTabIcon(i, icon);
    }
    COCCListBox& list = tab.List(0);
    // The row is mapped from the list's viewport into the bar, because the image shows the whole
    // bar.
    const QRect row = list.visualRect(list.model()->index(0, 0))
                          .translated(list.viewport()->mapTo(&bar, QPoint(0, 0)));
    EXPECT_EQ(shown.pixel(row.left() + 2, row.center().y()) & 0xFFFFFF, 0x508030u);
    bool captionDrawn = false;
    // One white pixel on the row's middle line is enough. Where the letters fall depends on the
    // font, so no fixed place can be tested.
    for (int x = row.left() + 4; x < row.right() - 4 && !captionDrawn; ++x)
        captionDrawn = (shown.pixel(x, row.center().y()) & 0xFFFFFF) == 0xFFFFFFu;
    EXPECT_TRUE(captionDrawn);
}

TEST_F(ThumbOCContainerTest, OpensOnTheStoredTabAndOnCopyForOneOutOfRange) {
    Seed();
    // There are five kinds, 0 to 4, so 5 is the first number out of range. It opens Copy just as 7
    // and -1 do.
    const struct {
        int stored;
        int opened;
    } cases[] = {{7, 0}, {5, 0}, {-1, 0}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        CTQProfile::WriteInt(u"OCC"_qs, u"ActiveTab"_qs, c.stored);
        CThumbOCContainer& bar = MakeBar();
        EXPECT_EQ(bar.Tab()->ActiveKind(), c.opened) << c.stored;
        EXPECT_EQ(bar.Tab()->Tabs().currentIndex(), c.opened) << c.stored;
        EXPECT_TRUE(bar.Tab()->List(c.opened).isVisibleTo(bar.Tab())) << c.stored;
        // Tab 2 is none of the tabs opened above, so the 2 read after closing can come only from
        // this bar and not from the value the case stored.
        bar.Tab()->SelectKind(2);
        m_bars.clear();
        EXPECT_EQ(CTQProfile::GetInt(u"OCC"_qs, u"ActiveTab"_qs, -1), 2) << c.stored;
    }
}

TEST_F(ThumbOCContainerTest, TheSplitterDragReportsTheNewRectangleAndNeverLessThanTheMinimum) {
    Seed();
    CThumbOCContainer& bar = MakeBar(200, 400);
    constexpr int border = CReTrack::BorderWidth;
    // The press is at 2, so the left edge moves by the release point less 2. Release at -48 moves
    // it 50 outwards and 200 becomes 250; at 102 it moves 100 inwards and leaves 100. At 150 just
    // 52 would remain, which is raised to the least width, 64.
    const struct {
        int releaseX;
        std::optional<int> width;
    } cases[] = {
        {2, std::nullopt},       // no move, no report
        {-48, 250},              // wider
        {102, 100},              // narrower
        {150, 64},               // too narrow
        {500, 64},               // past the right edge
    };
    for (const auto& c : cases) {
        HostOf(0).reports.clear();
        Mouse(bar, QEvent::MouseButtonPress, 2);
        // The band exists from the press to the release, and the report comes with the release
        // alone.
        ASSERT_NE(bar.Band(), nullptr);
        Mouse(bar, QEvent::MouseMove, c.releaseX);
        Mouse(bar, QEvent::MouseButtonRelease, c.releaseX);
        EXPECT_EQ(bar.Band(), nullptr);
        if (!c.width) {
            EXPECT_TRUE(HostOf(0).reports.empty()) << c.releaseX;
            continue;
        }
        ASSERT_EQ(HostOf(0).reports.size(), 1u) << c.releaseX;
        const CRect& rect = HostOf(0).reports[0].rect;
        // The reported rectangle reaches one border beyond the bar on each side, so a width of 250
        // arrives as 250 plus two borders. Its right edge stays in place, as the drag moves the
        // left one.
        EXPECT_EQ(rect.right - rect.left, *c.width + 2 * border) << c.releaseX;
        EXPECT_EQ(rect.right, 200 + border) << c.releaseX;
        EXPECT_EQ(rect.top, -border) << c.releaseX;
        EXPECT_EQ(rect.bottom, 400 + border) << c.releaseX;
    }
    // A press right of the edge starts no drag.
    Mouse(bar, QEvent::MouseButtonPress, 6);
    EXPECT_EQ(bar.Band(), nullptr);
}

TEST_F(ThumbOCContainerTest, RemovingACategoryReloadsEveryBarOnceAndDropsOnlyItsButtons) {
    Seed();
    CThumbOCContainer& first = MakeBar();
    CThumbOCContainer& second = MakeBar();
    ASSERT_EQ(Shown(first.Tab()->List(2)), (QStringList{u"Plain"_qs, u"Sealed"_qs}));
    // Removing the category does not change the bars by itself here. They learn of it through the
    // notices sent by hand below, three to each bar, as an engine may report one change several
    // times.
    ASSERT_EQ(m_engine.RemoveGroup(m_plain), TQErr::Ok);
    CDocHint hint;
    hint.Class = COCCTab::EngineClass;
    hint.Code = CTQWinEngine::CBGroupRemoved;
    for (CThumbOCContainer* bar : {&first, &second})
        for (int n = 0; n < 3; ++n)
            bar->OnDocumentUpdate(nullptr, COCCTab::EngineHint, &hint);
    // The reload waits for the next turn of the event loop.
    EXPECT_EQ(Shown(first.Tab()->List(2)).size(), 2);
    QCoreApplication::processEvents();
    for (CThumbOCContainer* bar : {&first, &second}) {
        EXPECT_EQ(Shown(bar->Tab()->List(2)), QStringList{u"Sealed"_qs});
        // These buttons point to folders or to a name and not to the removed category, so the same
        // reload has to leave them.
        EXPECT_EQ(Shown(bar->Tab()->List(0)), (QStringList{u"To A"_qs, u"To B"_qs}));
        EXPECT_EQ(Shown(bar->Tab()->List(3)), QStringList{u"One"_qs});
    }
}

// A reload fills again only the lists whose buttons changed; the others keep their rows
// and their current row.
TEST_F(ThumbOCContainerTest, AReloadRefillsOnlyTheListsWhoseButtonsChanged) {
    Seed();
    CThumbOCContainer& bar = MakeBar();
    COCCTab& tab = *bar.Tab();
    // A row other than the first is made current, since a refilled list could have come back to
    // the first by itself.
    tab.List(0).setCurrentRow(1);
    // A mark on each list's first row, which a new fill would not carry.
    constexpr int Mark = Qt::UserRole + 77;
    for (int k = 0; k < OCCKindCount; ++k)
        tab.List(k).item(0)->setData(Mark, true);
    const auto marked = [&tab](int k) { return tab.List(k).item(0) && tab.List(k).item(0)->data(Mark).toBool(); };
    CDocHint hint;
    hint.Class = COCCTab::EngineClass;
    // This notice asks for a reload although nothing in the database has changed. The marks must
    // survive it, which shows that the lists are compared before they are filled.
    hint.Code = CTQWinEngine::CBGroupChanged;
    bar.OnDocumentUpdate(nullptr, COCCTab::EngineHint, &hint);
    QCoreApplication::processEvents();
    for (int k = 0; k < OCCKindCount; ++k)
        EXPECT_TRUE(marked(k)) << "nothing changed, kind " << k;
    EXPECT_EQ(tab.List(0).currentRow(), 1);

    ASSERT_EQ(m_engine.RemoveGroup(m_plain), TQErr::Ok);
    hint.Code = CTQWinEngine::CBGroupRemoved;
    bar.OnDocumentUpdate(nullptr, COCCTab::EngineHint, &hint);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(tab.List(2)), QStringList{u"Sealed"_qs});
    EXPECT_FALSE(marked(2));
    // The Assign list has lost its mark with the refill; the lists of the other four kinds must
    // still carry theirs.
    for (const int k : {0, 1, 3, 4})
        EXPECT_TRUE(marked(k)) << "Assign changed, kind " << k;
    EXPECT_EQ(tab.List(0).currentRow(), 1);
}

TEST_F(ThumbOCContainerTest, OtherNoticesLeaveTheButtons) {
    Seed();
    CThumbOCContainer& bar = MakeBar();
    // The category is really gone, so a reload would leave one button. Two buttons after the event
    // loop has run prove that there was none.
    ASSERT_EQ(m_engine.RemoveGroup(m_plain), TQErr::Ok);
    const struct {
        intptr_t hint;
        int32_t kind;
        int32_t code;
    } cases[] = {{COCCTab::EngineHint, COCCTab::EngineClass, 5}, {COCCTab::EngineHint, 14, 29}, {12, 13, 29}};
    for (const auto& c : cases) {
        CDocHint hint;
        hint.Class = c.kind;
        hint.Code = c.code;
        bar.OnDocumentUpdate(nullptr, c.hint, &hint);
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(bar.Tab()->List(2)).size(), 2) << c.hint << " " << c.code;
    }
}

TEST_F(ThumbOCContainerTest, ClicksAndItemCommandsReachTheHostWithTheButtonAndTheKind) {
    Seed();
    CThumbOCContainer& bar = MakeBar();
    COCCTab& tab = *bar.Tab();
    CRecordingHost& host = HostOf(0);
    tab.SelectKind(2);
    // The list has two rows, so row 1 is reported while -1 and 7 are dropped without a report.
    Notify(tab, COCCListBox::Clicked, 1);
    Notify(tab, COCCListBox::Clicked, -1);
    Notify(tab, COCCListBox::Clicked, 7);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].wParam, 1u);
    EXPECT_EQ(host.reports[0].kind, EOCCKind::Assign);
    EXPECT_EQ(host.reports[0].name, u"Sealed"_qs);
    EXPECT_EQ(host.reports[0].id, m_sealed);
    EXPECT_EQ(host.reports[0].command, 0);

    // Without a selected row an item command does nothing.
    host.reports.clear();
    tab.List(2).setCurrentRow(-1);
    // The command counts as handled even with no row selected. It returns true, so routing ends
    // here, unlike the foreign command at the end of the test, which returns false and may go on
    // to others.
    EXPECT_TRUE(bar.OnCmdMsg(COCCTab::UnassignCommand, CN_COMMAND, nullptr));
    EXPECT_TRUE(host.reports.empty());
    tab.List(2).setCurrentRow(0);
    for (uint32_t command : {COCCTab::UnassignCommand, COCCTab::SwitchToCategoryCommand}) {
        host.reports.clear();
        EXPECT_TRUE(bar.OnCmdMsg(command, CN_COMMAND, nullptr));
        ASSERT_EQ(host.reports.size(), 1u) << command;
        // Item commands come with 2 and carry their own number in the record, where a click comes
        // with 1 and command 0.
        EXPECT_EQ(host.reports[0].wParam, 2u);
        EXPECT_EQ(host.reports[0].kind, EOCCKind::Assign);
        EXPECT_EQ(host.reports[0].id, m_plain);
        EXPECT_EQ(host.reports[0].command, int(command));
    }
    EXPECT_FALSE(bar.OnCmdMsg(32768, CN_COMMAND, nullptr));
}

TEST_F(ThumbOCContainerTest, EachKindHasItsMenuAndScriptsNone) {
    Seed();
    CThumbOCContainer& bar = MakeBar();
    COCCTab& tab = *bar.Tab();
    using Commands = QList<uint32_t>;
    const struct {
        int kind;
        std::optional<Commands> menu;
    } cases[] = {
        {0, Commands{COCCTab::SwitchToFolderCommand}},
        {1, Commands{COCCTab::SwitchToFolderCommand}},
        {2, Commands{COCCTab::UnassignCommand, COCCTab::SwitchToCategoryCommand}},
        {3, Commands{COCCTab::UnsplashCommand}},
        {4, std::nullopt},
    };
    for (const auto& c : cases) {
        m_menus.clear();
        tab.SelectKind(c.kind);
        Notify(tab, COCCListBox::ContextMenu, 0);
        if (!c.menu) {
            EXPECT_TRUE(m_menus.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(m_menus.size(), 1u) << c.kind;
        EXPECT_EQ(m_menus[0], *c.menu) << c.kind;
    }
    // The chosen command goes back through the host's routing.
    tab.SelectKind(2);
    // Until now m_chosen was 0, a menu closed without a choice. The host ends up with exactly one
    // command, so those earlier menus posted nothing.
    m_chosen = COCCTab::UnassignCommand;
    Notify(tab, COCCListBox::ContextMenu, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(HostOf(0).posted, std::vector<uint32_t>{COCCTab::UnassignCommand});
}

TEST_F(ThumbOCContainerTest, ReadOnlyDatabaseDisablesTheChangingCommands) {
    Seed();
    // The configuration is seeded while the database can still be written; it is then closed and
    // opened again as read-only.
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    CTQEngine::STQCreateInfo info;
    info.Path = m_dbDir.Path(u"db.tqd4");
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    ASSERT_FALSE(m_engine.IsMutable());
    CThumbOCContainer& bar = MakeBar();
    COCCTab& tab = *bar.Tab();
    tab.SelectKind(2);
    // Rows are needed for the check to mean anything: with an empty list the commands could be
    // disabled for that reason and not because of the database.
    ASSERT_GT(tab.List(2).count(), 0);
    const struct {
        uint32_t command;
        bool withRows;
    } cases[] = {
        {COCCTab::UnassignCommand, false},       {COCCTab::UnsplashCommand, false},
        {COCCTab::ManageCommand, false},         {COCCTab::EditCommand, false},
        {COCCTab::SwitchToCategoryCommand, true}, {COCCTab::SwitchToFolderCommand, true},
    };
    // Commands that change something are disabled even though the list has rows. The two switches
    // only show a folder or category, so they stay enabled.
    for (const auto& c : cases)
        EXPECT_EQ(Enabled(bar, c.command), c.withRows) << c.command;
    // The switches need rows.
    tab.List(2).Clear();
    EXPECT_FALSE(Enabled(bar, COCCTab::SwitchToCategoryCommand));
}

TEST_F(ThumbOCContainerTest, AWritableDatabaseEnablesTheCommandsWhileTheListHasRows) {
    Seed();
    CThumbOCContainer& bar = MakeBar();
    bar.Tab()->SelectKind(2);
    for (uint32_t command : {COCCTab::UnassignCommand, COCCTab::UnsplashCommand, COCCTab::ManageCommand,
                             COCCTab::EditCommand, COCCTab::SwitchToCategoryCommand})
        EXPECT_TRUE(Enabled(bar, command)) << command;
    // With no rows Unassign has nothing to work on, while editing the list needs no row and stays
    // enabled.
    bar.Tab()->List(2).Clear();
    EXPECT_FALSE(Enabled(bar, COCCTab::UnassignCommand));
    EXPECT_TRUE(Enabled(bar, COCCTab::EditCommand));
}

TEST_F(ThumbOCContainerTest, ASecondBarPicksUpEditedButtonsAtItsNextFocusOrTabChange) {
    const uint32_t oid = Seed();
    CThumbOCContainer& first = MakeBar();
    CThumbOCContainer& second = MakeBar();
    CThumbOCContainer& third = MakeBar();
    // Plays the user in the list editor without opening it: prepares the dialog, removes the first
    // button and accepts. The cast to a reference throws if the tab runs another dialog here.
    COCCTab::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<CDlgBtnListConfigure&>(dialog);
        editor.OnInitDialog();
        editor.List()->setCurrentRow(0);
        editor.OnRemove();
        editor.accept();
        return dialog.result();
    });
    first.Tab()->SelectKind(0);
    first.Tab()->EditItemList();
    EXPECT_EQ(Shown(first.Tab()->List(0)), QStringList{u"To B"_qs});
    MakeStoredNewer(oid);
    // The newer record alone changes nothing: the second bar keeps both buttons until something
    // makes it look at the store.
    ASSERT_EQ(Shown(second.Tab()->List(0)).size(), 2);
    FocusOut(*second.Tab());
    EXPECT_EQ(Shown(second.Tab()->List(0)), QStringList{u"To B"_qs});
    // The third bar gets no focus change, so the change of tab has to do it. The reload covers the
    // Copy list too, although the Move tab is the one selected.
    third.Tab()->SelectKind(1);
    EXPECT_EQ(Shown(third.Tab()->List(0)), QStringList{u"To B"_qs});
    COCCConfig stored(&m_engine);
    ASSERT_TRUE(stored.Load(oid));
    EXPECT_EQ(Names(stored.Items(EOCCKind::Copy)), QStringList{u"To B"_qs});
    // The edit went to the Copy buttons, but the record is saved as a whole, so the other kinds
    // must come through it unharmed.
    EXPECT_EQ(Names(stored.Items(EOCCKind::Assign)), (QStringList{u"Plain"_qs, u"Sealed"_qs}));
}

TEST_F(ThumbOCContainerTest, ResizingReloadsAndKeepsEachListsTopRow) {
    COCCConfig seed(&m_engine);
    // Sixty buttons are far more than a bar of 300 pixels can show, so the list scrolls and row 20
    // can stand at the top.
    for (int n = 0; n < 60; ++n)
        seed.Items(EOCCKind::Copy).push_back({u"Button %1"_qs.arg(n), m_folderA, {}});
    uint32_t oid = 0;
    ASSERT_TRUE(seed.Save(oid));
    m_engine.SetActiveOCC(oid);
    CThumbOCContainer& bar = MakeBar(200, 300);
    COCCListBox& list = bar.Tab()->List(0);
    list.scrollToItem(list.item(20), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(list.indexAt(QPoint(1, 1)).row(), 20);
    // Another bar renames a button; the resize shows it.
    seed.Items(EOCCKind::Copy)[21].Name = u"Renamed"_qs;
    ASSERT_TRUE(seed.Save(oid));
    // Only the width changes. The event loop has to run before the result is read, and row 20 must
    // be at the top again although the list was filled anew.
    bar.resize(260, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.item(21) ? list.ItemOfRow(21)->Name : QString(), u"Renamed"_qs);
    EXPECT_EQ(list.indexAt(QPoint(1, 1)).row(), 20);
}

TEST_F(ThumbOCContainerTest, AnEmptyStoreGetsAFirstRecordNamedDefault) {
    // The count starts at -1, so a call that left it untouched would fail the next check and not
    // pass for an empty store.
    int64_t count = -1;
    ASSERT_EQ(m_engine.GetOCC()->GetCount(count), 0);
    ASSERT_EQ(count, 0);
    // No Seed here: building the bar on an empty store must itself save a record and make it the
    // active one.
    CThumbOCContainer& bar = MakeBar();
    ASSERT_EQ(m_engine.GetOCC()->GetCount(count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_NE(bar.Tab()->Config().Id, 0u);
    EXPECT_EQ(bar.Tab()->Config().Name, u"Default"_qs);
    EXPECT_EQ(m_engine.GetActiveOCC(), bar.Tab()->Config().Id);
}

TEST_F(ThumbOCContainerTest, AMissingActiveRecordLoadsTheFirst) {
    Seed();
    // No record has this number. The bar falls back to the first one, here the seeded record with
    // oid 1, and makes that the active one.
    m_engine.SetActiveOCC(99);
    CThumbOCContainer& bar = MakeBar();
    EXPECT_EQ(bar.Tab()->Config().Id, 1u);
    EXPECT_EQ(bar.Tab()->Config().Name, u"Trip"_qs);
    EXPECT_EQ(Shown(bar.Tab()->List(0)).size(), 2);
    EXPECT_EQ(m_engine.GetActiveOCC(), 1u);
}

TEST_F(ThumbOCContainerTest, AFailedReloadKeepsTheButtonsAndClosingLeavesTheRecord) {
    const uint32_t oid = Seed();
    CThumbOCContainer& bar = MakeBar();
    // A record that ends inside its first list.
    const QByteArray damaged = QByteArray::fromHex("0500 FFFFFFFF00000000 FFFFFFFF00000000 09000000 FFFF");
    StoreBytes(damaged, oid);
    // Without a newer time stamp the bar would have no cause to read the damaged bytes, and the
    // test would pass without trying them.
    MakeStoredNewer(oid);
    FocusOut(*bar.Tab());
    bar.Tab()->SelectKind(2);
    EXPECT_EQ(Shown(bar.Tab()->List(0)), (QStringList{u"To A"_qs, u"To B"_qs}));
    // The assign buttons would follow after the point where the record breaks off. That they are
    // still there shows that a failed load leaves no half filled configuration behind.
    EXPECT_EQ(Names(bar.Tab()->Config().Items(EOCCKind::Assign)), (QStringList{u"Plain"_qs, u"Sealed"_qs}));
    EXPECT_EQ(bar.Tab()->Config().Id, oid);
    EXPECT_EQ(bar.Tab()->Config().Name, u"Trip"_qs);
    // Closing must not write the bar's buttons over a record it could not read, so the damaged
    // bytes are compared one for one.
    m_bars.clear();
    EXPECT_EQ(StoredBytes(oid).toHex(), damaged.toHex());
}

TEST_F(ThumbOCContainerTest, ClosingAStaleBarLeavesTheNewerRecordOfTheOther) {
    const uint32_t oid = Seed();
    MakeBar();
    MakeBar();
    COCCTab::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<CDlgBtnListConfigure&>(dialog);
        editor.OnInitDialog();
        editor.List()->setCurrentRow(1);
        editor.OnRemove();
        editor.accept();
        return dialog.result();
    });
    // The first bar removes To B and saves, which leaves the second with the old buttons in
    // memory.
    m_bars[0].second->Tab()->EditItemList();
    MakeStoredNewer(oid);
    const QByteArray saved = StoredBytes(oid);
    // Closes just the second, stale bar. If closing saved without looking at the store, To B would
    // return and the bytes would differ.
    m_bars.pop_back();
    EXPECT_EQ(StoredBytes(oid).toHex(), saved.toHex());
    // The record keeps the first bar's edit.
    m_bars.clear();
    COCCConfig stored(&m_engine);
    ASSERT_TRUE(stored.Load(oid));
    EXPECT_EQ(Names(stored.Items(EOCCKind::Copy)), QStringList{u"To A"_qs});
}

TEST_F(ThumbOCContainerTest, TheConfigurationManagerRunsWithTheBarsCopyAndTheBarLoadsAfterIt) {
    const uint32_t oid = Seed();
    CThumbOCContainer& bar = MakeBar();
    COCCConfig other(&m_engine);
    other.Name = u"Studio"_qs;
    other.Items(EOCCKind::Move) = {{u"Studio move"_qs, m_folderB, {}}};
    uint32_t otherOid = 0;
    ASSERT_TRUE(other.Save(otherOid));
    int runs = 0;
    COCCTab::SetDialogRunner([&](QDialog&) {
        ++runs;
        // What loading another configuration in the manager leaves behind.
        const_cast<COCCConfig&>(bar.Tab()->Config()).SetOid(otherOid);
        // The dialog ends as rejected, and still the bar has to load the other configuration. So
        // the bar goes by the oid it holds afterwards and not by the dialog's result.
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(bar.OnCmdMsg(COCCTab::ManageCommand, CN_COMMAND, nullptr));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bar.Tab()->Config().Name, u"Studio"_qs);
    EXPECT_EQ(Shown(bar.Tab()->List(1)), QStringList{u"Studio move"_qs});
    // The configuration picked in the manager also becomes the active one, so the next bar opened
    // would start with it.
    EXPECT_EQ(m_engine.GetActiveOCC(), otherOid);
    EXPECT_NE(oid, otherOid);
}

} // namespace
