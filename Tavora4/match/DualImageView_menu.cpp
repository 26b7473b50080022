#include "match/DualImageView.h"

#include "TQGUIMessages.h"
#include "foundation/TQResources.h"
#include "match/RSOrgControlMenu.h"
#include "res/Tavora4Menus.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QAction>
#include <QMenu>

namespace {

enum : uint32_t { ThumbnailMenu = 161, ReadOnlyToggle = 32931, MatchReadOnlyToggle = 32874 };

// The commands that make no sense for the original, and those for a match.
constexpr uint32_t LeftRemovals[] = {32929, 32969};
constexpr uint32_t RightRemovals[] = {32821, 32903, 32969, 32827, 32941};

// Removes the entry of the command anywhere in the menu; with `separator` the separator
// just before it too.
void RemoveCommand(QMenu& menu, uint32_t id, bool separator) {
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (QMenu* inner = action->menu()) {
            RemoveCommand(*inner, id, separator);
            continue;
        }
        if (CTQResources::CommandOf(action) != id)
            continue;
        if (separator && i > 0 && actions[i - 1]->isSeparator()) {
            menu.removeAction(actions[i - 1]);
            const std::unique_ptr<QAction> goneSeparator(actions[i - 1]);
        }
        menu.removeAction(action);
        const std::unique_ptr<QAction> gone(action);
        return;
    }
}

} // namespace

std::unique_ptr<QMenu> CDualImageView::BuildPaneMenu(int32_t index) const {
    const CTavoraApp* app = TavoraApp();
    const CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (index != 0) {
        std::unique_ptr<QMenu> menu = CTQResources::Menu(ThumbnailMenu);
        if (!menu)
            return nullptr;
        RemoveCommand(*menu, MatchReadOnlyToggle, true);
        for (uint32_t id : RightRemovals)
            RemoveCommand(*menu, id, false);
        if (frame)
            frame->AddMenuIcons(menu.get());
        return menu;
    }
    std::unique_ptr<QMenu> menu = CRSOrgControlMenu::Build(app ? app->GetSettings() : nullptr, nullptr, frame);
    if (!menu)
        return nullptr;
    RemoveCommand(*menu, ReadOnlyToggle, true);
    for (uint32_t id : LeftRemovals)
        RemoveCommand(*menu, id, false);
    return menu;
}

bool CDualImageView::OpenPaneMenu(int32_t index, const QPoint& screen) {
    const CTavoraApp* app = TavoraApp();
    if (!GetPane(index).HasImage() || (app && app->IsIdleLocked()))
        return false;
    const std::unique_ptr<QMenu> menu = BuildPaneMenu(index);
    if (!menu)
        return false;
    QMenu* popup = CRSOrgControlMenu::ImagePopup(*menu);
    const uint32_t command = TrackPaneMenu(popup ? *popup : *menu, screen);
    if (command != 0)
        CTQGUIMessages::PostCommand(command);
    return true;
}

uint32_t CDualImageView::TrackPaneMenu(QMenu& menu, const QPoint& screen) {
    const QAction* chosen = menu.exec(screen);
    return chosen ? CTQResources::CommandOf(chosen) : 0;
}
