// The sheet's commands: the toolbar's and the accelerators' handlers and their states.
#include "PSIPTC.h"

#include "DlgPrompt.h"
#include "editors/common/EditorHelp.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQWinEngine.h"
#include "WidgetCmdUI.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>
#include <chrono>

namespace tqeditors {

namespace {

// The last forced update of any sheet: one value for the process.
std::chrono::steady_clock::time_point& LastForcedUpdate() {
    // The reference lets UpdateCommandStates write the time that ForcedUpdate compares.
    static std::chrono::steady_clock::time_point last;
    return last;
}

} // namespace

// The keys go through RunCommand, so a key whose command is disabled at that moment does nothing.
void CPSIPTC::MakeShortcuts() {
    const std::pair<QKeySequence, uint32_t> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_1), IdAllMode},
        {QKeySequence(Qt::CTRL | Qt::Key_Up), IdFirst},
        {QKeySequence(Qt::CTRL | Qt::Key_Left), IdPrevious},
        {QKeySequence(Qt::CTRL | Qt::Key_Right), IdNext},
        {QKeySequence(Qt::CTRL | Qt::Key_Down), IdLast},
        {QKeySequence(Qt::CTRL | Qt::Key_K), IdCopyAll},
        {QKeySequence(Qt::CTRL | Qt::Key_L), IdPasteAll},
        {QKeySequence(Qt::CTRL | Qt::Key_S), IdSave},
    };
    for (const auto& [key, id] : keys) {
        // The shortcut has two owners, the sheet as Qt parent and m_shortcuts. The member is
        // destroyed before the QObject base deletes its children, and a deleted child leaves its
        // parent's list, so it is deleted once.
        auto shortcut = std::make_unique<QShortcut>(key, this);
        // The id is copied into the lambda, since the table it comes from is gone when the key is
        // pressed.
        connect(shortcut.get(), &QShortcut::activated, this, [this, id = id] { RunCommand(id); });
        m_shortcuts.push_back(std::move(shortcut));
    }
}

bool CPSIPTC::HasPrivateClipboard() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromUtf16(ClipboardFormat));
}

// This is the one place that decides what is enabled: the toolbar's display, OnCmdMsg and
// RunCommand all ask it. It changes nothing but the ui object and returns false for an id it does
// not know.
bool CPSIPTC::UpdateCommand(uint32_t id, CCmdUI& ui) const {
    const int count = int(m_fileList.size());
    const bool several = count > 1;
    const bool dbWritable = m_pEngine && m_pEngine->IsMutable();
    // With three files, index 0 allows only forward steps, index 2 only backward ones and index 1
    // both. The all-files mode switches stepping off.
    const bool back = !m_bAllMode && m_nCurrentIndex > 0;
    const bool forward = !m_bAllMode && m_nCurrentIndex < count - 1;
    // In the all-files mode a conversion is possible only when the list holds a single, writable
    // file.
    const bool convert = dbWritable && (!m_bAllMode || (count == 1 && m_bCurrentWritable));
    switch (id) {
    case IdAllMode: ui.Enable(several); ui.SetCheck(m_bAllMode); return true;
    case IdFirst:
    case IdPrevious: ui.Enable(back); return true;
    case IdNext:
    case IdLast: ui.Enable(forward); return true;
    case IdCopyAll: ui.Enable(true); return true;
    case IdPasteAll: ui.Enable(HasPrivateClipboard() && dbWritable); return true;
    case IdUndo: ui.Enable(m_bModified); return true;
    case IdSave:
        // There must be changes in either case. In the all-files mode a mutable engine is enough,
        // even if the current file is read-only; otherwise the current file itself must be
        // writable.
        ui.Enable((dbWritable && m_bAllMode && m_bModified) || (m_bModified && m_bCurrentWritable));
        return true;
    case IdMacToWindows:
    case IdWindowsToMac: ui.Enable(convert); return true;
    case IdReplace:
    case IdUpdateModified:
    case IdKeepExisting:
        ui.Enable(several);
        // The three ids are consecutive and in the order of EWriteMode: IdUpdateModified -
        // IdReplace = 32809 - 32808 = 1 = WriteModified. SelectWriteMode gets its mode by the same
        // subtraction, so ids and enum must change together.
        ui.SetCheck(m_nWriteMode == int(id - IdReplace));
        return true;
    default: return false;
    }
}

// For a code other than the update one, a ui object makes this a mere question whether the id is
// known; without one the command runs. The enabled state is not tested here, that is RunCommand's
// part.
bool CPSIPTC::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && UpdateCommand(id, *ui);
    CCmdUI probe;
    if (!UpdateCommand(id, probe))
        return false;
    if (!ui)
        OnCommand(id);
    return true;
}

