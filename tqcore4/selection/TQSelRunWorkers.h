#pragma once

#include "TQSelRun.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class CTQSelBase;

// The threads that check the candidates beside the calling thread, each with a state and
// check objects of its own. They take the run's candidates in slices of a few from one
// cursor over the whole run, in turn, and move on to the next batch as soon as it is read:
// no worker waits for the others at a batch's end, and none sleeps while there is work
// that was read. The calling thread merges each slice once its flag is set.
class CTQSelRun::CWorkers {
public:
    static constexpr size_t SliceSize = 16;
    static constexpr size_t SlicesPerBatch = (BatchSize + SliceSize - 1) / SliceSize;

    CWorkers(CTQSelRun& run, uint32_t count, const std::vector<CTQSelBase*>& primaries);
    CWorkers(const CWorkers&) = delete;
    CWorkers& operator=(const CWorkers&) = delete;
    // Stops handing out slices and joins the threads.
    ~CWorkers();

    // Prepares a slot for the batch that is read into it next.
    static void Clear(SBatch& batch);
    // Waits until the slice that holds the candidate was checked.
    static void WaitFor(const SBatch& batch, size_t index);
    // Stops the workers, also those waiting for a batch to be read.
    void Stop();

private:
    void Main(uint32_t w);
    // Waits until the slot holds the batch; false when the run stops first.
    bool WaitForBatch(const SBatch& slot, size_t number) const;
    void CheckSlice(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch, size_t slice);

    CTQSelRun& m_run;
    std::vector<std::vector<std::unique_ptr<CTQSelBase>>> m_checks;
    std::vector<std::thread> m_threads;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
};
