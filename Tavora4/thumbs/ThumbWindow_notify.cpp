// What the window does on the reports of its control (the Return key and the three double
// clicks, which run the actions the settings choose), of its property panel (its height
// and page, stepping through the files, removing them from a category, deleting them,
// showing a category) and of the IPTC editor and the slide show, which move the focus.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "KSWindowMessage.h"
#include "TQGroup.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbLog.h"

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
constexpr uint32_t NotAssigned = 10020;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t ClickActionCoachId = 13000;
constexpr uintptr_t SlideShowChose = 1;

// The codes of the property panel past the ones it names itself.
constexpr uintptr_t PanelCanDelete = 7;
constexpr uintptr_t PanelDelete = 8;

// The fallback is static so that the returned reference stays valid when there is no application
// or no settings; callers read it without a check.
const SSettingsData& ClickSettings() {
    static const SSettingsData defaults;
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data : defaults;
}

} // namespace

// The name is registered on the first call and the number kept, so WindowProc can compare against
// it for each message at little cost.
uint32_t CThumbWindow::IPTCEditorMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQIPTCEditorMsg"_qs);
    return message;
}

uint32_t CThumbWindow::SlideShowMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TavoraSlideShowWnd"_qs);
    return message;
}

// Return stands for a double click and Ctrl+Return for a Ctrl double click, using the same two
// settings as OnDoubleClick. The modifier is asked for separately because the report brings only
// the key code.
void CThumbWindow::OnControlKey(uint32_t key) {
    if (key == ReturnKey) {
        const bool ctrl = (CTavoraApp::QueryModifiers() & Qt::ControlModifier) != 0;
        const SSettingsData& data = ClickSettings();
        RunClickAction(ctrl ? data.ThumbCtrlDblClickAction : data.ThumbDblClickAction);
        return;
    }
    OnFileKey(key);
}

void CThumbWindow::OnDoubleClick(uintptr_t code) {
    const SSettingsData& data = ClickSettings();
    switch (code) {
    case CThumbControlWnd::TCN_DBLCLK: RunClickAction(data.ThumbDblClickAction); break;
    case CThumbControlWnd::TCN_DBLCLK_CTRL: RunClickAction(data.ThumbCtrlDblClickAction); break;
    case CThumbControlWnd::TCN_DBLCLK_SHIFT: RunClickAction(data.ThumbAction3); break;
    default: break;
    }
}