// As a frame does for menus and accelerators, a disabled command is not carried out.
void CPSIPTC::RunCommand(uint32_t id) {
    CCmdUI state;
    // The state is worked out afresh and not taken from the buttons, which may lag behind the last
    // change.
    if (!UpdateCommand(id, state) || !state.IsEnabled())
        return;
    OnCommand(id);
    // The command may have changed the file, the mode or the modified flag, on which the other
    // commands' states depend.
    UpdateCommandStates();
}

void CPSIPTC::OnCommand(uint32_t id) {
    switch (id) {
    case IdAllMode: ToggleAllMode(); break;
    case IdFirst: Navigate(NavFirst); break;
    case IdPrevious: Navigate(NavPrevious); break;
    case IdNext: Navigate(NavNext); break;
    case IdLast: Navigate(NavLast); break;
    case IdUndo:
        // Undo reloads the current file; there is no list of single steps to take back.
        Navigate(NavReload);
        SetModified(false);
        break;
    case IdSave: SaveFiles(); break;
    case IdCopyAll: CopyToClipboard(); break;
    case IdPasteAll:
        PasteFromClipboard();
        // The paste changes the record alone, so the visible page has to read it again.
        RefreshActivePage();
        SetModified(true);
        break;
    case IdMacToWindows:
    case IdWindowsToMac:
        ConvertCharset(id == IdWindowsToMac);
        // The caption keeps its look: the conversion is not an edit of the user's.
        m_bModified = true;
        RefreshActivePage();
        break;
    case IdReplace:
    case IdUpdateModified:
    case IdKeepExisting: SelectWriteMode(int(id - IdReplace)); break;
    default: break;
    }
}

void CPSIPTC::ToggleAllMode() {
    m_bAllMode = !m_bAllMode;
    ShowCoachMessage(5001, CDlgPrompt::IconInformation, 0, QStringLiteral("IPTCEdit\\DlgPrompt"), this);
}

void CPSIPTC::SelectWriteMode(int mode) {
    m_nWriteMode = mode;
    // Only the page at index 2 is refreshed for a changed write mode; with another page in front
    // just the member changes.
    if (GetActiveIndex() == 2 && ActivePage())
        ActivePage()->UpdateData(false);
}

void CPSIPTC::UpdateCommandStates() {
    // The time is noted for each full update, also for those after a command, so that ForcedUpdate
    // does not soon repeat it.
    LastForcedUpdate() = std::chrono::steady_clock::now();
    KSWindowMessageEvent::Send(&m_rebar, WM_IDLEUPDATECMDUI, 1, 0);
    KSWindowMessageEvent::Send(&m_toolBar, WM_IDLEUPDATECMDUI, 1, 0);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CPSIPTC::ForcedUpdate() {
    // Input events come in quick succession, so the toolbar is updated at most about once a second
    // from here. If the last full update was 400 ms ago, only the dialog's controls are updated;
    // after 1200 ms the toolbar is too.
    if (std::chrono::steady_clock::now() - LastForcedUpdate() > std::chrono::milliseconds(1000))
        UpdateCommandStates();
    else
        CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

bool CPSIPTC::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events count only for widgets of this window, and only once the sheet is set up.
    if (m_bInitialised && widget && widget->window() == this && CWidgetCmdUI::IsInputEvent(event->type()))
        ForcedUpdate();
    // False lets the event go on to its widget: the filter only watches.
    return false;
}

bool CPSIPTC::event(QEvent* event) {
    // A dialog opened over the sheet hands its Help command here; the window that opened
    // the editor shows the help.
    if (CEditorHelp::IsHelpCommand(event)) {
        CEditorHelp::Request(m_pOwner, CEditorHelp::TopicIPTC);
        return true;
    }
    // The type is tested before the cast, which is valid for this event class only. The command id
    // travels in WParam, and the event counts as handled even when RunCommand finds the command
    // disabled.
    if (event->type() == KSWindowMessageEvent::EventType() &&
        static_cast<KSWindowMessageEvent*>(event)->Message() == CTQGUIMessages::Command()) {
        RunCommand(uint32_t(static_cast<KSWindowMessageEvent*>(event)->WParam()));
        return true;
    }
    const auto handler = [this](uint32_t id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); };
    // The base class sees the event only if it was not a state request answered through OnCmdMsg.
    return CWidgetCmdUI::AnswerUpdateCmdUI(event, handler) || TQPropertySheet::event(event);
}

} // namespace tqeditors
