#include "TQSelRunWorkers.h"

#include "TQResultCodes.h"
#include "TQSelBase.h"
#include "TQSelEngine.h"
#include "TQSelReaders.h"

#include <algorithm>

CTQSelRun::CWorkers::CWorkers(CTQSelRun& run, uint32_t count, const std::vector<CTQSelBase*>& primaries,
                              CTQSelReaders* readers)
    : m_run(run), m_readers(readers), m_slice(readers ? ReadSliceSize : SliceSize),
      m_slicesPerBatch((BatchSize + m_slice - 1) / m_slice) {
    for (uint32_t w = 0; w < count; ++w) {
        auto& checks = m_checks.emplace_back();
        for (CTQSelBase* primary : primaries) {
            auto check = std::make_unique<CTQSelBase>(&run.m_engine);
            check->InitWorker(*primary);
            checks.push_back(std::move(check));
        }
    }
    if (!m_readers) {
        for (uint32_t w = 0; w < count; ++w)
            m_threads.emplace_back(&CWorkers::Main, this, w);
        return;
    }
    m_running = count;
    for (uint32_t w = 0; w < count; ++w) {
        try {
            m_readers->Post([this, w] {
                Main(w);
                Ended();
            });
        } catch (...) {
            // The workers posted already end before this object goes; the others never run.
            Stop();
            for (uint32_t never = w; never < count; ++never)
                Ended();
            std::unique_lock lock(m_endLock);
            m_ended.wait(lock, [&] { return m_running == 0; });
            throw;
        }
    }
}

CTQSelRun::CWorkers::~CWorkers() {
    Stop();
    for (std::thread& thread : m_threads)
        thread.join();
    std::unique_lock lock(m_endLock);
    m_ended.wait(lock, [&] { return m_running == 0; });
}

// The last this worker touches of the object: the destructor returns only once it let go
// of the lock.
void CTQSelRun::CWorkers::Ended() {
    std::lock_guard lock(m_endLock);
    --m_running;
    m_ended.notify_all();
}

void CTQSelRun::CWorkers::Clear(SBatch& batch) {
    if (!batch.Checked)
        batch.Checked = std::make_unique<std::atomic<uint8_t>[]>(MaxSlicesPerBatch);
    batch.Outcomes.resize(BatchSize);
    batch.ReadCodes.assign(MaxSlicesPerBatch, TQErr::Ok);
    for (size_t s = 0; s < MaxSlicesPerBatch; ++s)
        batch.Checked[s].store(0, std::memory_order_relaxed);
}

void CTQSelRun::CWorkers::WaitFor(const SBatch& batch, size_t index) const {
    batch.Checked[index / m_slice].wait(0, std::memory_order_acquire);
}

uint32_t CTQSelRun::CWorkers::WaitForRecords(const SBatch& batch, size_t count) const {
    const size_t slices = (count + m_slice - 1) / m_slice;
    for (size_t s = 0; s < slices; ++s)
        batch.Checked[s].wait(0, std::memory_order_acquire);
    for (size_t s = 0; s < slices; ++s) {
        if (batch.ReadCodes[s] != TQErr::Ok)
            return batch.ReadCodes[s];
    }
    return TQErr::Ok;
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
    // The records of the slice being checked, kept from slice to slice.
    std::vector<STQDBRec_3> records(m_readers ? m_slice : 0);
    const size_t batches = m_run.Batches();
    for (size_t s; !m_stop.load(std::memory_order_relaxed) && (s = m_next.fetch_add(1)) < batches * m_slicesPerBatch;) {
        const size_t number = s / m_slicesPerBatch;
        SBatch& batch = m_run.Slot(number);
        if (!WaitForBatch(batch, number))
            return;
        if (m_readers)
            ReadAndCheckSlice(state, checks, batch, s % m_slicesPerBatch, records);
        else
            CheckSlice(state, checks, batch, s % m_slicesPerBatch);
    }
}

void CTQSelRun::CWorkers::CheckSlice(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch,
                                     size_t slice) {
    const size_t end = std::min(batch.Count, (slice + 1) * m_slice);
    for (size_t i = slice * m_slice; i < end && !m_stop.load(std::memory_order_relaxed); ++i)
        m_run.CheckCandidate(state, checks, batch, i, m_run.ShapeOf(batch, i), batch.Outcomes[i]);
    Checked(batch, slice);
}

// A slice whose records cannot all be read is not checked: the run ends at its batch's
// first candidate, which the calling thread checks against a zeroed record.
void CTQSelRun::CWorkers::ReadAndCheckSlice(STQSelState& state, const std::vector<CTQSelection*>& checks,
                                            SBatch& batch, size_t slice, std::vector<STQDBRec_3>& records) {
    const size_t first = slice * m_slice;
    const size_t end = std::min(batch.Count, first + m_slice);
    // The store reports every failure of a read as its code.
    uint32_t code = batch.ShapeCode;
    if (code == TQErr::Ok && first < end)
        code = m_readers->ReadHere(&m_run.m_oids[batch.First + first], end - first, records.data());
    batch.ReadCodes[slice] = code;
    for (size_t i = first; code == TQErr::Ok && i < end && !m_stop.load(std::memory_order_relaxed); ++i)
        m_run.CheckCandidate(state, checks, batch, i, &records[i - first], batch.Outcomes[i]);
    Checked(batch, slice);
}

void CTQSelRun::CWorkers::Checked(SBatch& batch, size_t slice) const {
    if (slice * m_slice >= batch.Count)
        return; // past the end of the last batch: never merged
    batch.Checked[slice].store(1, std::memory_order_release);
    batch.Checked[slice].notify_one();
}
