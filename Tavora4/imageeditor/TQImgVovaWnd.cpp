/*
 * Turns mouse, wheel and key input on the editor's image into tool actions, cursors and status
 * texts, and reports to the parent widget. SetTool translates the editor's tool into the base
 * window's tool, region and frame types; m_tool then decides cursors and selection behaviour.
 * Notifications from the base window arrive in OnImgMessage and go to the parent through Send as a
 * message with a data record. Holding Space lends the pointer tool for panning, with m_savedTool
 * keeping the tool to return to.
 */
#include "imageeditor/TQImgVovaWnd.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "WaitCursor.h"
#include "foundation/TQResources.h"
#include "imageeditor/TQImgEditorResources.h"
#include "imageeditor/TQImgLWndData.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdlib>

namespace {

// A COLORREF holds red in its lowest byte: 0x0000FF80 gives red 128, green 255, blue 0.
QColor ColorOf(uint32_t colorref) {
    return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

} // namespace

const uint32_t CTQImgVovaWnd::m_LWndMsg = KSWindowMessage::Register(QStringLiteral("TQImgLWndMsg"));

CTQImgVovaWnd::CTQImgVovaWnd() { CTQImgEditorResources::Register(); }

CTQImgVovaWnd::~CTQImgVovaWnd() = default;

// Falls back to 100 without an application, settings or a positive value. The setting is read on
// each call, so a changed gamma takes effect with the next load.
unsigned CTQImgVovaWnd::DisplayGamma() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && settings->Data.MonitorGamma > 0 ? unsigned(settings->Data.MonitorGamma) : 100;
}

uint32_t CTQImgVovaWnd::EditorDisplayMode(uint32_t mode) {
    // Both bits are cleared first, so resampling follows the user's setting alone and not what the
    // mode held before.
    mode &= ~uint32_t(DisplayResample | DisplayMode1024);
    const CTavoraApp* app = TavoraApp();
    if (app && app->GetSettings() && app->GetSettings()->Data.HighQualityResampling)
        mode |= DisplayResample;
    return mode;
}

void CTQImgVovaWnd::InitVova() {
    CTQImgBaseWindow::InitVova();
    SetDisplayGamma(DisplayGamma());
    EnablePatternDrawing(true);
    SetPatternStyle(PatternChecker);
    SetPatternColors(Qt::white, ColorOf(CTavoraApp::GetPatternColor()));
    EnableDragAcceptFiles(false);
    SetRgnFrameType(RgnFrameMoving);
    EnableCenterOnZoom(true);
    EnableKeyBoard(false);
    SetDisplayMode(EditorDisplayMode(DisplayMode()));
    SetTool(ToolPointer);
}

void CTQImgVovaWnd::SetTool(int tool) {
    // Stored even for an unknown tool, in which case the base window keeps its former tool type
    // and CursorFor gives -1.
    m_tool = tool;
    switch (tool) {
    case ToolPointer:
        SetRgnFrameType(RgnFrameMoving);
        SetToolType(ToolPan);
        break;
    case ToolRectangle:
    case ToolCircle:
    case ToolPolygon:
    case ToolFreehand:
        SetToolType(ToolRegion);
        SetRgnFrameType(RgnFrameMoving);
        SetRgnType(tool == ToolRectangle ? RgnRect
                   : tool == ToolCircle  ? RgnEllipse
                   : tool == ToolPolygon ? RgnPolygon
                                         : RgnFreehand);
        break;
    case ToolMagnifier: {
        CancelSelection();
        // Starts from the current lens so that the fields not set here keep their values.
        SMagGlass lens = GetMagGlass();
        lens.Width = 200;
        lens.Height = 200;
        lens.Zoom = 400;
        lens.Crosshair = 0;
        lens.Ellipse = 1;
        lens.Flags = 0x400;
        SetMagGlass(lens);
        SetRgnFrameType(RgnFrameNone);
        SetToolType(ToolMagGlass);
        break;
    }
    case ToolZoomRect:
        SetRgnFrameType(RgnFrameMoving);
        // The qualified name is the base window's tool type; the case label is compared with
        // m_tool, the editor's own tool.
        SetToolType(LBitmapWindow::ToolZoomRect);
        break;
    default:
        break;
    }
}

bool CTQImgVovaWnd::Load(const LBitmap& bitmap) {
    const bool loaded = CTQImgBaseWindow::Load(bitmap);
    SetDisplayGamma(DisplayGamma());
    SetScrollPosition({0, 0});
    return loaded;
}

