/*
 * Checks the dual image view on its own, without a catalog: delayed loading, layout, zoom, pane
 * texts, commands, tool bar and the original's menu. A request only stores the file and starts the
 * pane's timer, so a test sets files, fires the timers by hand and then looks at the panes, the
 * picture on screen or the load counter. DualViewParent plays the surrounding tab and answers the
 * view's questions. On-line states and cache images come from maps that a test must fill before it
 * fires the timer.
 */
#include "match/DualImageViewFixture.h"

#include "TQCmdUI.h"
#include "TQToolBar.h"
#include "TQToolBarDefs.h"
#include "match/RSOrgControlMenu.h"
#include "shell/TQWorkspace.h"

#include <QApplication>
#include <QClipboard>
#include <QToolButton>

namespace {

using DualImageViewTest = DualImageViewFixture;

constexpr QRgb Red = qRgb(220, 20, 20);
constexpr QRgb Blue = qRgb(20, 20, 220);

// JPEG changes colours slightly, so each channel may be off by up to 39. Red and Blue differ by
// 200 in two channels and cannot be mixed up.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Asks for the state the way the main window does. The view must also answer the command, so one
// it does not know fails here and is not just reported as disabled.
bool Enabled(CDualImageView& view, uint32_t id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
    return ui.IsEnabled();
}

// The original steps forward through the files while the match steps back through them,
// each request before the timers fire: each pane loads once, and shows its last file.
TEST_F(DualImageViewTest, AThousandQuickRequestsLoadOnlyTheLast) {
    constexpr int count = 1000;
    std::vector<STQFileDescriptor> files;
    // Only the first and the last file are Red and Blue; the steps between have no red or blue
    // part, so Near takes none of them for either.
    for (int i = 0; i < count; ++i)
        files.push_back(Picture(u"step%1.jpg"_qs.arg(i), i == 0 ? Red : i == count - 1 ? Blue : qRgb(0, i % 200, 0), 16, 12));
    for (int i = 0; i < count; ++i) {
        // The left pane ends at file 999, which is Blue, the right one at file 0, which is Red.
        m_view.SetLeftFile(files[size_t(i)]);
        m_view.SetRightFile(files[size_t(count - 1 - i)], i % 2 == 0);
    }
    EXPECT_EQ(m_view.GetTimer(0).interval(), CDualImageView::LeftDelay);
    // The last request decides the delay: i = 999 passes false, although every second request
    // before it asked for the fast one.
    EXPECT_EQ(m_view.GetTimer(1).interval(), CDualImageView::LeftDelay);
    ASSERT_TRUE(Fire(0));
    ASSERT_TRUE(Fire(1));
    // Loading must not start the timers again.
    EXPECT_FALSE(Fire(0));
    EXPECT_FALSE(Fire(1));
    EXPECT_EQ(m_view.loads, 2);
    const QImage shown = Shown(m_view);
    EXPECT_TRUE(Near(CentreOf(shown, m_view.GetPane(0)), Blue));
    EXPECT_TRUE(Near(CentreOf(shown, m_view.GetPane(1)), Red));
}

// A large file is decoded no larger than it takes to cover the view, not at its full size.
TEST_F(DualImageViewTest, LargeFileIsDecodedReducedToTheViewsSize) {
    // The view is 600 x 500, so a decoded size of 600 x 450 would do: it reaches the width and
    // keeps the ratio of 4 to 3.
    m_view.SetLeftFile(Picture(u"large.jpg"_qs, Red, 2400, 1800));
    ASSERT_TRUE(Fire(0));
    const LBitmap& decoded = m_view.GetPane(0).Bitmap();
    EXPECT_LT(decoded.GetWidth(), 2400);
    EXPECT_TRUE(decoded.GetWidth() >= m_view.width() || decoded.GetHeight() >= m_view.height())
        << decoded.GetWidth() << " x " << decoded.GetHeight();
    EXPECT_EQ(decoded.GetWidth() * 3, decoded.GetHeight() * 4);
}

TEST_F(DualImageViewTest, SameFileAgainIsNotReloadedButAReloadHintReloadsIt) {
    const STQFileDescriptor file = Picture(u"same.jpg"_qs, Red);
    m_view.SetLeftFile(file);
    ASSERT_TRUE(Fire(0));
    m_view.SetLeftFile(file);
    // The timer runs for the same file too; the saving is in the load that does not follow.
    ASSERT_TRUE(Fire(0));
    EXPECT_EQ(m_view.loads, 1);
    struct Case {
        intptr_t hint;
        int loads;
    } const cases[] = {{7, 1}, {4, 2}, {12, 3}};
    for (const Case& c : cases) {
        m_view.OnDocumentUpdate(c.hint, nullptr);
        // The result is left unchecked, since a hint that reloads nothing need not start the
        // timer.
        Fire(0);
        EXPECT_EQ(m_view.loads, c.loads) << c.hint;
    }
}

TEST_F(DualImageViewTest, RightRequestsKeepOrOpenTheSecondPane) {
    const STQFileDescriptor match = Picture(u"match.jpg"_qs, Blue);
    m_view.SetRightFile(match, true);
    // The flag chooses the delay: true gives FastDelay, false LeftDelay.
    EXPECT_EQ(m_view.GetTimer(1).interval(), CDualImageView::FastDelay);
    ASSERT_TRUE(Fire(1));
    EXPECT_TRUE(m_view.GetPane(1).HasImage());
    m_view.SetViewMode(CDualImageView::SideBySide);
    // An empty descriptor clears the pane at once, without a timer, and leaves the layout alone.
    m_view.SetRightFile(STQFileDescriptor(), false);
    EXPECT_FALSE(m_view.GetPane(1).HasImage());
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::SideBySide);
    m_view.SetViewMode(CDualImageView::SingleImage);
    EXPECT_FALSE(m_view.GetPane(1).isVisible());
    // A request without the fast flag opens the hidden pane, and in the stacked layout, not in the
    // side by side one used before.
    m_view.SetRightFile(match, false);
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::Stacked);
    EXPECT_EQ(m_view.GetTimer(1).interval(), CDualImageView::LeftDelay);
    EXPECT_TRUE(m_view.GetPane(1).isVisible());
}

