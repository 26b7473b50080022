// The image view's object, its life, its settings and its messages.
#include "KSPIPWnd.h"

#include "KSDelegate.h"
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "KSPIPWndCrop.h"
#include "KSPIPWndGadget.h"
#include "KSPIPWndGadgetHistogram.h"
#include "KSPIPWndGadgetNavigator.h"
#include "KSPIPWndGadgetTextOverlay.h"
#include "KSPIPWndLinkEvent.h"
#include "KSPIPWndRenderDelegate.h"
#include "KSPIPWndStatusBar.h"
#include "KSRPOpAutoEnhance.h"
#include "KSRPOpBrightness.h"
#include "KSRPOpClipping.h"
#include "KSRPOpContrast.h"
#include "KSRPOpCrop.h"
#include "KSRPOpExposure.h"
#include "KSRPOpGrayscale.h"
#include "KSRPOpHSVAdjust.h"
#include "KSRPOpICC.h"
#include "KSRPOpLevels.h"
#include "KSRPOpNoiseRemoval.h"
#include "KSRPOpRGBAdjust.h"
#include "KSRPOpRotate.h"
#include "KSRPOpTint.h"
#include "KSRPOpUSM.h"
#include "KSRPOpWhiteBalance.h"
#include "KSRenderPipeline.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQWnd.h"

#include <QApplication>
#include <QScrollBar>

namespace {

const char16_t kSource[] = u"KSPIPWnd.cpp";

// ICC is the one operation switched on here; SetConfig later overwrites that with the
// ColorManagement setting.
std::unique_ptr<KSRenderPipeline> NewPipeline() {
    auto pipeline = std::make_unique<KSRenderPipeline>();
    pipeline->Append(std::make_unique<KSRPOpRotate>());
    pipeline->Append(std::make_unique<KSRPOpCrop>());
    pipeline->Append(std::make_unique<KSRPOpICC>())->Enabled() = true;
    pipeline->Append(std::make_unique<KSRPOpAutoEnhance>());
    pipeline->Append(std::make_unique<KSRPOpHSVAdjust>());
    pipeline->Append(std::make_unique<KSRPOpRGBAdjust>());
    pipeline->Append(std::make_unique<KSRPOpWhiteBalance>());
    pipeline->Append(std::make_unique<KSRPOpLevels>());
    pipeline->Append(std::make_unique<KSRPOpExposure>());
    pipeline->Append(std::make_unique<KSRPOpBrightness>());
    pipeline->Append(std::make_unique<KSRPOpContrast>());
    pipeline->Append(std::make_unique<KSRPOpGrayscale>());
    pipeline->Append(std::make_unique<KSRPOpTint>());
    pipeline->Append(std::make_unique<KSRPOpNoiseRemoval>());
    pipeline->Append(std::make_unique<KSRPOpUSM>());
    pipeline->Append(std::make_unique<KSRPOpClipping>());
    return pipeline;
}

// The cast is unchecked, so Op::kID has to name an operation that really is of type Op.
template <class Op> Op* Operation(KSRenderPipeline& pipeline) {
    return static_cast<Op*>(pipeline.GetOperation(Op::kID));
}

} // namespace

const uint32_t KSPIPWnd::m_RegMsg = CTQGUIMessages::PIPWnd();

