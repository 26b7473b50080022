/*
 * Shows one image document in a child frame and keeps the main frame's zoom box and status panes
 * in step with it. OnInitialUpdate connects to the main frame and passes the document's bitmap to
 * ShowNewBitmap, which fills the display window and lets ApplyInitialZoom settle zoom, frame and
 * status. Later activation signals of the MDI area drive m_active, which decides when the panes
 * are refreshed or cleared.
 */
#include "imageeditor/TQImageView.h"

#include "QDLLogfile.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "imageeditor/TQImgDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TavoraApp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QResizeEvent>

namespace {

const CSettings* SettingsOf() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

void LogException(const std::exception& e, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(e, line, u"TQImgView");
}

} // namespace

const QString CTQImageView::PageLayoutSection = QStringLiteral("TQPrint\\PageLayout");

CTQImageView::CTQImageView() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Both children start with empty rectangles; resizeEvent gives the container its size.
    m_container.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, ContainerId);
    m_container.setObjectName(QStringLiteral("TQImgIContainer"));
    m_container.SetZoomHost(this);
    m_container.SetCommandDialogs(&m_commandDialogs);
    m_panel.Create(WS_CHILD, CRect(0, 0, 0, 0), this, PanelId);
    m_panel.setObjectName(QStringLiteral("TQImgICtrlWnd"));
    m_panel.setEnabled(false);
    m_panel.hide();
}

CTQImageView::~CTQImageView() {
    // Only the active view clears the panes, so closing a background view leaves the other image's
    // status alone.
    if (m_active)
        UpdateStatusInfo(true);
}

// Null without a document or with one of another type, so callers test the result.
CTQImgDoc* CTQImageView::Document() const { return dynamic_cast<CTQImgDoc*>(GetDocument()); }

CMainFrame* CTQImageView::Frame() { return CMainFrame::Get(); }

QMdiSubWindow* CTQImageView::ChildFrame() const { return GetParentFrame(); }

void CTQImageView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    // The container takes all the width to the right of the first m_panelWidth pixels.
    m_container.setGeometry(m_panelWidth, 0, width() - m_panelWidth, height());
}

void CTQImageView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    if (m_container.GetVovaWnd().isVisible())
        m_container.GetVovaWnd().setFocus();
}

void CTQImageView::OnInitialUpdate() {
    ConnectMainFrame();
    CTQImgDoc* document = Document();
    if (!document)
        return;
    const CSettings* settings = SettingsOf();
    // The zoom is in percent, 100 without settings; a negative setting makes ApplyInitialZoom
    // choose one.
    ShowNewBitmap(document->TakeLoadBitmap(), settings ? settings->Data.EditorInitialZoom : 100);
}

void CTQImageView::ShowBitmap(const LBitmap& bitmap, double zoom) { ShowNewBitmap(bitmap, int(zoom)); }

bool CTQImageView::ShowNewBitmap(const LBitmap& bitmap, int zoom) {
    CTQImgVovaWnd& window = GetImageWindow();
    try {
        // Painting stays off while the zoom and the frame change; the window stays shown,
        // so that its scroll bars follow every size it passes through.
        window.setUpdatesEnabled(false);
        // An unallocated bitmap is no error: the window is emptied and the call still succeeds.
        if (bitmap.IsAllocated())
            window.Load(bitmap);
        else
            window.Clear();
        ApplyInitialZoom(zoom);
        window.setUpdatesEnabled(true);
        window.viewport()->update();
        return true;
    } catch (const std::exception& e) {
        LogException(e, __LINE__);
        TQMessageBox::ShowException(e);
        // Updates must come back on here too, or the window would stay frozen after a failed load.
        window.setUpdatesEnabled(true);
        UpdateStatusInfo(false);
        return false;
    }
}

// A zoom of 0 means fit to window, a negative one asks for the largest step at which the image
// fits, and others are used as given.
void CTQImageView::ApplyInitialZoom(int zoom) {
    CTQImgVovaWnd& window = GetImageWindow();
    CMainFrame* frame = Frame();
    const QSize image = window.HasImage() ? QSize(window.Bitmap().GetWidth(), window.Bitmap().GetHeight()) : QSize();
    // The flag stays up while the view itself sets the window's zoom and the zoom box, as in
    // ShowCurrentZoom.
    m_zoomBusy = true;
    if (zoom < 0) {
        const QSize available = AvailableSize();
        zoom = 100;
        window.SetZoom(zoom);
        // The image must be strictly smaller than the room. For 1600 x 1000 in 800 x 600, 100, 75
        // and 50 fail on the width (50 gives exactly 800), and 25 is kept. The products are 64-bit
        // to avoid overflow.
        while (int64_t(image.width()) * zoom / 100 >= available.width() ||
               int64_t(image.height()) * zoom / 100 >= available.height()) {
            // From 100 the steps are 75, 50, 25 and then 0, where the loop must stop because 0
            // would pass or fail the size test meaninglessly.
            zoom = zoom - 25 <= 10 ? 0 : zoom - 25;
            window.SetZoom(zoom);
            if (zoom == 0)
                break;
        }
    } else {
        window.SetZoom(zoom);
    }
    if (frame)
        frame->SetZoomFactor(zoom);
    m_zoomBusy = false;
    window.SetScrollPosition({0, 0});
    const CTQImgDoc* document = Document();
    // The frame is fitted after the zoom is final; it is also centred when the document has a
    // path.
    FitFrameToImage(document && !document->GetPathName().isEmpty());
    UpdateStatusInfo(false);
}

