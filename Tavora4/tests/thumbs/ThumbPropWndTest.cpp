/*
 * Drives a property window through file lists, tab clicks, commands, mouse events and engine
 * notifications, and checks what reaches its panels and its host. A file list only marks an update
 * as pending. The panels get their files once the update timer fires and the window is visible, so
 * most tests go through ShowFiles, which sets the list and fires the timer by hand instead of
 * waiting. The host's recorded messages and the count of panel hand-overs are the main evidence,
 * and tests clear or sample them just before the step they measure. Page numbers are tab positions
 * and differ from the control ids of the pages.
 */
#include "ThumbPropWndFixture.h"

#include "TQProfile.h"
#include "TQToolBar.h"
#include "shell/DocHint.h"
#include "shell/MainFrame.h"
#include "thumbs/ThumbPropImagePage.h"

#include <QImage>
#include <QRubberBand>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

namespace {

constexpr int PageCount = CThumbPropTabCtrl::PageCount;

} // namespace

TEST_F(ThumbPropWndTest, MakesItsPagesWithTheirIdsAndTabTexts) {
    CThumbPropTabCtrl& tabs = m_window.TabCtrl();
    EXPECT_EQ(CTQWnd::GetDlgItem(&m_window, 120), &tabs);
    ASSERT_EQ(tabs.count(), PageCount);
    // Listed in tab order, which is not id order: the categories page has id 102 but stands
    // fourth, at index 3. Each id must find the very widget that the tab control holds at that
    // index.
    const uint32_t ids[] = {101, 103, 104, 102, 105, 200, 201, 202};
    const QString texts[] = {u"Properties"_qs, u"IPTC"_qs, u"EXIF"_qs, u"Categories"_qs,
                             u"XMP"_qs, u"User 1"_qs, u"User 2"_qs, u"User 3"_qs};
    for (int page = 0; page < PageCount; ++page) {
        EXPECT_EQ(tabs.GetDlgItem(ids[page]), tabs.GetPageWindow(page)) << page;
        EXPECT_EQ(tabs.tabText(page), texts[page]) << page;
    }
    EXPECT_EQ(tabs.tabPosition(), QTabWidget::South);
    EXPECT_EQ(m_window.GetPage(), 0);
    ASSERT_NE(m_window.ToolBar(), nullptr);
    const CTQToolBar& bar = *m_window.ToolBar();
    const uint32_t buttons[] = {32940, 32963, 32962, 35400, 57634};
    ASSERT_EQ(bar.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.GetItemID(i), buttons[i]) << i;
        auto* button = qobject_cast<QToolButton*>(bar.ButtonWidget(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_FALSE(button->icon().isNull()) << i;
    }
    // Index 3 is command 35400, the one command here with an on and off state, so its button has
    // to be a check box.
    EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_CHECKBOX);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
}

TEST_F(ThumbPropWndTest, LaysOutTheBarAndTheTabsAtTheirOffsets) {
    const int w = m_window.ToolBar()->GetButtonSize().cx;
    // The window is 600 x 200. Both children start at y = 9 and leave 4 pixels below, hence 200 -
    // 13 = 187 for the height.
    EXPECT_EQ(m_window.Rebar()->geometry(), QRect(4, 9, w + 2, 200 - 13));
    // The bar ends at 4 + (w + 2) = w + 6, which leaves a gap of 8 before the tabs at w + 14. The
    // tabs then run to 4 pixels from the right edge.
    EXPECT_EQ(m_window.TabCtrl().geometry(), QRect(w + 14, 9, 600 - (w + 14) - 4, 200 - 13));
}

TEST_F(ThumbPropWndTest, AnEmptyListHidesTheTabsAndBlanksThePanels) {
    // A file is shown first, with the category list visible, so that the checks below see a real
    // change to the empty state and not just the state after creation.
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageCategories);
    ASSERT_TRUE(Categories().isVisible());
    ShowFiles({});
    EXPECT_FALSE(m_window.TabCtrl().isVisible());
    EXPECT_FALSE(m_window.TabCtrl().isEnabled());
    // A child of a hidden parent is invisible in any case. isVisibleTo asks whether the list would
    // show if the tabs did, so this proves that the list was hidden itself.
    EXPECT_FALSE(Categories().isVisibleTo(&m_window.TabCtrl()));
    for (CThumbPropHTMLBase* panel : m_window.TabCtrl().Panels())
        EXPECT_EQ(panel->GetShownFile(), 0u);
    // What the user sees: the pane's own ground and its tool bar.
    const QImage image = m_window.grab().toImage();
    // The point (300, 150) lies where the tabs were, so the button colour there shows that nothing
    // of them is still painted.
    EXPECT_EQ(image.pixelColor(300, 150), m_window.palette().color(QPalette::Button));
    EXPECT_TRUE(m_window.ToolBar()->isVisible());
    // y = 5 is above the bar and the tabs, which start at y = 9, so this pixel belongs to the
    // pane's own top strip.
    EXPECT_EQ(image.pixelColor(300, 5), QColor(Qt::black));
}

