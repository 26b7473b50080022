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

bool CTQImgBaseWindow::Load(const LBitmap& bitmap) {
    if (!bitmap.IsAllocated())
        return false;
    SetBitmap(bitmap);
    return true;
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
    SetBackColor(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
}

void CTQImgBaseWindow::FitToWindow(bool repaint) {
    SetZoom(0);
    if (repaint)
        viewport()->repaint();
}

intptr_t CTQImgBaseWindow::OnImgMessage(uintptr_t code, SDrawNotify& notify) {
    return KSWindowMessageEvent::Send(parentWidget(), m_RegMsg, code,
                                      reinterpret_cast<intptr_t>(&notify))
        .value_or(0);
}

void CTQImgBaseWindow::OnPainted(QPainter& painter) {
    if (!m_drawCallback)
        return;
    const QPoint origin = GetScrollPosition();
    SDrawNotify notify{&painter, origin != m_notifiedOrigin};
    m_notifiedOrigin = origin;
    OnImgMessage(NotifyDraw, notify);
}

void CTQImgBaseWindow::OnOriginMoved() {
    if (m_drawCallback)
        return;
    m_notifiedOrigin = GetScrollPosition();
    SDrawNotify notify{nullptr, true};
    OnImgMessage(NotifyDraw, notify);
}