TEST_F(DualImageViewTest, PreviewOffKeepsBothPanesEmptyAndOnLoadsBoth) {
    m_view.SetLeftFile(Picture(u"left.jpg"_qs, Red));
    m_view.SetRightFile(Picture(u"right.jpg"_qs, Blue), true);
    // Switched off while both timers are still pending, so the requests made before must not load
    // either.
    m_view.OnCmdMsg(CDualImageView::IdTogglePreview, CN_COMMAND, nullptr);
    EXPECT_FALSE(m_view.IsPreviewOn());
    Fire(0);
    Fire(1);
    EXPECT_FALSE(m_view.GetPane(0).HasImage());
    EXPECT_FALSE(m_view.GetPane(1).HasImage());
    EXPECT_EQ(m_view.loads, 0);
    m_view.OnCmdMsg(CDualImageView::IdTogglePreview, CN_COMMAND, nullptr);
    // The view kept both files while the preview was off, so switching it on starts both timers
    // without new requests.
    EXPECT_TRUE(Fire(0));
    EXPECT_TRUE(Fire(1));
    EXPECT_TRUE(m_view.GetPane(0).HasImage());
    EXPECT_TRUE(m_view.GetPane(1).HasImage());
}

TEST_F(DualImageViewTest, FitIsFirstAndTheZoomCommandsFollowTheList) {
    QComboBox& zooms = m_view.GetZoomList();
    ASSERT_EQ(zooms.count(), 17);
    EXPECT_EQ(zooms.itemText(0), u"Fit"_qs);
    // A zoom of 0 means fit to window, in the list as in SetZoomValue.
    EXPECT_EQ(zooms.itemData(0).toInt(), 0);
    EXPECT_EQ(zooms.itemText(16), u"1600%"_qs);
    struct Case {
        int32_t zoom;
        bool fit;
        bool original;
    } const cases[] = {{0, false, true}, {100, true, false}, {250, true, false}, {400, true, true}};
    for (const Case& c : cases) {
        m_view.SetZoomValue(c.zoom);
        EXPECT_EQ(Enabled(m_view, CDualImageView::IdFitToWindow), c.fit) << c.zoom;
        EXPECT_EQ(Enabled(m_view, CDualImageView::IdOriginalSize), c.original) << c.zoom;
        // Both panes share one zoom.
        EXPECT_EQ(m_view.GetPane(0).GetZoom(), m_view.GetPane(1).GetZoom()) << c.zoom;
    }
    EXPECT_EQ(m_view.GetPane(0).GetZoom(), 400);
    // The right pane is checked, so the command must reach more than the left one.
    m_view.OnCmdMsg(CDualImageView::IdFitToWindow, CN_COMMAND, nullptr);
    EXPECT_TRUE(m_view.GetPane(1).IsFitToWindow());
}

