// The pane's windows, its layout, the deferred show with its two timers, the zoom list and
// the state it keeps per database and per user.
#include "dbwindow/ImgPreview.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "dbwindow/DBRepoTab.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/DocHint.h"
#include "shell/RessourceCache.h"
#include "shell/Settings.h"
#include "shell/TQWorkspace.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <iterator>

namespace {

const QString ProfileSection = u"Settings\\Preview"_qs;
const QString ShowHistoKey = u"ShowHisto"_qs;
const QString KeepScrollPosKey = u"KeepScrollPos"_qs;
constexpr int ZoomListWidth = 60;
constexpr int ZoomListDropHeight = 140;
// OnDocumentUpdate compares with these: the hint constants with its hint argument,
// ObjectChangedClass with the object's Class and the File constants with its Code.
constexpr int ChangeHint = 3;
constexpr int ObjectChangedClass = 13;
constexpr int FileRemoved = 22;
constexpr int FileChanged = 23;
constexpr int FileMoved = 25;
constexpr int FileTransformChanged = 26;
constexpr int OptionsHint = 4;
constexpr int OptionsHint2 = 19;
constexpr int RefreshAllHint = 12;
constexpr uint32_t HelpContextCommand = 1;
// The channel lines are drawn on a mid-grey ground, over which the window's light grey
// area stands out. Alone on white, the area is drawn at the same mid-grey level instead:
// the light grey would hardly show there.
constexpr int ChannelsGroundLevel = 128;
constexpr int PlainMasterLevel = 128;

// The zoom list's entries after "Fit", in percent.
constexpr int ZoomPercents[] = {25, 50, 75, 100, 125, 150, 175, 200, 300, 400, 600, 800, 1000, 1200, 1400, 1600};

// Registers the button layout under ToolBarId, the id that CreateToolBar passes to LoadToolBar;
// the zeros stand between the groups.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CImgPreview::ToolBarId, CSize{16, 15},
    {CImgPreview::MaximizeCommand, 0, CImgPreview::TogglePreviewCommand, CImgPreview::FitCommand,
     CImgPreview::OriginalSizeCommand, CImgPreview::ToggleHistogramCommand, 0, CImgPreview::PreviousCommand,
     CImgPreview::NextCommand, 0, CImgPreview::DeleteCommand});

} // namespace

