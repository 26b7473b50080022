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
#include "TQSelDuplicateIndex.h"
#include "TQSelEngine.h"
#include "TQSelQueries.h"
#include "TQSelReaders.h"
#include "TQSelRunWorkers.h"

#include <algorithm>
#include <cstdint>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kMatchFinishFailed = 13000;

// The key under which identical files meet: checksum and size.
uint64_t ChecksumKey(uint32_t crc, uint32_t size) { return uint64_t(crc) << 32 | size; }

// The clock of the progress reports, read once per merged candidate: the coarse clock
// costs a fraction of the precise one, and its few milliseconds do not matter to reports
// a second apart. It counts from the same start as the steady clock.
Clock::time_point ReportClock() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return Clock::time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

// Records and names fetched ahead of their copies, far enough for the memory to answer and
// near enough to be still in the cache.
constexpr size_t RecordsAhead = 16;
constexpr size_t NamesAhead = 8;

// Copies a catalog record but for its name, which the batch holds apart.
void CopyRecord(const CTQCatFile& from, QString name, CTQCatFile& to) {
    static_assert(sizeof(CTQCatFile::SData) == 96, "a fact added to the record is copied here too");
    to.Oid() = from.Oid();
    const auto& f = from.Properties();
    auto& t = to.Properties();
    t.Name = std::move(name);
    t.ImageDate = f.ImageDate;
    t.FolderOid = f.FolderOid;
    t.Width = f.Width;
    t.Height = f.Height;
    t.FileSize = f.FileSize;
    t.FormatId = f.FormatId;
    t.CRC = f.CRC;
    t.Added = f.Added;
    t.Modified = f.Modified;
    t.BitsPerPixel = f.BitsPerPixel;
    t.LegacyDate = f.LegacyDate;
    t.VersionOriginal = f.VersionOriginal;
    t.Flags = f.Flags;
    t.VersionTag = f.VersionTag;
    t.Reserved = f.Reserved;
}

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

CTQSelRun::CTQSelRun(CTQSelEngine& engine, CTQResultSet& resultSet) : m_engine(engine), m_resultSet(resultSet) {}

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
    // An identical-only run over originals asks the checksum index for its candidates once
    // the originals' records are read; every other run starts from every file.
    const bool byIndex = e.m_checksumIndex && e.m_limits.IdenticalOnly && e.m_selector.Properties().NeedsOriginals;
    CBitVector candidates;
    uint32_t files = 0;
    if (byIndex) {
        const auto lock = e.m_engine->LockGuard();
        files = uint32_t(e.m_engine->Catalog().Files().size());
    } else if (const uint32_t code = e.m_engine->GetFiles(candidates); code != TQErr::Ok) {
        Throw(code, __LINE__);
    } else {
        files = candidates.Count();
    }
    m_cutOffInterval = CutOffInterval(n, e.m_limits.MaxResults);
    e.Feedback(CTQSelEngine::StatePreSelect, std::max(n, 1u) * files);
    if (!byIndex)
        PreSelect(candidates);
    BuildEntries();
    BuildChecksumIndex();
    m_kept.assign(m_resultSet.Properties().Entries.size(), SKept());
    const auto mainState = [&] {
        e.Feedback(CTQSelEngine::StateProgress, 100);
        e.Feedback(CTQSelEngine::StateMain, std::max(n, 1u) * candidates.Count());
    };
    if (e.m_abortedFlag)
        mainState();
    else if (byIndex)
        SelectIdenticalByIndex(candidates);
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
    BuildDuplicateIndex();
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
    m_lastReport = ReportClock();
    m_lastPercent = 0;
    // An entry without matches that the run drops needs no address, unless the run is
    // cancelled and keeps it.
    const bool dropEmpty = e.m_limits.Active && e.m_limits.OnlyWithMatches;
    size_t prepared = 0;
    for (; prepared < entries.size() && !e.m_abortedFlag; ++prepared) {
        if (!dropEmpty || !entries[prepared].Matches.empty())
            e.PrepareResult(entries[prepared]);
        Progress(uint32_t(std::min<size_t>(80, (prepared + 1) * 80 / entries.size())), false);
    }
    e.Feedback(CTQSelEngine::StateProgress, 80);
    if (e.m_abortedFlag) {
        for (size_t k = 0; dropEmpty && k < prepared; ++k) {
            if (entries[k].Matches.empty())
                e.PrepareResult(entries[k]);
        }
        return;
    }
    if (dropEmpty)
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
    // An identical-only run compares checksums: its originals need no similarity records,
    // which would take 1.6 KB each.
    const bool identical = e.m_limits.IdenticalOnly != 0;
    entries.reserve(n);
    if (!identical)
        e.m_originalShapes.reserve(n);
    m_lastReport = ReportClock();
    m_lastPercent = 0;
    uint32_t done = 0;
    for (const STQFileDescriptor& original : e.m_originalImages) {
        STQResultSetEntry& entry = entries.emplace_back();
        entry.Original = original;
        entry.Number = ++done;
        uint32_t code = TQErr::Ok;
        if (original.Oid != 0 || identical) {
            code = e.CreateTQFile(original, entry.File, nullptr);
            if (original.Oid != 0 && !identical)
                e.m_originalShapes.emplace_back();
        } else {
            STQDBRec_3 shape{};
            code = e.CreateTQFile(original, entry.File, &shape);
            e.m_originalShapes.push_back(shape);
        }
        if (code != TQErr::Ok)
            Throw(code, __LINE__);
        const uint32_t p = std::min(100u, done * 100 / n);
        if (p != m_lastPercent || ReportClock() - m_lastReport >= std::chrono::seconds(5)) {
            m_lastPercent = p;
            m_lastReport = ReportClock();
            if (!e.Feedback(CTQSelEngine::StateProgress, p > 10 ? p - 10 : 0)) {
                Cancel();
                return;
            }
        }
    }
}