TEST_F(DualImageViewTest, NewWorkspaceOpensStackedAtFitAndMaximisesSideBySideAtFullSize) {
    // A default workspace has no stored layout, so this shows the view's own starting values.
    m_view.Attach(nullptr, CTQWorkspace());
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::Stacked);
    EXPECT_EQ(m_view.GetZoomValue(), 0);
    // Maximising must bring the pane back to its origin, whatever position was asked for before.
    m_view.GetPane(0).SetScrollPosition(QPoint(30, 30));
    // The view sends the request to its parent, whose flag then answers the view's next question
    // about the state.
    m_view.ToggleMaximize();
    EXPECT_TRUE(m_parent.maximized);
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::SideBySide);
    EXPECT_EQ(m_view.GetZoomValue(), 100);
    EXPECT_EQ(m_view.GetPane(0).GetScrollPosition(), QPoint(0, 0));
    // The normal and the maximised layout each keep their own zoom: 200 set here leaves the normal
    // one at 0 and is back at the next maximising.
    m_view.SetZoomValue(200);
    m_view.ToggleMaximize();
    EXPECT_FALSE(m_parent.maximized);
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::Stacked);
    EXPECT_EQ(m_view.GetZoomValue(), 0);
    m_view.ToggleMaximize();
    EXPECT_EQ(m_view.GetZoomValue(), 200);
}

TEST_F(DualImageViewTest, SaveLayoutWritesTheLayoutValuesThatReadBack) {
    CTQWorkspace workspace;
    // 50 must come back as the zoom, and the 0 in m_nLayoutE as a preview that is off.
    workspace.m_nLayoutC = {2, 1, 50, 300};
    workspace.m_nLayoutE = 0;
    m_view.Attach(nullptr, workspace);
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::SideBySide);
    EXPECT_EQ(m_view.GetZoomValue(), 50);
    EXPECT_FALSE(m_view.IsPreviewOn());
    // A fresh workspace, so the values compared below can only come from SaveLayout.
    CTQWorkspace saved;
    m_view.SaveLayout(saved);
    EXPECT_EQ(saved.m_nLayoutC, workspace.m_nLayoutC);
    EXPECT_EQ(saved.m_nLayoutE, 0);
}

