/*
 * Spreads one keyed read over the threads that call Work, while Wait blocks until the outcome is
 * settled. Work claims a chunk through an atomic cursor, Record notes its result under the lock,
 * and MoveReady then advances the in-order frontier m_moved, copying from the scratch records
 * where there are any.
 */
#include "TQSelSpreadRead.h"

#include "TQResultCodes.h"
#include "TQSelReaders.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t Pending = 0;
constexpr uint32_t Skipped = 1;

} // namespace

CTQSelSpreadRead::CTQSelSpreadRead(const uint32_t* oids, size_t count, STQDBRec_3* records, STQDBRec_3* scratch)
    : m_oids(oids), m_count(count), m_chunks((count + ChunkSize - 1) / ChunkSize), m_records(records),
      m_scratch(scratch), m_good(m_chunks, 0), m_codes(m_chunks, Pending), m_code(TQErr::Ok) {}

void CTQSelSpreadRead::Work(CTQBlobStore& store) {
    for (size_t chunk; (chunk = m_next.fetch_add(1)) < m_chunks;) {
        const size_t first = chunk * ChunkSize;
        const size_t n = std::min(ChunkSize, m_count - first);
        size_t good = n;
        uint32_t code = Skipped;
        // Chunks behind a failure known already are not read at all; they never move.
        if (first < m_firstFailure.load())
            code = CTQSelReaders::ReadShapes(store, m_oids + first, n, Slot(first), good);
        if (code == TQErr::Ok)
            good = n;
        else if (code != Skipped) {
            // Lowers the shared first failure to this key; a failed exchange reloads seen, so the
            // loop ends once another thread has set a lower or equal one.
            size_t seen = m_firstFailure.load();
            while (first + good < seen && !m_firstFailure.compare_exchange_weak(seen, first + good)) {
            }
        }
        Record(chunk, code, good);
    }
}

void CTQSelSpreadRead::Record(size_t chunk, uint32_t code, size_t good) {
    std::unique_lock lock(m_lock);
    m_good[chunk] = good;
    m_codes[chunk] = code;
    ++m_read;
    MoveReady(lock);
}

// Hands out the chunks that may move now, in order, and copies each with the lock let go.
void CTQSelSpreadRead::MoveReady(std::unique_lock<std::mutex>& lock) {
    while (!m_stopped && m_moved < m_chunks && m_codes[m_moved] != Pending) {
        const size_t chunk = m_moved++;
        // The failed chunk still moves its m_good records, then ends the moving for good. Skipped
        // chunks lie behind a failure, so their code never becomes m_code.
        if (m_codes[chunk] != TQErr::Ok) {
            m_stopped = true;
            m_code = m_codes[chunk];
        }
        // Counted while the lock is let go, so Finished stays false and Wait cannot return during
        // a copy.
        ++m_moving;
        if (m_scratch) {
            lock.unlock();
            std::memcpy(static_cast<void*>(m_records + chunk * ChunkSize), Slot(chunk * ChunkSize),
                        m_good[chunk] * sizeof(STQDBRec_3));
            lock.lock();
        }
        --m_moving;
    }
    if (Finished())
        m_changed.notify_all();
}

uint32_t CTQSelSpreadRead::Wait() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return Finished(); });
    return m_code;
}
