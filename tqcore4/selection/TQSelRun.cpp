#include "TQSelRun.h"

#include "BitVector.h"
#include "QDLLogfile.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMatchPlugIn.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSQLite.h"
#include "TQSelBase.h"
#include "TQSelEngine.h"
#include "TQSelQueries.h"
#include "TQSelReaders.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kMatchFinishFailed = 13000;

[[noreturn]] void Throw(uint32_t code, int line) {
    throw CTQException(code, 1, QStringLiteral("TQSelEngine"), line);
}

// The cut-off interval: how many matches past MaxResults an original may collect before
// its list is trimmed; fewer the more originals share the memory.
uint32_t CutOffInterval(size_t originals, int32_t maxResults) {
    if (maxResults > 1000)
        return 1000;
    if (originals > 2000)
        return 100;
    if (originals > 500)
        return 200;
    if (originals > 100)
        return 500;
    if (originals > 10)
        return 1000;
    if (originals > 5)
        return 3000;
    return 5000;
}

} // namespace

// The threads that check a batch's candidates beside the calling thread, each with a state
// and check objects of its own. They take the candidates in slices of a few, in turn; the
// calling thread waits for each slice in OID order. Slices rather than single candidates
// keep the hand-over (and the wake-ups of the calling thread) to one per slice.
class CTQSelRun::CWorkers {
public:
    static constexpr size_t SliceSize = 16;