TEST_F(DualImageViewTest, DividerIsCentredAfterAResizeAndMovesByTheDistanceReported) {
    m_view.SetViewMode(CDualImageView::Stacked);
    const int centre = m_view.GetDividerPosition();
    // The divider's position counts from the top of the panes, not of the view, because the band
    // lies above them.
    const int area = m_view.height() - m_view.GetPane(0).y();
    EXPECT_EQ(centre, area / 2);
    // The distance is signed but travels in an unsigned parameter; the cast through intptr_t keeps
    // the -40 intact.
    KSWindowMessageEvent::Send(&m_view, CRSTrackBar::MovedMessage, uintptr_t(intptr_t(-40)), 0);
    EXPECT_EQ(m_view.GetDividerPosition(), centre - 40);
    EXPECT_EQ(m_view.GetDivider().y(), m_view.GetPane(0).y() + centre - 40);
    m_view.resize(600, 400);
    // A resize centres the divider again and drops the 40 pixels it was moved by.
    EXPECT_EQ(m_view.GetDividerPosition(), (400 - m_view.GetPane(0).y()) / 2);
    m_view.SetViewMode(CDualImageView::SideBySide);
    // Side by side the position runs along the width: half of 600.
    EXPECT_EQ(m_view.GetDividerPosition(), 300);
    EXPECT_FALSE(m_view.GetDivider().IsHorizontal());
}

TEST_F(DualImageViewTest, StackedShowsTheOriginalAboveTheMatchAndSideBySideLeftAndRight) {
    m_view.SetLeftFile(Picture(u"left.jpg"_qs, Red));
    m_view.SetRightFile(Picture(u"right.jpg"_qs, Blue), true);
    Fire(0);
    Fire(1);
    // The pictures are loaded once; a change of layout must keep them.
    for (int32_t mode : {CDualImageView::Stacked, CDualImageView::SideBySide}) {
        m_view.SetViewMode(mode);
        const QImage shown = Shown(m_view);
        const QRect left = m_view.GetPane(0).geometry();
        const QRect right = m_view.GetPane(1).geometry();
        if (mode == CDualImageView::Stacked)
            EXPECT_LT(left.bottom(), right.top());
        else
            EXPECT_LT(left.right(), right.left());
        EXPECT_TRUE(Near(shown.pixel(left.center()), Red)) << mode;
        EXPECT_TRUE(Near(shown.pixel(right.center()), Blue)) << mode;
    }
}

TEST_F(DualImageViewTest, PaneTextsSayWhyAFileIsNotShown) {
    const STQFileDescriptor offline = File(m_folder.Folder() + u"/gone/offline.jpg"_qs);
    const STQFileDescriptor wrongMedium = File(m_folder.Folder() + u"/gone/other.jpg"_qs);
    // Has no entry in the states, so it counts as on-line, yet it was never written: the view has
    // to notice the absence itself.
    const STQFileDescriptor deleted = File(m_folder.Folder() + u"/deleted.jpg"_qs);
    const STQFileDescriptor missing = File(m_folder.Folder() + u"/gone/missing.jpg"_qs);
    const STQFileDescriptor foreign(CTQURI(u"ftp://host/a.jpg"_qs, false));
    m_view.states[offline.URI.WindowsPath()] = CDualImageView::Offline;
    m_view.states[wrongMedium.URI.WindowsPath()] = CDualImageView::WrongMedium;
    m_view.states[missing.URI.WindowsPath()] = CDualImageView::NotAccessible;
    const QString offlineText = u"The image media is offline.\nPlease insert the correct media"_qs;
    const QString missingText = u"The image does not exist or cannot be accessed at this time."_qs;
    struct Case {
        const STQFileDescriptor& file;
        QString starts;
    } const cases[] = {{offline, offlineText}, {wrongMedium, offlineText}, {deleted, missingText},
                       {missing, missingText}, {foreign, missingText}};
    for (const Case& c : cases) {
        m_view.SetLeftFile(c.file);
        ASSERT_TRUE(Fire(0));
        EXPECT_TRUE(m_view.GetPane(0).Message().startsWith(c.starts)) << c.file.URI.AsString().toStdString();
        EXPECT_FALSE(m_view.GetPane(0).HasImage());
    }
    // The text is chosen before any decoding, so LoadFileImage is not reached in any of the cases.
    EXPECT_EQ(m_view.loads, 0);
}

