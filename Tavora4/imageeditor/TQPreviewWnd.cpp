#include "imageeditor/TQPreviewWnd.h"

#include "foundation/TQResources.h"
#include "imageeditor/TQImgEditorResources.h"
#include "imageeditor/TQImgVovaWnd.h"
#include "shell/TavoraApp.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

CTQPreviewWnd::CTQPreviewWnd() { CTQImgEditorResources::Register(); }

CTQPreviewWnd::~CTQPreviewWnd() = default;

void CTQPreviewWnd::InitVova() {
    CTQImgBaseWindow::InitVova();
    SetDisplayGamma(CTQImgVovaWnd::DisplayGamma());
    SetToolType(ToolPan);
    EnablePatternDrawing(true);
    SetPatternStyle(PatternChecker);
    const uint32_t pattern = CTavoraApp::GetPatternColor();
    SetPatternColors(Qt::white, QColor(int(pattern & 0xFF), int((pattern >> 8) & 0xFF), int((pattern >> 16) & 0xFF)));
    EnableDragAcceptFiles(false);
    EnableKeyBoard(true);
    SetRgnFrameType(RgnFrameNone);
    SetDisplayMode(CTQImgVovaWnd::EditorDisplayMode(DisplayMode()));
    SetZoom(100);
}

intptr_t CTQPreviewWnd::OnImgMessage(uintptr_t code, SDrawNotify& notify) {
    return m_handler ? m_handler(code, notify) : CTQImgBaseWindow::OnImgMessage(code, notify);
}

void CTQPreviewWnd::ShowCursor(const QPoint& at, bool buttonDown) {
    const bool overImage = GetBitmapVisibleRect().contains(at);
    m_cursorId = buttonDown ? CursorPanDown : overImage ? CursorPan : 0;
    viewport()->setCursor(m_cursorId == 0 ? QCursor(Qt::ArrowCursor) : CTQResources::Cursor(m_cursorId));
}

void CTQPreviewWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus();
        ShowCursor(event->position().toPoint(), true);
    }
    CTQImgBaseWindow::mousePressEvent(event);
}

void CTQPreviewWnd::mouseMoveEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mouseMoveEvent(event);
    ShowCursor(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void CTQPreviewWnd::mouseReleaseEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        viewport()->update();
        ShowCursor(event->position().toPoint(), false);
    }
}

void CTQPreviewWnd::wheelEvent(QWheelEvent* event) { event->accept(); }
