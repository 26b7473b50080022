#include "TQSelRunWorkers.h"

#include "TQSelBase.h"
#include "TQSelEngine.h"

#include <algorithm>

CTQSelRun::CWorkers::CWorkers(CTQSelRun& run, uint32_t count, const std::vector<CTQSelBase*>& primaries)
    : m_run(run) {
    for (uint32_t w = 0; w < count; ++w) {
        auto& checks = m_checks.emplace_back();
        for (CTQSelBase* primary : primaries) {
            auto check = std::make_unique<CTQSelBase>(&run.m_engine);
            check->InitWorker(*primary);
            checks.push_back(std::move(check));
        }
    }
    for (uint32_t w = 0; w < count; ++w)
        m_threads.emplace_back(&CWorkers::Main, this, w);
}

CTQSelRun::CWorkers::~CWorkers() {
    Stop();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CTQSelRun::CWorkers::Clear(SBatch& batch) {
    if (!batch.Checked)
        batch.Checked = std::make_unique<std::atomic<uint8_t>[]>(SlicesPerBatch);
    batch.Outcomes.resize(BatchSize);
    for (size_t s = 0; s < SlicesPerBatch; ++s)
        batch.Checked[s].store(0, std::memory_order_relaxed);
}

void CTQSelRun::CWorkers::WaitFor(const SBatch& batch, size_t index) {
    batch.Checked[index / SliceSize].wait(0, std::memory_order_acquire);
}

// A worker waiting for a batch sleeps on its slot's number; the stop changes every
// slot's number, so that no waiter misses it between its test and its sleep.
void CTQSelRun::CWorkers::Stop() {
    m_stop.store(true);
    for (size_t s = 0; s < m_run.m_depth; ++s) {
        m_run.m_slots[s].Loaded.fetch_add(m_run.Batches() + 1);
        m_run.m_slots[s].Loaded.notify_all();
    }
}

bool CTQSelRun::CWorkers::WaitForBatch(const SBatch& slot, size_t number) const {
    for (;;) {
        const size_t loaded = slot.Loaded.load(std::memory_order_acquire);
        if (m_stop.load())
            return false;
        if (loaded == number + 1)
            return true;
        slot.Loaded.wait(loaded, std::memory_order_acquire);
    }
}

void CTQSelRun::CWorkers::Main(uint32_t w) {
    STQSelState state;
    CTQSelEngine::CStateBinding binding(m_run.m_engine, state);
    std::vector<CTQSelection*> checks;
    for (const auto& check : m_checks[w])
        checks.push_back(check.get());
    const size_t batches = m_run.Batches();
    for (size_t s; !m_stop.load(std::memory_order_relaxed) && (s = m_next.fetch_add(1)) < batches * SlicesPerBatch;) {
        const size_t number = s / SlicesPerBatch;
        SBatch& batch = m_run.Slot(number);
        if (!WaitForBatch(batch, number))
            return;
        CheckSlice(state, checks, batch, s % SlicesPerBatch);
    }
}

void CTQSelRun::CWorkers::CheckSlice(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch,
                                     size_t slice) {
    const size_t end = std::min(batch.Count, (slice + 1) * SliceSize);
    for (size_t i = slice * SliceSize; i < end && !m_stop.load(std::memory_order_relaxed); ++i)
        m_run.CheckCandidate(state, checks, batch, i, batch.Outcomes[i]);
    if (slice * SliceSize >= batch.Count)
        return; // past the end of the last batch: never merged
    batch.Checked[slice].store(1, std::memory_order_release);
    batch.Checked[slice].notify_one();
}
