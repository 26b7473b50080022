#include "TQEngine.h"

#include "TQSelReaders.h"

#include <algorithm>
#include <thread>

CTQSelReaders& CTQEngine::SelReaders() {
    Lock lock(m_lock);
    if (!m_selReaders) {
        // One reader per hardware thread: a run with many workers is bound by reading.
        m_selReaders = std::make_unique<CTQSelReaders>(this, std::max(1u, std::thread::hardware_concurrency()));
    }
    return *m_selReaders;
}