TEST_F(ThumbPropWndTest, ABurstOfFileListsEndsInOneUpdate) {
    m_window.SetFiles({m_photo}, m_photo, false);
    m_window.SetFiles({m_png}, m_png, false);
    m_window.SetFiles({m_photo, m_png}, m_png, false);
    EXPECT_TRUE(m_window.IsUpdatePending());
    auto* timer = m_window.findChild<QTimer*>(u"ThumbPropUpdate"_qs);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    // The lists are only stored so far; no panel has been given a file.
    EXPECT_EQ(m_window.panelCalls, 0);
    ASSERT_TRUE(FireUpdate());
    // One hand-over for each HTML page: the 8 pages less properties and categories, which are not
    // HTML panels. Three separate updates would have given 18.
    EXPECT_EQ(m_window.panelCalls, 6);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(m_window.IsUpdatePending());
    // The last of the three lists wins, together with its focused file.
    EXPECT_EQ(Panel(CThumbPropTabCtrl::PageIPTC).GetShownFile(), m_png);
    // The timer's second firing finds nothing pending.
    ASSERT_TRUE(FireUpdate());
    EXPECT_EQ(m_window.panelCalls, 6);
    // An empty list waits longer.
    m_window.SetFiles({}, 0, false);
    EXPECT_EQ(timer->interval(), 200);
}

TEST_F(ThumbPropWndTest, AHiddenWindowUpdatesWhenItShows) {
    m_window.hide();
    ShowFiles({m_photo}, m_photo);
    // The timer's signal was delivered, but a hidden window leaves the update pending instead of
    // spending it. Showing the window then carries it out without another timer firing.
    EXPECT_EQ(m_window.panelCalls, 0);
    EXPECT_TRUE(m_window.IsUpdatePending());
    m_window.show();
    EXPECT_EQ(m_window.panelCalls, 6);
    EXPECT_FALSE(m_window.IsUpdatePending());
}

TEST_F(ThumbPropWndTest, ShowsTheFocusedFilesMetadataAndCategories) {
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageIPTC);
    EXPECT_TRUE(Shown(Panel(CThumbPropTabCtrl::PageIPTC)).contains(QString::fromUtf16(Caption)));
    m_window.SelectPage(CThumbPropTabCtrl::PageCategories);
    EXPECT_TRUE(m_window.IsCategoryPageActive());
    EXPECT_EQ(CategoryRows(), (std::vector<QString>{u"Beach"_qs, u"Travel"_qs}));
    // Row texts alone would not prove that the list paints them, so the second row's first 40
    // pixel columns are searched for the text colour.
    const QImage image = Categories().viewport()->grab().toImage();
    const QColor text = Categories().palette().color(QPalette::Active, QPalette::Text);
    int found = 0;
    const QRect row = Categories().visualItemRect(Categories().item(1));
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < 40; ++x)
            found += image.pixelColor(x, y) == text ? 1 : 0;
    EXPECT_GT(found, 0);
    // An update refills the list without the row the user had selected.
    Categories().setCurrentRow(1);
    // The same file is listed again on purpose: the rows must come out equal and not doubled, and
    // only the selection is lost.
    ShowFiles({m_photo}, m_photo);
    EXPECT_EQ(CategoryRows(), (std::vector<QString>{u"Beach"_qs, u"Travel"_qs}));
    EXPECT_TRUE(Categories().selectedItems().isEmpty());
    // Another page empties the list.
    m_window.SelectPage(CThumbPropTabCtrl::PageEXIF);
    EXPECT_FALSE(m_window.IsCategoryPageActive());
    EXPECT_EQ(Categories().count(), 0);
}

