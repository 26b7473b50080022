/*
 * Shows a bitmap in a scrolling child window and tells the parent about new bitmaps, zoom changes,
 * load progress, painting and scrolling. The file loads and SetHandle pass their result to the
 * bitmap overload of Load, and ShowBitmap then swaps it in and announces it. Notifications run
 * through OnVovaCallback to OnImgMessage, which sends m_RegMsg to the parent. File loads fail
 * without an engine, which CreateAndSubclass supplies.
 */
#include "TQImgBaseWindow.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQImgEngine.h"
#include "TQImgFileInfo.h"
#include "TQResultCodes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>

const uint32_t CTQImgBaseWindow::m_RegMsg =
    KSWindowMessage::Register(QStringLiteral("TQImg4_BaseWindow_Message"));

CTQImgBaseWindow::CTQImgBaseWindow() = default;

CTQImgBaseWindow::~CTQImgBaseWindow() = default;

bool CTQImgBaseWindow::CreateAndSubclass(QWidget* parent, CTQImgEngine* engine, uint32_t id,
                                         const QRect& rect, uint32_t style) {
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    setProperty("TQCtrlId", id);
    m_engine = engine;
    InitVova();
    setVisible(style & StyleVisible);
    return true;
}

void CTQImgBaseWindow::InitVova() {}

void CTQImgBaseWindow::Clear() { FreeBitmap(); }

bool CTQImgBaseWindow::HasImage() const { return Bitmap().IsAllocated(); }

bool CTQImgBaseWindow::Load(const QString& path, int resolution, int bitsPerPixel, int) {
    // Preset so that a missing engine does not leave the previous load's result behind.
    m_lastLoad = TQErr::Error;
    if (!m_engine)
        return false;
    LBitmap bitmap;
    STQImgFileInfo info;
    int pages = 0;
    m_lastLoad = m_engine->LoadImageForProcessing(path, bitmap, info, pages, nullptr,
                                                  std::max(0, resolution), false);
    if (m_lastLoad == TQErr::Ok)
        m_lastLoad = CTQImgEngine::MapVOVAErrorCode(bitmap.ColorRes(bitsPerPixel, LBitmap::OrderBGR));
    return m_lastLoad == TQErr::Ok && Load(bitmap);
}

bool CTQImgBaseWindow::Load(const CTQImgEngine::SLoadFileInfo& info, int bitsPerPixel, int page) {
    m_lastLoad = TQErr::Error;
    if (!m_engine)
        return false;
    // A copy, because info is const and its Abort and Progress are replaced here; the caller's own
    // are not used.
    CTQImgEngine::SLoadFileInfo load = info;
    m_abort = false;
    load.Abort = &m_abort;
    load.Progress = [this](int percent) {
        SDrawNotify record;
        record.percent = percent;
        // An answer of 0 requests the abort. OnImgMessage also gives 0 for a message without a
        // result, so the receiver must answer nonzero to keep the load going.
        if (OnVovaCallback(NotifyProgress, record) == 0)
            m_abort = true;
    };
    LBitmap bitmap;
    STQImgFileInfo file;
    m_lastLoad = m_engine->LoadImageW(info.Path, bitmap, file, load, bitsPerPixel, page,
                                      info.RequestedWidth, info.RequestedHeight);
    return m_lastLoad == TQErr::Ok && Load(bitmap);
}

bool CTQImgBaseWindow::Load(const LBitmap& bitmap) {
    if (!bitmap.IsAllocated())
        return false;
    ShowBitmap(bitmap);
    return true;
}

void CTQImgBaseWindow::ShowBitmap(const LBitmap& bitmap) {
    SetBitmap(bitmap);
    SDrawNotify record;
    OnVovaCallback(NotifyBitmapChanged, record);
}

void CTQImgBaseWindow::SetZoom(int percent) {
    // The zoom in effect is compared, not the request, so a call that changes nothing sends no
    // notification.
    const int before = Zoom();
    LBitmapWindow::SetZoom(percent);
    if (Zoom() == before)
        return;
    SDrawNotify record;
    record.percent = Zoom();
    OnVovaCallback(NotifyZoom, record);
}

int CTQImgBaseWindow::ShownPercent() const {
    if (Zoom() != 0)
        return Zoom();
    if (!HasImage() || Bitmap().GetWidth() == 0)
        return 100;
    // Zoom 0 fits the image to the window, so the scale comes from the drawn width: 2000 pixels
    // shown 500 wide give 25.
    return int(std::lround(DisplayRect().width() * 100.0 / Bitmap().GetWidth()));
}

void CTQImgBaseWindow::ZoomIn() {
    const int shown = ShownPercent();
    // First step strictly above the shown scale: between steps 50 and 100, 70 goes to 100.
    // ZoomSteps must ascend.
    const auto next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), shown);
    SetZoom(next == std::end(ZoomSteps) ? ZoomSteps[std::size(ZoomSteps) - 1] : *next);
}

void CTQImgBaseWindow::ZoomOut() {
    const int shown = ShownPercent();
    // lower_bound finds the first step not below the scale, so the one before it is strictly
    // smaller: both 70 and 100 go to 50.
    const auto next = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), shown);
    SetZoom(next == std::begin(ZoomSteps) ? ZoomSteps[0] : *(next - 1));
}

intptr_t CTQImgBaseWindow::OnVovaCallback(uintptr_t type, SDrawNotify& record) {
    return OnImgMessage(type, record);
}

bool CTQImgBaseWindow::SetHandle(const QImage& image) {
    LBitmap bitmap;
    return bitmap.SetImage(image) == LBase::Success && Load(bitmap);
}

bool CTQImgBaseWindow::CopyToClipboard(uint32_t) {
    if (!HasImage() || !QGuiApplication::clipboard())
        return false;
    QGuiApplication::clipboard()->setImage(Bitmap().Image());
    return true;
}

void CTQImgBaseWindow::SetBKColor(uint32_t color) {
    // Red is the low byte: 0xFF8000 gives red 0, green 128, blue 255. The top byte is ignored.
    SetBackColor(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
}

void CTQImgBaseWindow::FitToWindow(bool repaint) {
    SetZoom(0);
    if (repaint)
        viewport()->repaint();
}

intptr_t CTQImgBaseWindow::OnImgMessage(uintptr_t code, SDrawNotify& notify) {
    // The message carries the address of the caller's local record, so a receiver must not keep it
    // after returning.
    return KSWindowMessageEvent::Send(parentWidget(), m_RegMsg, code,
                                      reinterpret_cast<intptr_t>(&notify))
        .value_or(0);
}

void CTQImgBaseWindow::OnPainted(QPainter& painter) {
    if (!m_drawCallback)
        return;
    const QPoint origin = GetScrollPosition();
    // The second value tells whether the origin moved since the last draw notification.
    SDrawNotify notify{&painter, origin != m_notifiedOrigin};
    m_notifiedOrigin = origin;
    OnVovaCallback(NotifyDraw, notify);
}

void CTQImgBaseWindow::OnOriginMoved() {
    // With the draw callback on, OnPainted reports the move; otherwise it is sent here with a null
    // painter.
    if (m_drawCallback)
        return;
    m_notifiedOrigin = GetScrollPosition();
    SDrawNotify notify{nullptr, true};
    OnVovaCallback(NotifyDraw, notify);
}
