// Painting the view: the image, the grid, the gadgets and the hint.
#include "KSGUIKeyboard.h"
#include "KSPIPWnd.h"
#include "KSPIPWndCrop.h"
#include "KSPIPWndGadget.h"
#include "KSPIPWndMath.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIWinDefs.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

void KSPIPWnd::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    DoPaint(&painter);
}

void KSPIPWnd::DoPaint(QPainter* target) {
    if (!target)
        return;
    CRect imageRect;
    GetImageRect(imageRect);
    if (IsRectEmpty(imageRect))
        return;
    if (!m_fadeFrame.isNull()) {
        target->drawImage(QPoint(imageRect.left, imageRect.top), m_fadeFrame);
        return;
    }
    // The zoom tool's rectangle inverts what lies under it, alpha included: it is drawn
    // in a frame without alpha. Everything else goes straight onto the target, which
    // saves every repaint a second copy of the whole view.
    if (m_config.Tool == ToolZoom && m_dragState == 1) {
        PaintFramed(*target, imageRect);
        return;
    }
    m_frame = QImage();
    target->save();
    target->translate(imageRect.left, imageRect.top);
    TryCompose(*target, imageRect.ToQRect().size());
    target->restore();
}

void KSPIPWnd::PaintFramed(QPainter& target, const CRect& imageRect) {
    const QSize size = imageRect.ToQRect().size();
    // The frame is kept from paint to paint while the drag lasts.
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_RGB32);
    if (m_frame.isNull())
        return;
    QPainter painter(&m_frame);
    const bool composed = TryCompose(painter, size);
    painter.end();
    if (composed)
        target.drawImage(QPoint(imageRect.left, imageRect.top), m_frame);
}

bool KSPIPWnd::TryCompose(QPainter& painter, const QSize& size) {
    try {
        Compose(painter, size);
        return true;
    } catch (...) {
        // A frame that failed is not finished; the next paint tries again.
        return false;
    }
}

void KSPIPWnd::Compose(QPainter& painter, const QSize& size) {
    std::lock_guard lock(m_lock);
    FillBackground(painter, size);
    if (m_pip->HasImage()) {
        CRect source = m_sourceRect;
        source.right = source.left + std::max(0, std::min(m_pip->Width(), source.right) - source.left);
        source.bottom =
            source.top + std::max(0, std::min(m_pip->Height(), source.bottom) - source.top);
        m_display.Paint(painter, *m_pip, m_shownSerial, m_zoom, m_renderRect, source,
                        QColorOf(m_config.BkColor));
        if (m_config.Tool == ToolZoom && m_dragState == 1)
            DrawZoomRect(painter);
        if (m_config.Tool == ToolCrop && m_crop)
            m_crop->Paint(painter);
    }
    if (m_config.ShowGrid)
        DrawGrid(painter);
    m_loupeSource = {};
    if (m_source->HasImage() && m_config.ShowLoupe && m_dragState == 1 &&
        KSGUIKeyboard::MouseLBtnDown() && !KSGUIKeyboard::SHIFTPressed() && !m_tempTool)
        DrawLoupe(painter);
    for (const auto& g : m_gadgets) {
        // The text overlay waits for the full image and for the end of a drag.
        if (g->ID() == 102 && (m_previewShown || m_dragState == 1))
            continue;
        if (g->IsVisible())
            g->Draw(&painter);
    }
    if (!m_hintText.isEmpty() && m_hintCountdown > 0)
        DrawHint(painter);
}

void KSPIPWnd::FillBackground(QPainter& painter, const QSize& size) {
    // The picture fills the render rectangle itself, its background included.
    QRegion background(QRect(QPoint(0, 0), size));
    if (m_pip->HasImage())
        background -= m_renderRect.ToQRect();
    for (const QRect& part : background)
        painter.fillRect(part, QColorOf(m_config.BkColor));
}

void KSPIPWnd::DrawGrid(QPainter& painter) {
    const CRect& r = m_renderRect;
    const int64_t vstep = std::max(1, KSPIPWndMath::Trunc(m_zoom * m_config.GridSize.cy + 0.5));
    const int64_t hstep = std::max(1, KSPIPWndMath::Trunc(m_zoom * m_config.GridSize.cx + 0.5));
    // The first line on or below the top edge of the view: lines above it are not seen.
    auto first = [](int64_t start, int64_t step) {
        return start >= 0 ? start : start + (-start + step - 1) / step * step;
    };
    painter.setPen(QPen(QColorOf(m_config.GridColor), 1, Qt::SolidLine));
    const int64_t y0 = int64_t(r.top) - KSPIPWndMath::Trunc(m_zoom * m_sourceRect.top);
    for (int64_t y = first(y0, vstep); y < r.bottom; y += vstep)
        painter.drawLine(r.left, int(y), r.right - 1, int(y));
    const int64_t x0 = int64_t(r.left) - KSPIPWndMath::Trunc(m_zoom * m_sourceRect.left);
    for (int64_t x = first(x0, hstep); x < r.right; x += hstep)
        painter.drawLine(int(x), r.top, int(x), r.bottom - 1);
}

void KSPIPWnd::DrawHint(QPainter& painter) {
    if (!m_hintRenderer) {
        m_hintRenderer = std::make_unique<CTQGUIHTMLRenderer>();
        m_hintRenderer->SetMargins({});
        m_hintRenderer->SetTextColor(RGB(255, 255, 255));
        m_hintRenderer->SetTransparentMode(true);
    }
    const CRect& r = m_renderRect;
    const int w = RectWidth(r) >= 440 ? 400 : RectWidth(r) - 40;
    unsigned height = 0;
    if (w <= 0 || !m_hintRenderer->CalculateTextHeight(&painter, m_hintText, w, height))
        return;
    const int h = int(std::min<unsigned>(height, INT32_MAX / 4));
    int y = r.top + h + 4;
    if (m_hintPosition == HintCentre)
        y = r.top + RectHeight(r) / 2 - h / 2;
    else if (m_hintPosition == HintBottom)
        y = r.bottom - h - 4;
    const int x = r.left + (RectWidth(r) - w) / 2;
    painter.fillRect(x, y, w, h, QColor(0, 0, 0, 128));
    const CRect box{x, y, x + w, y + h};
    m_hintRenderer->RenderText(&painter, m_hintText, &box, nullptr);
}
