#include "imageeditor/TQPreview.h"

#include "ImgBlur.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "LBitmapRgn.h"
#include "QDLLogfile.h"
#include "TQGUIWinDefs.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "shell/Settings.h"
#include "shell/SharpenParams.h"
#include "shell/TavoraApp.h"

#include <QFocusEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr uint32_t kPaneId = 100;
// Set while a rebuild changes the panes: the notifications it causes are answered so.
constexpr intptr_t kIgnored = 1;
// The most pixels an enlarged preview copy may have.
constexpr int64_t kLargestEnlargedPreview = 16 * 1024 * 1024;

void Log(QStringView text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"TQPreview");
}

// A pane's place and zoom stay while its bitmap is replaced.
void LoadKeepingView(CTQPreviewWnd& pane, const LBitmap& bitmap, const QPoint& scroll) {
    const int zoom = pane.GetZoom();
    pane.Load(bitmap);
    pane.SetZoom(zoom);
    pane.SetScrollPosition(scroll);
}

} // namespace

CTQPreview::CTQPreview() : m_timer(this) {
    m_timer.setObjectName(QStringLiteral("PreviewTimer19"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(UpdateDelay);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    for (CTQPreviewWnd* pane : {&m_sourcePane, &m_resultPane})
        pane->SetNotifyHandler([this, pane](uintptr_t type, CTQImgBaseWindow::SDrawNotify& notify) {
            return OnPaneMessage(*pane, type, notify);
        });
}

CTQPreview::~CTQPreview() {
    m_timer.stop();
    for (CTQPreviewWnd* pane : {&m_sourcePane, &m_resultPane})
        pane->SetNotifyHandler(nullptr);
}

uint32_t CTQPreview::PreviewMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ImgPreviewMsg"_qs);
    return message;
}

bool CTQPreview::Create(QWidget* parent, const QRect& rect, uint32_t id, const QString& name) {
    if (!parent || !m_source.IsAllocated())
        return false;
    setParent(parent);
    setObjectName(name);
    CTQWnd::SetDlgCtrlID(this, id);
    setGeometry(rect);
    for (CTQPreviewWnd* pane : {&m_sourcePane, &m_resultPane})
        if (!pane->CreateAndSubclass(this, nullptr, kPaneId, QRect(), CTQImgBaseWindow::StyleVisible)) {
            Log(u"Failed to create Vova Window", __LINE__);
            return false;
        }
    m_created = true;
    LayoutPanes();
    m_previewSize = FitSize();
    Rebuild();
    show();
    return true;
}

void CTQPreview::SetLayout(uint32_t flags) {
    m_nLayout = flags;
    if (!m_created)
        return;
    LayoutPanes();
    m_previewSize = FitSize();
    Rebuild();
    update();
}

void CTQPreview::Zoom(int32_t code) {
    if (!m_source.IsAllocated())
        return;
    QSize size = m_previewSize;
    switch (code) {
    case ZoomIn: size = QSize(int(size.width() * ZoomStep), int(size.height() * ZoomStep)); break;
    case ZoomOut: size = QSize(int(size.width() / ZoomStep), int(size.height() / ZoomStep)); break;
    case ZoomFit: size = FitSize(); break;
    case ZoomOwnSize: size = QSize(m_source.GetWidth(), m_source.GetHeight()); break;
    default: break;
    }
    // Zooming in again and again must not ask for an ever larger copy: beyond the source's
    // own size the copy stays within a limit of its own.
    const int64_t own = int64_t(m_source.GetWidth()) * m_source.GetHeight();
    const int64_t limit = std::min(LBitmap::MaxPixels(), std::max(own, kLargestEnlargedPreview));
    if (size.width() >= 1 && size.height() >= 1 && int64_t(size.width()) * size.height() <= limit)
        m_previewSize = size;
    if (m_created)
        Rebuild();
}

void CTQPreview::RequestUpdate() { m_timer.start(); }

double CTQPreview::GetScale() const {
    if (!m_source.IsAllocated() || m_source.GetWidth() == 0)
        return 1.0;
    return double(m_previewSize.width()) / m_source.GetWidth();
}

void CTQPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanes();
}

void CTQPreview::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    (IsResultOnly() ? m_resultPane : m_sourcePane).setFocus();
}

void CTQPreview::LayoutPanes() {
    if (IsResultOnly()) {
        m_sourcePane.setEnabled(false);
        m_sourcePane.hide();
        m_resultPane.setGeometry(rect());
        return;
    }
    m_sourcePane.setEnabled(true);
    m_sourcePane.show();
    if (IsSideBySide()) {
        const int pane = std::max(0, (width() - Gap) / 2);
        m_sourcePane.setGeometry(0, 0, pane, height());
        m_resultPane.setGeometry(pane + Gap, 0, pane, height());
    } else {
        const int pane = std::max(0, (height() - Gap) / 2);
        m_sourcePane.setGeometry(0, 0, width(), pane);
        m_resultPane.setGeometry(0, pane + Gap, width(), pane);
    }
}

void CTQPreview::paintEvent(QPaintEvent*) {
    if (IsResultOnly())
        return;
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect gap = IsSideBySide() ? QRect(QPoint(width() / 2 - 1, 0), QPoint(width() / 2 + 2, height() - 1))
                                     : QRect(QPoint(0, height() / 2 - 1), QPoint(width() - 1, height() / 2 + 2));
    painter.fillRect(gap, colours.button());
    painter.setPen(colours.light().color());
    painter.drawLine(gap.topLeft(), gap.topRight());
    painter.drawLine(gap.topLeft(), gap.bottomLeft());
    painter.setPen(colours.dark().color());
    painter.drawLine(gap.bottomLeft(), gap.bottomRight());
    painter.drawLine(gap.topRight(), gap.bottomRight());
}