void CTQSelRun::SelectIdentical(CBitVector& candidates) {
    CTQSelEngine& e = m_engine;
    const auto& entries = m_resultSet.Properties().Entries;
    // The candidates' checksums spare index look-ups only where the originals outnumber
    // the candidates; a few originals go straight to the index, never over every file.
    std::vector<uint32_t> crcs;
    const bool filter = entries.size() > candidates.Count();
    if (filter) {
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
    }
    uint32_t last = 0;
    CBitVector same;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (!IdenticalProgress(k, entries.size(), last))
            return;
        const auto& props = entries[k].File.Properties();
        if (filter && !std::binary_search(crcs.begin(), crcs.end(), props.CRC))
            continue;
        CBitVector files;
        if (const uint32_t found = e.m_engine->Catalog().GetFilesForCRC(props.CRC, props.FileSize, files);
            found != TQErr::Ok)
            Throw(found, __LINE__);
        same |= files;
    }
    candidates &= same;
}

// The files of each checksum and size of the originals, asked of the catalog's index once
// per distinct key: no walk over every file, and a thousand copies of one file cost one
// look-up. The pre-selection then narrows them as it narrows every file.
void CTQSelRun::SelectIdenticalByIndex(CBitVector& candidates) {
    CTQSelEngine& e = m_engine;
    std::vector<uint32_t> oids;
    uint32_t last = 0;
    for (size_t k = 0; k < m_byChecksum.size(); ++k) {
        if (!IdenticalProgress(k, m_byChecksum.size(), last))
            return;
        const uint64_t key = m_byChecksum[k].first;
        if (k > 0 && m_byChecksum[k - 1].first == key)
            continue;
        const auto lock = e.m_engine->LockGuard();
        e.m_engine->Catalog().AddFilesForCRC(uint32_t(key >> 32), uint32_t(key), oids);
    }
    std::sort(oids.begin(), oids.end());
    oids.erase(std::unique(oids.begin(), oids.end()), oids.end());
    candidates = oids;
    PreSelect(candidates);
}

void CTQSelRun::PreSelect(CBitVector& candidates) {
    for (const auto& check : m_engine.m_checks)
        check->PreSelect(candidates);
}

