/*
 * Links the display window to the rest of the editor. Commands come in through OnCmdMsg, which
 * asks the undo manager first and then either updates the menu state or runs the command on the
 * display window. Reports go the other way: the display window sends its message to WindowProc,
 * and OnDisplayReport passes it to the zoom host or to the main frame's progress. OnCreate must
 * succeed before the display window is usable; it also loads the settings that the destructor
 * saves.
 */
#include "imageeditor/TQImgContainer.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "imageeditor/ITQImgZoomHost.h"
#include "imageeditor/TQImgLWndData.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QCursor>
#include <QResizeEvent>

namespace {

// The help id of the editor's error messages.
constexpr uint32_t kErrorHelpId = 19;

} // namespace

CTQImgContainer::CTQImgContainer() {
    // The display window fills the whole client area, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_undo.SetContainer(this);
}

CTQImgContainer::~CTQImgContainer() { m_settings.Save(); }

int CTQImgContainer::OnCreate() {
    CTavoraApp* app = TavoraApp();
    if (!m_vova.CreateAndSubclass(this, app ? &app->GetImgEngine() : nullptr, DisplayWindowId, QRect(),
                                  DisplayWindowStyle)) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(u"Failed to create Vova Window", __LINE__, u"TQImgContainer");
        // A result of -1 tells the caller that creation failed, following the window-creation
        // convention.
        return -1;
    }
    m_vova.setGeometry(rect());
    m_settings.Load();
    return 0;
}

void CTQImgContainer::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    m_vova.setGeometry(rect());
    m_vova.viewport()->update();
}

void CTQImgContainer::focusInEvent(QFocusEvent* event) {
    CTQWnd::focusInEvent(event);
    // The keyboard focus belongs to the display window; UpdateStatusOnLeave also tests for it
    // there.
    m_vova.setFocus();
}

// Zoom is a percentage and the division truncates: a width of 333 at zoom 50 gives 166. The 64-bit
// zoom keeps the product from overflowing int before the division. On false, size is left
// untouched.
bool CTQImgContainer::GetZoomedImageSize(QSize& size) const {
    if (!m_vova.HasImage() || m_vova.IsFitToWindow())
        return false;
    const int64_t zoom = m_vova.GetZoom();
    size = QSize(int(m_vova.Bitmap().GetWidth() * zoom / 100), int(m_vova.Bitmap().GetHeight() * zoom / 100));
    return true;
}

void CTQImgContainer::UpdateStatusOnLeave() {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame || QApplication::focusWidget() != &m_vova)
        return;
    if (!m_vova.rect().contains(m_vova.mapFromGlobal(QCursor::pos())))
        frame->SetStatusTextId(CTQImgVovaWnd::IdleTextId);
}

int CTQImgContainer::ToolOf(uint32_t command) {
    switch (command) {
    case CmdPointer:
        return CTQImgVovaWnd::ToolPointer;
    case CmdRectangle:
        return CTQImgVovaWnd::ToolRectangle;
    case CmdCircle:
        return CTQImgVovaWnd::ToolCircle;
    case CmdPolygon:
        return CTQImgVovaWnd::ToolPolygon;
    case CmdFreehand:
        return CTQImgVovaWnd::ToolFreehand;
    case CmdMagnifier:
        return CTQImgVovaWnd::ToolMagnifier;
    case CmdZoomRect:
        return CTQImgVovaWnd::ToolZoomRect;
    default:
        // Callers take a result of 0 or more as a tool command, so a tool number must not be
        // negative.
        return -1;
    }
}

bool CTQImgContainer::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The undo manager is asked first; the display window has no handlers of its own.
    if (m_undo.OnCmdMsg(id, code, ui))
        return true;
    const bool known = ToolOf(id) >= 0 || id == CmdInvertSelection || id == CmdCancelSelection ||
                       id == CmdCopySelection || IsEditCommand(id);
    if (!known)
        return CTQWnd::OnCmdMsg(id, code, ui);
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && OnUpdate(id, *ui);
    // A command that comes with a ui object is acknowledged but not run; without one it is carried
    // out.
    if (code == CN_COMMAND)
        return ui ? true : OnCommand(id);
    return false;
}

