/*
 * Keeps one process-wide list of tool-bar resources behind a mutex; Register appends, and Lookup
 * returns a copy, so later registrations cannot move what a caller holds.
 */
#include "TQToolBarResource.h"

#include <mutex>

namespace {

std::mutex g_lock;

std::vector<CTQToolBarResource>& Resources() {
    // Built on first use, so registration during static initialisation finds a constructed list.
    static std::vector<CTQToolBarResource> resources;
    return resources;
}

} // namespace

void CTQToolBarResource::Register(const QString& module, uint32_t id, CSize imageSize,
                                  std::initializer_list<uint32_t> commands) {
    const std::lock_guard lock(g_lock);
    Resources().push_back({module, id, imageSize, commands});
}

std::optional<CTQToolBarResource> CTQToolBarResource::Lookup(uint32_t id) {
    const std::lock_guard lock(g_lock);
    const auto& all = Resources();
    // Searching from the back lets the latest registration of a duplicate id win.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->id == id)
            return *it;
    }
    return std::nullopt;
}
