#pragma once

#include "TQDBRec_3.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CTQBlobStore;
class CTQSelSpreadRead;
class CTQEngine;

// The threads a database engine lends to selection runs for reading similarity records
// ahead. Each thread opens its own connection to the database when it starts (with its
// own page cache, and the file mapped into memory so that a page read is a memory read,
// not a system call and a copy) and its own store object, so reads never take the engine
// lock. The threads live until the engine closes the database, so runs in a row reuse
// them and their connections.
class CTQSelReaders {
public:
    CTQSelReaders(CTQEngine* engine, uint32_t threads);
    CTQSelReaders(const CTQSelReaders&) = delete;
    CTQSelReaders& operator=(const CTQSelReaders&) = delete;
    // Finishes the queued jobs and ends the threads, which close their stores.
    ~CTQSelReaders();

    // Runs the job on one of the threads.
    void Post(std::function<void()> job);
    // Reads the similarity records of the OIDs into consecutive slots, spread over at most
    // threads of the pool (the calling one included); called on one of them, which runs
    // beside (when given) while the others start reading. Stops at the first failure: that
    // key's code, and the slots from that key on are left untouched. 10001 when all were read.
    uint32_t GetShapeData(const uint32_t* oids, size_t count, STQDBRec_3* records, uint32_t threads,
                          const std::function<void()>& beside = {});
    // The same read for a caller that does not look behind a failure: the records go
    // straight into their slots, and slots behind the failing key may be written.
    uint32_t ReadInPlace(const uint32_t* oids, size_t count, STQDBRec_3* records, uint32_t threads,
                         const std::function<void()>& beside = {});
    uint32_t ThreadCount() const { return uint32_t(m_threads.size()); }
    // Reads the records with the calling thread's own store, for a job that reads the
    // records it works on; as ReadShapes. 10000 on a thread that is not one of the pool's.
    uint32_t ReadHere(const uint32_t* oids, size_t count, STQDBRec_3* records);

    // Reads the records one after another with the given store (the caller's own).
    static uint32_t ReadShapes(CTQBlobStore& store, const uint32_t* oids, size_t count, STQDBRec_3* records,
                               size_t& failedAt);

private:
    void ThreadMain(std::latch& opened);
    uint32_t Spread(const std::shared_ptr<CTQSelSpreadRead>& spread, uint32_t threads,
                    const std::function<void()>& beside);
    CTQBlobStore& ThreadStore();
    // Scratch copies for spread reads, kept for the next: one per read at once, instead of
    // fresh memory that the system maps and clears for every batch.
    std::vector<STQDBRec_3> TakeScratch();
    void GiveBackScratch(std::vector<STQDBRec_3> scratch);

    CTQEngine* m_engine;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_ending = false;
    std::vector<std::thread> m_threads;
    std::vector<std::vector<STQDBRec_3>> m_scratch;
};
