/*
 * Drives one thumbnail window through its public calls, command routing and window messages, and
 * checks what comes out: the item states of the control inside it, the notifications its parent
 * receives, the files handed to the document and the settings it writes. Most tests begin with
 * ShowHere to fill the window, then empty the parent's message list just before the step they
 * measure, so that older notifications don't count. A selection change reaches the document late,
 * through a single-shot timer, or at once when the window gains the focus. So a check on a
 * hand-over has to follow FireSelectionTimer or a focus event.
 */
#include "ThumbWindowFixture.h"

#include "PaintCounter.h"
#include "QDLLogfile.h"
#include "TQFilterContainer.h"
#include "TQProfile.h"
#include "shell/TQWorkspace.h"
#include "thumbs/TIIcon.h"
#include "thumbs/ThumbListEdit.h"

#include <QMouseEvent>
#include <QTest>

namespace {

constexpr uint32_t EditCopy = 57634;

// Counts the focus bits on the items instead of trusting GetFocusIndex: a mark left behind on the
// item that had the focus before gives 2 here, while the index would still look right.
int FocusMarks(CThumbControlEx& control) {
    int marks = 0;
    for (int i = 0; i < control.GetItemCount(); ++i)
        marks += (control.GetItem(i)->GetItemInfo().state & TIS_FOCUSED) != 0;
    return marks;
}

// An item without an icon reads as 0, which fails a check for bits that must be present but passes
// a check for bits that must be absent.
uint32_t FlagsOf(CThumbControlEx& control, int index) {
    CTIIcon* icon = control.GetIcon(index);
    return icon ? icon->GetFlags() : 0;
}

} // namespace

