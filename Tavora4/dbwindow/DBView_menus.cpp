// The drop-down menus of the tool bar: the stored filters, the recent copy and move
// targets and the category splashers. Their commands go through the main window's routing.
#include "dbwindow/DBView.h"

#include "QDLLogfile.h"
#include "TQFilter.h"
#include "TQFilterStore.h"
#include "TQFolder.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"
#include "TQToolBar.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/QuickFolders.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr char16_t Source[] = u"DBView";
constexpr uint32_t MoreText = 509;
constexpr uint32_t EditFiltersText = 3504;
constexpr uint32_t CopyCommand = 32820;
constexpr uint32_t MoveCommand = 32822;
// The number of consecutive commands FillItems treats as list entries, and so the longest list a
// menu can show; the callers cut their lists to it.
constexpr uint32_t MenuItems = 20;

// The pop-up of the menu resource, taken out of its menu; none when either is missing.
std::unique_ptr<QMenu> PopupOf(uint32_t resource, int index) {
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(resource);
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
    // An index past the end gives no pop-up, as does an action that has no submenu.
    QMenu* popup = index < actions.size() ? actions[index]->menu() : nullptr;
    if (!popup)
        return nullptr;
    // The outer menu is destroyed on return and would take a child pop-up with it, so the pop-up
    // is detached first and handed to the caller. Passing its own window flags keeps it a pop-up
    // window, which setParent without flags would not.
    menu->removeAction(actions[index]);
    popup->setParent(nullptr, popup->windowFlags());
    return std::unique_ptr<QMenu>(popup);
}

// Item first + i takes the text i; items whose text is empty or missing go.
void FillItems(QMenu& menu, uint32_t first, const QStringList& texts) {
    // actions() returns a list of its own, so removing actions from the menu does not disturb the
    // loop.
    for (QAction* action : menu.actions()) {
        const uint32_t command = CTQResources::CommandOf(action);
        // Entries outside the range are the menu's fixed ones and stay as they are.
        if (command < first || command >= first + MenuItems)
            continue;
        // With first 100, the item with command 103 takes texts[3]; if there are only three texts,
        // it is removed.
        const qsizetype index = qsizetype(command - first);
        if (index < texts.size() && !texts[index].isEmpty()) {
            action->setText(texts[index]);
        } else {
            // The item leaves the menu at once, while the object itself is deleted later from the
            // event loop.
            menu.removeAction(action);
            action->deleteLater();
        }
    }
}

// Puts a new entry on top. addAction creates it at the end with the menu as its owner; it is then
// moved before the former first entry. In an empty menu there is none, and insertAction appends
// it.
void InsertFirst(QMenu& menu, const QString& text, uint32_t command) {
    QAction* before = menu.actions().isEmpty() ? nullptr : menu.actions().front();
    QAction* action = menu.addAction(text);
    action->setProperty("TQCtrlId", command);
    menu.removeAction(action);
    menu.insertAction(before, action);
}

} // namespace

// Receives each WM_NOTIFY of the view. 0 means the drop-down was taken care of; 1 is returned for
// other notifications, other senders and buttons without a menu here.
intptr_t CDBView::OnDropDown(intptr_t lParam) {
    const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
    if (!record || record->hdr.code != TBN_DROPDOWN || record->hdr.hwndFrom != m_toolBar.get())
        return 1;
    switch (uint32_t(record->iItem)) {
    // Accepted, but no menu is opened from here.
    case ThumbSizeCommand: return 0;
    case SplashersCommand:
    case RedoCopyCommand:
    case RedoMoveCommand:
    case EditFiltersCommand: ShowDropDown(uint32_t(record->iItem)); return 0;
    default: return 1;
    }
}

// The menu lives until the end of this method, and TrackMenu returns only when it has closed. The
// chosen command is posted to the main frame rather than carried out here, so it runs after the
// menu is gone.
void CDBView::ShowDropDown(uint32_t button) {
    std::unique_ptr<QMenu> menu = MakeDropDownMenu(button);
    if (!menu) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddWarning(u"The menu of tool bar button %1 is missing"_qs.arg(button), 1, __LINE__, Source);
        return;
    }
    if (const CMainFrame* frame = CMainFrame::Get())
        frame->AddMenuIcons(menu.get());
    CRect rect;
    m_toolBar->GetItemRect(m_toolBar->CommandToIndex(button), &rect);
    if (const uint32_t command = TrackMenu(*menu, m_toolBar->mapToGlobal(rect.ToQRect().bottomLeft())))
        CTQGUIMessages::PostCommand(command, CMainFrame::Get());
}