TEST_F(ThumbPropWndTest, EachTabClickReportsItsPageAndAsksItsCoachMessageOnce) {
    QTabBar* bar = m_window.TabCtrl().tabBar();
    // Indexed by page. A 0 means that the page has no coach message, so the recorded list must
    // stay empty for the user pages.
    const uint32_t expected[] = {12978, 12976, 12977, 13001, 13011, 0, 0, 0};
    // Page 0 is current at the start, so it comes last; that way every click moves to a different
    // page.
    for (int page : {1, 2, 3, 4, 5, 6, 7, 0}) {
        coaches.clear();
        m_host.received.clear();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        EXPECT_EQ(m_window.GetPage(), page);
        EXPECT_EQ(m_window.IsCategoryPageActive(), page == 3) << page;
        EXPECT_EQ(coaches, expected[page] ? std::vector<uint32_t>{expected[page]} : std::vector<uint32_t>{})
            << page;
        // Exactly one message per click: code 1 with the page index as its parameter.
        EXPECT_EQ(m_host.received, (std::vector<std::pair<uintptr_t, intptr_t>>{{1, page}})) << page;
        // Only the selected page may be enabled; the other seven are disabled, not merely covered.
        for (int other = 0; other < PageCount; ++other)
            EXPECT_EQ(m_window.TabCtrl().GetPageWindow(other)->isEnabled(), other == page) << page;
    }
}

TEST_F(ThumbPropWndTest, TheGripDragKeepsTheHeightWithinItsLimits) {
    struct Case {
        int moveTo;
        int top;
    };
    // The window is 200 high in a host of 400: heights from 32 to 300.
    const Case cases[] = {{-50, -50}, {-150, -100}, {-400, -100}, {100, 100}, {190, 168}, {300, 168}};
    for (const Case& c : cases) {
        m_host.tracked.clear();
        QTest::mousePress(&m_window, Qt::LeftButton, {}, QPoint(50, 2));
        ASSERT_TRUE(m_window.Tracker().has_value());
        // The press was at y = 2, so moveTo + 2 makes the distance dragged exactly moveTo. The
        // event names the left button as held, as it is during a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(50, c.moveTo + 2), m_window.mapToGlobal(QPointF(50, c.moveTo + 2)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &move);
        // The band shows the tracked rectangle over the host, inside it.
        ASSERT_NE(m_window.Band(), nullptr);
        // The band is placed in host coordinates, where the window's top is at 200. For top = -100
        // it starts at y = 100 and is 300 high.
        EXPECT_EQ(m_window.Band()->geometry(), QRect(0, 200 + c.top, 600, -c.top + 200).intersected(m_host.rect()))
            << c.moveTo;
        QTest::mouseRelease(&m_window, Qt::LeftButton, {}, QPoint(50, c.moveTo + 2));
        ASSERT_EQ(m_host.tracked.size(), 1u) << c.moveTo;
        EXPECT_EQ(m_window.Band(), nullptr);
        // Unlike the band, the reported rectangle is in the window's own coordinates: its bottom
        // stays 200 and its top may be negative.
        EXPECT_EQ(m_host.tracked.front(), (CRect{0, c.top, 600, 200})) << c.moveTo;
    }
    // The drag only reports the wanted rectangle. The window does not resize itself; that is left
    // to the host, and this host merely records.
    EXPECT_EQ(m_window.height(), 200);
    // A press below the strip tracks nothing.
    QTest::mousePress(&m_window, Qt::LeftButton, {}, QPoint(50, 7));
    EXPECT_FALSE(m_window.Tracker().has_value());
}

TEST_F(ThumbPropWndTest, PreviousAndNextImageFollowTheHostsAnswers) {
    ShowFiles({m_photo, m_png}, m_photo);
    // The answers are still empty, so the host sets no reply, and both commands must then be
    // disabled.
    EXPECT_FALSE(Update(32963).IsEnabled());
    EXPECT_FALSE(Update(32962).IsEnabled());
    m_host.answers = {{4, 1}, {5, 0}};
    EXPECT_TRUE(Update(32963).IsEnabled());
    EXPECT_FALSE(Update(32962).IsEnabled());
    // Code 4 decides about 32963 and code 5 about 32962. The 7 shows that any nonzero reply
    // enables, not just 1.
    m_host.answers = {{4, 0}, {5, 7}};
    EXPECT_FALSE(Update(32963).IsEnabled());
    EXPECT_TRUE(Update(32962).IsEnabled());
    // The queries above were recorded as codes 4 and 5, so they are dropped to leave only what the
    // two commands send.
    m_host.received.clear();
    Run(32962);
    Run(32963);
    EXPECT_EQ(m_host.Codes(), (std::vector<uintptr_t>{2, 3}));
}

