/*
 * Maps nonzero 32-bit numbers to engine pointers in one process-wide table behind a mutex. Add
 * hands out a number and Find turns it back into the pointer until Remove drops it. The table does
 * not own the engines, so an engine must be removed before it is destroyed.
 */
#include "TQWinEngineRegistry.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex lock;
    uint32_t last = 0;
    std::unordered_map<uint32_t, CTQWinEngine*> engines;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

uint32_t TQWinEngineRegistry::Add(CTQWinEngine* engine) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.lock);
    // Numbers are not reused while an engine holds them; 0 stays "none".
    do {
        // After 4294967295 the counter wraps to 0, which is skipped, so 1 is tried next.
        ++registry.last;
    } while (registry.last == 0 || registry.engines.contains(registry.last));
    registry.engines.emplace(registry.last, engine);
    return registry.last;
}

void TQWinEngineRegistry::Remove(uint32_t number) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.lock);
    registry.engines.erase(number);
}

CTQWinEngine* TQWinEngineRegistry::Find(uint32_t number) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.lock);
    const auto found = registry.engines.find(number);
    return found == registry.engines.end() ? nullptr : found->second;
}