// Reports the progress of the look-ups at the k-th of count; false once the run is
// cancelled.
bool CTQSelRun::IdenticalProgress(size_t k, size_t count, uint32_t& last) {
    const size_t divisor = std::max<size_t>(1, size_t(double(count) * 1.1));
    const uint32_t p = uint32_t(std::min<size_t>(100, k * 100 / divisor));
    if ((k >= 100 && k % 100 != 0) || p < last + 5)
        return true;
    last = p;
    if (m_engine.Feedback(CTQSelEngine::StateProgress, p))
        return true;
    Cancel();
    return false;
}

void CTQSelRun::BuildChecksumIndex() {
    m_byChecksum.clear();
    if (!m_engine.m_limits.IdenticalOnly || !m_engine.m_selector.Properties().NeedsOriginals)
        return;
    const auto& entries = m_resultSet.Properties().Entries;
    m_byChecksum.reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        const auto& props = entries[k].File.Properties();
        m_byChecksum.emplace_back(ChecksumKey(props.CRC, props.FileSize), uint32_t(k));
    }
    std::sort(m_byChecksum.begin(), m_byChecksum.end());
}

void CTQSelRun::OriginalsWithChecksum(uint32_t crc, uint32_t size, std::vector<uint32_t>& entries) const {
    const uint64_t key = ChecksumKey(crc, size);
    const auto first = std::lower_bound(m_byChecksum.begin(), m_byChecksum.end(), std::make_pair(key, 0u));
    for (auto at = first; at != m_byChecksum.end() && at->first == key; ++at)
        entries.push_back(at->second);
}

// With a duplicate search over originals whose scores the other checks cannot lift, each
// candidate is compared only with the originals whose bound reaches the sum it needs.
void CTQSelRun::BuildDuplicateIndex() {
    CTQSelEngine& e = m_engine;
    m_near.reset();
    const auto& entries = m_resultSet.Properties().Entries;
    if (!e.m_pruned || e.m_limits.IdenticalOnly || !m_needShapes || !e.m_selector.Properties().NeedsOriginals ||
        e.m_originalShapes.size() != entries.size() || entries.empty())
        return;
    // A plug-in sees every pair it is given: none may be left out of its calls.
    for (const auto& check : e.m_checks) {
        const auto* base = dynamic_cast<const CTQSelBase*>(check.get());
        if (!base || base->PlugInsActive())
            return;
    }
    for (const auto& check : e.m_checks) {
        const auto* base = static_cast<const CTQSelBase*>(check.get());
        const int needed = base->DuplicatesSumNeeded();
        if (needed < 0)
            continue;
        m_near = std::make_unique<CTQSelDuplicateIndex>();
        m_near->Build(e.m_originalShapes, base->FindsMirrored(), 19125 - needed);
        return;
    }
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
    // Checked against many originals, a candidate costs its workers more than its reader;
    // an identical-only candidate meets only the originals of its own checksum.
    const bool readBound = !m_needShapes && (m_resultSet.Properties().Entries.size() <= 1 || !m_byChecksum.empty());
    // An identical-only candidate costs a look-up among the originals: without a number
    // set, such a run starts no more workers than it has batches, and none for a single
    // batch, which the calling thread checks sooner than threads would start.
    uint32_t workers = cloneable ? e.Workers(readBound) : 1;
    if (!m_byChecksum.empty() && e.m_workers == 0)
        workers = uint32_t(std::clamp<size_t>(Batches(), 1, workers));
    // One worker checks what one read-ahead thread reads. Several read the similarity records
    // themselves, each on a reader thread with its own connection, so that no record is copied
    // into a batch and out of it again. The catalog's records are read by one thread at a
    // time, under the engine lock.
    m_oneReader = !m_needShapes;
    m_depth = workers == 1 ? 2 : m_oneReader ? RecordsAheadDepth : ReadAheadDepth;
    m_slots = std::make_unique<SBatch[]>(m_depth);
    // A thread inside its own transaction reads alone: only it sees its writes, and a
    // reader of another connection could wait on its lock. The catalog's records of a
    // single batch are read by the calling thread too: no read would overlap the checks.
    m_readAhead = e.m_engine->DB() && e.m_engine->DB()->GetTransactionLevel() == 0 &&
                  (m_needShapes || Batches() > 1);
    if (!m_readAhead && m_needShapes) {
        m_ownStore = std::make_unique<CTQBlobStore>();
        m_ownStore->Attach(QStringLiteral("b4ttqd2"), false, e.m_engine->DB());
    }
    m_workersRead = workers > 1 && m_needShapes && m_readAhead;
    if (workers > 1)
        m_workers = std::make_unique<CWorkers>(*this, workers, primaries,
                                               m_workersRead ? &e.m_engine->SelReaders() : nullptr);
    m_lastReport = ReportClock();
    m_lastPercent = 0;
    m_reportedZero = false;
    for (size_t b = 0; b + 1 < m_depth && b < Batches(); ++b)
        StartRead(b);
    for (size_t b = 0; b < Batches() && !e.m_abortedFlag; ++b) {
        if (!(m_workers ? MergeChecked(b) : CheckAlone(b)))
            break;
    }
    if (m_workers)
        m_workers->Stop();
    WaitForReads();
    if (m_ownStore)
        m_ownStore->Close();
}

