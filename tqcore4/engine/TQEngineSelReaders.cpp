#include "TQEngine.h"

#include "TQSelReaders.h"

#include <algorithm>
#include <thread>

namespace {

// Reads beside the checks gain little beyond a few connections: SQLite's page reads are
// short, and every connection holds a page cache of its own.
constexpr uint32_t MaxReaders = 4;

} // namespace

CTQSelReaders& CTQEngine::SelReaders() {
    Lock lock(m_lock);
    if (!m_selReaders) {
        const uint32_t hardware = std::max(1u, std::thread::hardware_concurrency());
        m_selReaders = std::make_unique<CTQSelReaders>(this, std::min(MaxReaders, hardware));
    }
    return *m_selReaders;
}