// The panel is made when first shown, under its name and id, on the page stored for it and
// with the window's selection; until then the window has none of its widgets and answers
// the panel's commands and options as a hidden panel does.
TEST_F(ThumbWindowTest, CreatesItsControlAndMakesThePanelWhenFirstShown) {
    EXPECT_EQ(m_window.objectName(), u"FolderWindow"_qs);
    EXPECT_EQ(m_window.GetDlgCtrlID(), 1700u);
    const QWidget* control = CTQWnd::GetDlgItem(&m_window, CThumbWindow::ControlId);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->objectName(), u"TQTCTRL"_qs);
    EXPECT_TRUE(control->isVisible());
    for (const auto& [kind, name, id] : {std::tuple{1, u"GroupWindow"_qs, 1701u},
                                         std::tuple{2, u"Thumbs"_qs, 3301u},
                                         std::tuple{3, u"Bookmarks"_qs, 1704u}}) {
        EXPECT_EQ(CThumbWindow::WindowName(kind), name);
        EXPECT_EQ(CThumbWindow::WindowId(kind), id);
    }

    ShowHere();
    // The focus is set while the panel is still unmade, so the panel made later has to fetch its
    // files and page from the window.
    m_window.FocusFile(m_here[3], true);
    m_window.SetPanelOptions(150, 0, CThumbPropTabCtrl::PageCategories);
    EXPECT_EQ(CTQWnd::GetDlgItem(&m_window, CThumbWindow::PanelId), nullptr);
    // Counted before the panel exists; the count taken after showing it must be more than 100
    // higher, which proves that hiding kept its widgets from being made and not merely from being
    // seen.
    const qsizetype unmade = m_window.findChildren<QObject*>().size();
    int32_t height = 0, value = 0;
    // Starts as the opposite of the expected false, so the check fails if GetPanelOptions leaves
    // it unwritten.
    bool shown = true;
    uint32_t flags = 0;
    m_window.GetPanelOptions(height, shown, value, flags);
    // Height and page are remembered without a panel to hold them: the page set above comes back
    // as 3.
    EXPECT_EQ(std::tuple(height, shown, value, flags), std::tuple(150, false, 3, 1u));
    for (const auto& [id, enabled] : {std::pair{CThumbPropWnd::UndoChangesCommand, false},
                                      std::pair{CThumbPropWnd::NextImageCommand, true},
                                      std::pair{CThumbPropWnd::PreviousImageCommand, true},
                                      std::pair{CThumbPropWnd::CustomizeCommand, false}}) {
        CCmdUI ui;
        ui.m_nID = id;
        // Each command starts in the opposite of its expected state, so the right answer can only
        // come from the handler that OnCmdMsg reaches.
        ui.Enable(!enabled);
        EXPECT_TRUE(m_window.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        EXPECT_EQ(ui.IsEnabled(), enabled) << id;
    }
    // The command must work without a panel: the focus moves from m_here[3] to m_here[4], and the
    // panel must still be unmade afterwards.
    EXPECT_TRUE(m_window.OnCmdMsg(CThumbPropWnd::NextImageCommand, CN_COMMAND, nullptr));
    EXPECT_EQ(m_window.GetFocusedFile(), m_here[4]);
    EXPECT_EQ(m_window.GetPropertyPanel(), nullptr);

    m_window.SetPanelOptions(150, 1, CThumbPropTabCtrl::PageCategories);
    // Lets the events queued by showing the panel run, so that the checks below see a finished
    // panel with no update pending.
    QCoreApplication::processEvents();
    CThumbPropWnd* panel = m_window.GetPropertyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(CTQWnd::GetDlgItem(&m_window, CThumbWindow::PanelId), panel);
    EXPECT_EQ(panel->objectName(), u"Props"_qs);
    EXPECT_GT(m_window.findChildren<QObject*>().size(), unmade + 100);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->GetPage(), CThumbPropTabCtrl::PageCategories);
    EXPECT_TRUE(panel->IsCategoryPageActive());
    EXPECT_EQ(panel->Files(), std::vector<uint32_t>{m_here[4]});
    EXPECT_EQ(panel->FocusedFile(), m_here[4]);
    EXPECT_FALSE(panel->IsUpdatePending());
    m_window.GetPanelOptions(height, shown, value, flags);
    EXPECT_EQ(std::tuple(height, shown, value, flags), std::tuple(150, true, 3, 1u));
    // What it shows is what a panel made with the window and shown later shows.
    const QImage made = panel->grab().toImage();
    // This window takes the other route: its panel is shown, hidden, and only then gets files and
    // a focus while out of sight. It ends on the same file, m_here[4], and the same page as the
    // first window, so the two pictures must match.
    TestThumbWindow early;
    ASSERT_TRUE(early.CreateFor(ContentFolder, &m_parent, {0, 0, kWidth, kHeight}));
    early.SetDocument(&m_document);
    early.AttachEngine(&m_engine);
    early.SetPanelOptions(150, 1, CThumbPropTabCtrl::PageCategories);
    early.SetPanelOptions(150, 0, CThumbPropTabCtrl::PageCategories);
    early.ShowFiles(m_here, m_folder, 1.0);
    early.FocusFile(m_here[4], true);
    early.SetPanelOptions(150, 1, CThumbPropTabCtrl::PageCategories);
    QCoreApplication::processEvents();
    ASSERT_NE(early.GetPropertyPanel(), nullptr);
    // Both panels are brought up to date first, otherwise an update still waiting in one of them
    // could make the pictures differ.
    early.GetPropertyPanel()->UpdateNow();
    panel->UpdateNow();
    EXPECT_EQ(early.GetPropertyPanel()->grab().toImage(), panel->grab().toImage());
    EXPECT_EQ(made, panel->grab().toImage());
}