// The next batch is read only while this one is checked, as one read-ahead thread would.
bool CTQSelRun::CheckAlone(size_t number) {
    CTQSelEngine& e = m_engine;
    SBatch& batch = Slot(number);
    for (size_t loaded; (loaded = batch.Loaded.load(std::memory_order_acquire)) != number + 1;)
        batch.Loaded.wait(loaded, std::memory_order_acquire);
    StartRead(number + m_depth - 1);
    if (batch.ShapeCode != TQErr::Ok)
        e.LogError(batch.ShapeCode, QString(), __LINE__);
    std::vector<CTQSelection*> checks;
    for (const auto& check : e.m_checks)
        checks.push_back(check.get());
    for (size_t i = 0; i < batch.Count; ++i) {
        CheckCandidate(e.State(), checks, batch, i, ShapeOf(batch, i), m_outcome);
        if (!Merge(batch, i, m_outcome))
            return false;
    }
    return true;
}

// The slot of the batch before is free: its read starts before this batch is merged, so
// the readers stay ahead of the workers.
bool CTQSelRun::MergeChecked(size_t number) {
    CTQSelEngine& e = m_engine;
    StartRead(number + m_depth - 1);
    SBatch& batch = Slot(number);
    // The count is the batch's own: the slot may still hold the one before.
    const size_t count = std::min(BatchSize, m_oids.size() - number * BatchSize);
    // A record that the workers could not read fails the batch before its first candidate
    // is merged, as it fails a batch read whole.
    if (m_workersRead) {
        if (const uint32_t code = m_workers->WaitForRecords(batch, count); code != TQErr::Ok)
            return FailBatch(batch, code);
    }
    for (size_t i = 0; i < count; ++i) {
        m_workers->WaitFor(batch, i);
        if (i == 0 && batch.ShapeCode != TQErr::Ok)
            e.LogError(batch.ShapeCode, QString(), __LINE__);
        if (!Merge(batch, i, batch.Outcomes[i]))
            return false;
    }
    return true;
}

// The first candidate of a batch whose similarity records the workers could not all read,
// checked against a zeroed record as every candidate of such a batch is: the run ends there.
bool CTQSelRun::FailBatch(SBatch& batch, uint32_t code) {
    CTQSelEngine& e = m_engine;
    e.LogError(code, QString(), __LINE__);
    std::vector<CTQSelection*> checks;
    for (const auto& check : e.m_checks)
        checks.push_back(check.get());
    CheckCandidate(e.State(), checks, batch, 0, nullptr, m_outcome);
    return Merge(batch, 0, m_outcome);
}