KSPIPWnd::KSPIPWnd()
    : m_pip(std::make_unique<KSPIP>()), m_alphaBk(std::make_unique<KSPIP>()),
      m_source(std::make_unique<KSPIP>()), m_cache(std::make_unique<KSPIP>()),
      m_pipeline(NewPipeline()) {
    m_cacheStamp.SetStatus(COleDateTime::invalid);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the viewport before a paint, so painting has to cover all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Scroll bars appear through CalcScrollBars only: fit mode and ScaleNoScrollBars
    // hide them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_renderTimer.setSingleShot(true);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] { UpdateRenderPipeline(false); });
    m_hintTimer.setSingleShot(true);
    connect(&m_hintTimer, &QTimer::timeout, this, &KSPIPWnd::OnHintTimer);
    m_zoomTimer.setInterval(100);
    connect(&m_zoomTimer, &QTimer::timeout, this, &KSPIPWnd::OnZoomTimer);
    viewport()->setMouseTracking(true);
    m_fadeTimer.setInterval(20);
    connect(&m_fadeTimer, &QTimer::timeout, this, &KSPIPWnd::OnFadeStep);
    // actionTriggered comes from the user's handling of the bar and not from setValue, so moving
    // the bars from code does not come back through OnScrollAction.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });
    m_input.Watch(viewport());
    // The gadgets must exist before ApplyTextOverlayConfig, which finds the overlay by its id and
    // does nothing without it.
    AddGadget(std::make_unique<KSPIPWndGadgetNavigator>(this));
    AddGadget(std::make_unique<KSPIPWndGadgetHistogram>(this));
    AddGadget(std::make_unique<KSPIPWndGadgetTextOverlay>(this));
    ApplyTextOverlayConfig();
    CalcRects();
}

// The loader and the render delegate were given this view's address, so both are stopped and freed
// before the gadgets and the remaining members go. OnDestroy runs only for a view that is still
// marked as created; the steps after it cope with delegates that were never made.
KSPIPWnd::~KSPIPWnd() {
    if (m_created)
        OnDestroy();
    if (m_renderDelegate)
        m_renderDelegate->KillAndWait(5000);
    m_renderDelegate.reset();
    if (m_loader)
        m_loader->KillAndWait(60000);
    m_loader.reset();
    m_gadgets.clear();
}

// m_created is set only once OnCreate has succeeded, as the destructor relies on it to decide
// whether OnDestroy is due. The view is shown last, when its status bar and delegates exist.
bool KSPIPWnd::Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id) {
    CTQWnd::Place(this, style, rect, parent, id);
    if (OnCreate() == -1)
        return false;
    m_created = true;
    if (style & WS_VISIBLE)
        show();
    return true;
}

int KSPIPWnd::OnCreate() {
    CQDLogfileMethodTracker track(m_log, 5, u"KSPIPWnd::OnCreate", __LINE__, kSource);
    // The crop tool works on the pipeline's own crop operation, so it must not outlive m_pipeline.
    m_crop = std::make_unique<KSPIPWndCrop>(this, Operation<KSRPOpCrop>(*m_pipeline));
    m_statusBar = std::make_unique<KSPIPWndStatusBar>(this);
    m_statusBar->Create(WS_CHILD | WS_VISIBLE, {}, this, KSPIPWndStatusBar::kID);
    CalcStatusBar();
    CalcScrollBars(true);
    LayoutGadgets(false);
    m_loader = std::make_unique<KSPILoaderDelegate>(nullptr, this);
    m_loader->BeginInvoke(KSDelegate::PriorityIdle);
    m_renderDelegate = std::make_unique<KSPIPWndRenderDelegate>(this);
    // Settings given before creation could not reach the loader or the crop tool, as neither
    // existed. Applying m_config again hands them over.
    SetConfig(m_config);
    return 0;
}

void KSPIPWnd::OnDestroy() {
    CQDLogfileMethodTracker track(m_log, 5, u"KSPIPWnd::OnDestroy", __LINE__, kSource);
    m_cursorClipped = false;
    Log(u"KSPIPWnd::OnDestroy: cursor released"_qs);
    if (m_renderDelegate) {
        // The render is aborted and waited for before m_lock is taken, so one that needs the lock
        // can still finish.
        m_renderDelegate->AbortRender();
        m_renderDelegate->KillAndWait(60000);
    }
    Log(u"KSPIPWnd::OnDestroy: render delegate stopped"_qs);
    std::lock_guard lock(m_lock);
    m_renderTimer.stop();
    m_zoomTimer.stop();
    m_hintTimer.stop();
    m_fadeTimer.stop();
    Log(u"KSPIPWnd::OnDestroy: timers stopped"_qs);
    if (m_loader) {
        m_loader->Cancel();
        m_loader->KillAndWait(60000);
    }
    Log(u"KSPIPWnd::OnDestroy: loader stopped"_qs);
    m_gadgets.clear();
    Log(u"KSPIPWnd::OnDestroy: gadgets deleted"_qs);
    // Keeps the destructor from running this a second time.
    m_created = false;
}