CImgPreview::CImgPreview() : m_toolBar(std::make_unique<CTQToolBar>()) {
    // Single-shot, so each start leads to one OnTimer call at most, and starting again begins the
    // delay anew.
    for (QTimer* timer : {&m_showTimer, &m_clearTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(TimerDelay);
    }
    connect(&m_showTimer, &QTimer::timeout, this, [this] { OnTimer(ShowTimer); });
    connect(&m_clearTimer, &QTimer::timeout, this, [this] { OnTimer(ClearTimer); });
}

CImgPreview::~CImgPreview() {
    m_showTimer.stop();
    m_clearTimer.stop();
}

int CImgPreview::OnCreate() {
    CTavoraApp* app = TavoraApp();
    // The pane can be created without an application object; the image window then gets a null
    // engine.
    CTQImgEngine* engine = app ? &app->GetImgEngine() : nullptr;
    if (!m_imageWindow.CreateAndSubclass(this, engine, IdImageWindow, QRect(), CTQImgBaseWindow::StyleVisible))
        return -1;
    m_imageWindow.SetZoom(100);
    if (app)
        m_imageWindow.SetBKColor(app->GetResourceCache().ThCtrlBkColor);
    m_imageWindow.setFrameShape(QFrame::StyledPanel);
    CTQWnd::Place(&m_rebar, WS_CHILD | WS_VISIBLE, CRect(), this, IdReBar);
    m_rebar.show();
    // The zoom list's band, index 0, is minimised again after a height change, before the new
    // height is used for the layout.
    m_rebar.SetHeightChanged([this](int) {
        m_rebar.MinimizeBand(0, false);
        LayOut();
        update();
    });
    CTQWnd::Place(&m_histogram, WS_CHILD | WS_VISIBLE, CRect(), this, IdHistogram);
    m_histogram.setWindowTitle(u"Histogram"_qs);
    ConfigureHistogram();
    if (!CreateToolBar())
        return -1;
    FillZoomList();
    m_rebar.AddBand(&m_zoomList, QString(), true, CDBReBar::GripperWidth + ZoomListWidth);
    m_rebar.AddBand(m_toolBar.get(), QString(), true);
    LayOut();
    return 0;
}

bool CImgPreview::CreateToolBar() {
    CTQToolBar& bar = *m_toolBar;
    if (!bar.CreateEx(&m_rebar, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, {},
                      ToolBarId) ||
        !bar.LoadToolBar(ToolBarId))
        return false;
    // A button that is missing from the bar has a negative index and is skipped.
    for (const uint32_t id : {TogglePreviewCommand, MaximizeCommand, ToggleHistogramCommand})
        if (const int index = bar.CommandToIndex(id); index >= 0)
            bar.SetButtonStyle(index, bar.GetButtonStyle(index) | TBBS_CHECKBOX);
    bar.setIconSize(QSize(16, 15));
    RegisterTavora4Pictures();
    bar.SetImages(IdPreviewToolBarHot, IdPreviewToolBarNormal, 16, 15);
    bar.SetOwner(this);
    return true;
}

void CImgPreview::FillZoomList() {
    RegisterTavora4Strings();
    CTQWnd::SetDlgCtrlID(&m_zoomList, IdZoomList);
    if (CTavoraApp* app = TavoraApp())
        m_zoomList.setFont(app->GetResourceCache().GUIFont);
    // Adding the first entry to an empty combo box already changes its current index. The signals
    // are blocked here and the handler is connected last, so filling the list loads nothing.
    const QSignalBlocker quiet(&m_zoomList);
    // Each entry carries its percentage as item data, and 0 stands for fitting the image to the
    // window.
    m_zoomList.addItem(LoadTavora4String(FitText), 0);
    for (const int percent : ZoomPercents)
        m_zoomList.addItem(u"%1%"_qs.arg(percent), percent);
    m_zoomList.setMinimumWidth(ZoomListWidth);
    // The drop height is turned into whole rows: 140 pixels at a font height of 16 show 8 entries.
    // The lower bound of 1 keeps the division from failing.
    m_zoomList.setMaxVisibleItems(ZoomListDropHeight / std::max(m_zoomList.fontMetrics().height(), 1));
    m_zoomList.setCurrentIndex(0);
    connect(&m_zoomList, &QComboBox::currentIndexChanged, this, [this](int) { OnZoomChanged(); });
}

// The histogram takes its strip at the bottom, limited to the room below the bar, and the image
// gets the rest. If only 40 pixels remain and HistogramHeight is larger, the histogram gets 40 and
// the image 0. A switched-off preview hides the histogram too, without changing the user's choice
// in m_showHistogram.
void CImgPreview::LayOut() {
    const int bar = m_rebar.GetBarHeight();
    m_rebar.setGeometry(0, 0, width(), bar);
    const bool histogram = m_showHistogram && m_enabled;
    const int below = histogram ? std::min(HistogramHeight, std::max(0, height() - bar)) : 0;
    m_imageWindow.setGeometry(0, bar, width(), std::max(0, height() - bar - below));
    m_histogram.setGeometry(0, height() - below, width(), below);
    m_histogram.setVisible(histogram);
}

void CImgPreview::ConfigureHistogram() {
    const CTavoraApp* app = TavoraApp();
    // Without an application or its settings the channels are shown.
    const bool channels = !app || !app->GetSettings() || app->GetSettings()->Data.HistogramChannels;
    m_histogram.SetMasterColor(channels ? CHistoWnd::DefaultMasterColor
                                        : RGB(PlainMasterLevel, PlainMasterLevel, PlainMasterLevel));
    m_histogram.SetMode(channels ? CHistoWnd::ModeMaster | CHistoWnd::ModeColours : CHistoWnd::ModeMaster);
    m_histogram.SetBackColor(channels ? RGB(ChannelsGroundLevel, ChannelsGroundLevel, ChannelsGroundLevel)
                                      : RGB(255, 255, 255));
}

void CImgPreview::AttachHistogram() {
    m_histogram.Update(m_imageWindow.HasImage() ? &m_imageWindow.Bitmap() : nullptr);
}

void CImgPreview::DetachHistogram() {
    m_histogram.Update(nullptr);
}

void CImgPreview::MarkColour(const QPoint& at) {
    QRgb colour = 0;
    // The cheap tests come first: no pixel is looked up for a histogram that nobody sees, and a
    // point without a shown colour leaves the mark as it is.
    if (!m_histogram.isVisible() || !m_imageWindow.HasImage() || !m_imageWindow.GetShownColour(at, colour))
        return;
    // The two formats order their bytes differently: the QRgb 0xFF204060 becomes 0x00604020, with
    // red in the lowest byte.
    m_histogram.ShowValue(RGB(qRed(colour), qGreen(colour), qBlue(colour)));
}

void CImgPreview::resizeEvent(QResizeEvent* event) {
    CDBPaneWindow::resizeEvent(event);
    LayOut();
}

// Tab switches the panes (the tab control does it once this handler returned) before the
// focus chain could take it.
bool CImgPreview::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        LayOut();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Tab without modifiers is taken; other combinations keep their usual handling in the
        // base class.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            SendRequest(SwitchPanesRequest);
            return true;
        }
    }
    return CDBPaneWindow::event(event);
}