// Reads the batch into its slot: on a reader thread while the calling thread has no
// transaction open, else at once on the calling thread. Workers that read their own
// similarity records leave the calling thread only the catalog's records to read; it reads
// them there, so that no worker waits on a reader thread for them while the workers fill
// the reader threads.
void CTQSelRun::StartRead(size_t number) {
    if (number >= Batches() || number < m_posted)
        return;
    m_posted = number + 1;
    if (m_workers)
        CWorkers::Clear(Slot(number));
    if (!m_readAhead || m_workersRead) {
        ReadInto(number, false);
        return;
    }
    {
        std::lock_guard lock(m_readLock);
        m_requested = number + 1;
        // The reader at work takes this batch on after the ones before.
        if (m_oneReader && m_reading != 0)
            return;
        ++m_reading;
    }
    const auto ended = [this] {
        std::lock_guard lock(m_readLock);
        --m_reading;
        m_readDone.notify_all();
    };
    try {
        if (m_oneReader) {
            m_engine.m_engine->SelReaders().Post([this] { ReadRequested(); });
            return;
        }
        m_engine.m_engine->SelReaders().Post([this, number, ended] {
            ReadInto(number, true);
            ended();
        });
    } catch (...) {
        ended(); // never posted: the clean-up must not wait for it
        throw;
    }
}

// The one reader of a run's catalog records: reads the batches requested until it has
// caught up with the requests.
void CTQSelRun::ReadRequested() {
    for (;;) {
        size_t number = 0;
        {
            std::lock_guard lock(m_readLock);
            if (m_nextRead == m_requested) {
                --m_reading;
                m_readDone.notify_all();
                return;
            }
            number = m_nextRead++;
        }
        ReadInto(number, true);
    }
}

void CTQSelRun::ReadInto(size_t number, bool pooled) {
    SBatch& batch = Slot(number);
    ReadBatch(batch, number * BatchSize, pooled);
    batch.Loaded.store(number + 1, std::memory_order_release);
    batch.Loaded.notify_all();
}