// Does nothing when no log is set, so callers need no test of their own.
void KSPIPWnd::Log(const QString& text) const {
    if (m_log)
        m_log->AddInformal(text, 5, __LINE__, kSource);
}

// The rest of the method reads the sanitised copy and not the argument. A loupe scale that is not
// a number, for instance, is held as 1.0 from here on.
void KSPIPWnd::SetConfig(const SConfig& config) {
    // The record may come from storage: the loupe and the grid are held to what the
    // view can draw.
    m_config = config.Sanitized();
    m_pip->SetBackgroundColor(m_config.BkColor);
    m_source->SetBackgroundColor(m_config.BkColor);
    // The loader is null until OnCreate has run.
    if (m_loader) {
        KSPIFileFormat::SLoadInfo& info = m_loader->LoadInfo();
        info.MinWidth = m_config.MinThumbnailSize.cx;
        info.MinHeight = m_config.MinThumbnailSize.cy;
        info.Thumbnail = m_config.UseLowResImage;
        info.UseNikonSDK = m_config.UseNikonSDK;
        info.NikonThumbnails = m_config.NikonThumbnails;
    }
    ApplyTextOverlayConfig();
    if (auto* icc = Operation<KSRPOpICC>(*m_pipeline))
        icc->Enabled() = m_config.ColorManagement;
    if (auto* enhance = Operation<KSRPOpAutoEnhance>(*m_pipeline)) {
        enhance->Enabled() = m_config.AutoEnhance;
        enhance->m_flags = 3;
    }
    if (auto* grey = Operation<KSRPOpGrayscale>(*m_pipeline))
        grey->Enabled() = m_config.Grayscale;
    if (auto* clipping = Operation<KSRPOpClipping>(*m_pipeline)) {
        clipping->m_displayFlags = 3;
        clipping->Enabled() = m_config.ClippingWarning;
    }
    ApplyUSMConfig();
    if (m_crop)
        m_crop->DropOverlay();
    SetScaleMode(m_scaleMode);
}

void KSPIPWnd::Clear() {
    ShowImage(false);
}

void KSPIPWnd::Reset() {
    ShowImage(true);
}

// With unload the image is released; without it a present image is painted over in the background
// colour and stays loaded. Rendering and loading are told to stop first, so that they do not bring
// the old picture back. The lock ends with the inner block, before CalcRects and Repaint.
void KSPIPWnd::ShowImage(bool unload) {
    if (m_renderDelegate)
        m_renderDelegate->AbortRender();
    if (m_loader)
        m_loader->Cancel();
    {
        std::lock_guard lock(m_lock);
        if (unload)
            m_pip->Unload();
        else if (m_pip->HasImage())
            m_pip->Fill(m_config.BkColor);
        // The serial and the histogram flag change under the same lock as the picture, so whoever
        // holds the lock never finds the new picture with the old histogram still marked valid.
        ++m_shownSerial;
        m_histogramValid = false;
    }
    CalcRects();
    Repaint();
}

// Takes m_source when source is true, otherwise the picture on show.
bool KSPIPWnd::CopyToClipboard(bool source) {
    KSPIP* image = source ? m_source.get() : m_pip.get();
    if (!image)
        return false;
    // Qt stacks override cursors, so each one set needs its restore. A return added between the
    // two would leave the wait cursor on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool copied = image->CopyToClipboard(true);
    QApplication::restoreOverrideCursor();
    return copied;
}

bool KSPIPWnd::SaveImage(bool source, const QString& path, KSPIP::EFormat format, bool flag,
                         int quality, double value, bool b) {
    KSPIP* image = source ? m_source.get() : m_pip.get();
    return image && image->Save(path, format, flag, quality, value, b);
}

