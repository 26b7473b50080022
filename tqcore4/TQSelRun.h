#pragma once

#include "MTEvent.h"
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
#include <vector>

class CTQResultSet;
class CTQSelEngine;
class CTQSelection;
struct STQResultSetEntry;
struct STQSelState;

// One run of a selection engine: the steps of Run, the read-ahead of the candidates'
// records in batches into two halves (batch k is checked while batch k+1 is read), and
// the worker threads that check a batch's candidates. Only the calling thread reports
// progress, logs and appends matches: it merges the candidates in OID order, so any
// number of workers gives the result of one.
class CTQSelRun {
public:
    CTQSelRun(CTQSelEngine& engine, CTQResultSet& resultSet);
    CTQSelRun(const CTQSelRun&) = delete;
    CTQSelRun& operator=(const CTQSelRun&) = delete;
    ~CTQSelRun();

    uint32_t Execute();

    static constexpr size_t BatchSize = 2000;

private:
    struct SBatch {
        size_t First = 0;
        size_t Count = 0;
        uint32_t ShapeCode = 0; // 10001 when every record of the batch was read
        std::vector<STQDBRec_3> Shapes;
        std::vector<CTQCatFile> Files;
        std::vector<uint32_t> FileCodes;
        std::vector<CTQURI> URIs;
    };
    // What checking one candidate gave: its matches per entry, or the code that ends the run.
    struct SOutcome {
        uint32_t Code = 0;
        bool FileFailed = false;
        std::vector<std::pair<uint32_t, double>> Matches;
    };
    class CWorkers;

    void Body();
    void CleanUp();
    void BuildEntries();
    void SelectIdentical(class CBitVector& candidates);
    void MainLoop();
    bool RunBatch(SBatch& batch);
    bool Merge(const SBatch& batch, size_t index, SOutcome& outcome);
    void StartRead(size_t first);
    void ReadBatch(SBatch& batch, size_t first, bool ownThread);
    void ReadFiles(SBatch& batch) const;
    void CheckCandidate(STQSelState& state, const std::vector<CTQSelection*>& checks, SBatch& batch, size_t index,
                        SOutcome& outcome) const;
    bool Progress(uint32_t percent, bool mainLoop);
    void Cancel();
    uint32_t CountOriginals() const;

    CTQSelEngine& m_engine;
    CTQResultSet& m_resultSet;
    std::chrono::steady_clock::time_point m_started;
    bool m_needShapes = false;
    uint32_t m_cutOffInterval = 5000;
    std::vector<uint32_t> m_oids;
    SBatch m_halves[2];
    int m_filling = 1;
    CMTEvent m_readIdle;
    bool m_readAhead = false;
    uint32_t m_readers = 1;
    // The calling thread's own store, for reading inside its open transaction.
    std::unique_ptr<CTQBlobStore> m_ownStore;
    std::vector<SOutcome> m_outcomes;
    std::unique_ptr<CWorkers> m_workers;
    size_t m_done = 0;
    bool m_reportedZero = false;
    uint32_t m_lastPercent = 0;
    std::chrono::steady_clock::time_point m_lastReport;
};
