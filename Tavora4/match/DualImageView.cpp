/*
 * Builds the two-pane viewer and keeps its layout, zoom and load timers in step. Attach takes
 * modes and zooms from the workspace and SaveLayout writes them back. Both values are kept twice,
 * for the normal and the maximised window, and the parent is asked which pair applies. Setting a
 * file records the request and normally starts that pane's timer; LoadPane runs when it fires.
 * Changes of mode, size or divider position end in LayoutPanes, which works out the geometry from
 * m_nDividerPos.
 */
#include "match/DualImageView.h"

#include "KSWindowMessageEvent.h"
#include "TQStringTable.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQToolBar.h"
#include "TQToolBarDefs.h"
#include "TQToolBarResource.h"
#include "match/RSTab.h"
#include "res/Tavora4Pictures.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"
#include "shell/TQWorkspace.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {

enum : uint32_t { FitText = 300 };

QString Text(uint32_t id) {
    // Registered on the first call, hence before the first lookup. An id the table lacks gives an
    // empty text.
    static const TQStringTable::Registrar texts(u"Tavora4"_qs, {{FitText, u"Fit"}});
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

// The zoom list's entries after "Fit", in percent.
constexpr int32_t ZoomPercents[] = {25, 50, 75, 100, 125, 150, 175, 200, 300, 400, 600, 800, 1000, 1200, 1400, 1600};

// Null as long as there is no application object, so callers have to test it; the view then keeps
// its default font and a background of 0.
CRessourceCache* ResourceCache() {
    CTavoraApp* app = TavoraApp();
    return app ? &app->GetResourceCache() : nullptr;
}

// Fit, original size | maximise | copy, copy name | split mode, preview | previous and next
// original | previous and next match.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CDualImageView::IdToolBar, CSize{16, 15},
    {CDualImageView::IdFitToWindow, CDualImageView::IdOriginalSize, 0, CDualImageView::IdMaximize, 0,
     CDualImageView::IdCopy, CDualImageView::IdCopyName, 0, CDualImageView::IdSplitMode,
     CDualImageView::IdTogglePreview, 0, CDualImageView::IdPreviousOriginal, CDualImageView::IdNextOriginal, 0,
     CDualImageView::IdPreviousMatch, CDualImageView::IdNextMatch});

constexpr uint32_t StandardToolBarId = 0xE800;
constexpr int ZoomListWidth = 60;
constexpr int ZoomListHeight = 140;

} // namespace

CDualImageView::CDualImageView() {
    setFocusPolicy(Qt::StrongFocus);
    // The child widgets are members. They are destroyed before the QWidget base and leave its
    // child list as they go, so Qt does not delete them a second time.
    m_wndDivider.setParent(this);
    m_wndDivider.setObjectName(u"IWndTB"_qs);
    CTQWnd::SetDlgCtrlID(&m_wndDivider, IdDivider);
    const COLORREF background = ResourceCache() ? ResourceCache()->ThCtrlBkColor : 0;
    for (CDIVVovaWnd* pane : {&m_wndLeft, &m_wndRight}) {
        pane->CreateAndSubclass(this, nullptr, pane->GetIndex() == 0 ? IdLeftPane : IdRightPane, QRect(),
                                CTQImgBaseWindow::StyleVisible);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->FitToWindow(false);
        pane->SetBKColor(background);
    }
    m_leftTimer.setObjectName(u"DualImageViewTimer21"_qs);
    m_rightTimer.setObjectName(u"DualImageViewTimer22"_qs);
    // Single-shot, so that one request leads to one load; a repeating timer would call LoadPane
    // again and again.
    for (QTimer* timer : {&m_leftTimer, &m_rightTimer})
        timer->setSingleShot(true);
    connect(&m_leftTimer, &QTimer::timeout, this, [this] { LoadPane(0); });
    connect(&m_rightTimer, &QTimer::timeout, this, [this] { LoadPane(1); });
    CreateBars();
    // Comes after CreateBars so that the first layout already counts the tool bar's height. No
    // parent exists yet, so IsMaximized gives false and the mode is stored as the normal one.
    SetViewMode(Stacked);
}

CDualImageView::~CDualImageView() = default;