void KSPIPWnd::ShowHint(const QString& text, EShowHintPosition position, uint32_t milliseconds) {
    m_hintText = text;
    m_hintPosition = position;
    m_hintTime = milliseconds;
    // A new hint starts at full strength even when the one before it was fading, which is why the
    // fade timer stops here too.
    m_hintCountdown = 255;
    m_fadeTimer.stop();
    // QTimer takes an int; without the cap, a time above INT32_MAX would turn negative in the
    // cast.
    m_hintTimer.start(int(std::min<uint32_t>(milliseconds, INT32_MAX)));
    Repaint();
}

// Both timers have to stop, or a pending one would go on repainting for a hint that is gone.
void KSPIPWnd::HideHint() {
    m_hintCountdown = 0;
    m_hintTimer.stop();
    m_fadeTimer.stop();
    Repaint();
}

void KSPIPWnd::OnHintTimer() {
    Repaint();
    // The hint fades in steps of 20 ms without holding up the GUI thread.
    if (m_hintCountdown > 0)
        m_fadeTimer.start();
}

// Up to a width of 1000 the hint goes from 255 to 0 in eight steps of 32, about 160 ms; wider
// views take four steps of 64, about 80 ms. The subtraction is done in int and held at 0, since in
// uint8_t the last step, 31 - 32, would wrap to 255.
void KSPIPWnd::OnFadeStep() {
    const int step = RectWidth(m_renderRect) <= 1000 ? 32 : 64;
    m_hintCountdown = uint8_t(std::max(0, int(m_hintCountdown) - step));
    if (m_hintCountdown == 0)
        m_fadeTimer.stop();
    // repaint() draws at once, whereas update() could merge several steps into one.
    viewport()->repaint();
}

void KSPIPWnd::ShowGrid(bool show) {
    m_config.ShowGrid = show;
    Repaint();
}

void KSPIPWnd::SetShowNavigator(EGadgetPosition position) {
    m_config.NavigatorPosition = position;
    // The position is only stored in the settings; it takes LayoutGadgets to act on it and Repaint
    // to show it.
    LayoutGadgets(false);
    Repaint();
}

void KSPIPWnd::SetShowHistogram(EGadgetPosition position) {
    m_config.HistogramPosition = position;
    LayoutGadgets(false);
    Repaint();
}

void KSPIPWnd::SetShowTextOverlay(bool show) {
    m_config.ShowTextOverlay = show;
    if (KSPIPWndGadget* overlay = Gadget(102))
        overlay->Show(show);
    LayoutGadgets(false);
    Repaint();
}

void KSPIPWnd::SetTextOverlayText(const QString& text) {
    auto* overlay = static_cast<KSPIPWndGadgetTextOverlay*>(Gadget(KSPIPWndGadgetTextOverlay::kID));
    if (!overlay)
        return;
    // The text is stored even while the overlay is hidden, so it is there when the overlay is
    // switched on. Layout and painting are needed only when it shows.
    overlay->SetText(text, true);
    if (m_config.ShowTextOverlay) {
        LayoutGadgets(false);
        Repaint();
    }
}

// Copies only the look. Layout and repainting are left to the caller.
void KSPIPWnd::ApplyTextOverlayConfig() {
    auto* overlay = static_cast<KSPIPWndGadgetTextOverlay*>(Gadget(KSPIPWndGadgetTextOverlay::kID));
    if (!overlay)
        return;
    overlay->m_textColor = m_config.TextOverlayColor;
    overlay->m_bkColor = m_config.TextOverlayBkColor;
    overlay->m_bkOpacity = m_config.TextOverlayBkOpacity;
    overlay->m_margins = m_config.TextOverlayMargins;
    overlay->m_opacity = m_config.TextOverlayOpacity;
}

// The view takes ownership and ignores null. The order of adding is also the order in which
// gadgets get messages.
void KSPIPWnd::AddGadget(std::unique_ptr<KSPIPWndGadget> gadget) {
    if (gadget)
        m_gadgets.push_back(std::move(gadget));
}