TEST_F(DualImageViewTest, OfflineFileWithACacheImageShowsIt) {
    STQFileDescriptor offline = File(m_folder.Folder() + u"/gone/offline.jpg"_qs);
    // The OID is the link to the cache image; the off-line file itself is not on the disk.
    offline.Oid = 7;
    m_view.states[offline.URI.WindowsPath()] = CDualImageView::Offline;
    m_view.caches[7] = Solid(80, 60, Blue);
    m_view.SetLeftFile(offline);
    ASSERT_TRUE(Fire(0));
    EXPECT_TRUE(m_view.GetPane(0).HasImage());
    EXPECT_TRUE(m_view.GetPane(0).Message().isEmpty());
    EXPECT_TRUE(Near(CentreOf(Shown(m_view), m_view.GetPane(0)), Blue));
    // The cache image comes through LoadCacheImage, so the counter of file loads stays at 0.
    EXPECT_EQ(m_view.loads, 0);
}

TEST_F(DualImageViewTest, CorruptJpegLeavesThePaneEmptyWithoutAMessage) {
    const QString path = m_folder.Folder() + u"/corrupt.jpg"_qs;
    const QByteArray bytes = fixtures::MakeJpeg(Solid(64, 64, Red));
    // A fifth of the bytes is kept, so the file exists but cannot be decoded.
    WriteFile(path, bytes.left(bytes.size() / 5));
    // A good picture comes first, so the failed load has to clear the pane and cannot pass on one
    // that was empty anyway.
    m_view.SetLeftFile(Picture(u"good.jpg"_qs, Red));
    ASSERT_TRUE(Fire(0));
    m_view.SetLeftFile(File(path));
    ASSERT_TRUE(Fire(0));
    // Unlike a missing file, the damaged one does reach the decoder.
    EXPECT_EQ(m_view.loads, 2);
    EXPECT_FALSE(m_view.GetPane(0).HasImage());
    EXPECT_TRUE(m_view.GetPane(0).Message().isEmpty());
}

TEST_F(DualImageViewTest, CommandsAskTheParentForTheResultSet) {
    m_parent.hasPrevious = false;
    m_parent.hasNext = true;
    EXPECT_FALSE(Enabled(m_view, CDualImageView::IdPreviousOriginal));
    EXPECT_TRUE(Enabled(m_view, CDualImageView::IdNextOriginal));
    EXPECT_TRUE(Enabled(m_view, CDualImageView::IdNextMatch));
    // The state questions above were recorded as requests too and would stand before the commands.
    m_parent.requests.clear();
    for (uint32_t id : {CDualImageView::IdPreviousOriginal, CDualImageView::IdNextOriginal, CDualImageView::IdNextMatch,
                        CDualImageView::IdPreviousMatch})
        m_view.OnCmdMsg(id, CN_COMMAND, nullptr);
    // In the order sent: previous original 5, next original 7, next match 8, previous match 9.
    EXPECT_EQ(m_parent.requests, (std::vector<uintptr_t>{5, 7, 8, 9}));
}

TEST_F(DualImageViewTest, SplitModeTogglesBetweenStackedAndSideBySide) {
    m_view.OnCmdMsg(CDualImageView::IdSplitMode, CN_COMMAND, nullptr);
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::SideBySide);
    m_view.OnCmdMsg(CDualImageView::IdSplitMode, CN_COMMAND, nullptr);
    EXPECT_EQ(m_view.GetViewMode(), CDualImageView::Stacked);
    // With a single pane there is no split to change.
    m_view.SetViewMode(CDualImageView::SingleImage);
    EXPECT_FALSE(Enabled(m_view, CDualImageView::IdSplitMode));
}