TEST_F(ThumbPropWndTest, UndoChangesReloadsWithoutAFocusedFile) {
    ShowFiles({m_photo, m_png}, m_png);
    // Nothing to undo while the properties page has no edits.
    EXPECT_FALSE(Update(32940).IsEnabled());
    // The command is sent straight to the window, past the disabled state, and must still schedule
    // a reload.
    Run(32940);
    EXPECT_TRUE(m_window.IsUpdatePending());
    EXPECT_EQ(m_window.FocusedFile(), 0u);
    EXPECT_EQ(m_window.Files(), (std::vector<uint32_t>{m_photo, m_png}));
    ASSERT_TRUE(FireUpdate());
    // With the focused file reset to 0, the panel falls back to the first file of the list:
    // m_photo, although m_png had the focus before.
    EXPECT_EQ(Panel(CThumbPropTabCtrl::PageIPTC).GetShownFile(), m_photo);
}

TEST_F(ThumbPropWndTest, CustomizeWorksOnTheHTMLPagesOnly) {
    ShowFiles({m_photo}, m_photo);
    for (int page = 0; page < PageCount; ++page) {
        m_window.SelectPage(page);
        const bool html = page != CThumbPropTabCtrl::PageProperties && page != CThumbPropTabCtrl::PageCategories;
        CCmdUI before = Update(35400);
        EXPECT_EQ(before.IsEnabled(), html) << page;
        EXPECT_EQ(before.Check(), 0) << page;
        if (!html)
            continue;
        Run(35400);
        EXPECT_TRUE(Panel(page).GetEditMode()) << page;
        EXPECT_EQ(Update(35400).Check(), 1) << page;
        // The tool bar's button shows the state.
        m_window.ToolBar()->OnIdleUpdateCmdUI(&m_window, true);
        // The state reaches the button only through the idle update just made; running the command
        // alone is not relied on here.
        auto* button = qobject_cast<QToolButton*>(m_window.ToolBar()->ButtonWidget(3));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isChecked()) << page;
        EXPECT_TRUE(button->isEnabled()) << page;
        // The same command switches edit mode off again, so the next page starts from an unchecked
        // state.
        Run(35400);
        EXPECT_FALSE(Panel(page).GetEditMode()) << page;
    }
}