// The pointer stays owned by m_gadgets and dies when OnDestroy clears the list, so it should not
// be kept. Callers have to expect null.
KSPIPWndGadget* KSPIPWnd::Gadget(uint32_t id) const {
    for (const auto& g : m_gadgets)
        if (g->ID() == id)
            return g.get();
    return nullptr;
}

void KSPIPWnd::Repaint() {
    // update() only queues a paint and Qt merges the requests, so calling this after each small
    // change costs little.
    viewport()->update();
    // The bar shows the size, crop and zoom of what the view shows.
    if (m_statusBar)
        m_statusBar->update();
}

// Starting a running timer begins its wait anew, so a burst of requests ends in one render: calls
// at 0 and 30 ms with a wait of 50 ms fire once, at 80 ms. Other timer values are ignored.
void KSPIPWnd::StartTimer(ETimer timer, int milliseconds) {
    if (timer == TimerRender)
        m_renderTimer.start(milliseconds);
}

// The parameters are copied so that Wnd can be filled in. The copy is local, so the parent has to
// read it during the call and not keep the pointer. A view without a parent sends nothing.
void KSPIPWnd::DoSend(EMsg code, const SMsgParams& params) {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    SMsgParams record = params;
    record.Wnd = this;
    KSWindowMessageEvent::Send(QPointer<QObject>(parent), m_RegMsg, code,
                               reinterpret_cast<intptr_t>(&record));
}

// For a gadget message lParam is read as a pointer to its record, so a sender must pass a real one
// or null. The result is 0 on each path, and event() hands it back as the reply.
intptr_t KSPIPWnd::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CTQGUIMessages::Gadget()) {
        const auto* msg = reinterpret_cast<const KSPIPWndGadget::SGadgetMsg*>(lParam);
        if (wParam == 100 && msg && msg->Code == KSPIPWndGadget::kCodeScroll) {
            ScrollPos(msg->X, msg->Y, true, true);
            Repaint();
        }
    } else if (message == WM_IDLEUPDATECMDUI) {
        for (const auto& g : m_gadgets)
            g->OnIdleUpdate(wParam, lParam);
    }
    return 0;
}

bool KSPIPWnd::event(QEvent* e) {
    // Qt delivers an event on the receiver's thread, so OnThreadMessage runs on the GUI thread
    // even when a worker posted the event.
    if (e->type() == KSPILoaderEvent::EventType()) {
        OnThreadMessage(static_cast<KSPILoaderEvent&>(*e));
        return true;
    }
    if (e->type() != KSWindowMessageEvent::EventType())
        return QAbstractScrollArea::event(e);
    auto& m = static_cast<KSWindowMessageEvent&>(*e);
    // DoSend uses this same id towards a parent. A message with it that is not a link event is
    // answered with 0 and not acted on.
    if (m.Message() == m_RegMsg) {
        // Only link events carry a sender that is known to be alive.
        if (auto* link = dynamic_cast<KSPIPWndLinkEvent*>(&m)) {
            if (const KSPIPWnd* sender = link->Sender())
                OnPIPWndMessage(ELinkMsg(m.WParam()), sender);
        }
        m.SetReply(0);
        return true;
    }
    m.SetReply(WindowProc(m.Message(), m.WParam(), m.LParam()));
    return true;
}

bool KSPIPWnd::PreTranslateMessage(MSG* msg) {
    // The crop tool comes first, but only while it is the chosen tool and no temporary tool
    // replaces it. A message it takes never reaches the gadgets.
    if (m_crop && m_config.Tool == ToolCrop && !m_tempTool && m_crop->FilterMessage(*msg))
        return true;
    // During a drag the gadgets are left out, so the messages stay with the view.
    if (m_dragState != 0)
        return false;
    bool handled = false;
    for (const auto& g : m_gadgets)
        handled = g->HandleMessage(*msg) || handled;
    return handled;
}

void KSPIPWnd::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    DoSend(MsgFocusGained, {});
}

void KSPIPWnd::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    DoSend(MsgFocusLost, {});
}

void KSPIPWnd::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The base class handles the new size first, and the layout is worked out after that.
    UpdateLayout();
}