uint32_t CDBView::TrackMenu(QMenu& menu, const QPoint& at) {
    const QAction* chosen = menu.exec(at);
    // Closing the menu without a choice gives 0, which ShowDropDown takes as no command.
    return chosen ? CTQResources::CommandOf(chosen) : 0;
}

std::unique_ptr<QMenu> CDBView::MakeDropDownMenu(uint32_t button) {
    switch (button) {
    case SplashersCommand: return MakeSplasherMenu();
    case RedoCopyCommand: return MakeTargetMenu(false);
    case RedoMoveCommand: return MakeTargetMenu(true);
    case EditFiltersCommand: return MakeFilterMenu();
    default: return nullptr;
    }
}

std::unique_ptr<QMenu> CDBView::MakeSplasherMenu() {
    std::unique_ptr<QMenu> menu = PopupOf(Tavora4Menus::SplasherMenu, 0);
    const CTQWinEngine* engine = GetWinEngine();
    if (!menu)
        return nullptr;
    QStringList names;
    // The position in the list decides the command, so the names must keep the engine's order.
    // Without an engine the list stays empty and FillItems removes all the item slots.
    if (engine)
        for (const CTQWinEngine::SGroupSplasher& splasher : engine->GroupSplashers())
            if (names.size() < qsizetype(MenuItems))
                names.push_back(splasher.Name);
    FillItems(*menu, Tavora4Menus::FirstSplasherItem, names);
    return menu;
}

std::unique_ptr<QMenu> CDBView::MakeTargetMenu(bool move) {
    // Both pop-ups come from one resource: copy is the first, move the second.
    std::unique_ptr<QMenu> menu = PopupOf(Tavora4Menus::CopyMoveMenu, move ? 1 : 0);
    if (!menu)
        return nullptr;
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    QStringList targets;
    if (settings)
        targets = (move ? settings->Data.MoveHistory : settings->Data.CopyHistory).mid(0, qsizetype(MenuItems));
    const QString location = ShownFolderLocation();
    for (QString& target : targets)
        if (CQuickFolders::IsShownFolder(target, location))
            target.clear();
    FillItems(*menu, move ? Tavora4Menus::FirstMoveItem : Tavora4Menus::FirstCopyItem, targets);
    InsertFirst(*menu, LoadTavora4String(MoreText), move ? MoveCommand : CopyCommand);
    return menu;
}

std::unique_ptr<QMenu> CDBView::MakeFilterMenu() {
    std::unique_ptr<QMenu> menu = PopupOf(Tavora4Menus::FilterMenu, 0);
    CTQWinEngine* engine = GetWinEngine();
    if (!menu)
        return nullptr;
    QStringList names;
    if (CTQFilterStore* store = engine ? engine->Filters() : nullptr) {
        std::vector<CTQFilter> filters;
        store->GetFilters(filters);
        for (const CTQFilter& filter : filters)
            if (names.size() < qsizetype(MenuItems))
                names.push_back(filter.Name());
    }
    FillItems(*menu, Tavora4Menus::FirstFilterItem, names);
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    // The separator goes in front of the first filter and InsertFirst then puts its entry in front
    // of the separator, so the order is edit entry, separator, filters.
    menu->insertSeparator(first);
    InsertFirst(*menu, LoadTavora4String(EditFiltersText), EditFiltersCommand);
    return menu;
}

QString CDBView::ShownFolderLocation() const {
    const CTQWinEngine* engine = GetWinEngine();
    CTQFolder folder;
    // Only a folder that is showing and can be read has a location; in other cases MakeTargetMenu
    // compares its targets with an empty one.
    if (m_content != FolderContent || !engine || engine->GetFolder(m_folder, folder) != TQErr::Ok)
        return QString();
    return CQuickFolders::Location(folder.URI());
}