TEST_F(ThumbPropWndTest, ADoubleClickInTheCategoryListOpensTheAssignmentDialog) {
    struct MainRecorder : QWidget {
        bool event(QEvent* e) override {
            // Keeps the command id from the message's WParam; other events pass by unrecorded.
            // Everything still goes on to QWidget.
            if (e->type() == KSWindowMessageEvent::EventType() &&
                static_cast<KSWindowMessageEvent*>(e)->Message() == CTQGUIMessages::Command())
                commands.push_back(uint32_t(static_cast<KSWindowMessageEvent*>(e)->WParam()));
            return QWidget::event(e);
        }
        std::vector<uint32_t> commands;
    } main;
    CTQGUIMessages::SetTQMainWindow(&main);
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageCategories);
    const QRect row = Categories().visualItemRect(Categories().item(0));
    // A double click follows the press of its first click.
    QTest::mousePress(Categories().viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(Categories().viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(Categories().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(main.commands, std::vector<uint32_t>{32794});
    // The recorder is a local widget, so the fixture's main window has to be put back before it is
    // destroyed. The checks since it was set are EXPECTs, which do not leave the test early and
    // skip this.
    CTQGUIMessages::SetTQMainWindow(m_main.get());
}

TEST_F(ThumbPropWndTest, EngineNotificationsReloadTheListedFiles) {
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageIPTC);
    // Sampled after the first update and the page change, so that only hand-overs caused by
    // notifications are counted.
    const int calls = m_window.panelCalls;
    struct Case {
        int kind;
        int32_t klass;
        int32_t code;
        uint32_t id;
        bool reloads;
    };
    // A reload needs kind 3. Class 13 with code 1 must also name a listed file, while class 72
    // reloads even with id 0.
    const Case cases[] = {
        {3, 13, 1, m_photo, true},   // a change of a listed file
        {3, 13, 1, m_png, false},    // of another file
        {3, 72, 0, 0, true},         // image properties
        {4, 13, 1, m_photo, false},  // not an engine record
        {3, 14, 1, m_photo, false},  // another class
    };
    for (const Case& c : cases) {
        CDocHint hint;
        hint.Class = c.klass;
        hint.Code = c.code;
        hint.Id = c.id;
        m_window.OnEngineNotification(0, c.kind, &hint);
        EXPECT_EQ(m_window.IsUpdatePending(), c.reloads) << c.klass << " " << c.id;
        if (c.reloads) {
            EXPECT_EQ(m_window.FocusedFile(), 0u);
            // Finishes the pending update; otherwise the next case would still see it and a
            // notification that should be ignored would look like a reload.
            ASSERT_TRUE(FireUpdate());
        }
    }
    // Two of the five cases reload, and each hands files to the 6 HTML pages: 2 x 6 = 12.
    EXPECT_EQ(m_window.panelCalls, calls + 12);
}

TEST_F(ThumbPropWndTest, ACategoryChangeRefillsOnlyAShownCategoryPage) {
    ShowFiles({m_photo}, m_photo);
    CTQGroup sea(m_engine.Catalog().GenerateGroupOID());
    sea.Name() = u"Sea"_qs;
    sea.Images().Set(m_photo);
    ASSERT_EQ(m_engine.AddGroup(sea), 10001u);
    CDocHint hint;
    hint.Class = 13;
    hint.Code = 27;
    hint.Id = sea.Oid();
    m_window.SelectPage(CThumbPropTabCtrl::PageXMP);
    m_window.OnEngineNotification(0, 3, &hint);
    // The XMP page is showing, so the list stays empty although the photo is in the new group. It
    // is filled when its page is selected.
    EXPECT_EQ(Categories().count(), 0);
    m_window.SelectPage(CThumbPropTabCtrl::PageCategories);
    ASSERT_TRUE(m_engine.RemoveGroup(sea.Oid()) == 10001u);
    hint.Code = 29;
    m_window.OnEngineNotification(0, 3, &hint);
    // No timer is fired before this check: a category change must show in the list at once, unlike
    // a change of a file.
    EXPECT_EQ(CategoryRows(), (std::vector<QString>{u"Beach"_qs, u"Travel"_qs}));
}

TEST_F(ThumbPropWndTest, APageThatThrowsHidesEveryPageAndIsLogged) {
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageEXIF);
    // The failing page is XMP while EXIF is the one showing, so an error in a page out of sight
    // must hide the visible one too.
    m_window.throwing = &Panel(CThumbPropTabCtrl::PageXMP);
    // The hand-over throws a plain int, which a handler for std::exception would not catch. It
    // must not escape the update either, as the timer call has to return normally.
    ShowFiles({m_photo, m_png}, m_photo);
    EXPECT_TRUE(m_window.TabCtrl().isVisible());
    for (int page = 0; page < PageCount; ++page) {
        EXPECT_FALSE(m_window.TabCtrl().GetPageWindow(page)->isVisible()) << page;
        EXPECT_FALSE(m_window.TabCtrl().GetPageWindow(page)->isEnabled()) << page;
    }
    const QString log = EngineLogText();
    EXPECT_TRUE(log.contains(u"ThumbPropWnd"_qs)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"10002"_qs)) << log.toStdString();
    // The next update shows the page again.
    m_window.throwing = nullptr;
    // The failure leaves no lasting mark: a later update that succeeds brings back the page that
    // was selected.
    ShowFiles({m_photo}, m_photo);
    EXPECT_TRUE(Panel(CThumbPropTabCtrl::PageEXIF).isVisible());
}

TEST_F(ThumbPropWndTest, RemovedFilesGiveBlankPages) {
    m_window.SelectPage(CThumbPropTabCtrl::PageCategories);
    ShowFiles({4711, 4712}, 4711);
    // Without any category to list, the page shows a single row that tells the user how to edit.
    EXPECT_EQ(CategoryRows(), std::vector<QString>{u"Double-click to edit..."_qs});
    m_window.SelectPage(CThumbPropTabCtrl::PageIPTC);
    EXPECT_TRUE(Shown(Panel(CThumbPropTabCtrl::PageIPTC)).trimmed().isEmpty());
}

TEST_F(ThumbPropWndTest, AFocusedPageAsksTheFrameForThePropertyWindowKeys) {
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageCategories);
    m_host.tables.clear();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The focus events are sent directly, so the result does not depend on whether the test's
    // window is active on the desktop.
    QCoreApplication::sendEvent(&Categories(), &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&Categories(), &out);
    // Gaining focus asks for table 733; losing it clears the table, which the host records as 0.
    EXPECT_EQ(m_host.tables, (std::vector<uint32_t>{733, 0}));
}