void CThumbWindow::RunClickAction(int32_t action) {
    ShowCoachMessage(ClickActionCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
    // An action outside the known range does nothing and stays silent, while a known one that
    // cannot run now beeps below.
    if (action < ClickRunSelection || action > ClickScriptEvent)
        return;
    uint32_t command = 0;
    if (!ClickActionHolds(action, command)) {
        CThumbControlEx::SoundBeep();
        return;
    }
    try {
        // Actions with a command number run through the window's own command handling.
        // ClickCategories and ClickScriptEvent leave it at 0 and are carried out on the document's
        // commands further down.
        if (command != 0) {
            OnOwnCmdMsg(command, CN_COMMAND, nullptr);
            return;
        }
        std::vector<uint32_t> files;
        // The result is not tested, because both remaining actions require a focus but no
        // selection; the list may be empty.
        GetSelectedFiles(files);
        CThumbDocCommands* commands = DocCommands();
        if (action == ClickScriptEvent && commands)
            commands->FireDoubleClickedFile(GetFocusedFile());
        else if (action == ClickCategories && commands && m_docHost) {
            commands->ShowCategoryAssignment(true);
            m_docHost->UpdateCategoryAssignment(files, true);
        }
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

// Tells whether the action can run now and which command carries it out. The command is set even
// when the answer is false, so the answer must be tested before the command is used. In ClickOpen
// the online question comes last and is put only when the window is not busy and something is
// selected.
bool CThumbWindow::ClickActionHolds(int32_t action, uint32_t& command) {
    switch (action) {
    case ClickRunSelection: command = RunSelectionCommand; return NotBusy() && HasSelection();
    case ClickEdit: command = EditCommand; return NotBusy() && HasSelection();
    case ClickOpen: command = OpenCommand; return NotBusy() && HasSelection() && IsSelectionOnline(true);
    case ClickCategories: command = 0; return CanModify() && Focus();
    case ClickSplasher: command = SplasherDialogCommand; return CanModify() && Focus();
    case ClickSlideShow: command = SlideShowCommand; return NotBusy() && HasSelection();
    case ClickReview: command = ReviewCommand; return NotBusy() && HasSelection();
    case ClickIPTCEditor: command = IPTCEditorCommand; return NotBusy() && HasSelection();
    case ClickScriptEvent: command = 0; return NotBusy() && Focus();
    default: return false;
    }
}

// The return value matters for the "can" codes, where 1 means yes; the other codes are answered
// with 0.
intptr_t CThumbWindow::OnPropertyPanelMessage(uintptr_t code, intptr_t lParam) {
    switch (code) {
    case CThumbPropWnd::CodeTracked:
        // lParam points to the tracked rectangle, of which only the height is kept. LayOut then
        // applies it to the window's present size.
        if (const auto* rect = reinterpret_cast<const CRect*>(lParam)) {
            m_panelHeight = RectHeight(*rect);
            LayOut(width(), height());
        }
        return 0;
    case CThumbPropWnd::CodePageSelected: m_panelValue = int32_t(lParam); return 0;
    case CThumbPropWnd::CodeNextImage: StepFocus(true); return 0;
    case CThumbPropWnd::CodePreviousImage: StepFocus(false); return 0;
    // One item is enough for both directions, since StepFocus wraps around at either end.
    case CThumbPropWnd::CodeCanPrevious:
    case CThumbPropWnd::CodeCanNext: return GetItemCount() > 0 ? 1 : 0;
    case CThumbPropWnd::CodeUnassign: RemoveFromCategory(uint32_t(lParam)); return 0;
    case PanelCanDelete: return CanModify() && ShownFolderWritable() && IsSelectionOnline(true) ? 1 : 0;
    // Deleting from the panel takes the same path as the Delete key, so both share the checks and
    // steps of OnFileKey.
    case PanelDelete: OnFileKey(DeleteKey); return 0;
    case CThumbPropWnd::CodeGotoCategory:
        if (CThumbDocCommands* commands = DocCommands())
            commands->GotoCategory(uint32_t(lParam));
        return 0;
    default: return 0;
    }
}

// Next from the last item and with no focus takes the first; previous from the first item
// and with no focus takes the last.
void CThumbWindow::StepFocus(bool forward) {
    const int count = GetItemCount();
    // An empty list must end here: stepping back would otherwise compute index -1.
    if (!ShowsThumbnails() || count == 0)
        return;
    const int focus = GetFocusIndex();
    int index = 0;
    // With 5 items, forward goes from 2 to 3 and from 4 to 0; back goes from 3 to 2 and from 0 to
    // 4. A focus of -1, meaning none, gives 0 forward and 4 back.
    if (forward)
        index = focus < 0 || focus + 1 >= count ? 0 : focus + 1;
    else
        index = focus <= 0 ? count - 1 : focus - 1;
    if (index < count)
        SelectIndex(index);
    else
        m_control.ClearItemStates();
    AfterFocusMoved();
}

// The timer starts in any case; the panel and the focus report are left out while a panel update
// is pending, as in OnSelectionChanged.
void CThumbWindow::AfterFocusMoved() {
    StartSelectionTimer();
    if (m_panelUpdatePending)
        return;
    UpdatePanelWithSelection();
    NotifyFocusTo(GetFocusedFile());
}

// A system or sealed category, or a database that cannot change, only beeps.
void CThumbWindow::RemoveFromCategory(uint32_t category) {
    std::vector<uint32_t> files;
    // Category 0, the category of all images and an empty selection are passed over without a
    // beep.
    if (!m_engine || category == 0 || category == CTavoraDoc::AllImagesCategory || !GetSelectedFiles(files))
        return;
    try {
        const CWaitCursor wait;
        CTQGroup record;
        if (m_engine->GetGroup(category, record) != Success)
            return;
        // This test comes before RemoveImage, so a refused category's record is neither changed
        // nor written.
        if ((record.Flags() & (CTQGroup::GroupSystem | CTQGroup::GroupSealed)) || !m_engine->IsMutable()) {
            CThumbControlEx::SoundBeep();
            return;
        }
        const uint32_t code = record.RemoveImage(files);
        // NotAssigned does not stop the write. If RemoveImage gives 10020 and SetGroup then 10001,
        // no message appears; any other code from RemoveImage skips the write and is itself shown
        // to the user.
        const uint32_t written = code == Success || code == NotAssigned ? m_engine->SetGroup(record) : code;
        if (written != Success)
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(written), MB_OK | MB_ICONERROR, ErrorHelpId);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

// Follows the IPTC editor to its current file. File 0, or a file this window does not show, leaves
// the focus where it is.
intptr_t CThumbWindow::OnIPTCEditorMoved(uint32_t file) {
    if (!ShowsThumbnails() || file == 0)
        return 0;
    const int index = m_control.FindFileIndex(file);
    if (index < 0)
        return 0;
    // The old marks go first, so that the item found is the one left with the focus mark.
    m_control.ClearFocusMarks();
    m_control.SetFocusItem(index, true);
    const CThumbItem* item = m_control.GetItem(index);
    // The item is read back to confirm that it took the focus; otherwise the panel and the host
    // would be told of a file that does not have it.
    if (!item || !(item->GetItemInfo().state & TIS_FOCUSED))
        return 0;
    StartSelectionTimer();
    UpdatePanelWithSelection();
    NotifyFocusTo(file);
    return 0;
}

// Only a chosen file changes the selection; other reports of the slide show, and file 0, are
// ignored.
intptr_t CThumbWindow::OnSlideShowMessage(uintptr_t wParam, intptr_t lParam) {
    const auto file = uint32_t(lParam);
    if (wParam == SlideShowChose && file != 0)
        SelectFiles({file});
    return 0;
}