    CWorkers(CTQSelRun& run, uint32_t count, const std::vector<CTQSelBase*>& primaries) : m_run(run) {
        m_ready = std::make_unique<std::atomic<uint8_t>[]>(Slices(BatchSize));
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
    CWorkers(const CWorkers&) = delete;
    CWorkers& operator=(const CWorkers&) = delete;
    ~CWorkers() {
        {
            std::lock_guard lock(m_lock);
            m_quit = true;
        }
        m_start.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void Start(SBatch& batch) {
        for (size_t s = 0; s < Slices(batch.Count); ++s)
            m_ready[s].store(0, std::memory_order_relaxed);
        m_next.store(0);
        m_stop.store(false);
        {
            std::lock_guard lock(m_lock);
            m_batch = &batch;
            m_busy = m_threads.size();
            ++m_generation;
        }
        m_start.notify_all();
    }
    void WaitFor(size_t index) { m_ready[index / SliceSize].wait(0, std::memory_order_acquire); }
    // Stops handing out candidates (with stop) and waits until every worker is idle.
    void Finish(bool stop) {
        if (stop)
            m_stop.store(true);
        std::unique_lock lock(m_lock);
        m_idle.wait(lock, [&] { return m_busy == 0; });
    }

private:
    static size_t Slices(size_t count) { return (count + SliceSize - 1) / SliceSize; }

    void Main(uint32_t w) {
        STQSelState state;
        CTQSelEngine::CStateBinding binding(m_run.m_engine, state);
        std::vector<CTQSelection*> checks;
        for (const auto& check : m_checks[w])
            checks.push_back(check.get());
        uint64_t seen = 0;
        for (;;) {
            SBatch* batch = nullptr;
            {
                std::unique_lock lock(m_lock);
                m_start.wait(lock, [&] { return m_quit || m_generation != seen; });
                if (m_quit)
                    return;
                seen = m_generation;
                batch = m_batch;
            }
            for (size_t s; !m_stop.load(std::memory_order_relaxed) && (s = m_next.fetch_add(1)) < Slices(batch->Count);) {
                const size_t end = std::min(batch->Count, (s + 1) * SliceSize);
                for (size_t i = s * SliceSize; i < end && !m_stop.load(std::memory_order_relaxed); ++i)
                    m_run.CheckCandidate(state, checks, *batch, i, m_run.m_outcomes[i]);
                m_ready[s].store(1, std::memory_order_release);
                m_ready[s].notify_one();
            }
            std::lock_guard lock(m_lock);
            if (--m_busy == 0)
                m_idle.notify_all();
        }
    }

    CTQSelRun& m_run;
    std::vector<std::vector<std::unique_ptr<CTQSelBase>>> m_checks;
    std::vector<std::thread> m_threads;
    std::unique_ptr<std::atomic<uint8_t>[]> m_ready;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_start;
    std::condition_variable m_idle;
    SBatch* m_batch = nullptr;
    size_t m_busy = 0;
    uint64_t m_generation = 0;
    bool m_quit = false;
};

CTQSelRun::CTQSelRun(CTQSelEngine& engine, CTQResultSet& resultSet) : m_engine(engine), m_resultSet(resultSet) {
    m_readIdle.Create(nullptr, QString(), true, true);
}

CTQSelRun::~CTQSelRun() = default;

uint32_t CTQSelRun::CountOriginals() const {
    return uint32_t(m_engine.m_originalImages.size());
}

uint32_t CTQSelRun::Execute() {
    CTQSelEngine& e = m_engine;
    e.LogInfo(QStringLiteral("Selection Run started"));
    m_started = Clock::now();
    e.m_abortedFlag = false;
    e.m_resultCode = TQErr::Ok;
    e.m_ownState = STQSelState();
    m_resultSet.Clear();
    e.m_originalShapes.clear();
    m_needShapes = e.m_selector.NeedsTQShapeData();
    m_resultSet.Properties().LimitFlag = e.m_limits.OnlyWithMatches != 0;
    if (e.m_selector.Properties().NeedsOriginals && e.m_originalImages.empty())
        return TQErr::Error;
    try {
        Body();
    } catch (const CTQException& ex) {
        e.m_resultCode = ex.GetCode();
        e.LogError(e.m_resultCode, QString(), __LINE__);
    } catch (const std::exception&) {
        e.m_resultCode = TQErr::Framework;
        e.LogError(e.m_resultCode, QString(), __LINE__);
    } catch (...) {
        e.m_resultCode = TQErr::Unknown;
        e.LogError(e.m_resultCode, QStringLiteral("..."), __LINE__);
    }
    CleanUp();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started).count();
    e.LogInfo(QStringLiteral("Selection Run completed in %1 ms").arg(uint32_t(elapsed)));
    return e.m_resultCode;
}

void CTQSelRun::Body() {
    CTQSelEngine& e = m_engine;
    const uint32_t n = CountOriginals();
    e.Feedback(CTQSelEngine::StateStart, n);
    CBitVector candidates;
    if (const uint32_t code = e.m_engine->GetFiles(candidates); code != TQErr::Ok)
        Throw(code, __LINE__);
    m_cutOffInterval = CutOffInterval(n, e.m_limits.MaxResults);
    e.Feedback(CTQSelEngine::StatePreSelect, std::max(n, 1u) * candidates.Count());
    for (const auto& check : e.m_checks)
        check->PreSelect(candidates);
    BuildEntries();
    const auto mainState = [&] {
        e.Feedback(CTQSelEngine::StateProgress, 100);
        e.Feedback(CTQSelEngine::StateMain, std::max(n, 1u) * candidates.Count());
    };
    if (e.m_abortedFlag)
        mainState();
    else if (e.m_limits.IdenticalOnly)
        SelectIdentical(candidates);
    if (e.m_abortedFlag) {
        mainState();
        return;
    }
    m_oids.clear();
    m_oids.reserve(candidates.Count());
    candidates.ForEachSet([&](uint32_t oid) { m_oids.push_back(oid); });
    if (!e.m_limits.IdenticalOnly && m_needShapes && e.m_selector.Properties().NeedsOriginals) {
        if (const uint32_t code = e.LoadOrgShapes(m_resultSet); code != TQErr::Ok) {
            e.LogError(code, QStringLiteral("Failed to load original shape info cache"), __LINE__);
            Throw(code, __LINE__);
        }
    }
    e.Feedback(CTQSelEngine::StateProgress, 100);
    e.Feedback(CTQSelEngine::StateMain, std::max(n, 1u) * uint32_t(m_oids.size()));
    e.LogInfo(QStringLiteral("  Preselection finished"));
    MainLoop();
    e.LogInfo(QStringLiteral("  Main Selection finished"));
    if (e.m_resultCode != TQErr::Ok || e.m_abortedFlag)
        return;
    auto& entries = m_resultSet.Properties().Entries;
    e.Feedback(CTQSelEngine::StateSorting, uint32_t(entries.size()));
    e.Feedback(CTQSelEngine::StateProgress, 0);
    e.LogInfo(QStringLiteral("Sorting and preparing %1 result sets").arg(entries.size()));
    m_lastReport = Clock::now();
    m_lastPercent = 0;
    for (size_t done = 0; done < entries.size() && !e.m_abortedFlag; ++done) {
        e.PrepareResult(entries[done]);
        Progress(uint32_t(std::min<size_t>(80, (done + 1) * 80 / entries.size())), false);
    }
    e.Feedback(CTQSelEngine::StateProgress, 80);
    if (e.m_abortedFlag)
        return;
    if (e.m_limits.Active && e.m_limits.OnlyWithMatches)
        std::erase_if(entries, [](const STQResultSetEntry& entry) { return entry.Matches.empty(); });
    e.Feedback(CTQSelEngine::StateProgress, 95);
    uint32_t number = 0;
    for (STQResultSetEntry& entry : entries)
        entry.Number = ++number;
    e.Feedback(CTQSelEngine::StateProgress, 100);
    e.Feedback(CTQSelEngine::StateSorted, 0);
}

void CTQSelRun::BuildEntries() {
    CTQSelEngine& e = m_engine;
    auto& entries = m_resultSet.Properties().Entries;
    if (!e.m_selector.Properties().NeedsOriginals) {
        STQResultSetEntry& entry = entries.emplace_back();
        entry.Number = 1;
        return;
    }
    const uint32_t n = CountOriginals();
    m_lastReport = Clock::now();
    m_lastPercent = 0;
    uint32_t done = 0;
    for (const STQFileDescriptor& original : e.m_originalImages) {
        STQResultSetEntry& entry = entries.emplace_back();
        entry.Original = original;
        entry.Number = ++done;
        uint32_t code = TQErr::Ok;
        if (original.Oid != 0 || e.m_limits.IdenticalOnly) {
            code = e.CreateTQFile(original, entry.File, nullptr);
            if (original.Oid != 0)
                e.m_originalShapes.emplace_back();
        } else {
            STQDBRec_3 shape{};
            code = e.CreateTQFile(original, entry.File, &shape);
            e.m_originalShapes.push_back(shape);
        }
        if (code != TQErr::Ok)
            Throw(code, __LINE__);
        const uint32_t p = std::min(100u, done * 100 / n);
        if (p != m_lastPercent || Clock::now() - m_lastReport >= std::chrono::seconds(5)) {
            m_lastPercent = p;
            m_lastReport = Clock::now();
            if (!e.Feedback(CTQSelEngine::StateProgress, p > 10 ? p - 10 : 0)) {
                Cancel();
                return;
            }
        }
    }
}

void CTQSelRun::SelectIdentical(CBitVector& candidates) {
    CTQSelEngine& e = m_engine;
    std::vector<uint32_t> crcs;
    crcs.reserve(candidates.Count());
    uint32_t code = TQErr::Ok;
    candidates.ForEachSet([&](uint32_t oid) {
        CTQCatFile file;
        if (code == TQErr::Ok && (code = e.m_engine->GetFile(oid, file)) == TQErr::Ok)
            crcs.push_back(file.Properties().CRC);
    });
    if (code != TQErr::Ok)
        Throw(code, __LINE__);
    std::sort(crcs.begin(), crcs.end());
    const auto& entries = m_resultSet.Properties().Entries;
    const size_t divisor = std::max<size_t>(1, size_t(double(entries.size()) * 1.1));
    uint32_t last = 0;
    CBitVector same;
    for (size_t k = 0; k < entries.size(); ++k) {
        const uint32_t p = uint32_t(std::min<size_t>(100, k * 100 / divisor));
        if ((k < 100 || k % 100 == 0) && p >= last + 5) {
            last = p;
            if (!e.Feedback(CTQSelEngine::StateProgress, p)) {
                Cancel();
                return;
            }
        }
        const auto& props = entries[k].File.Properties();
        if (!std::binary_search(crcs.begin(), crcs.end(), props.CRC))
            continue;
        CBitVector files;
        if (const uint32_t found = e.m_engine->Catalog().GetFilesForCRC(props.CRC, props.FileSize, files);
            found != TQErr::Ok)
            Throw(found, __LINE__);
        same |= files;
    }
    candidates &= same;
}

void CTQSelRun::MainLoop() {
    CTQSelEngine& e = m_engine;
    std::vector<CTQSelBase*> primaries;
    bool cloneable = true;
    for (const auto& check : e.m_checks) {
        auto* base = dynamic_cast<CTQSelBase*>(check.get());
        cloneable = cloneable && base && !base->PlugInsActive();
        primaries.push_back(base);
    }
    const uint32_t workers = cloneable ? e.Workers() : 1;
    // As many threads read a batch as check one: one worker reads with one read-ahead
    // thread, and more workers are not left waiting for a few readers.
    m_readers = workers;
    m_outcomes.resize(workers > 1 ? BatchSize : 1);
    if (workers > 1)
        m_workers = std::make_unique<CWorkers>(*this, workers, primaries);
    // A thread inside its own transaction reads alone: only it sees its writes, and a
    // reader of another connection could wait on its lock.
    m_readAhead = e.m_engine->DB() && e.m_engine->DB()->GetTransactionLevel() == 0;
    if (!m_readAhead) {
        m_ownStore = std::make_unique<CTQBlobStore>();
        m_ownStore->Attach(QStringLiteral("b4ttqd2"), false, e.m_engine->DB());
    }
    m_lastReport = Clock::now();
    m_lastPercent = 0;
    m_reportedZero = false;
    if (m_readAhead && !m_oids.empty())
        StartRead(0);
    for (size_t first = 0; first < m_oids.size() && !e.m_abortedFlag;) {
        if (!m_readAhead) {
            m_filling ^= 1;
            ReadBatch(m_halves[m_filling], first, false);
        }
        m_readIdle.Wait(MTWait::Infinite);
        SBatch& batch = m_halves[m_filling];
        first = batch.First + batch.Count;
        if (m_readAhead && first < m_oids.size())
            StartRead(first);
        if (!RunBatch(batch))
            break;
    }
    if (m_ownStore)
        m_ownStore->Close();
}

void CTQSelRun::StartRead(size_t first) {
    m_filling ^= 1;
    SBatch& batch = m_halves[m_filling];
    m_readIdle.Reset();
    m_engine.m_engine->SelReaders().Post([this, &batch, first] {
        ReadBatch(batch, first, true);
        m_readIdle.Set();
    });
}

void CTQSelRun::ReadBatch(SBatch& batch, size_t first, bool pooled) {
    CTQSelEngine& e = m_engine;
    const size_t count = std::min(BatchSize, m_oids.size() - first);
    batch.First = first;
    batch.Count = count;
    batch.ShapeCode = TQErr::Ok;
    try {
        batch.Files.resize(count);
        batch.FileCodes.resize(count);
        if (e.m_externalMatch)
            batch.URIs.resize(count);
        const auto readFiles = [&] { ReadFiles(batch); };
        if (!m_needShapes) {
            readFiles();
            return;
        }
        batch.Shapes.resize(BatchSize);
        if (pooled) {
            // The catalog records are copied while the other readers read the signatures.
            batch.ShapeCode = e.m_engine->SelReaders().GetShapeData(&m_oids[first], count, batch.Shapes.data(),
                                                                    m_readers, readFiles);
            return;
        }
        size_t failedAt = 0;
        batch.ShapeCode = CTQSelReaders::ReadShapes(*m_ownStore, &m_oids[first], count, batch.Shapes.data(), failedAt);
        readFiles();
    } catch (const CTQException& ex) {
        batch.ShapeCode = ex.GetCode();
    } catch (const std::exception&) {
        batch.ShapeCode = TQErr::Framework;
    } catch (...) {
        batch.ShapeCode = TQErr::Unknown;
    }
}

void CTQSelRun::ReadFiles(SBatch& batch) const {
    const CTQSelEngine& e = m_engine;
    const bool external = e.m_externalMatch;
    // The batch's catalog records come under one hold of the engine lock.
    auto lock = e.m_engine->LockGuard();
    const CTQCatalog& catalog = e.m_engine->Catalog();
    for (size_t i = 0; i < batch.Count; ++i) {
        const uint32_t oid = m_oids[batch.First + i];
        batch.FileCodes[i] = e.m_engine->GetFile(oid, batch.Files[i]);
        if (external)
            catalog.GetFileURI(oid, batch.URIs[i]);
    }
}

bool CTQSelRun::RunBatch(SBatch& batch) {
    CTQSelEngine& e = m_engine;
    if (batch.ShapeCode != TQErr::Ok)
        e.LogError(batch.ShapeCode, QString(), __LINE__);
    if (!m_workers) {
        std::vector<CTQSelection*> checks;
        for (const auto& check : e.m_checks)
            checks.push_back(check.get());
        for (size_t i = 0; i < batch.Count; ++i) {
            CheckCandidate(e.State(), checks, batch, i, m_outcomes[0]);
            if (!Merge(batch, i, m_outcomes[0]))
                return false;
        }
        return true;
    }
    m_workers->Start(batch);
    for (size_t i = 0; i < batch.Count; ++i) {
        m_workers->WaitFor(i);
        if (!Merge(batch, i, m_outcomes[i])) {
            m_workers->Finish(true);
            return false;
        }
    }
    m_workers->Finish(false);
    return true;
}

void CTQSelRun::CheckCandidate(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch,
                               size_t index, SOutcome& outcome) const {
    const CTQSelEngine& e = m_engine;
    outcome.Matches.clear();
    outcome.Code = TQErr::Ok;
    outcome.FileFailed = batch.FileCodes[index] != TQErr::Ok;
    if (outcome.FileFailed) {
        outcome.Code = batch.FileCodes[index];
        return;
    }
    const uint32_t oid = m_oids[batch.First + index];
    state.CurrentOid = oid;
    state.CurrentFile = batch.Files[index];
    state.CurrentShape = nullptr;
    if (m_needShapes) {
        if (batch.ShapeCode == TQErr::Ok)
            state.CurrentShape = &batch.Shapes[index];
        else
            outcome.Code = TQErr::NotFound; // compared against a zeroed record, then the run ends
    }
    state.CurrentHist.Clear();
    state.OriginalShapeInfo = nullptr;
    const auto& entries = m_resultSet.Properties().Entries;
    const bool withOriginals = e.m_selector.Properties().NeedsOriginals;
    const bool identical = e.m_limits.IdenticalOnly != 0;
    const auto& file = state.CurrentFile.Properties();
    for (size_t k = 0; k < entries.size(); ++k) {
        const STQResultSetEntry& entry = entries[k];
        state.CurrentEntry = &entry;
        state.CurrentOriginal = withOriginals ? &entry.File : nullptr;
        double score = 0.0;
        if (withOriginals) {
            if (!identical && m_needShapes && k < e.m_originalShapes.size())
                state.OriginalShapeInfo = &e.m_originalShapes[k];
            const bool self = entry.Original.Oid != 0
                                  ? entry.Original.Oid == oid
                                  : !batch.URIs.empty() && batch.URIs[index] == entry.Original.URI;
            if (self)
                continue;
        }
        if (withOriginals && identical) {
            if (file.CRC != entry.File.Properties().CRC)
                continue;
            score = 100.0;
        } else {
            bool passed = true;
            for (CTQSelection* check : checks) {
                double part = 0.0;
                if (!check->Check(part, 0.0)) {
                    passed = false;
                    break;
                }
                score += part;
            }
            if (!passed)
                continue;
        }
        if (withOriginals && e.m_format.Active && e.m_format.ColorFormatRule == 1 &&
            ((file.Flags ^ entry.File.Properties().Flags) & 1) != 0)
            score *= 0.75;
        outcome.Matches.emplace_back(uint32_t(k), score / double(checks.size()));
    }
}

bool CTQSelRun::Merge(const SBatch& batch, size_t index, SOutcome& outcome) {
    CTQSelEngine& e = m_engine;
    if (outcome.FileFailed) {
        e.LogError(outcome.Code, QString(), __LINE__);
        e.m_resultCode = outcome.Code;
        return false;
    }
    const uint32_t oid = m_oids[batch.First + index];
    const uint32_t folder = batch.Files[index].Properties().FolderOid;
    auto& entries = m_resultSet.Properties().Entries;
    const size_t limit = size_t(m_cutOffInterval) + size_t(std::max(e.m_limits.MaxResults, 0));
    for (const auto& [k, score] : outcome.Matches) {
        STQResultSetEntry& entry = entries[k];
        entry.Matches.push_back({oid, folder, score});
        if (entry.Matches.size() > limit)
            e.ResultCutOff(entry);
    }
    if (outcome.Code != TQErr::Ok) {
        e.LogError(outcome.Code, QStringLiteral("Invalid Object Identifier OID used"), __LINE__);
        e.m_resultCode = outcome.Code;
        return false;
    }
    ++m_done;
    return Progress(uint32_t(std::min<size_t>(100, m_done * 100 / std::max<size_t>(m_oids.size(), 1))), true);
}

bool CTQSelRun::Progress(uint32_t percent, bool mainLoop) {
    CTQSelEngine& e = m_engine;
    const auto now = Clock::now();
    if (mainLoop && !m_reportedZero) {
        m_reportedZero = true;
        m_lastReport = now;
        if (!e.Feedback(CTQSelEngine::StateProgress, 0)) {
            Cancel();
            return false;
        }
    }
    const auto since = now - m_lastReport;
    const bool changed = percent != m_lastPercent && (!mainLoop || since >= std::chrono::seconds(1));
    if (!changed && since < std::chrono::seconds(5))
        return true;
    m_lastPercent = percent;
    m_lastReport = now;
    if (!e.Feedback(CTQSelEngine::StateProgress, percent)) {
        Cancel();
        return false;
    }
    return true;
}

void CTQSelRun::Cancel() {
    m_engine.m_abortedFlag = true;
    m_engine.Feedback(CTQSelEngine::StateAborted, 0);
}

void CTQSelRun::CleanUp() {
    CTQSelEngine& e = m_engine;
    m_readIdle.Wait(MTWait::Infinite);
    m_workers.reset();
    for (SBatch& half : m_halves)
        half = SBatch();
    e.m_originalShapes.clear();
    e.m_ownState = STQSelState();
    if (e.m_resultCode != TQErr::Ok) {
        m_resultSet.Clear();
        e.Feedback(CTQSelEngine::StateProgress, 100);
        e.Feedback(CTQSelEngine::StateFailed, 0);
    } else if (e.m_abortedFlag) {
        e.Feedback(CTQSelEngine::StateProgress, 100);
        e.Feedback(CTQSelEngine::StateAborted, 0);
    } else {
        e.Feedback(CTQSelEngine::StateProgress, 100);
    }
    e.Feedback(CTQSelEngine::StateFinished, 0);
    if (e.m_externalMatch)
        return;
    for (CTQMatchPlugIn* plugIn : e.Queries().GetMatchPlugIns()) {
        if (plugIn->MatchFinish() != 1)
            e.LogError(kMatchFinishFailed, QString(), __LINE__);
    }
}