TEST_F(ThumbWindowTest, ShowsNoThumbnailsOutsideTheThreeDisplayModes) {
    ShowHere();
    Control().BeginRename(2, 1);
    ASSERT_NE(Control().GetRenameEdit(), nullptr);
    Control().GetRenameEdit()->setPlainText(u"typed"_qs);
    EXPECT_TRUE(Update(EditCopy).IsEnabled()) << "the rename's editor answers first";
    // Modes 0 to 2 show thumbnails, so 3 is the first value outside them. From here the window
    // reports no control, no focus and no selection, although the files were shown before.
    m_window.SetDisplayModeValue(3);
    EXPECT_EQ(m_window.GetFocusedFile(), 0u);
    // The leftover 99 shows that GetSelectedFiles empties the list even when it returns false.
    std::vector<uint32_t> files{99};
    EXPECT_FALSE(m_window.GetSelectedFiles(files));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(m_window.GetThumbControl(), nullptr);
    EXPECT_FALSE(Update(EditCopy).IsEnabled()) << "the control is passed over";
}

TEST_F(ThumbWindowTest, SelectionFallsBackToTheFocusedFile) {
    ShowHere();
    // Removes whatever selection ShowHere left, since the fallback applies only when no item is
    // selected; the assertion on GetFirstSelected confirms that state.
    Control().ClearItemStates();
    std::vector<uint32_t> files;
    Control().SetFocusItem(4, true);
    ASSERT_EQ(Control().GetFirstSelected(), -1);
    EXPECT_TRUE(m_window.GetSelectedFiles(files));
    EXPECT_EQ(files, std::vector<uint32_t>{m_here[4]});
    // With a selection present the focus no longer counts: items 1 and 7 are returned, and item 4,
    // which still has the focus, is not.
    Control().SetItemSelected(1, true);
    Control().SetItemSelected(7, true);
    EXPECT_TRUE(m_window.GetSelectedFiles(files));
    EXPECT_EQ(files, (std::vector<uint32_t>{m_here[1], m_here[7]}));
}

TEST_F(ThumbWindowTest, PanelHeightsUnderTenStoreTheDefaultAndAreLaidOutAtLeastTwenty) {
    // 5 is under the limit of 10, so 100 is stored in its place and the panel takes the lowest 100
    // pixels of the window.
    m_window.SetPanelOptions(5, 1, 2);
    int32_t height = 0, value = 0;
    bool shown = false;
    uint32_t flags = 9;
    m_window.GetPanelOptions(height, shown, value, flags);
    EXPECT_EQ(height, 100);
    EXPECT_TRUE(shown);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(m_window.GetPropertyPanel()->GetPage(), 2);
    EXPECT_EQ(m_window.GetPropertyPanel()->geometry(), QRect(0, kHeight - 100, kWidth, 100));
    // 12 passes the limit and is stored as it is, but the layout raises it to 20. The control gets
    // the remaining kHeight - 20, so the two areas meet without a gap.
    m_window.SetPanelOptions(12, 1, 0);
    m_window.GetPanelOptions(height, shown, value, flags);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(m_window.GetPropertyPanel()->geometry(), QRect(0, kHeight - 20, kWidth, 20));
    EXPECT_EQ(Control().geometry(), QRect(0, 0, kWidth, kHeight - 20));
    // Hiding keeps the panel object, disables it and gives its room back to the control. A panel
    // that was only invisible would leave an empty strip of 150 pixels.
    m_window.SetPanelOptions(150, 0, 0);
    EXPECT_FALSE(m_window.GetPropertyPanel()->isVisible());
    EXPECT_FALSE(m_window.GetPropertyPanel()->isEnabled());
    EXPECT_EQ(Control().geometry(), QRect(0, 0, kWidth, kHeight));
}

