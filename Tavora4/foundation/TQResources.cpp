/*
 * Keeps one process-wide set of tables that map ids to icons, cursors, menu makers and accelerator
 * tables. Registering an id again replaces its entry. The methods on the tables share one lock,
 * and lookups return copies, so a caller holds nothing that a later registration could change.
 */
#include "foundation/TQResources.h"

#include <QAction>
#include <QMenu>
#include <map>
#include <mutex>
#include <utility>

namespace {

struct SResourceTables {
    std::mutex lock;
    std::map<uint32_t, QIcon> icons;
    std::map<uint32_t, CTQResources::MenuMaker> menus;
    std::map<uint32_t, CTQResources::AccelTable> accelerators;
    std::map<uint32_t, QCursor> cursors;
};

SResourceTables& Tables() {
    // Built at the first call, so a registration that runs during static initialisation finds the
    // tables ready.
    static SResourceTables tables;
    return tables;
}

} // namespace

void CTQResources::RegisterIcon(uint32_t id, const QIcon& icon) {
    const std::lock_guard guard(Tables().lock);
    Tables().icons[id] = icon;
}

QIcon CTQResources::Icon(uint32_t id) {
    const std::lock_guard guard(Tables().lock);
    const auto it = Tables().icons.find(id);
    return it == Tables().icons.end() ? QIcon() : it->second;
}

void CTQResources::RegisterCursor(uint32_t id, const QCursor& cursor) {
    const std::lock_guard guard(Tables().lock);
    Tables().cursors[id] = cursor;
}

QCursor CTQResources::Cursor(uint32_t id) {
    const std::lock_guard guard(Tables().lock);
    const auto it = Tables().cursors.find(id);
    return it == Tables().cursors.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

bool CTQResources::HasCursor(uint32_t id) {
    const std::lock_guard guard(Tables().lock);
    // Tells a registered cursor from the arrow that Cursor falls back to.
    return Tables().cursors.count(id) != 0;
}

CTQResources::MenuMaker CTQResources::RegisterMenu(uint32_t id, MenuMaker maker) {
    const std::lock_guard guard(Tables().lock);
    // For a new id the index operator first creates an empty maker, which is then what the
    // exchange returns.
    return std::exchange(Tables().menus[id], std::move(maker));
}

std::unique_ptr<QMenu> CTQResources::Menu(uint32_t id) {
    MenuMaker maker;
    {
        const std::lock_guard guard(Tables().lock);
        const auto it = Tables().menus.find(id);
        if (it == Tables().menus.end())
            return nullptr;
        // The maker is copied out and called after the lock is released: one that fetches an icon
        // or another menu from here would otherwise lock the same mutex twice.
        maker = it->second;
    }
    return maker();
}

void CTQResources::RegisterAccelTable(uint32_t id, AccelTable table) {
    const std::lock_guard guard(Tables().lock);
    Tables().accelerators[id] = std::move(table);
}

std::optional<CTQResources::AccelTable> CTQResources::Accelerators(uint32_t id) {
    const std::lock_guard guard(Tables().lock);
    const auto it = Tables().accelerators.find(id);
    if (it == Tables().accelerators.end())
        return std::nullopt;
    return it->second;
}

uint32_t CTQResources::CommandOf(const QAction* action) {
    // An action without the property gives an invalid variant, which converts to 0.
    return action ? action->property("TQCtrlId").toUInt() : 0;
}
