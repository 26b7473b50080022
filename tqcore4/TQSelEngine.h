#pragma once

#include "Hist.h"
#include "SelFileFormat.h"
#include "SelLimits.h"
#include "SelMatch.h"
#include "TQBase.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFileDescriptor.h"
#include "TQResultSetEntry.h"
#include "TQSelector.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CTQBitmap;
class CTQEngine;
class CTQResultSet;
class CTQSelRun;
class CTQSelection;
class CTQSelQueries;

// What the checks read about the pair being compared: the candidate, the reference
// file (the original) and their similarity records and histograms. Each thread that
// runs checks works on a state of its own; records not given read as zeroed ones.
struct STQSelState {
    uint32_t CurrentOid = 0;
    // The candidate's catalog record, held by the run for the time of its check.
    const CTQCatFile* CurrentFile = nullptr;
    const CTQCatFile* CurrentOriginal = nullptr;
    // The result entry of the original; its Number keys the original's histogram.
    const STQResultSetEntry* CurrentEntry = nullptr;
    const STQDBRec_3* CurrentShape = nullptr;
    const STQDBRec_3* OriginalShapeInfo = nullptr;
    CHist CurrentHist;

    struct SOriginalHist {
        CHist Hist;
        double SelfValue = 0.0;
    };
    std::unordered_map<uint32_t, SOriginalHist> HistCache;
};

// Runs one selection: its checks judge every candidate against every original. The
// checks read the pair through the accessors, which serve the state bound to the
// calling thread, or the engine's own state when none is bound.
class CTQSelEngine : public CTQBase {
public:
    enum EState : uint32_t {
        StateStart = 0,
        StatePreSelect = 1,
        StateMain = 2,
        StateProgress = 3,
        StateFinished = 4,
        StateSorting = 5,
        StateSorted = 6,
        StateFailed = 7,
        StateAborted = 8,
    };

    // Binds a state to the calling thread for this engine while the binding lives.
    class CStateBinding {
    public:
        CStateBinding(const CTQSelEngine& engine, STQSelState& state);
        CStateBinding(const CStateBinding&) = delete;
        CStateBinding& operator=(const CStateBinding&) = delete;
        ~CStateBinding();

    private:
        const CTQSelEngine* m_previousEngine;
        STQSelState* m_previousState;
    };

    // queries: where the checks ask the database; none serves them from the engine.
    explicit CTQSelEngine(CTQEngine* engine, std::shared_ptr<CTQSelQueries> queries = nullptr);
    CTQSelEngine(const CTQSelEngine&) = delete;
    CTQSelEngine& operator=(const CTQSelEngine&) = delete;
    ~CTQSelEngine() override;

    // false cancels the run (progress reports only).
    virtual bool Feedback(EState state, uint32_t value) const;
    virtual bool Aborted() const { return m_abortedFlag; }

    // The candidate; a zeroed record when there is none.
    const CTQCatFile& GetCurrentFile() const;
    // The original being compared; a zeroed record when there is none.
    const CTQCatFile* GetCurrentOriginal() const;
    const std::vector<STQFileDescriptor>& GetOriginalImages() const { return m_originalImages; }
    std::vector<STQFileDescriptor>& GetOriginalImages() { return m_originalImages; }
    const CTQEngine* Engine() const { return m_engine; }
    CTQEngine* Engine() { return m_engine; }
    bool IsExternalMatch() const { return m_externalMatch; }
    const CTQSelector& GetSelector() const { return m_selector; }
    CTQSelQueries& Queries() const { return *m_queries; }
    // The similarity records of the pair; the zeroed EmptyShape where one is missing.
    const STQDBRec_3& GetCurrentShapeInfo() const;
    const STQDBRec_3& GetOriginalShapeInfo() const;
    // The candidate's histogram, built on first use.
    const CHist& GetCurrentHist() const;
    // The original's histogram with its intersection with itself, once per original.
    const CHist& GetOriginalHist(double& selfValue) const;

    STQSelState& State() const;
    const SSelMatch& Match() const { return m_match; }
    SSelMatch& Match() { return m_match; }
    const std::vector<std::unique_ptr<CTQSelection>>& Checks() const { return m_checks; }

    // Running a selection: InitSelection (10001 needed), then Run.
    virtual int32_t GetTQBitmap(const QString& path, CTQBitmap& bitmap, bool flag, int width, int height,
                                bool flag2);
    virtual uint32_t InitSelection(const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals);
    virtual uint32_t Run(CTQResultSet& resultSet);
    // Trims the entry's matches to the limits; the new cut-off score.
    virtual double ResultCutOff(STQResultSetEntry& entry);
    virtual void PrepareResult(STQResultSetEntry& entry);
    // Threads that check candidates (0: one per hardware thread, at most RecordWorkers for
    // a run bound by its reads). Any number gives the same result; a run with a match
    // plug-in checks on one.
    void SetWorkers(uint32_t workers) { m_workers = workers; }
    // The workers of a run; one bound by its reads reads no similarity records and checks
    // each candidate against one original at most.
    uint32_t Workers(bool readBound) const;
    // A run bound by its reads goes at the pace of its one reader of catalog records, which
    // reads one batch at a time under the engine lock; a few workers keep up with it. More
    // only wait for the batches and wake one another.
    static constexpr uint32_t RecordWorkers = 4;
    // Whether a duplicate search compares only the pairs whose bound lets them pass (the
    // default) or every pair. Both give the same result.
    void SetPruned(bool pruned) { m_pruned = pruned; }
    // Whether an identical-only run over originals takes its candidates from the catalog's
    // checksum index (the default) or from every file. Both give the same result.
    void SetChecksumIndex(bool indexed) { m_checksumIndex = indexed; }
    uint32_t ResultCode() const { return m_resultCode; }

protected:
    friend class CTQSelRun;
    // The catalog record of an original; the base engine refuses one outside the database.
    virtual uint32_t CreateTQFile(const STQFileDescriptor& descriptor, CTQCatFile& file, STQDBRec_3* shape);
    uint32_t LoadOrgShapes(CTQResultSet& resultSet);
    void LogInfo(const QString& text) const;
    void LogError(uint32_t code, const QString& text, int line) const;
    void KeepBest(std::vector<STQResultSetEntry::SMatch>& matches, size_t keep);
    uint32_t m_workers = 0;
    bool m_pruned = true;
    bool m_checksumIndex = true;

    CTQEngine* m_engine;
    std::shared_ptr<CTQSelQueries> m_queries;
    bool m_abortedFlag = false;
    uint32_t m_resultCode;
    CTQSelector m_selector;
    std::vector<STQFileDescriptor> m_originalImages;
    bool m_externalMatch = false;
    std::vector<std::unique_ptr<CTQSelection>> m_checks;
    SSelLimits m_limits;
    SSelMatch m_match;
    SSelFileFormat m_format;
    std::vector<STQDBRec_3> m_originalShapes;
    STQDBRec_3 m_emptyShape{};
    mutable STQSelState m_ownState;
    // The scores of a cut, kept between cuts.
    std::vector<double> m_cutScores;
};