QSize CTQPreview::FitSize() const {
    if (!m_source.IsAllocated())
        return {};
    QSize pane = size();
    if (IsSideBySide())
        pane.setWidth(width() / 2 - 2);
    else if (!IsResultOnly())
        pane.setHeight(height() / 2 - 2);
    const int sourceWidth = m_source.GetWidth();
    const int sourceHeight = m_source.GetHeight();
    const int w = std::max(1, std::min(sourceWidth, pane.width()));
    const int h = std::max(1, std::min(sourceHeight, pane.height()));
    if (MulDiv(w, sourceHeight, sourceWidth) < h)
        return {w, std::max(1, MulDiv(w, sourceHeight, sourceWidth))};
    return {std::max(1, MulDiv(h, sourceWidth, sourceHeight)), h};
}

LBitmap CTQPreview::Scaled() const {
    LBitmap scaled;
    if (!m_source.IsAllocated() || m_previewSize.isEmpty())
        return scaled;
    if (m_previewSize == QSize(m_source.GetWidth(), m_source.GetHeight())) {
        scaled = m_source;
        scaled.FreeRgn();
        return scaled;
    }
    // The preview is made again at every edit of a dialog: Qt's smooth scaling averages
    // the whole source as the kit's resampling does, on every core.
    const QImage pixels =
        m_source.Image().scaled(m_previewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (pixels.isNull() || scaled.SetImage(pixels) != LBase::Success)
        scaled.Free();
    return scaled;
}

void CTQPreview::Rebuild() {
    if (!m_source.IsAllocated() || m_busy)
        return;
    m_timer.stop();
    m_busy = true;
    const LBitmap scaled = Scaled();
    if (!IsResultOnly()) {
        m_sourcePane.Load(scaled);
        m_sourcePane.SetZoom(100);
        m_sourcePane.SetScrollPosition({0, 0});
    }
    m_result = scaled;
    ApplyToResult();
    m_resultPane.Load(m_result);
    m_resultPane.SetZoom(100);
    m_resultPane.SetScrollPosition({0, 0});
    m_busy = false;
    m_sourcePane.viewport()->update();
    m_resultPane.viewport()->update();
}

void CTQPreview::OnTimer() {
    m_timer.stop();
    if (m_busy || !m_source.IsAllocated())
        return;
    m_busy = true;
    if (IsResultOnly()) {
        m_result = Scaled();
        ApplyToResult();
        Sharpen(m_result);
        LoadKeepingView(m_resultPane, m_result, m_resultPane.GetScrollPosition());
    } else {
        m_result = m_sourcePane.Bitmap();
        m_result.FreeRgn();
        ApplyToResult();
        LoadKeepingView(m_resultPane, m_result, m_sourcePane.GetScrollPosition());
    }
    m_busy = false;
    m_resultPane.viewport()->update();
}

void CTQPreview::ApplyToResult() {
    if (!m_result.IsAllocated())
        return;
    try {
        const CWaitCursor wait;
        const QPoint scroll = m_resultPane.GetScrollPosition();
        const QSize shown = m_resultPane.viewport()->size();
        LBitmapRgn visible;
        const QSize size(m_result.GetWidth(), m_result.GetHeight());
        if (visible.SetRect(size, QRect(scroll, QSize(shown.width(), shown.height() + 2))) == LBase::Success)
            m_result.SetRgn(visible);
        KSWindowMessageEvent::Send(parentWidget(), PreviewMessage(), FillResult, reinterpret_cast<intptr_t>(&m_result));
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
        m_resultPane.viewport()->update();
    }
    m_result.FreeRgn();
}

void CTQPreview::Sharpen(LBitmap& bitmap) const {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    SSharpenParams params;
    if (!settings || settings->Data.DisplaySharpening <= 0 || !bitmap.IsAllocated() ||
        !settings->GetSharpenParams(params, bitmap.GetWidth()))
        return;
    if (params.UseUSM) {
        bitmap.UnsharpMask(params.Amount, params.Radius, params.Threshold, LBitmap::ColorSpaceRGB);
        return;
    }
    // The kit's strength runs to 1000, the core's to 100.
    const int strength = std::min(1000, 75 * settings->Data.DisplaySharpening + 250);
    QImage pixels = bitmap.Image();
    if (CImgBlur::Sharpen(pixels, strength / 10) == EImgStatus::Ok)
        bitmap.SetImage(pixels);
}

intptr_t CTQPreview::OnPaneMessage(CTQPreviewWnd& pane, uintptr_t type, CTQImgBaseWindow::SDrawNotify& notify) {
    switch (type) {
    case CTQImgBaseWindow::NotifyDraw: {
        if (m_busy || !notify.scrolled)
            return kIgnored;
        m_timer.stop();
        CTQPreviewWnd& other = &pane == &m_sourcePane ? m_resultPane : m_sourcePane;
        if (other.GetScrollPosition() != pane.GetScrollPosition())
            other.SetScrollPosition(pane.GetScrollPosition());
        RequestUpdate();
        return kIgnored;
    }
    case CTQImgBaseWindow::NotifyProgress:
        if (m_busy)
            return kIgnored;
        return KSWindowMessageEvent::Send(parentWidget(), PreviewMessage(), Progress, notify.percent).value_or(0);
    case CTQImgBaseWindow::NotifyBitmapChanged: return 0;
    default: return kIgnored;
    }
}