QString CDualImageView::ShownPath(const CTQURI& address) {
    return address.Type() == CTQURI::eLocal ? address.WindowsPath() : address.AsString();
}

void CDualImageView::CreateBars() {
    m_band.setParent(this);
    m_band.setFrameShape(QFrame::StyledPanel);
    CTQWnd::SetDlgCtrlID(&m_band, IdBand);
    m_zoomList.setParent(&m_band);
    CTQWnd::SetDlgCtrlID(&m_zoomList, IdZoomList);
    if (ResourceCache())
        m_zoomList.setFont(ResourceCache()->GUIFont);
    // Turns a height in pixels into a number of rows: a font 14 high gives 140 / 14 = 10 visible
    // entries. The lower bound of 1 prevents a division by zero.
    m_zoomList.setMaxVisibleItems(ZoomListHeight / std::max(1, m_zoomList.fontMetrics().height()));
    m_zoomList.setMinimumWidth(ZoomListWidth);
    // The entry's data carries the percent, with 0 standing for fit; GetZoomValue and SetZoomValue
    // work on that data and not on the text.
    m_zoomList.addItem(Text(FitText), 0);
    for (int32_t percent : ZoomPercents)
        m_zoomList.addItem(u"%1%"_qs.arg(percent), percent);
    m_zoomList.setCurrentIndex(0);
    connect(&m_zoomList, &QComboBox::activated, this, [this](int) { ApplyZoom(GetZoomValue()); });
    m_zoomList.show();
    CreateToolBar();
    m_band.show();
}

void CDualImageView::CreateToolBar() {
    // Handed to m_pToolBar only when complete. If creation or loading fails the member stays null,
    // and LayoutPanes then gives the band to the zoom list alone.
    auto bar = std::make_unique<CTQToolBar>();
    if (!bar->CreateEx(&m_band, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{0, 0, 0, 0},
                       StandardToolBarId) ||
        !bar->LoadToolBar(IdToolBar))
        return;
    bar->setIconSize(QSize(16, 15));
    RegisterTavora4Pictures();
    bar->SetImages(BitmapHot, BitmapNormal, 16, 15);
    for (uint32_t id : {IdTogglePreview, IdMaximize, IdSplitMode}) {
        const int index = bar->CommandToIndex(id);
        // Adds the check box style to the bits already set, so these three buttons can show an on
        // or off state.
        bar->SetButtonStyle(index, bar->GetButtonStyle(index) | TBBS_CHECKBOX);
    }
    bar->SetOwner(this);
    bar->show();
    m_pToolBar = std::move(bar);
}

void CDualImageView::Attach(CTavoraDoc* document, const CTQWorkspace& workspace) {
    m_pDocument = document;
    // A stored 0 becomes Stacked. So a workspace saved while a single image was shown, which
    // stores 0 as its mode, opens with two panes again.
    m_nViewModeNormal = workspace.m_nLayoutC[0] == 0 ? Stacked : workspace.m_nLayoutC[0];
    m_nViewModeMaximized = workspace.m_nLayoutC[1] == 0 ? Stacked : workspace.m_nLayoutC[1];
    m_nZoomNormal = workspace.m_nLayoutC[2];
    m_nZoomMaximized = workspace.m_nLayoutC[3];
    m_bPreview = workspace.m_nLayoutE != 0;
    const bool maximized = IsMaximized();
    // The four fields have to be filled first, since this call and the next write their value back
    // into the field of the current window state.
    SetViewMode(maximized ? m_nViewModeMaximized : m_nViewModeNormal);
    SetZoomValue(maximized ? m_nZoomMaximized : m_nZoomNormal);
}

void CDualImageView::SaveLayout(CTQWorkspace& workspace) {
    workspace.m_nLayoutC = {m_nViewModeNormal, m_nViewModeMaximized, m_nZoomNormal, m_nZoomMaximized};
    workspace.m_nLayoutE = m_bPreview ? 1 : 0;
}

void CDualImageView::RestoreViewMode() {
    // Call it once the parent reports the normal state. While it still answers maximised, these
    // two calls would overwrite the maximised mode and zoom with the normal ones.
    SetViewMode(m_nViewModeNormal);
    SetZoomValue(m_nZoomNormal);
}