bool CTQImgVovaWnd::LoadFile(const QString& path) {
    const CWaitCursor wait;
    const bool loaded = CTQImgBaseWindow::Load(path, 0, 32, 4);
    SetDisplayGamma(DisplayGamma());
    FitToWindow(true);
    return loaded;
}

void CTQImgVovaWnd::CancelSelection() {
    if (HasRgn())
        FreeRgn();
    // Repaints even when there was no region to free.
    viewport()->update();
}

bool CTQImgVovaWnd::IsSelectionTool() const {
    return m_tool == ToolRectangle || m_tool == ToolCircle || m_tool == ToolPolygon || m_tool == ToolFreehand;
}

// Gives a cursor id, or -1 to leave the cursor as it is; the 64-bit type holds -1 beside the whole
// uint32_t range. Outside the viewport or the visible image it is the arrow, whatever the tool.
int64_t CTQImgVovaWnd::CursorFor(const QPoint& at, bool buttonDown, bool ctrl) const {
    if (!viewport()->rect().contains(at))
        return CursorArrow;
    if (!GetBitmapVisibleRect().contains(at))
        return CursorArrow;
    switch (m_tool) {
    case ToolPointer:
    case ToolMagnifier:
        return buttonDown ? CursorPanDown : CursorPan;
    case ToolRectangle:
    case ToolCircle:
    case ToolPolygon:
    case ToolFreehand:
        return CursorSelect;
    case ToolZoomRect:
        return ctrl ? CursorZoomOut : CursorZoomIn;
    default:
        return -1;
    }
}

void CTQImgVovaWnd::UpdateCursor(const QPoint& at, bool ctrl) {
    const int64_t id = CursorFor(at, m_buttonDown, ctrl);
    if (id < 0)
        return;
    m_cursorId = uint32_t(id);
    viewport()->setCursor(id == CursorArrow ? QCursor(Qt::ArrowCursor) : CTQResources::Cursor(m_cursorId));
}

void CTQImgVovaWnd::ShowCursorPosition(const QPoint& at, bool dragging) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    QPoint pixel;
    if (!viewport()->rect().contains(at) || !ViewportToBitmap(at, pixel)) {
        frame->SetStatusTextId(IdleTextId);
        return;
    }
    // The anchor is the point of the last left press. A drag from pixel (10,10) to (19,14) shows
    // 10 x 5, and the absolute values make a drag up or left show the same size.
    if (dragging && IsSelectionTool() && IsToolDragging()) {
        // The dragged rectangle, both corner pixels counted.
        const QPoint from = ViewportToBitmapUnclamped(m_anchor);
        frame->SetStatusText(QString::asprintf("(%d,%d -> %d,%d) = (%d x %d)", from.x(), from.y(), pixel.x(),
                                               pixel.y(), std::abs(pixel.x() - from.x()) + 1,
                                               std::abs(pixel.y() - from.y()) + 1));
        return;
    }
    frame->SetStatusText(QString::asprintf("(%d,%d)", pixel.x(), pixel.y()));
}

// Passes the address of the caller's local record, so the receiver may write into it but must not
// keep the pointer. No answer counts as 0.
intptr_t CTQImgVovaWnd::Send(uintptr_t code, STQImgLWndData& data) {
    return KSWindowMessageEvent::Send(parentWidget(), m_LWndMsg, code, reinterpret_cast<intptr_t>(&data))
        .value_or(0);
}

intptr_t CTQImgVovaWnd::OnImgMessage(uintptr_t code, SDrawNotify& notify) {
    STQImgLWndData data;
    switch (code) {
    case NotifyProgress:
        // The container's answer (1) lets the load go on.
        data.Progress = notify.percent;
        return Send(LWndProgress, data);
    case NotifyPainted:
        Send(LWndStatus, data);
        return 1;
    case NotifyBitmapChanged:
        Send(LWndBitmapStatus, data);
        return 1;
    case NotifyZoom:
        // Only the zoom box reports zooms, and only real changes: a percent equal to the current
        // zoom sends nothing.
        if (m_tool == ToolZoomRect && notify.percent != GetZoom()) {
            data.KeyFlags = int32_t(MK_LBUTTON);
            data.Zoom = notify.percent;
            data.Ctrl = m_zoomCtrl ? 1 : 0;
            Send(LWndZoom, data);
        }
        return 1;
    default:
        // The draw and scroll record is the panes' own business, no kit status.
        return 1;
    }
}

