#pragma once

#include "TQSelRun.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CTQSelBase;
class CTQSelReaders;

// The threads that check the candidates beside the calling thread, each with a state and
// check objects of its own. They take the run's candidates in slices of a few from one
// cursor over the whole run, in turn, and move on to the next batch as soon as it is read:
// no worker waits for the others at a batch's end, and none sleeps while there is work
// that was read. The calling thread merges each slice once its flag is set.
//
// Given the engine's reader threads, the workers run on them and read the similarity
// records of each slice they take with the thread's own connection, then check them while
// they are still in the cache: a record is read from the database once and copied once,
// into a buffer of the worker's own, instead of into the batch and out of it again.
class CTQSelRun::CWorkers {
public:
    static constexpr size_t SliceSize = 16;
    // The slice of a worker that reads its records: each read is a read transaction of the
    // thread's connection (a file lock and a look for a journal), and its records, 400 KB,
    // stay in the core's cache until they are checked.
    static constexpr size_t ReadSliceSize = 250;
    static constexpr size_t MaxSlicesPerBatch = (BatchSize + SliceSize - 1) / SliceSize;

    CWorkers(CTQSelRun& run, uint32_t count, const std::vector<CTQSelBase*>& primaries,
             CTQSelReaders* readers = nullptr);
    CWorkers(const CWorkers&) = delete;
    CWorkers& operator=(const CWorkers&) = delete;
    // Stops handing out slices and waits until every worker has ended.
    ~CWorkers();

    // Prepares a slot for the batch that is read into it next.
    static void Clear(SBatch& batch);
    // Waits until the slice that holds the candidate was checked.
    void WaitFor(const SBatch& batch, size_t index) const;
    // Waits until the first count candidates of the batch were checked; the code of the
    // first slice whose records could not be read, 10001 when all were.
    uint32_t WaitForRecords(const SBatch& batch, size_t count) const;
    // Stops the workers, also those waiting for a batch to be read.
    void Stop();

private:
    void Main(uint32_t w);
    // Waits until the slot holds the batch; false when the run stops first.
    bool WaitForBatch(const SBatch& slot, size_t number) const;
    void CheckSlice(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch, size_t slice);
    void ReadAndCheckSlice(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch,
                           size_t slice, std::vector<STQDBRec_3>& records);
    void Checked(SBatch& batch, size_t slice) const;
    void Ended();

    CTQSelRun& m_run;
    CTQSelReaders* m_readers;
    size_t m_slice;
    size_t m_slicesPerBatch;
    std::vector<std::vector<std::unique_ptr<CTQSelBase>>> m_checks;
    std::vector<std::thread> m_threads;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    // Workers on the reader threads that have not ended yet.
    std::mutex m_endLock;
    std::condition_variable m_ended;
    size_t m_running = 0;
};