void CDualImageView::SetViewMode(int32_t mode) {
    m_nViewMode = mode;
    (IsMaximized() ? m_nViewModeMaximized : m_nViewModeNormal) = mode;
    // A value below 1 means "not placed": LayoutPanes then puts the divider in the middle. The old
    // position would not fit, as it may have been measured along the other axis.
    m_nDividerPos = -1;
    LayoutPanes();
}

int32_t CDualImageView::GetZoomValue() const {
    return m_zoomList.currentIndex() < 0 ? 0 : m_zoomList.currentData().toInt();
}

void CDualImageView::SetZoomValue(int32_t percent) {
    const int index = m_zoomList.findData(percent);
    if (index < 0)
        return;
    m_zoomList.setCurrentIndex(index);
    // QComboBox emits activated only for a choice by the user, so selecting the entry in code has
    // to be followed by applying it.
    ApplyZoom(percent);
}

// Both panes share the zoom; their scroll positions stay their own.
void CDualImageView::ApplyZoom(int32_t percent) {
    for (CDIVVovaWnd* pane : {&m_wndLeft, &m_wndRight}) {
        if (percent == 0)
            pane->FitToWindow(true);
        else
            pane->SetZoom(percent);
    }
    (IsMaximized() ? m_nZoomMaximized : m_nZoomNormal) = percent;
}

void CDualImageView::ToggleMaximize() {
    const bool maximized = IsMaximized();
    // A reference, so the assignment below changes the member itself, while the mode being entered
    // is only copied.
    int32_t& leaving = maximized ? m_nViewModeMaximized : m_nViewModeNormal;
    const int32_t entering = maximized ? m_nViewModeNormal : m_nViewModeMaximized;
    if (m_nViewMode != SingleImage)
        leaving = m_nViewMode;
    // Kept because the parent still reports the old state when SetZoomValue runs. Going from
    // normal at 100 to maximised at 50, ApplyZoom writes 50 into m_nZoomNormal; the assignment
    // after AskParent puts the 100 back.
    const int32_t zoom = GetZoomValue();
    SetZoomValue(maximized ? m_nZoomNormal : m_nZoomMaximized);
    for (CDIVVovaWnd* pane : {&m_wndLeft, &m_wndRight})
        pane->SetScrollPosition(QPoint(0, 0));
    if (m_nViewMode != SingleImage) {
        // Set directly, because SetViewMode would store the new mode under the state that is being
        // left. A single image stays single through the change.
        m_nViewMode = entering;
        m_nDividerPos = -1;
        LayoutPanes();
    }
    AskParent(maximized ? Restore : Maximize);
    (maximized ? m_nZoomMaximized : m_nZoomNormal) = zoom;
    // SetViewMode stores SingleImage like any other mode. Replacing it here makes sure that a
    // later RestoreViewMode brings back two panes.
    for (int32_t* mode : {&m_nViewModeNormal, &m_nViewModeMaximized})
        if (*mode == SingleImage)
            *mode = Stacked;
}

