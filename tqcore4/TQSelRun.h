#pragma once

#include "TQBlobStore.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQURI.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CBitVector;
class CTQResultSet;
class CTQSelDuplicateIndex;
class CTQSelEngine;
class CTQSelection;
struct STQResultSetEntry;
struct STQSelState;

// One run of a selection engine: the steps of Run, the read-ahead of the candidates'
// records in batches into a ring of slots (batch k is checked while the batches after it
// are read), and the worker threads that check the candidates. Only the calling thread
// reports progress, logs and appends matches: it merges the candidates in OID order, so
// any number of workers gives the result of one. Several workers of a run that compares
// similarity records read those records themselves, slice by slice, on the engine's reader
// threads; the batches then carry only the catalog records, which the calling thread reads.
class CTQSelRun {
public:
    CTQSelRun(CTQSelEngine& engine, CTQResultSet& resultSet);
    CTQSelRun(const CTQSelRun&) = delete;
    CTQSelRun& operator=(const CTQSelRun&) = delete;
    ~CTQSelRun();

    uint32_t Execute();

    static constexpr size_t BatchSize = 2000;

private:
    // Batches in the ring of a run with several workers.
    static constexpr size_t ReadAheadDepth = 4;
    // The ring of a run with several workers that reads no similarity records: its one
    // reader runs further ahead, so that a reader or worker that waits a moment for its
    // processor does not hold up the others.
    static constexpr size_t RecordsAheadDepth = 8;
    // What checking one candidate gave: its matches per entry, or the code that ends the run.
    struct SOutcome {
        uint32_t Code = 0;
        bool FileFailed = false;
        std::vector<std::pair<uint32_t, double>> Matches;
    };
    struct SBatch {
        size_t First = 0;
        size_t Count = 0;
        uint32_t ShapeCode = 0; // 10001 when every record of the batch was read
        std::vector<STQDBRec_3> Shapes;
        // Workers that read their own records: per slice the code of its read.
        std::vector<uint32_t> ReadCodes;
        std::vector<CTQCatFile> Files;
        // The characters of the batch's names, end to end, and where each record's ends: the
        // record's name reads them in place, so that no string's shared count passes
        // between the reader and a worker.
        std::vector<QChar> Names;
        std::vector<size_t> NameEnds;
        std::vector<const CTQCatFile*> Found; // the catalog's records while they are copied
        std::vector<uint32_t> FileCodes;
        std::vector<CTQURI> URIs;
        // The workers' outcomes, one per candidate, and per slice a flag set once its
        // outcomes are written.
        std::vector<SOutcome> Outcomes;
        std::unique_ptr<std::atomic<uint8_t>[]> Checked;
        // The number of the batch the slot holds, plus one, once it was read.
        std::atomic<size_t> Loaded{0};
    };
    // What the main loop knows of an entry's matches since its last cut: whether they
    // are the full kept list in order, its size then, its lowest score and the matches
    // left out since because they scored no more.
    struct SKept {
        bool Full = false;
        size_t Size = 0;
        double Floor = 0.0;
        size_t Passed = 0;
    };
    class CWorkers;

    void Body();
    void CleanUp();
    void BuildEntries();
    void PreSelect(CBitVector& candidates);
    void SelectIdentical(CBitVector& candidates);
    void SelectIdenticalByIndex(CBitVector& candidates);
    bool IdenticalProgress(size_t k, size_t count, uint32_t& last);
    void MainLoop();
    void BuildDuplicateIndex();
    // Identical-only runs: the originals by checksum and size, so that a candidate meets
    // only the originals of its own checksum and size instead of every one.
    void BuildChecksumIndex();
    void OriginalsWithChecksum(uint32_t crc, uint32_t size, std::vector<uint32_t>& entries) const;
    bool CheckAlone(size_t number);
    bool MergeChecked(size_t number);
    bool Merge(const SBatch& batch, size_t index, SOutcome& outcome);
    void CutOff(STQResultSetEntry& entry, SKept& kept, size_t keep);
    size_t Batches() const { return (m_oids.size() + BatchSize - 1) / BatchSize; }
    SBatch& Slot(size_t number) { return m_slots[number % m_depth]; }
    void StartRead(size_t number);
    void ReadRequested();
    void ReadInto(size_t number, bool pooled);
    void ReadBatch(SBatch& batch, size_t first, bool ownThread);
    void ReadFiles(SBatch& batch) const;
    void CopyFiles(SBatch& batch) const;
    void WaitForReads();
    // shape: the candidate's similarity record; none where the run reads none, or where it
    // could not be read (the candidate is then compared against a zeroed one and fails).
    void CheckCandidate(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch, size_t index,
                        const STQDBRec_3* shape, SOutcome& outcome) const;
    // The candidate's record as the batch holds it; none where the batch holds none.
    const STQDBRec_3* ShapeOf(const SBatch& batch, size_t index) const;
    bool FailBatch(SBatch& batch, uint32_t code);
    bool Progress(uint32_t percent, bool mainLoop);
    void Cancel();
    uint32_t CountOriginals() const;

    CTQSelEngine& m_engine;
    CTQResultSet& m_resultSet;
    std::chrono::steady_clock::time_point m_started;
    bool m_needShapes = false;
    uint32_t m_cutOffInterval = 5000;
    std::vector<uint32_t> m_oids;
    // Batches read ahead: two for one worker (one checked, one read), more for several, so
    // that the workers run ahead of the merge while the readers run ahead of them.
    std::unique_ptr<SBatch[]> m_slots;
    size_t m_depth = 2;
    size_t m_posted = 0;
    std::mutex m_readLock;
    std::condition_variable m_readDone;
    size_t m_reading = 0;
    bool m_readAhead = false;
    // Catalog records only: one reader at a time reads the batches requested, in order,
    // instead of readers that wait for the engine lock in turn. Under the read lock.
    bool m_oneReader = false;
    size_t m_requested = 0;
    size_t m_nextRead = 0;
    // The workers read the similarity records of the candidates they check (several workers,
    // records needed, no transaction of the calling thread's own).
    bool m_workersRead = false;
    // The calling thread's own store, for reading inside its open transaction.
    std::unique_ptr<CTQBlobStore> m_ownStore;
    SOutcome m_outcome;
    std::unique_ptr<CWorkers> m_workers;
    // The originals by the bound of their duplicate score, when the checks let it decide.
    std::unique_ptr<CTQSelDuplicateIndex> m_near;
    // Checksum and size (one key) and entry number of each original, in that order
    // (identical-only runs).
    std::vector<std::pair<uint64_t, uint32_t>> m_byChecksum;
    std::vector<SKept> m_kept;
    size_t m_done = 0;
    bool m_reportedZero = false;
    uint32_t m_lastPercent = 0;
    std::chrono::steady_clock::time_point m_lastReport;
};