bool CTQImageView::IsDocModified() const {
    const TQDocument* document = GetDocument();
    return document && document->IsModified();
}

void CTQImageView::SetDocModified(bool modified) {
    if (TQDocument* document = GetDocument())
        document->SetModifiedFlag(modified);
}

void CTQImageView::UpdateStatusInfo(bool clear) {
    CMainFrame* frame = Frame();
    if (!frame)
        return;
    const CTQImgVovaWnd& window = GetImageWindow();
    if (clear || !window.HasImage()) {
        frame->SetImageInfo(0, 0, 0, 0, -1, 0);
        return;
    }
    const LBitmap& bitmap = window.Bitmap();
    // Both stay -1 when there is no image document to ask.
    int32_t position = -1;
    int32_t count = -1;
    if (const CTQImgDoc* document = Document())
        document->GetNavigationPosition(position, count);
    // Memory is given in whole units of 1024 bytes: 18,000,000 bytes show as 17578.
    frame->SetImageInfo(uint32_t(bitmap.GetWidth()), uint32_t(bitmap.GetHeight()), uint32_t(bitmap.GetBitsPerPixel()),
                        uint32_t(bitmap.GetMemSize() / 1024), position, count);
}

const LBitmap* CTQImageView::GetDisplayBitmap() const {
    const CTQImgVovaWnd& window = GetImageWindow();
    // This points at the display window's own bitmap, not at a copy.
    return window.HasImage() ? &window.Bitmap() : nullptr;
}

void CTQImageView::OnUpdate(TQView*, intptr_t hint, const CDocHint*) {
    // Hint 1 resets the container's status and hint 2 applies the current display gamma with a
    // repaint; other hints are ignored.
    if (hint == 1) {
        m_container.UpdateStatusOnLeave();
    } else if (hint == 2) {
        GetImageWindow().SetDisplayGamma(CTQImgVovaWnd::DisplayGamma());
        GetImageWindow().viewport()->update();
    }
}

void CTQImageView::ConnectMainFrame() {
    CMainFrame* frame = Frame();
    // A second connection would run each handler twice. Without a main frame m_connected stays
    // false, so a later call can still connect.
    if (m_connected || !frame)
        return;
    m_connected = true;
    QComboBox* zoom = frame->GetZoomCombo();
    // Qt sends activated and textEdited for user input only, not when code sets the box. With this
    // as context, the connections end with the view.
    connect(zoom, &QComboBox::activated, this, [this] { OnZoomSelected(); });
    if (QLineEdit* edit = zoom->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this] { OnZoomTyped(); });
    if (QMdiArea* area = frame->GetMdiArea())
        connect(area, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* window) { OnSubWindowActivated(window); });
}

void CTQImageView::OnSubWindowActivated(QMdiSubWindow* window) {
    QMdiSubWindow* own = ChildFrame();
    // Every connected view gets this signal for any window, so each compares it with its own
    // frame. OnActivate runs only on the change from inactive to active.
    if (own && window == own) {
        if (!m_active) {
            m_active = true;
            OnActivate();
        }
        return;
    }
    if (!m_active)
        return;
    m_active = false;
    // The newly active image view fills the status itself; only clear it for others.
    const auto* frame = dynamic_cast<TQChildFrame*>(window);
    // A null window, sent when none is active, fails both casts and clears the panes too.
    if (!frame || !dynamic_cast<CTQImageView*>(frame->GetActiveView()))
        UpdateStatusInfo(true);
}

void CTQImageView::OnActivate() {
    // Exceptions are logged here because they must not escape from a slot into Qt's event loop.
    try {
        UpdateStatusInfo(false);
        ShowCurrentZoom();
        if (CTQImgDoc* document = Document())
            document->OfferReloadWhenChanged();
    } catch (const std::exception& e) {
        LogException(e, __LINE__);
    }
}

void CTQImageView::ShowCurrentZoom() {
    CMainFrame* frame = Frame();
    if (!frame)
        return;
    const CTQImgVovaWnd& window = GetImageWindow();
    m_zoomBusy = true;
    // The zoom box takes 0 for fit to window, whatever percentage the window currently has.
    frame->SetZoomFactor(window.IsFitToWindow() ? 0 : window.GetZoom());
    m_zoomBusy = false;
}