void CDualImageView::LayoutPanes() {
    const int bandHeight = std::max(m_zoomList.sizeHint().height(), m_pToolBar ? m_pToolBar->sizeHint().height() : 0) + 4;
    m_band.setGeometry(0, 0, width(), bandHeight);
    m_zoomList.setGeometry(2, std::max(0, (bandHeight - m_zoomList.sizeHint().height()) / 2),
                           std::max(ZoomListWidth, m_zoomList.sizeHint().width()), m_zoomList.sizeHint().height());
    if (m_pToolBar) {
        const int left = m_zoomList.geometry().right() + 8;
        m_pToolBar->setGeometry(left, 0, std::max(0, width() - left), bandHeight);
    }
    // Starts one pixel below the band. With a height of 600 and a band of 30 it runs from 31 and
    // is 569 high; stacked, the divider goes to 569 / 2 = 284, that is y = 315, and the right pane
    // gets the 278 pixels from 322 on.
    const QRect area(0, bandHeight + 1, width(), std::max(0, height() - bandHeight - 1));
    m_wndDivider.SetHorizontal(m_nViewMode == Stacked);
    const bool split = m_nViewMode == Stacked || m_nViewMode == SideBySide;
    // This also catches a divider dragged too far: at position 5, a move by -10 gives -5, and the
    // divider returns to the middle.
    if (m_nDividerPos < 1)
        m_nDividerPos = !split ? -1 : (m_nViewMode == Stacked ? area.height() : area.width()) / 2;
    for (QWidget* part : {static_cast<QWidget*>(&m_wndDivider), static_cast<QWidget*>(&m_wndRight)}) {
        part->setVisible(split);
        part->setEnabled(split);
    }
    *m_wndDivider.GetMargins() = {0, area.top(), 0, 0};
    if (m_nViewMode == Stacked) {
        m_wndDivider.setGeometry(area.left(), area.top() + m_nDividerPos, area.width() - 1, DividerSize);
        // One pixel more than the divider's position, so the pane reaches under the divider's
        // first line and leaves no gap.
        m_wndLeft.setGeometry(area.left(), area.top(), area.width(), m_nDividerPos + 1);
        const int below = area.top() + m_nDividerPos + DividerSize;
        m_wndRight.setGeometry(area.left(), below, area.width(), std::max(0, area.bottom() + 1 - below));
    } else if (m_nViewMode == SideBySide) {
        m_wndDivider.setGeometry(m_nDividerPos, area.top(), DividerSize, area.height() - 1);
        m_wndLeft.setGeometry(area.left(), area.top(), m_nDividerPos + 1, area.height());
        const int right = m_nDividerPos + DividerSize;
        m_wndRight.setGeometry(right, area.top(), std::max(0, area.right() + 1 - right), area.height());
    } else {
        m_wndLeft.setGeometry(area);
    }
    update();
}

void CDualImageView::OnDividerMoved(int distance) {
    m_nDividerPos += distance;
    LayoutPanes();
}

void CDualImageView::SetLeftFile(const STQFileDescriptor& file) {
    m_requestedLeft = file;
    if (file.IsEmpty()) {
        if (m_wndLeft.HasImage())
            m_wndLeft.Clear();
        return;
    }
    // Starting a running timer begins its delay anew: requests at 0, 200 and 400 ms overwrite
    // m_requestedLeft and lead to one LoadPane at 900 ms.
    m_leftTimer.start(LeftDelay);
}

void CDualImageView::SetRightFile(const STQFileDescriptor& file, bool fast) {
    m_requestedRight = file;
    if (file.IsEmpty()) {
        m_wndRight.Clear();
        return;
    }
    // A match needs a second pane, so a single image gives way to the stacked view, which also
    // becomes the stored mode.
    if (m_nViewMode == SingleImage)
        SetViewMode(Stacked);
    // A disabled view only remembers the request and starts no load.
    if (isEnabled())
        m_rightTimer.start(fast ? FastDelay : LeftDelay);
}

intptr_t CDualImageView::AskParent(ERequest request) {
    return KSWindowMessageEvent::Send(parentWidget(), CRSTab::DualViewMessage(), request, 0).value_or(0);
}

bool CDualImageView::event(QEvent* event) {
    // Caught here because QWidget::event uses Tab to move the focus before keyPressEvent would see
    // it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        AskParent(TabPressed);
        return true;
    }
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CTQGUIMessages::Command()) {
            OnCmdMsg(uint32_t(message->WParam()), CN_COMMAND, nullptr);
            return true;
        }
        // The distance travels in an unsigned parameter; the cast through intptr_t brings back the
        // sign of a move up or left. A double click is merely answered.
        if (message->Message() == CRSTrackBar::MovedMessage)
            OnDividerMoved(int(intptr_t(message->WParam())));
        if (message->Message() == CRSTrackBar::MovedMessage || message->Message() == CRSTrackBar::DoubleClickMessage) {
            message->SetReply(0);
            return true;
        }
    }
    return IDualImageView::event(event);
}

void CDualImageView::resizeEvent(QResizeEvent* event) {
    IDualImageView::resizeEvent(event);
    // A position the user dragged to is given up on each resize, and the panes share the new size
    // equally.
    m_nDividerPos = -1;
    LayoutPanes();
}

// The first image is checked again when the view gets the focus back.
void CDualImageView::focusInEvent(QFocusEvent* event) {
    IDualImageView::focusInEvent(event);
    m_wndLeft.setFocus();
    m_leftTimer.start(LeftDelay);
}