intptr_t CImgPreview::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != CommandHelpMessage)
        return CDBPaneWindow::WindowProc(message, wParam, lParam);
    if (CTavoraApp* app = TavoraApp())
        app->WinHelp(HelpContext, HelpContextCommand);
    return 1;
}

intptr_t CImgPreview::SendRequest(uintptr_t request, intptr_t argument) {
    // The pane may sit several levels below the tab, so the parents are climbed until one is
    // found. A result of 0 means that there is no tab, that nobody answered or that the answer was
    // 0.
    QWidget* target = parentWidget();
    while (target && !dynamic_cast<CDBRepoTab*>(target))
        target = target->parentWidget();
    if (!target)
        return 0;
    return KSWindowMessageEvent::Send(target, CDBRepoTab::PreviewMessage(), request, argument).value_or(0);
}

bool CImgPreview::SetImage(uint32_t file, bool deferred) {
    if (file == 0) {
        m_pending = 0;
        // Clearing waits for a timer. If another file is set before it fires, the timer is stopped
        // and the old picture stays up until the new one replaces it, without an empty pane in
        // between.
        StartTimer(m_clearTimer);
        return true;
    }
    m_clearTimer.stop();
    if (!deferred) {
        // An immediate show of another file drops the waiting one, which would otherwise be
        // handled when its timer fires.
        if (file != m_current)
            m_pending = 0;
        return ShowImage(file);
    }
    // Nothing is waiting and the file is already the current one, so work is needed only when a
    // reload was forced.
    if (m_pending == 0 && file == m_current && !m_forceReload)
        return true;
    // The file becomes current before it is shown, so document hints about it already match. When
    // files 5, 6 and 7 are selected within the delay, each start replaces the last and only 7 is
    // loaded.
    m_pending = m_current = file;
    m_forceReload = true;
    StartTimer(m_showTimer);
    return true;
}

void CImgPreview::StartTimer(QTimer& timer) {
    timer.start();
}

// A restarted single-shot timer has no expiry left in the queue: only the last start
// ever fires. Once shown the file is no longer pending, so that selecting it again
// changes nothing unless a reload is forced.
void CImgPreview::OnTimer(int timer) {
    if (timer == ShowTimer) {
        m_showTimer.stop();
        m_clearTimer.stop();
        // Taken out and reset before the call, so that a request made while the image is being
        // shown is not wiped afterwards.
        const uint32_t file = m_pending;
        m_pending = 0;
        ShowImage(file);
        return;
    }
    if (timer != ClearTimer)
        return;
    m_clearTimer.stop();
    // A file that is still on its way to the pane wins over the clearing.
    if (m_showTimer.isActive() || m_pending != 0)
        return;
    m_imageWindow.ShowMessage(QString());
    // The position has to be read before Clear, while there is still an image to ask.
    if (m_imageWindow.HasImage())
        m_scrollPos = m_imageWindow.GetScrollPosition();
    m_imageWindow.Clear();
    DetachHistogram();
    m_current = 0;
    m_loaded = false;
}

bool CImgPreview::IsTimerRunning(int timer) const {
    return timer == ShowTimer ? m_showTimer.isActive() : timer == ClearTimer && m_clearTimer.isActive();
}

// No selection, index -1, counts as 0 and so as "Fit".
int CImgPreview::ZoomOfEntry(int index) const {
    return index < 0 ? 0 : m_zoomList.itemData(index).toInt();
}

