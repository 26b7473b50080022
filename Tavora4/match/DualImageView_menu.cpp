// The panes' context menus: the original's is the originals list's menu, the match's the
// thumbnail windows' image menu, each without the commands that make no sense for its pane.
// The main window gives the entries their states and takes the chosen command, which it
// routes to the active view.
#include "match/DualImageView.h"

#include "TQGUIMessages.h"
#include "foundation/TQResources.h"
#include "match/RSOrgControlMenu.h"
#include "res/Tavora4Menus.h"
#include "shell/ContextMenuEntries.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QAction>
#include <QMenu>

namespace {

enum : uint32_t { ReadOnlyToggle = 32931, MatchReadOnlyToggle = 32874 };

// The commands that make no sense for the original, and those for a match.
constexpr uint32_t LeftRemovals[] = {32929, 32969};
constexpr uint32_t RightRemovals[] = {32821, 32903, 32969, 32827, 32941};

std::unique_ptr<QMenu> MatchMenu(const CSettings* settings) {
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::ThumbnailMenu);
    QMenu* popup = menu ? CRSOrgControlMenu::ImagePopup(*menu) : nullptr;
    if (!popup)
        return nullptr;
    if (settings)
        CContextMenuEntries::FillQuickFolders(*popup, settings->Data.CopyHistory, settings->Data.MoveHistory,
                                              QString());
    CContextMenuEntries::Remove(*popup, MatchReadOnlyToggle, true);
    for (uint32_t id : RightRemovals)
        CContextMenuEntries::Remove(*popup, id);
    return menu;
}

std::unique_ptr<QMenu> OriginalMenu(const CSettings* settings) {
    std::unique_ptr<QMenu> menu = CRSOrgControlMenu::Build(settings, nullptr, nullptr);
    QMenu* popup = menu ? CRSOrgControlMenu::ImagePopup(*menu) : nullptr;
    if (!popup)
        return nullptr;
    CContextMenuEntries::Remove(*popup, ReadOnlyToggle, true);
    for (uint32_t id : LeftRemovals)
        CContextMenuEntries::Remove(*popup, id);
    return menu;
}

} // namespace

std::unique_ptr<QMenu> CDualImageView::BuildPaneMenu(int32_t index) const {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    std::unique_ptr<QMenu> menu = index == 0 ? OriginalMenu(settings) : MatchMenu(settings);
    if (const CMainFrame* frame = app ? app->GetMainFrame() : nullptr; menu && frame)
        frame->AddMenuIcons(menu.get());
    return menu;
}

bool CDualImageView::OpenPaneMenu(int32_t index, const QPoint& screen) {
    const CTavoraApp* app = TavoraApp();
    if (!GetPane(index).HasImage() || (app && app->IsIdleLocked()))
        return false;
    const std::unique_ptr<QMenu> menu = BuildPaneMenu(index);
    if (!menu)
        return false;
    CContextMenuEntries::ActivateFrame(*this);
    QMenu& popup = *CRSOrgControlMenu::ImagePopup(*menu);
    CContextMenuEntries::Update(popup, {});
    if (const uint32_t command = TrackPaneMenu(popup, screen); command != 0)
        CTQGUIMessages::PostCommand(command);
    return true;
}

uint32_t CDualImageView::TrackPaneMenu(QMenu& menu, const QPoint& screen) {
    const QAction* chosen = menu.exec(screen);
    return chosen ? CTQResources::CommandOf(chosen) : 0;
}
