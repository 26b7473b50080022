#pragma once

#include "TQDBRec_3.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CTQBlobStore;
class CTQEngine;

// The threads a database engine lends to selection runs for reading similarity records
// ahead. Each thread keeps its own connection to the database (and with it its own page
// cache) and its own store object, so reads never take the engine lock. The threads live
// until the engine closes the database, so runs in a row reuse them and their connections.
class CTQSelReaders {
public:
    CTQSelReaders(CTQEngine* engine, uint32_t threads);
    CTQSelReaders(const CTQSelReaders&) = delete;
    CTQSelReaders& operator=(const CTQSelReaders&) = delete;
    // Finishes the queued jobs and ends the threads, which close their stores.
    ~CTQSelReaders();

    // Runs the job on one of the threads.
    void Post(std::function<void()> job);
    // Reads the similarity records of the OIDs into consecutive slots, spread over the
    // threads; called on one of them. Stops at the first failure: that key's code, and the
    // slots from that key on are left untouched. 10001 when all were read.
    uint32_t GetShapeData(const uint32_t* oids, size_t count, STQDBRec_3* records);
    uint32_t ThreadCount() const { return uint32_t(m_threads.size()); }

    // Reads the records one after another with the given store (the caller's own).
    static uint32_t ReadShapes(CTQBlobStore& store, const uint32_t* oids, size_t count, STQDBRec_3* records,
                               size_t& failedAt);

private:
    void ThreadMain();
    CTQBlobStore& ThreadStore();

    CTQEngine* m_engine;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_ending = false;
    std::vector<std::thread> m_threads;
};
