// The window's registered messages: its control's reports, repaints asked for by a running
// file operation, the filter editor's previews, help requests of the metadata editors and
// the one-click bar's buttons handed on by the host.
#include "thumbs/ThumbWindow.h"

#include "TQGUIWinDefs.h"
#include "dialogs/DialogFilter.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCCommand.h"
#include "thumbs/TIIcon.h"

namespace {

constexpr uintptr_t RepaintRequest = 6;
constexpr uintptr_t HelpRequest = 1;
constexpr uint32_t HELP_CONTEXT = 1;

// Gives 0 for a null item as well as for one that is not a CTIIcon, since dynamic_cast of a null
// pointer yields null. The callers of NotifyFocusTo use 0 for "no file".
uint32_t FileOf(const CThumbItem* item) {
    const auto* icon = dynamic_cast<const CTIIcon*>(item);
    return icon ? icon->GetFile() : 0;
}

} // namespace

// The ids are compared one by one because registered message numbers are known only at run time
// and cannot be case labels.
intptr_t CThumbWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CThumbControlWnd::Message())
        return OnControlMessage(wParam, lParam);
    if (message == FileOperationMessage())
        return OnFileOperationMessage(wParam);
    if (message == CDialogFilter::FilterMessage())
        return OnFilterPreview();
    // Only a key that OnFileKey takes ends here; a declined one passes the remaining tests and
    // reaches the base class.
    if (message == WM_KEYDOWN && OnFileKey(uint32_t(wParam)))
        return 0;
    if (message == CThumbPropWnd::Message())
        return OnPropertyPanelMessage(wParam, lParam);
    if (message == IPTCEditorMessage())
        return OnIPTCEditorMoved(uint32_t(lParam));
    if (message == SlideShowMessage())
        return OnSlideShowMessage(wParam, lParam);
    if (message == OneClickMessage()) {
        if (const auto* command = reinterpret_cast<const SOCCCommand*>(lParam))
            RunOneClickAction(wParam, *command);
        return 0;
    }
    if (message == MetadataEditorMessage()) {
        if (CTavoraApp* app = TavoraApp(); app && wParam == HelpRequest)
            app->WinHelp(uint32_t(lParam), HELP_CONTEXT);
        return 1;
    }
    return CTQWnd::WindowProc(message, wParam, lParam);
}

intptr_t CThumbWindow::OnControlMessage(uintptr_t code, intptr_t lParam) {
    // For TCN_FOCUSCHANGED lParam is the item itself, possibly null; for TCN_KEYDOWN its low 16
    // bits are the key code. The last test relies on the double click codes lying together between
    // TCN_DBLCLK and TCN_DBLCLK_SHIFT.
    if (code == CThumbControlWnd::TCN_FOCUSCHANGED)
        OnSelectionChanged(reinterpret_cast<CThumbItem*>(lParam));
    else if (code == CThumbControlWnd::TCN_TAB)
        NotifyParent(NotifyTab, 0);
    else if (code == CThumbControlWnd::TCN_KEYDOWN)
        OnControlKey(uint32_t(lParam) & 0xFFFF);
    else if (code >= CThumbControlWnd::TCN_DBLCLK && code <= CThumbControlWnd::TCN_DBLCLK_SHIFT)
        OnDoubleClick(code);
    return 0;
}

// A null item means that nothing has the focus: the panel is emptied and the focus reported as
// file 0.
void CThumbWindow::OnSelectionChanged(CThumbItem* item) {
    if (!item) {
        PanelShows({}, 0);
        NotifyFocusTo(0);
        if (CMainFrame* frame = CMainFrame::Get())
            frame->SetStatusTextId(IdleTextId);
        StartSelectionTimer();
        return;
    }
    const bool focusMark = (item->GetItemInfo().state & TIS_FOCUSED) != 0;
    if (focusMark)
        StartSelectionTimer();
    // The selection timer has to be started before this exit, or a focus change during a pending
    // panel update would not start it.
    if (m_panelUpdatePending)
        return;
    const bool panelShown = m_panel && m_panel->isVisible();
    if (panelShown)
        UpdatePanelWithSelection();
    if (focusMark || panelShown)
        NotifyFocusTo(FileOf(item));
}

// A running file operation holds the grid's redraw off; the user still sees its progress.
intptr_t CThumbWindow::OnFileOperationMessage(uintptr_t code) {
    // With redraw on, nothing needs to be done here. Otherwise repaint() is needed rather than
    // update(): it paints at once, while redraw is on, whereas a queued paint would come after
    // redraw is off again.
    if (code == RepaintRequest && !m_control.GetRedraw()) {
        m_control.SetRedraw(true);
        m_control.viewport()->repaint();
        m_control.SetRedraw(false);
    }
    return 1;
}
