#pragma once

#include <QIcon>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;

// The program's icon and menu resources by id. The program's resource tables register
// them at start; a window loads a fresh menu each time it shows one. The command id of a
// menu item is its action's "TQCtrlId" property.
class CTQResources {
public:
    using MenuMaker = std::function<std::unique_ptr<QMenu>()>;

    static void RegisterIcon(uint32_t id, const QIcon& icon);
    // A null icon for an id without one.
    static QIcon Icon(uint32_t id);
    static void RegisterMenu(uint32_t id, MenuMaker maker);
    // The pop-up menu of the id, or null.
    static std::unique_ptr<QMenu> Menu(uint32_t id);
    // The command id of a menu item, 0 when it has none.
    static uint32_t CommandOf(const QAction* action);
};
