#pragma once

#include "TQDBRec_3.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CTQBlobStore;

// One read of similarity records spread over threads. Each thread takes chunks of keys in
// turn and reads them into a scratch copy; chunks are moved into place in key order up to
// the first failing key, so the slots behind it stay as they were. A chunk moves as soon
// as every chunk before it was read whole, copied by whichever thread completed that run,
// outside the lock and beside the reads of later chunks.
class CTQSelSpreadRead {
public:
    // Records read per chunk: small enough to spread a batch, large enough to keep the
    // hand-over cheap. Each chunk is a read transaction of its thread's connection, with
    // a file lock and a look for a journal.
    static constexpr size_t ChunkSize = 256;

    // The scratch copy holds count records; the caller keeps it until Wait returned. Without
    // one the chunks are read in place, and slots behind a failing key may be written.
    CTQSelSpreadRead(const uint32_t* oids, size_t count, STQDBRec_3* records, STQDBRec_3* scratch);
    CTQSelSpreadRead(const CTQSelSpreadRead&) = delete;
    CTQSelSpreadRead& operator=(const CTQSelSpreadRead&) = delete;

    size_t Chunks() const { return m_chunks; }
    // Reads chunks with the thread's store until none is left. A thread that comes after
    // the read ended takes no chunk and touches nothing else.
    void Work(CTQBlobStore& store);
    // Waits until every chunk was read and moved; the first failing key's code, 10001 when
    // all were read.
    uint32_t Wait();

private:
    STQDBRec_3* Slot(size_t index) { return (m_scratch ? m_scratch : m_records) + index; }
    bool Finished() const { return m_read == m_chunks && m_moving == 0; }
    void Record(size_t chunk, uint32_t code, size_t good);
    void MoveReady(std::unique_lock<std::mutex>& lock);

    const uint32_t* m_oids;
    size_t m_count;
    size_t m_chunks;
    STQDBRec_3* m_records;
    STQDBRec_3* m_scratch;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_firstFailure{SIZE_MAX};
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Under the lock: per chunk the records read before its failure and its code.
    std::vector<size_t> m_good;
    std::vector<uint32_t> m_codes;
    size_t m_read = 0;
    size_t m_moved = 0;
    size_t m_moving = 0;
    bool m_stopped = false;
    uint32_t m_code;
};