TEST_F(ThumbWindowTest, AFailingFilterShowsAllFilesLogsItsCodeAndStillReportsTheFocus) {
    ShowHere();
    m_window.GetFilters()->EnableInteractive(true);
    // The filter leaves the list alone and answers 10002, which the window must treat as a
    // failure: it shows the full content instead of an empty grid.
    m_window.filter = [](std::vector<unsigned long>&) { return 10002u; };
    m_parent.messages.clear();
    CQDLLogfile log;
    TempFolder logDir;
    ASSERT_TRUE(log.Open(logDir.Path(u"app.log"), 9));
    // The log pointer is shared by the whole program while the log is a local object, so it is
    // reset right after the refresh, before the log is closed and goes out of scope.
    CTavoraApp::SetLogFile(&log);
    m_window.RefreshView(false);
    CTavoraApp::SetLogFile(nullptr);
    // Closed before the file is read back, so that what was written has reached the disk.
    log.Close();
    EXPECT_EQ(Control().GetItemCount(), kHere);
    ASSERT_FALSE(m_parent.messages.empty());
    EXPECT_EQ(m_parent.messages.back().Code, CThumbWindow::NotifyFocus);
    EXPECT_EQ(m_parent.messages.back().Window, &m_window);
    QFile written(logDir.Path(u"app.log"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The log is UTF-16, two bytes to a code unit, hence the halved size; read as bytes, the
    // searches below would find nothing.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(text.contains(u"ThumbWindow"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"10002"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"kind 0"_qs)) << text.toStdString();
}

TEST_F(ThumbWindowTest, AFilterRunShowsTheFilesItKeepsInTheContentsOrder) {
    ShowHere();
    m_window.GetFilters()->EnableInteractive(true);
    // Stored filters answer sorted: the kept files come back in another order than shown.
    m_window.filter = [this](std::vector<unsigned long>& files) {
        // The filter replaces the list in place. It returns the items 9, 4, 0, yet the window must
        // show 0, 4, 9, so the result says which files stay and the content decides their order.
        files = {m_here[9], m_here[4], m_here[0]};
        return 10001u;
    };
    m_window.RefreshView(false);
    std::vector<uint32_t> shown;
    m_window.GetShownFiles(shown);
    EXPECT_EQ(shown, (std::vector<uint32_t>{m_here[0], m_here[4], m_here[9]}));
    EXPECT_EQ(m_window.Files().size(), size_t(kHere)) << "the content keeps every file";
}

TEST_F(ThumbWindowTest, TwoSelectionChangesBeforeTheTimerGiveOneHandOverOfTheSecond) {
    ShowHere();
    m_window.SelectFiles({m_here[1]});
    // The second selection replaces the first and reuses the waiting timer. The document gets one
    // list with items 3 and 5, without item 1, and nothing before the timer fires.
    m_window.SelectFiles({m_here[3], m_here[5]});
    EXPECT_TRUE(m_document.handovers.empty());
    ASSERT_TRUE(FireSelectionTimer());
    EXPECT_FALSE(FireSelectionTimer()) << "single shot";
    ASSERT_EQ(m_document.handovers.size(), 1u);
    EXPECT_EQ(m_document.handovers[0], (std::vector<uint32_t>{m_here[3], m_here[5]}));
}

TEST_F(ThumbWindowTest, FocusSetsTheAssignmentModeBeforeHandingTheSelectionOver) {
    ShowHere();
    m_window.SelectFiles({m_here[2]});
    QFocusEvent in(QEvent::FocusIn);
    // sendEvent delivers the event before it returns, so the document's record can be checked at
    // once without running the event loop.
    QCoreApplication::sendEvent(&m_window, &in);
    // The mode has to be set first, because the hand-over that follows is already made under it. A
    // category window asks for the deferred mode, the folder window here for the immediate one.
    EXPECT_EQ(m_document.events, (QStringList{u"immediate"_qs, u"update"_qs}));
    ShowCategory();
    m_window.SelectFiles({m_away[0]});
    // Both records are emptied so that the second half sees only what this focus event causes.
    m_document.events.clear();
    m_document.handovers.clear();
    QCoreApplication::sendEvent(&m_window, &in);
    EXPECT_EQ(m_document.events, (QStringList{u"deferred"_qs, u"update"_qs}));
    ASSERT_EQ(m_document.handovers.size(), 1u);
    EXPECT_EQ(m_document.handovers[0], std::vector<uint32_t>{m_away[0]});
}

TEST_F(ThumbWindowTest, RefreshReadsTheOptionWordOfTheDisplayModeAndKind) {
    // One row is a display mode, a content kind and a stored option word. Every bit of Present
    // must be set on the first item and no bit of Absent; a bit in neither, such as TIF_DATE in
    // the last row, is left unchecked.
    struct SCase {
        int32_t Mode;
        int32_t Kind;
        const char16_t* Key; // null: the default
        uint32_t Stored;
        uint32_t Present;
        uint32_t Absent;
    };
    constexpr uint32_t all = TIF_FOLDER | TIF_SIMILARITY | TIF_DATE;
    // Mode 0 reads TVLOD2, mode 1 TVLOD3 and mode 2 TVLOD1. The kind then removes bits that make
    // no sense for it: with all three stored, a folder keeps the date but loses TIF_FOLDER and
    // TIF_SIMILARITY, while the result set keeps both. TIF_THUMB is expected in every row although
    // no stored word contains it.
    const SCase cases[] = {
        {0, ContentCategory, nullptr, 0, TIF_THUMB | TIF_SIZE, TIF_DIMENSIONS},
        {1, ContentCategory, nullptr, 0, TIF_THUMB | TIF_SIZE | TIF_DIMENSIONS, 0},
        {2, ContentCategory, nullptr, 0, TIF_THUMB, TIF_SIZE | TIF_DIMENSIONS},
        {0, ContentCategory, u"TVLOD2", all, TIF_THUMB | TIF_FOLDER | TIF_DATE, TIF_SIMILARITY},
        {1, ContentFolder, u"TVLOD3", all, TIF_THUMB | TIF_DATE, TIF_FOLDER | TIF_SIMILARITY},
        {2, ContentBookmarks, u"TVLOD1", all, TIF_THUMB | TIF_FOLDER | TIF_DATE, TIF_SIMILARITY},
        {2, ContentResultSet, u"TVLOD1", all, TIF_THUMB | TIF_FOLDER | TIF_SIMILARITY, 0},
    };
    ShowHere();
    for (const SCase& c : cases) {
        // Clears the three keys before each row, so that a row without a key gets the default and
        // not the word of the row before.
        for (const char16_t* key : {u"TVLOD1", u"TVLOD2", u"TVLOD3"})
            CTQProfile::WriteValue(u"Settings"_qs, QString::fromUtf16(key), QVariant());
        if (c.Key)
            CTQProfile::WriteInt(u"Settings"_qs, QString::fromUtf16(c.Key), int(c.Stored));
        m_window.SetContentKind(c.Kind);
        m_window.SetDisplayModeValue(c.Mode);
        // The option word is read during the refresh, so kind and mode must be set before it.
        m_window.RefreshView(false);
        const uint32_t flags = FlagsOf(Control(), 0);
        EXPECT_EQ(flags & c.Present, c.Present) << c.Mode << " " << c.Kind << " " << flags;
        EXPECT_EQ(flags & c.Absent, 0u) << c.Mode << " " << c.Kind << " " << flags;
    }
}

TEST_F(ThumbWindowTest, RefreshKeepingTheSelectionKeepsItAndTheFocusAndReportsTheFocus) {
    ShowHere();
    m_window.SelectFiles({m_here[2], m_here[6], m_here[9]});
    // The focus goes to an item that is part of the selection, and the refresh has to bring back
    // both: three selected files, and one focus mark at index 6.
    Control().SetFocusItem(6, true);
    m_parent.messages.clear();
    m_window.RefreshView(true);
    std::vector<uint32_t> selected;
    Control().GetSelectedFiles(selected);
    EXPECT_EQ(selected, (std::vector<uint32_t>{m_here[2], m_here[6], m_here[9]}));
    EXPECT_EQ(Control().GetFocusIndex(), 6);
    EXPECT_EQ(FocusMarks(Control()), 1);
    ASSERT_FALSE(m_parent.messages.empty());
    EXPECT_EQ(m_parent.messages.back().Code, CThumbWindow::NotifyFocus);
    EXPECT_EQ(m_parent.messages.back().Window, &m_window);
    EXPECT_EQ(m_parent.messages.back().File, m_here[6]);
    // Without keeping the selection the focus still returns to index 6 and is reported again.
    m_window.RefreshView(false);
    EXPECT_EQ(Control().GetFocusIndex(), 6) << "the focus mark stays without the selection";
    EXPECT_EQ(m_parent.FocusReports().back(), m_here[6]);
}

TEST_F(ThumbWindowTest, ARepaintRequestWithRedrawOffPaintsOnceAndLeavesRedrawOff) {
    ShowHere();
    // Paints still waiting are handled first, otherwise they could be counted as the answer to the
    // request.
    QCoreApplication::processEvents();
    Control().SetRedraw(false);
    CPaintCounter counter;
    Control().viewport()->installEventFilter(&counter);
    const auto reply = KSWindowMessageEvent::Send(&m_window, CThumbWindow::FileOperationMessage(), 6, 0);
    // The counter comes off before redraw is switched on again, since the paint that may follow
    // from that is not part of the request.
    Control().viewport()->removeEventFilter(&counter);
    EXPECT_EQ(reply, 1);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_FALSE(Control().GetRedraw());
    EXPECT_EQ(KSWindowMessageEvent::Send(&m_window, CThumbWindow::FileOperationMessage(), 2, 0), 1);
    Control().SetRedraw(true);
}

TEST_F(ThumbWindowTest, StoresItsOptionsInTheBlockOfItsKind) {
    // The pointers to members let one loop check four separate blocks of the workspace. The flag's
    // index is not always the block's number: the result set uses block 2 with flag 3, the
    // bookmarks block 3 with flag 2.
    struct SCase {
        int32_t Kind;
        int32_t CTQWorkspace::*Mode;
        QString CTQWorkspace::*Preset;
        size_t Flag;
    };
    const SCase cases[] = {
        {ContentFolder, &CTQWorkspace::m_nDisplayMode0, &CTQWorkspace::m_strSortPreset0, 0},
        {ContentCategory, &CTQWorkspace::m_nDisplayMode1, &CTQWorkspace::m_strSortPreset1, 1},
        {ContentResultSet, &CTQWorkspace::m_nDisplayMode2, &CTQWorkspace::m_strSortPreset2, 3},
        {ContentBookmarks, &CTQWorkspace::m_nDisplayMode3, &CTQWorkspace::m_strSortPreset3, 2},
    };
    for (const SCase& c : cases) {
        CTQWorkspace workspace;
        // A 7 in each value makes the stored 0 visible; the count further down requires that
        // exactly one of the four has changed.
        workspace.m_nDisplayValue0 = workspace.m_nDisplayValue1 = 7;
        workspace.m_nDisplayValue2 = workspace.m_nDisplayValue3 = 7;
        m_window.SetContentKind(c.Kind);
        m_window.SetDisplayModeValue(2);
        m_window.SetSortPreset(u"By date"_qs);
        m_window.SetKeepFlag(false);
        m_window.StoreSettings(workspace);
        EXPECT_EQ(workspace.*c.Mode, 2) << c.Kind;
        EXPECT_EQ(workspace.*c.Preset, u"By date"_qs) << c.Kind;
        // Only the flag of this kind may have become false. This relies on a fresh workspace
        // having the others set to true.
        for (size_t i = 0; i < workspace.m_bContentFlags.size(); ++i)
            EXPECT_EQ(workspace.m_bContentFlags[i], i != c.Flag) << c.Kind << " " << i;
        const int zeros = int(workspace.m_nDisplayValue0 == 0) + int(workspace.m_nDisplayValue1 == 0) +
                          int(workspace.m_nDisplayValue2 == 0) + int(workspace.m_nDisplayValue3 == 0);
        EXPECT_EQ(zeros, 1) << c.Kind;
    }
    CTQWorkspace untouched;
    // Kind 4 has no block of its own, so storing must leave the workspace at its defaults.
    m_window.SetContentKind(4);
    m_window.StoreSettings(untouched);
    EXPECT_EQ(untouched.m_nDisplayMode0, CTQWorkspace().m_nDisplayMode0);
}

TEST_F(ThumbWindowTest, AFolderWindowShowsItsThumbnailsAboveThePanelAndReportsAClick) {
    ShowHere();
    m_window.SetPanelOptions(150, 1, 0);
    QCoreApplication::processEvents();
    const QImage shown = Shown(m_parent);
    const QRect panel = m_window.GetPropertyPanel()->geometry();
    EXPECT_EQ(panel, QRect(0, kHeight - 150, kWidth, 150));
    EXPECT_EQ(Control().geometry(), QRect(0, 0, kWidth, kHeight - 150));
    // The cell of the first thumbnail shows its colour; the panel shows none of the grid's.
    const QRect cell = Control().GetItemRect(0).ToQRect();
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_LT(cell.bottom(), kHeight - 150);
    // Compares the middle of the first cell with the middle of the panel, 75 pixels above the
    // bottom edge; equal colours would mean that the grid or the panel was not painted.
    EXPECT_NE(shown.pixel(cell.center()), shown.pixel(QPoint(kWidth / 2, kHeight - 75)));
    m_parent.messages.clear();
    // The click goes to the viewport, because that is where the item rectangles are measured.
    QTest::mouseClick(Control().viewport(), Qt::LeftButton, {}, Control().GetItemRect(2).ToQRect().center());
    std::vector<uint32_t> selected;
    Control().GetSelectedFiles(selected);
    EXPECT_EQ(selected, std::vector<uint32_t>{m_here[2]});
    ASSERT_FALSE(m_parent.FocusReports().empty());
    EXPECT_EQ(m_parent.FocusReports().back(), m_here[2]);
    auto* panelTimer = m_window.GetPropertyPanel()->findChild<QTimer*>(u"ThumbPropUpdate"_qs);
    ASSERT_NE(panelTimer, nullptr);
    // Fires the panel's delayed update by hand, so the test doesn't have to wait for it; only then
    // does the panel hold the clicked file.
    QMetaObject::invokeMethod(panelTimer, "timeout");
    EXPECT_EQ(m_window.GetPropertyPanel()->Files(), std::vector<uint32_t>{m_here[2]});
    EXPECT_EQ(m_window.GetPropertyPanel()->FocusedFile(), m_here[2]);
}

TEST_F(ThumbWindowTest, TabInTheControlAsksTheParentToSwitchPanes) {
    ShowHere();
    m_parent.messages.clear();
    KSWindowMessageEvent::Send(&m_window, CThumbControlWnd::Message(), CThumbControlWnd::TCN_TAB, 0);
    ASSERT_EQ(m_parent.messages.size(), 1u);
    EXPECT_EQ(m_parent.messages[0].Code, CThumbWindow::NotifyTab);
    EXPECT_EQ(m_parent.messages[0].LParam, 0);
}

TEST_F(ThumbWindowTest, AClearedSelectionReportsNoFileAndStartsTheTimer) {
    ShowHere();
    m_parent.messages.clear();
    KSWindowMessageEvent::Send(&m_window, CThumbControlWnd::Message(), CThumbControlWnd::TCN_FOCUSCHANGED, 0);
    // The expected list has one entry whose value is 0: a cleared selection is reported as file 0,
    // and no report at all would fail.
    EXPECT_EQ(m_parent.FocusReports(), std::vector<uint32_t>{0});
    EXPECT_TRUE(SelectionTimerActive());
}

TEST_F(ThumbWindowTest, WhileAPanelUpdateIsPendingSelectionChangesAreNotReported) {
    ShowHere();
    m_window.SetPanelUpdatePending(true);
    m_parent.messages.clear();
    Control().SetFocusItem(3, true);
    EXPECT_TRUE(m_parent.FocusReports().empty());
    // Only the report to the parent is held back; the hand-over to the document is still
    // scheduled.
    EXPECT_TRUE(SelectionTimerActive());
    m_window.UpdatePropertyPanel();
    EXPECT_FALSE(m_window.IsPanelUpdatePending());
}

TEST_F(ThumbWindowTest, SelectingFilesNotShownSelectsNothingAndStillStartsTheTimer) {
    ShowHere();
    // One file exists but is not shown here, the other is unknown. Neither may select an item, and
    // the timer still starts so that the document learns of the empty selection.
    m_window.SelectFiles({m_away[0], 999999});
    std::vector<uint32_t> selected;
    Control().GetSelectedFiles(selected);
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(SelectionTimerActive());
}

TEST_F(ThumbWindowTest, FocusingAnUnknownFileExclusivelyFocusesTheFirstItemAndFileZeroNothing) {
    ShowHere();
    Control().SetFocusItem(5, true);
    // Uses up the timer that SetFocusItem started; otherwise the check that file 0 starts none
    // could not tell the two apart.
    FireSelectionTimer();
    m_window.FocusFile(0, true);
    EXPECT_EQ(Control().GetFocusIndex(), 5);
    EXPECT_FALSE(SelectionTimerActive());
    // An unknown file falls back to index 0, unlike file 0, which leaves the focus at 5.
    m_window.FocusFile(999999, true);
    EXPECT_EQ(Control().GetFocusIndex(), 0);
    EXPECT_EQ(m_window.GetFocusedFile(), m_here[0]);
    EXPECT_TRUE(SelectionTimerActive());
    m_window.FocusFile(m_here[8], false);
    EXPECT_EQ(m_window.GetFocusedFile(), m_here[8]);
    // Moving the focus without the exclusive flag must still take the mark off the first item.
    EXPECT_EQ(FocusMarks(Control()), 1);
}

TEST_F(ThumbWindowTest, ClearDuringARenameEndsItWithoutRenaming) {
    ShowHere();
    ASSERT_TRUE(Control().BeginRename(1, 1));
    ASSERT_NE(Control().GetRenameEdit(), nullptr);
    // The typed name differs from the stored one, so a rename carried out by Clear would show in
    // both the record and the folder, which are checked separately below.
    Control().GetRenameEdit()->setPlainText(u"renamed.jpg"_qs);
    m_window.Clear();
    EXPECT_EQ(Control().GetRenameEdit(), nullptr);
    EXPECT_EQ(Control().GetRenameIndex(), -1);
    EXPECT_EQ(m_window.GetContentId(), 0u);
    EXPECT_EQ(Control().GetItemCount(), 0);
    CTQCatFile record;
    ASSERT_EQ(m_engine.GetFile(m_here[1], record), TQErr::Ok);
    EXPECT_EQ(record.Properties().Name, u"pic01.jpg"_qs);
    EXPECT_TRUE(QFileInfo::exists(m_pictures.Folder() + u"/pic01.jpg"_qs));
}

TEST_F(ThumbWindowTest, TheBookmarksTakeTheirFirstFileAsContent) {
    m_window.SetContentKind(ContentBookmarks);
    // No content id is passed, so the window takes the first file of the list, and the second
    // entry carries that id as well.
    m_window.ShowFiles({m_here[4], m_away[1]}, 0, 1.0);
    EXPECT_EQ(m_window.GetContentId(), m_here[4]);
    ASSERT_EQ(m_window.Files().size(), 2u);
    EXPECT_EQ(m_window.Files()[1].ContentOid, m_here[4]);
}
