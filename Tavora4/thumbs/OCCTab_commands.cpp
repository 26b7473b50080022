// The tabs' reports to the host, the item menus and commands, the tool bar's dialogs and
// the engine's notices.
#include "thumbs/OCCTab.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQWinEngine.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "shell/DlgOCCConfig.h"
#include "shell/DocHint.h"
#include "shell/MainFrame.h"
#include "thumbs/DlgBtnListConfigure.h"
#include "thumbs/OCCCommand.h"

#include <QAction>
#include <QMenu>
#include <utility>

namespace {

// The tracker is a function static, built on first use, so SetMenuTracker can be called at any
// time before or after the first menu. The default shows the menu modally and turns the chosen
// action into its command id.
COCCTab::MenuTracker& Tracker() {
    static COCCTab::MenuTracker tracker = [](QMenu& menu, QPoint screen) {
        return CTQResources::CommandOf(menu.exec(screen));
    };
    return tracker;
}

COCCTab::DialogRunner& Runner() {
    static COCCTab::DialogRunner runner = [](QDialog& dialog) { return dialog.exec(); };
    return runner;
}

// The engine's notice codes after which buttons may point to nothing.
bool DropsTargets(int32_t code) {
    return code == CTQWinEngine::CBFolderRemoved || code == CTQWinEngine::CBGroupRemoved ||
           code == CTQWinEngine::CBGroupChanged || code == CTQWinEngine::CBSplashersChanged;
}

// Copy and Move share the folder menu. Script has none, and its 0 makes ShowItemMenu return before
// it builds a menu.
uint32_t MenuOfKind(EOCCKind kind) {
    switch (kind) {
    case EOCCKind::Assign: return COCCTab::CategoryMenu;
    case EOCCKind::Copy:
    case EOCCKind::Move: return COCCTab::FolderMenu;
    case EOCCKind::Splash: return COCCTab::SplasherMenu;
    case EOCCKind::Script: break;
    }
    return 0;
}

} // namespace

// The exchange hands back the tracker that was in force, so a test can set its own and put the old
// one back afterwards.
COCCTab::MenuTracker COCCTab::SetMenuTracker(MenuTracker tracker) {
    return std::exchange(Tracker(), std::move(tracker));
}

COCCTab::DialogRunner COCCTab::SetDialogRunner(DialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

bool COCCTab::ActiveHasRows() { return List(m_activeKind).count() > 0; }

// Without an engine the answer is false, which disables the commands that need write access.
bool COCCTab::IsMutable() const { return m_engine && m_engine->IsMutable(); }

// The row is looked up in the list of the active kind. A notice whose row has no item, as in an
// empty list, ends here.
void COCCTab::OnListNotify(uint32_t code, const COCCListBox::SNotify& notify) {
    COCCListBox& list = List(m_activeKind);
    const SOCCItem* item = list.count() > 0 ? list.ItemOfRow(notify.row) : nullptr;
    if (!item)
        return;
    switch (code) {
    case COCCListBox::Clicked:
        // The 1 marks a click, which carries command 0; item commands go out with 2 from
        // SendItemCommand.
        SendToHost(1, item, 0);
        update();
        break;
    case COCCListBox::ContextMenu:
        ShowItemMenu(QPoint(notify.x, notify.y));
        update();
        break;
    case COCCListBox::FocusGained:
        ReloadIfNewer();
        break;
    default:
        break;
    }
}

void COCCTab::ShowItemMenu(QPoint screen) {
    const uint32_t id = MenuOfKind(EOCCKind(m_activeKind));
    if (id == 0)
        return;
    Tavora4Menus::Register();
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(id);
    if (!menu)
        return;
    UpdateMenu(*menu);
    const uint32_t command = Tracker()(*menu, screen);
    // The command takes the host's routing back to the bar, as the program's menus do.
    if (command != 0)
        CTQGUIMessages::PostCommand(command, m_pane ? m_pane->parentWidget() : nullptr);
}

void COCCTab::UpdateMenu(QMenu& menu) {
    if (const CMainFrame* frame = CMainFrame::Get())
        frame->AddMenuIcons(&menu);
    // Actions without a command id, and ids OnUpdateCommand does not answer for, keep the state
    // they came with.
    for (QAction* action : menu.actions()) {
        CCmdUI ui;
        ui.m_nID = CTQResources::CommandOf(action);
        if (ui.m_nID != 0 && OnUpdateCommand(ui.m_nID, ui))
            action->setEnabled(ui.IsEnabled());
    }
}

bool COCCTab::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && OnUpdateCommand(id, *ui);
    if (code != CN_COMMAND)
        return false;
    // The probe's state is thrown away: the call only tells whether the id is one of the bar's, so
    // that a foreign id goes back unhandled.
    CCmdUI probe;
    if (!OnUpdateCommand(id, probe))
        return false;
    // A command that arrives with a ui only asks whether it would be handled, so it is confirmed
    // and nothing runs.
    if (ui)
        return true;
    switch (id) {
    case ManageCommand: ManageConfigurations(); break;
    case EditCommand: EditItemList(); break;
    default: SendItemCommand(id); break;
    }
    return true;
}

