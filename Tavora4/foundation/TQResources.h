#pragma once

#include <QCursor>
#include <QIcon>
#include <QKeyCombination>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;

// The program's icon, menu and accelerator resources by id. The program's resource tables register
// them at start; a window loads a fresh menu each time it shows one. The command id of a
// menu item is its action's "TQCtrlId" property.
class CTQResources {
public:
    using MenuMaker = std::function<std::unique_ptr<QMenu>()>;
    // One key of an accelerator table and the command it gives.
    struct SAccel {
        QKeyCombination key;
        uint32_t command = 0;
    };
    using AccelTable = std::vector<SAccel>;

    static void RegisterIcon(uint32_t id, const QIcon& icon);
    // A null icon for an id without one.
    static QIcon Icon(uint32_t id);
    // A mouse cursor of the program's own; Cursor gives the arrow for an id without one.
    static void RegisterCursor(uint32_t id, const QCursor& cursor);
    static QCursor Cursor(uint32_t id);
    static bool HasCursor(uint32_t id);
    // Returns the maker it replaces, empty for a new id.
    static MenuMaker RegisterMenu(uint32_t id, MenuMaker maker);
    // The pop-up menu of the id, or null.
    static std::unique_ptr<QMenu> Menu(uint32_t id);
    // A window's keyboard table, loaded into its frame while the window has the focus.
    static void RegisterAccelTable(uint32_t id, AccelTable table);
    // The table of the id; empty when none is registered.
    static std::optional<AccelTable> Accelerators(uint32_t id);
    // The command id of a menu item, 0 when it has none.
    static uint32_t CommandOf(const QAction* action);
};
