/*
 * Builds the context menu for a clicked line of the originals list, shows it and sends the chosen
 * command on. Show selects the line first, has Build assemble the menu from the resource, the
 * folder histories, the scripts and the icons, then updates the entries, tracks the pop-up and
 * dispatches the result. Settings, script manager and main window are each optional, and a missing
 * one only leaves out its part. The menu lives for one call of Show, so the command number is read
 * from the chosen action before it goes.
 */
#include "match/RSOrgControlMenu.h"

#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "WaitCursor.h"
#include "foundation/TQResources.h"
#include "match/RSOrgCommandServices.h"
#include "match/RSOrgControl.h"
#include "match/RSOrgControlCommands.h"
#include "match/ResultWnd.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "scripting/TQScriptManager.h"
#include "shell/ActionCmdUI.h"
#include "shell/ContextMenuEntries.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QMdiArea>
#include <QMenu>

namespace {

// Looks at the direct entries only, not into submenus.
QAction* FindCommand(const QMenu& menu, uint32_t id) {
    for (QAction* action : menu.actions())
        if (CTQResources::CommandOf(action) == id)
            return action;
    return nullptr;
}

} // namespace

CRSOrgControlMenu::CRSOrgControlMenu(CRSOrgControl& list) : m_list(list) {}

// Null also when the first entry is a plain command without a submenu.
QMenu* CRSOrgControlMenu::ImagePopup(const QMenu& menu) {
    const QList<QAction*> actions = menu.actions();
    return actions.isEmpty() ? nullptr : actions.front()->menu();
}

void CRSOrgControlMenu::AddScripts(QMenu& popup, CTQScriptManager& scripts, uint32_t editCommand) {
    std::unique_ptr<QMenu> menu;
    {
        // The block ends the wait cursor once the scripts are loaded and their menu is made.
        const CWaitCursor wait;
        if (scripts.LoadScripts(false) != CTQScriptManager::Loaded)
            return;
        menu.reset(scripts.GetScriptMenu(FirstScriptCommand, true));
    }
    if (!menu || menu->isEmpty())
        return;
    menu->setTitle(LoadTavora4String(ScriptsText));
    // setParent without flags would reset the window flags and the menu would no longer open as a
    // pop-up, so its own are passed along. From here the parent deletes it, and the unique pointer
    // lets go at the insertion.
    menu->setParent(&popup, menu->windowFlags());
    QAction* before = FindCommand(popup, editCommand);
    const QList<QAction*> actions = popup.actions();
    // Position 12 exists only from 13 entries on. In a shorter menu the position stays null and
    // insertMenu appends the scripts at the end.
    if (!before && actions.size() > ScriptsPosition)
        before = actions[ScriptsPosition];
    popup.insertMenu(before, menu.release());
}

std::unique_ptr<QMenu> CRSOrgControlMenu::Build(const CSettings* settings, CTQScriptManager* scripts,
                                                const CMainFrame* frame) {
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::OrgListMenu);
    QMenu* popup = menu ? ImagePopup(*menu) : nullptr;
    if (!popup)
        return nullptr;
    if (settings)
        CContextMenuEntries::FillQuickFolders(*popup, settings->Data.CopyHistory, settings->Data.MoveHistory,
                                              QString());
    if (scripts)
        AddScripts(*popup, *scripts, CRSOrgControlCommands::Edit);
    if (frame)
        frame->AddMenuIcons(menu.get());
    return menu;
}

void CRSOrgControlMenu::Update(QMenu& menu) {
    CContextMenuEntries::Update(menu, [this](CActionCmdUI& ui) {
        return m_list.OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui);
    });
}

void CRSOrgControlMenu::Dispatch(uint32_t command) {
    // Command 0 stands for a menu closed without a choice. What the list does not handle is posted
    // rather than run at once.
    if (command != 0 && !m_list.OnCmdMsg(command, CN_COMMAND, nullptr))
        CTQGUIMessages::PostCommand(command);
}

// Selecting the clicked line does not run the selection change: the matches pane keeps
// the original it shows until the selection changes otherwise.
void CRSOrgControlMenu::Show(const QPoint& at, const QPoint& screen) {
    if (m_list.IsBusy())
        return;
    const int row = m_list.RowAtPoint(at);
    if (row < 0)
        return;
    // The line is selected before the menu is built, because the entries and the commands refer to
    // the selected original.
    m_list.SetCurSel(row);
    if (!m_list.GetItem(row))
        return;
    const CTavoraApp* app = TavoraApp();
    CMainFrame* frame = CMainFrame::Get();
    // Has to outlive the dispatch below: the chosen action belongs to this menu or one of its
    // submenus.
    const std::unique_ptr<QMenu> menu =
        Build(app ? app->GetSettings() : nullptr, frame ? frame->GetScriptManager() : nullptr, frame);
    if (!menu)
        return;
    // The list's window is made the active one before the entries are updated and a command can be
    // posted to the main window.
    if (CResultWnd* window = m_list.GetResultWnd())
        if (QMdiArea* area = window->mdiArea())
            area->setActiveSubWindow(window);
    QMenu* popup = ImagePopup(*menu);
    Update(*popup);
    const auto& track = SRSOrgCommandServices::Get().TrackMenu;
    QAction* chosen = track ? track(*popup, screen) : nullptr;
    Dispatch(chosen ? CTQResources::CommandOf(chosen) : 0);
}