TEST_F(ThumbPropWndTest, TheToolBarsCommandsHaveTheirPromptsAndTips) {
    const std::pair<uint32_t, const char16_t*> tips[] = {
        {32940, u"Undo Changes"},
        {32963, u"Previous Image (Ctrl+PageUp)"},
        {32962, u"Next Image (Ctrl+PageDn)"},
        {35400, u"Customize settings for the current panel"},
    };
    for (const auto& [id, expected] : tips) {
        QString prompt;
        QString tip;
        ASSERT_TRUE(CMainFrame::ToolTipText(id, prompt, tip)) << id;
        EXPECT_EQ(tip, QString::fromUtf16(expected)) << id;
        EXPECT_FALSE(prompt.isEmpty()) << id;
    }
}

TEST_F(ThumbPropWndTest, AnIPTCChangeOfAListedFileShowsAfterItsNotification) {
    ShowFiles({m_photo}, m_photo);
    m_window.SelectPage(CThumbPropTabCtrl::PageIPTC);
    const QString path = m_dir.Path(u"photos/photo.jpg");
    CIPTC::SIPTCFormatInfo info;
    // Read first, because the write below reuses the info that the read filled in.
    ASSERT_EQ(m_iptc.ReadIPTCBlob(path, info), CIPTC::eOK);
    SetIPTC(120, u"A storm at night"_qs);
    ASSERT_EQ(m_iptc.WriteIPTCBlob(path, info), CIPTC::eOK);
    CDocHint hint;
    hint.Class = 13;
    hint.Code = 1;
    hint.Id = m_photo;
    // The file was changed on disk without the window's knowledge; this notification is what makes
    // it read the metadata again.
    m_window.OnEngineNotification(0, 3, &hint);
    ASSERT_TRUE(FireUpdate());
    EXPECT_TRUE(Shown(Panel(CThumbPropTabCtrl::PageIPTC)).contains(u"A storm at night"_qs));
}

TEST_F(ThumbPropWndTest, HelpOpensThePanesTopicUnlessAnotherIsGiven) {
    const QString file = m_env.Home() + u"/tavora.chm"_qs;
    WriteFile(file, "help");
    CTQProfile::WriteString(u"Settings"_qs, u"HelpFileName"_qs, file);
    QStringList opened;
    m_app->SetHelpOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    constexpr uint32_t CommandHelp = 0x0365;
    EXPECT_EQ(KSWindowMessageEvent::Send(&m_window, CommandHelp, 0, 0), std::optional<intptr_t>(1));
    EXPECT_EQ(KSWindowMessageEvent::Send(&m_window, CommandHelp, 0, 42), std::optional<intptr_t>(1));
    // A zero LParam selects the pane's own topic 166001, while 42 is passed through as the topic.
    // The topic follows the file's URL after a #.
    EXPECT_EQ(opened, (QStringList{u"file://"_qs + file + u"#166001"_qs, u"file://"_qs + file + u"#42"_qs}));
}

TEST_F(ThumbPropWndTest, APanelCanShowUnlessItIsShownWithoutData) {
    ShowFiles({m_png}, m_png);
    m_window.SelectPage(CThumbPropTabCtrl::PageIPTC);
    // The IPTC page is selected and this file has no IPTC data, so the answer is no. The EXIF and
    // XMP pages are not showing, so they still count as able to show.
    EXPECT_FALSE(m_window.CanShowIPTC());
    EXPECT_TRUE(m_window.CanShowEXIF());
    EXPECT_TRUE(m_window.CanShowXMP());
    ShowFiles({m_photo}, m_photo);
    EXPECT_TRUE(m_window.CanShowIPTC());
}

TEST_F(ThumbPropWndTest, AReadOnlyDatabaseMakesTheCategoryListReadOnly) {
    EXPECT_FALSE(Categories().IsReadOnly());
    // The same database is opened again, this time read-only, so the engine has to be closed
    // first.
    m_engine.Close();
    CTQEngine::STQCreateInfo info;
    info.Path = m_dir.Path(u"db.tqd4");
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info), 10001u);
    ASSERT_FALSE(m_engine.IsMutable());
    // The list takes its read-only state when the engine is attached, so the window is attached
    // again after the reopening.
    m_window.AttachEngine(&m_engine, m_document.get());
    EXPECT_TRUE(Categories().IsReadOnly());
}