void CTQImgVovaWnd::OnToolZoom(int percent, const QPoint& centre, bool zoomOut) {
    // Carries the direction into the NotifyZoom case and is cleared afterwards, so that later zoom
    // notifications are not taken for zooming out.
    m_zoomCtrl = zoomOut;
    SDrawNotify notify;
    notify.percent = percent;
    // Has to come before SetZoom: the notification is dropped once GetZoom already equals the
    // percent. Going from 100 to 200 sends Zoom 200 with Ctrl 0, then sets 200 here.
    OnImgMessage(NotifyZoom, notify);
    m_zoomCtrl = false;
    // Zooming out is the container's step of the zoom box; zooming in is the tool's own.
    if (!zoomOut)
        SetZoom(percent);
    CentreOn(centre);
}

// A left press inside an existing selection only removes it and is kept from the base window, so
// it starts no new drag. While Space pans, the press goes straight to the base window and the
// anchor stays as it was.
void CTQImgVovaWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !m_spacePan) {
        setFocus();
        m_anchor = at;
        m_buttonDown = true;
        UpdateCursor(at, event->modifiers() & Qt::ControlModifier);
        QPoint pixel;
        if (HasRgn() && ViewportToBitmap(at, pixel) && GetRgn().GetRgnBounds().contains(pixel)) {
            CancelSelection();
            return;
        }
    }
    CTQImgBaseWindow::mousePressEvent(event);
}

void CTQImgVovaWnd::mouseMoveEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    UpdateCursor(at, event->modifiers() & Qt::ControlModifier);
    ShowCursorPosition(at, event->buttons() & Qt::LeftButton);
}

void CTQImgVovaWnd::mouseReleaseEvent(QMouseEvent* event) {
    CTQImgBaseWindow::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !m_spacePan) {
        m_buttonDown = false;
        UpdateCursor(at, event->modifiers() & Qt::ControlModifier);
        if (HasRgn())
            viewport()->update();
    }
    ShowCursorPosition(at, false);
}

// Neither scrolls nor zooms itself: the parent gets the keys, the global position and the vertical
// delta, and decides. The base window's handler is not called.
void CTQImgVovaWnd::wheelEvent(QWheelEvent* event) {
    STQImgLWndData data;
    const Qt::KeyboardModifiers keys = event->modifiers();
    data.KeyFlags = int32_t(((event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0) |
                            ((keys & Qt::ControlModifier) ? MK_CONTROL : 0));
    data.X = int32_t(event->globalPosition().x());
    data.Y = int32_t(event->globalPosition().y());
    data.WheelDelta = event->angleDelta().y();
    Send(LWndWheel, data);
    event->accept();
}

void CTQImgVovaWnd::keyPressEvent(QKeyEvent* event) {
    CTQImgBaseWindow::keyPressEvent(event);
    // A held Space repeats its press; testing the saved tool keeps a repeat from storing the
    // pointer over the tool to return to.
    if (event->key() == Qt::Key_Space && m_savedTool == NoSavedTool) {
        m_spacePan = true;
        m_savedTool = m_tool;
        CancelSelection();
        SetTool(ToolPointer);
        event->accept();
    } else if (event->key() == Qt::Key_Escape) {
        CancelSelection();
        event->accept();
    }
    // A key event has no pointer position, so it is asked for here. This lets Ctrl switch between
    // the zoom cursors without a mouse move.
    UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers() & Qt::ControlModifier);
}

void CTQImgVovaWnd::keyReleaseEvent(QKeyEvent* event) {
    CTQImgBaseWindow::keyReleaseEvent(event);
    // A held key repeats as releases and presses; only the last release lets it go.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spacePan) {
        m_spacePan = false;
        // Restores the tool but not the selection, which was cancelled when the panning began.
        SetTool(m_savedTool);
        m_savedTool = NoSavedTool;
        event->accept();
    }
    UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()), event->modifiers() & Qt::ControlModifier);
}

void CTQImgVovaWnd::contextMenuEvent(QContextMenuEvent* event) {
    // Owns the popup and its actions, so it must live until the chosen action's command has been
    // read below.
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(CTQImgEditorResources::ContextMenu);
    QMenu* popup = menu && !menu->actions().isEmpty() ? menu->actions().first()->menu() : nullptr;
    if (!popup)
        return;
    CMainFrame* frame = CMainFrame::Get();
    if (frame)
        frame->AddMenuIcons(popup);
    // Waits until the popup closes; a menu dismissed without a choice gives null and posts
    // nothing.
    if (const QAction* chosen = popup->exec(event->globalPos()))
        CTQGUIMessages::PostCommand(CTQResources::CommandOf(chosen), frame);
}