bool CTQImgContainer::OnUpdate(uint32_t id, CCmdUI& ui) const {
    if (const int tool = ToolOf(id); tool >= 0) {
        ui.Enable(true);
        ui.SetCheck(m_vova.GetTool() == tool ? 1 : 0);
        return true;
    }
    if (IsEditCommand(id)) {
        ui.Enable(IsEditEnabled(id));
        return true;
    }
    // Inverting is offered without a selection, while cancelling and copying need one.
    ui.Enable(id == CmdInvertSelection || m_vova.HasRgn());
    return true;
}

bool CTQImgContainer::OnCommand(uint32_t id) {
    // Tools are handled before the image test, so one can be chosen while the window is empty.
    if (const int tool = ToolOf(id); tool >= 0) {
        m_vova.SetTool(tool);
        return true;
    }
    // Still true without an image: the command counts as handled and is not routed further.
    if (!m_vova.HasImage())
        return true;
    if (IsEditCommand(id)) {
        OnEditCommand(id);
        return true;
    }
    switch (id) {
    // The region is combined by exclusive or with the image rectangle: in an image 100 wide, a
    // selection of columns 0 to 49 becomes columns 50 to 99.
    case CmdInvertSelection:
        // Without a selection the whole image becomes it.
        m_vova.XorRgnRect(QRect(0, 0, m_vova.Bitmap().GetWidth(), m_vova.Bitmap().GetHeight()));
        break;
    case CmdCancelSelection:
        m_vova.CancelSelection();
        break;
    case CmdCopySelection:
        OnCopySelection();
        break;
    default:
        break;
    }
    return true;
}

void CTQImgContainer::OnCopySelection() {
    const int result = m_vova.CopyRgnToClipboard();
    if (result == LBase::Success)
        return;
    // Kit results and engine codes are separate number ranges; the message text is looked up by
    // engine code, hence the mapping.
    const uint32_t code = CTQImgEngine::MapVOVAErrorCode(result);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, kErrorHelpId);
}

intptr_t CTQImgContainer::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != CTQImgVovaWnd::m_LWndMsg)
        return CTQWnd::WindowProc(message, wParam, lParam);
    // For this message lParam carries a pointer to the report, or zero, in which case nothing is
    // done and the answer is still 1.
    if (const auto* data = reinterpret_cast<const STQImgLWndData*>(lParam))
        OnDisplayReport(wParam, *data);
    return 1;
}

void CTQImgContainer::OnDisplayReport(uintptr_t code, const STQImgLWndData& data) {
    switch (code) {
    case LWndWheel:
        if (m_host)
            m_host->StepZoom(data.WheelDelta >= 0);
        break;
    case LWndBitmapStatus:
        if (m_host)
            m_host->UpdateStatusInfo(false);
        break;
    case LWndProgress:
        OnProgressReport(data.Progress);
        break;
    case LWndZoom:
        OnZoomReport(data);
        break;
    default:
        break;
    }
}

void CTQImgContainer::OnZoomReport(const STQImgLWndData& data) {
    if (m_inZoomReport || !m_host)
        return;
    // The host's answer may change the zoom and so cause a further report before this call
    // returns; the flag stops that recursion.
    m_inZoomReport = true;
    if (data.Ctrl)
        m_host->StepZoom(false);
    else
        m_host->ShowZoomPercent(data.Zoom);
    m_inZoomReport = false;
}

void CTQImgContainer::OnProgressReport(int percent) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    // The percentage alone drives the bar: 0 opens it, 40 moves it, and 100 or more closes it. A
    // run therefore has to start with 0 and end with at least 100.
    if (percent == 0)
        frame->BeginProgress(0, 100);
    else if (percent < 100)
        frame->SetProgress(percent);
    else
        frame->EndProgress();
}