// The result says whether the id belongs to the bar, not whether it is enabled. A new command must
// be added here, or OnCmdMsg turns it away before its switch.
bool COCCTab::OnUpdateCommand(uint32_t id, CCmdUI& ui) {
    switch (id) {
    case UnassignCommand:
    case UnsplashCommand:
        ui.Enable(IsMutable() && ActiveHasRows());
        return true;
    case SwitchToCategoryCommand:
    case SwitchToFolderCommand:
        ui.Enable(ActiveHasRows());
        return true;
    case ManageCommand:
    case EditCommand:
        ui.Enable(IsMutable());
        return true;
    default:
        return false;
    }
}

// The item is that of the list's current row at the time the command arrives; with no item there,
// nothing is sent.
void COCCTab::SendItemCommand(uint32_t command) {
    COCCListBox& list = List(m_activeKind);
    if (const SOCCItem* item = list.ItemOfRow(list.currentRow()))
        SendToHost(2, item, int(command));
}

void COCCTab::SendToHost(uintptr_t wParam, const SOCCItem* item, int command) {
    QWidget* host = m_pane ? m_pane->parentWidget() : nullptr;
    if (!host)
        return;
    // The record is a local and its address travels in the message, so it is valid only until this
    // method returns. A host that needs it later must copy it.
    const SOCCCommand record{EOCCKind(m_activeKind), item, command};
    KSWindowMessageEvent::Send(host, Message(), wParam, reinterpret_cast<intptr_t>(&record));
}

void COCCTab::EditItemList() {
    const auto kind = EOCCKind(m_activeKind);
    COCCListBox& list = List(m_activeKind);
    // The editor starts from copies of the items, so a cancelled dialog leaves the list and the
    // configuration as they were.
    std::vector<SOCCItem> items;
    items.reserve(size_t(list.count()));
    for (int row = 0; row < list.count(); ++row)
        if (const SOCCItem* item = list.ItemOfRow(row))
            items.push_back(*item);
    CDlgBtnListConfigure editor(m_engine, items, kind, this);
    if (Runner()(editor) != QDialog::Accepted)
        return;
    list.Fill(editor.Items());
    // The bar's configuration takes the new items before it is saved.
    m_config.Items(kind) = editor.Items();
    SaveConfiguration(m_config.Id);
}

void COCCTab::ManageConfigurations() {
    {
        // The dialog gets a pointer to the bar's own configuration. The block destroys it before
        // the reload, which runs whatever the dialog returned and reads the Id only then.
        CDlgOCCConfig manager(m_config.GetDocument(), &m_config, this);
        Runner()(manager);
    }
    LoadConfiguration(m_config.Id);
}

void COCCTab::OnDocumentUpdate(QObject*, intptr_t hint, const CDocHint* object) {
    if (hint == EngineHint && object && object->Class == EngineClass && DropsTargets(object->Code)) {
        RequestReload();
    } else if (hint == OptionsHint) {
        // The lists of the inactive kinds are updated too, so a tab chosen later already has the
        // new background.
        for (const auto& list : m_lists)
            list->UpdateBackground();
    }
}