void CTQSelRun::WaitForReads() {
    std::unique_lock lock(m_readLock);
    m_readDone.wait(lock, [&] { return m_reading == 0; });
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
        if (!m_needShapes || m_workersRead) {
            readFiles();
            return;
        }
        batch.Shapes.resize(BatchSize);
        if (pooled) {
            // One worker's reader copies the catalog records, then reads the signatures. A
            // failed batch is not looked at behind its failure: it is read in place.
            batch.ShapeCode =
                e.m_engine->SelReaders().ReadInPlace(&m_oids[first], count, batch.Shapes.data(), 1, readFiles);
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
    CopyFiles(batch);
    // The names' views are set once their characters have stopped moving, outside the
    // engine lock: the records are the batch's own.
    for (size_t i = 0, start = 0; i < batch.Count; start = batch.NameEnds[i++]) {
        if (batch.NameEnds[i] != start)
            batch.Files[i].Properties().Name =
                QString::fromRawData(batch.Names.data() + start, qsizetype(batch.NameEnds[i] - start));
    }
}

void CTQSelRun::CopyFiles(SBatch& batch) const {
    const CTQSelEngine& e = m_engine;
    const bool external = e.m_externalMatch;
    // The batch's catalog records come under one hold of the engine lock, which every other
    // reader waits for. They are looked up first and copied after, each copy with the
    // records and names a few places ahead already on their way from memory: nearly every
    // copy would otherwise wait for a cold record and a cold name.
    auto lock = e.m_engine->LockGuard();
    const CTQCatalog& catalog = e.m_engine->Catalog();
    auto& found = batch.Found;
    found.resize(batch.Count);
    for (size_t i = 0; i < batch.Count; ++i)
        found[i] = catalog.GetFile(m_oids[batch.First + i]);
    batch.Names.clear();
    batch.NameEnds.resize(batch.Count);
    for (size_t i = 0; i < batch.Count; ++i) {
        if (i + RecordsAhead < batch.Count && found[i + RecordsAhead])
            __builtin_prefetch(found[i + RecordsAhead]);
        if (i + NamesAhead < batch.Count && found[i + NamesAhead])
            __builtin_prefetch(found[i + NamesAhead]->Properties().Name.constData());
        const uint32_t oid = m_oids[batch.First + i];
        if (found[i]) {
            // An empty name has no characters to share: the record keeps its own.
            const QString& name = found[i]->Properties().Name;
            CopyRecord(*found[i], name.isEmpty() ? name : QString(), batch.Files[i]);
            batch.Names.insert(batch.Names.end(), name.cbegin(), name.cend());
            batch.FileCodes[i] = TQErr::Ok;
        } else {
            batch.FileCodes[i] = e.m_engine->GetFile(oid, batch.Files[i]); // its code and log entry
        }
        batch.NameEnds[i] = batch.Names.size();
        if (external)
            catalog.GetFileURI(oid, batch.URIs[i]);
    }
}

const STQDBRec_3* CTQSelRun::ShapeOf(const SBatch& batch, size_t index) const {
    return m_needShapes && batch.ShapeCode == TQErr::Ok ? &batch.Shapes[index] : nullptr;
}

void CTQSelRun::CheckCandidate(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch,
                               size_t index, const STQDBRec_3* shape, SOutcome& outcome) const {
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
    state.CurrentFile = &batch.Files[index];
    state.CurrentShape = shape;
    if (m_needShapes && !shape)
        outcome.Code = TQErr::NotFound; // compared against a zeroed record, then the run ends
    state.CurrentHist.Clear();
    state.OriginalShapeInfo = nullptr;
    const auto& entries = m_resultSet.Properties().Entries;
    const bool withOriginals = e.m_selector.Properties().NeedsOriginals;
    const bool identical = e.m_limits.IdenticalOnly != 0;
    const auto& file = state.CurrentFile->Properties();
    // The originals a pruned search leaves out fail the match check whatever else holds.
    // Identical-only runs meet only the originals of the candidate's checksum.
    std::vector<uint32_t> near;
    const bool byChecksum = withOriginals && identical;
    const bool pruned = !byChecksum && m_near && state.CurrentShape;
    if (pruned)
        m_near->Find(state.CurrentShape->MatchInfo, near);
    else if (byChecksum)
        OriginalsWithChecksum(file.CRC, file.FileSize, near);
    const size_t visits = pruned || byChecksum ? near.size() : entries.size();
    for (size_t visit = 0; visit < visits; ++visit) {
        const size_t k = pruned || byChecksum ? near[visit] : visit;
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
    const size_t keep = size_t(std::max(e.m_limits.MaxResults, 0));
    const size_t limit = size_t(m_cutOffInterval) + keep;
    for (const auto& [k, score] : outcome.Matches) {
        STQResultSetEntry& entry = entries[k];
        SKept& kept = m_kept[k];
        if (kept.Full && score <= kept.Floor)
            ++kept.Passed;
        else
            entry.Matches.push_back({oid, folder, score});
        if (entry.Matches.size() + kept.Passed > limit)
            CutOff(entry, kept, keep);
    }
    if (outcome.Code != TQErr::Ok) {
        e.LogError(outcome.Code, QStringLiteral("Invalid Object Identifier OID used"), __LINE__);
        e.m_resultCode = outcome.Code;
        return false;
    }
    ++m_done;
    return Progress(uint32_t(std::min<size_t>(100, m_done * 100 / std::max<size_t>(m_oids.size(), 1))), true);
}

// A match that scores no more than the last of a full, sorted kept list comes after all of
// them and never returns into it: a cut keeps the best in the order found, scales every
// score alike and drops a score below the minimum only with every lower one. It is only
// counted, so that the cuts come where they came with it; a cut that finds nothing added
// since the last has nothing to change.
void CTQSelRun::CutOff(STQResultSetEntry& entry, SKept& kept, size_t keep) {
    auto& matches = entry.Matches;
    if (!kept.Full || matches.size() != kept.Size)
        m_engine.ResultCutOff(entry);
    kept.Passed = 0;
    kept.Size = matches.size();
    kept.Full = keep > 0 && matches.size() == keep &&
                std::is_sorted(matches.begin(), matches.end(),
                               [](const auto& a, const auto& b) { return a.Score > b.Score; });
    kept.Floor = kept.Full ? matches.back().Score : 0.0;
}

bool CTQSelRun::Progress(uint32_t percent, bool mainLoop) {
    CTQSelEngine& e = m_engine;
    const auto now = ReportClock();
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
    m_workers.reset();
    WaitForReads();
    m_slots.reset();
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