// Blocks the change signal, so setting the entry from code reloads nothing; callers that want the
// new zoom shown call OnZoomChanged themselves.
void CImgPreview::SelectZoom(int index) {
    const QSignalBlocker quiet(&m_zoomList);
    m_zoomList.setCurrentIndex(index);
}

void CImgPreview::ReloadCurrent() {
    // Without this, SetImage would return early, because the file is already the current one. With
    // no current file the call takes the clearing path instead.
    m_forceReload = true;
    SetImage(m_current, true);
}

void CImgPreview::OnZoomChanged() {
    ReloadCurrent();
}

// Only the sign of delta matters, and 0 counts as upwards; each call moves one entry. From "Fit",
// entry 0, a step up gives 25%, and from 100%, entry 4, it gives 125%.
void CImgPreview::StepZoom(int delta) {
    const int index = m_zoomList.currentIndex();
    if (delta >= 0) {
        if (index == m_zoomList.count() - 1)
            return;
        if (index < 0) {
            OwnCommand(FitCommand, false, nullptr);
            return;
        }
        SelectZoom(index + 1);
        OnZoomChanged();
        return;
    }
    // Stepping down ends at entry 1, 25%, and does not run on into "Fit", which is no smaller size
    // but another mode.
    if (index <= 1)
        return;
    SelectZoom(index - 1);
    OnZoomChanged();
}

void CImgPreview::LoadState(const CTQWorkspace& workspace, CTavoraDoc* document) {
    m_document = document;
    const int entry = workspace.m_nPreviewMode;
    // The workspace stores the entry's index, not its percentage: 4 means 100%. An index outside
    // the list, such as the -1 saved when nothing was selected, becomes "Fit".
    SelectZoom(entry >= 0 && entry < m_zoomList.count() ? entry : 0);
    m_imageWindow.SetZoom(ZoomOfEntry(m_zoomList.currentIndex()));
    m_enabled = workspace.m_bPreviewVisible == 1;
    m_showHistogram = CTQProfile::GetInt(ProfileSection, ShowHistoKey, 1) != 0;
    m_imageWindow.setVisible(m_enabled);
    LayOut();
    m_imageWindow.EnableCenterOnZoom(true);
    m_pending = 0;
    // Writes the default on first use, so that the key is present in the profile; SaveState does
    // not write it.
    if (!CTQProfile::Contains(ProfileSection, KeepScrollPosKey))
        CTQProfile::WriteInt(ProfileSection, KeepScrollPosKey, 1);
    m_keepScrollPos = CTQProfile::GetInt(ProfileSection, KeepScrollPosKey, 1) == 1;
}

void CImgPreview::SaveState(CTQWorkspace& workspace) {
    workspace.m_bPreviewVisible = m_enabled ? 1 : 0;
    workspace.m_nPreviewMode = m_zoomList.currentIndex();
    // Goes to the user's profile, while visibility and zoom entry belong to the workspace.
    CTQProfile::WriteInt(ProfileSection, ShowHistoKey, m_showHistogram ? 1 : 0);
}

void CImgPreview::OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) {
    if (hint == ChangeHint) {
        if (!object || object->Class != ObjectChangedClass || m_current == 0)
            return;
        // For a move, Param holds the address of a file id, which is read here during the call;
        // the other codes name their file in Id.
        const auto* moved = reinterpret_cast<const uint32_t*>(object->Param);
        const bool gone = (object->Code == FileRemoved && object->Id == m_current) ||
                          (object->Code == FileMoved && moved && *moved == m_current);
        if (gone) {
            // Reset at once rather than when the clear timer fires, so that further hints about
            // the vanished file are ignored by the test above.
            m_current = 0;
            SetImage(0, true);
        } else if ((object->Code == FileChanged || object->Code == FileTransformChanged) && object->Id == m_current) {
            ReloadCurrent();
        }
        return;
    }
    if (hint == OptionsHint || hint == OptionsHint2) {
        const CTavoraApp* app = TavoraApp();
        // Raised to at least 1 before the conversion, since a negative setting would turn into a
        // huge unsigned value.
        if (app && app->GetSettings())
            m_imageWindow.SetDisplayGamma(unsigned(std::max(1, app->GetSettings()->Data.MonitorGamma)));
        // The reload is deferred, so it runs after the new gamma has been set.
        ReloadCurrent();
        ConfigureHistogram();
    } else if (hint == RefreshAllHint) {
        ReloadCurrent();
    }
}