TEST_F(DualImageViewTest, CopyNameCopiesThePathOfTheFocusedPane) {
    const STQFileDescriptor file = Picture(u"named.jpg"_qs, Red);
    m_view.SetLeftFile(file);
    QApplication::setActiveWindow(&m_parent);
    m_view.GetPane(0).setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &m_view.GetPane(0));
    EXPECT_TRUE(Enabled(m_view, CDualImageView::IdCopyName));
    // The timer has not been fired: the name comes from the requested file, not from a loaded
    // image.
    m_view.OnCmdMsg(CDualImageView::IdCopyName, CN_COMMAND, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), file.URI.WindowsPath());
}

TEST_F(DualImageViewTest, BandHoldsTheZoomListAndTheToolBarWithItsCheckButtons) {
    CTQToolBar* bar = m_view.GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &m_view.GetBand());
    for (uint32_t id : {CDualImageView::IdTogglePreview, CDualImageView::IdMaximize, CDualImageView::IdSplitMode,
                        CDualImageView::IdFitToWindow}) {
        const int index = bar->CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        // Three of the buttons are check buttons; fit to window is a plain one.
        EXPECT_EQ((bar->GetButtonStyle(index) & TBBS_CHECKBOX) != 0, id != CDualImageView::IdFitToWindow) << id;
    }
    EXPECT_LT(m_view.GetBand().geometry().bottom(), m_view.GetPane(0).geometry().top());
}

// Every button shows its own picture, and a hot one of its own under the pointer.
TEST_F(DualImageViewTest, ToolBarButtonsShowTheirOwnPicturesAndHotOnes) {
    CTQToolBar* bar = m_view.GetToolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<QImage> pictures;
    for (int i = 0; i < bar->GetCount(); ++i) {
        const auto* button = qobject_cast<QToolButton*>(bar->ButtonWidget(i));
        // Skips separators and anything in the bar that is not a button.
        if (!button || bar->GetItemID(i) == 0)
            continue;
        const QImage normal = button->icon().pixmap(QSize(16, 15), QIcon::Normal).toImage();
        EXPECT_FALSE(normal.isNull()) << i;
        EXPECT_NE(normal, button->icon().pixmap(QSize(16, 15), QIcon::Active).toImage()) << i;
        // Each picture is compared with all those before it, so two equal ones are found wherever
        // they stand.
        for (const QImage& earlier : pictures)
            EXPECT_NE(normal, earlier) << i;
        pictures.push_back(normal);
    }
    EXPECT_EQ(pictures.size(), 11u);
}

TEST_F(DualImageViewTest, OriginalsMenuLacksTheCommandsOfAMatchAndSendsItsCommandToTheMainWindow) {
    Settings().CopyHistory = {u"/copies/a"_qs, u"/copies/b"_qs};
    // No image is loaded yet, so no menu opens.
    EXPECT_FALSE(m_view.OpenPaneMenu(0, QPoint()));
    m_view.SetLeftFile(Picture(u"menu.jpg"_qs, Red));
    ASSERT_TRUE(Fire(0));
    m_view.picked = 32955;
    ASSERT_TRUE(m_view.OpenPaneMenu(0, QPoint()));
    for (uint32_t gone : {32931u, 32929u, 32969u})
        EXPECT_EQ(std::count(m_view.menuCommands.begin(), m_view.menuCommands.end(), gone), 0) << gone;
    EXPECT_FALSE(m_view.menuCommands.empty());
    // Delivers the posted command to the main window before it is checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_main.commands, std::vector<uint32_t>{32955});
    // Builds the menu without showing it, which gives access to the entries of its pop-ups.
    const std::unique_ptr<QMenu> menu = m_view.BuildPaneMenu(0);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> image = CRSOrgControlMenu::ImagePopup(*menu)->actions();
    // The first entry with a pop-up of its own is the list of copy folders; its two entries match
    // the history set above.
    const auto copies = std::find_if(image.begin(), image.end(), [](const QAction* a) { return a->menu(); });
    ASSERT_NE(copies, image.end());
    ASSERT_EQ((*copies)->menu()->actions().size(), 2);
    EXPECT_EQ((*copies)->menu()->actions()[1]->text(), u"/copies/b"_qs);
}

} // namespace
