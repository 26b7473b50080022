/*
 * Prepares a selection, starts its run and trims the result lists. InitSelection loads the
 * settings records from the selector and lets the checks initialise themselves; Run then hands the
 * engine to a CTQSelRun. ResultCutOff reduces an entry's matches to the best ones and returns the
 * score at the cut, and PrepareResult applies it to a finished entry. Failures are logged and
 * reported as result codes, and InitSelection also turns exceptions into such codes.
 */
#include "TQSelEngine.h"

#include "QDLLogfile.h"
#include "SelFileName.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelRun.h"
#include "TQSelection.h"

#include <algorithm>
#include <functional>
#include <new>
#include <thread>

namespace {

const QString kSource = QStringLiteral("TQSelEngine");
constexpr uint32_t kPlugInAborted = 13001;
constexpr uint32_t kUnsupported = 10008;

template <class Record> void ResetAndLoad(const CTQSelector& selector, Record& record) {
    // The reset comes first because a selector without this feature loads nothing, and the record
    // must then hold its defaults and not the values of the selection before.
    record.Reset();
    CTQMemFile stream;
    if (selector.GetFeature(QString::fromUtf16(Record::Key), stream))
        record.Load(&stream, true);
}

} // namespace

void CTQSelEngine::LogInfo(const QString& text) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddInformal(text, 1, 0, kSource);
}

void CTQSelEngine::LogError(uint32_t code, const QString& text, int line) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, text, line, kSource);
}

int32_t CTQSelEngine::GetTQBitmap(const QString&, CTQBitmap&, bool, int, int, bool) {
    return int32_t(TQErr::Error);
}

// A worker count set in m_workers wins over everything, even for work bound by reading. Otherwise
// the hardware decides, taken as at least 1 because hardware_concurrency() may return 0.
uint32_t CTQSelEngine::Workers(bool readBound) const {
    if (m_workers)
        return m_workers;
    const uint32_t hardware = std::max(1u, std::thread::hardware_concurrency());
    return readBound ? std::min(hardware, RecordWorkers) : hardware;
}

uint32_t CTQSelEngine::InitSelection(const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals) {
    m_resultCode = TQErr::Ok;
    try {
        m_selector = selector;
        m_originalImages = originals;
        m_abortedFlag = false;
        m_ownState = STQSelState();
        m_originalShapes.clear();
        // One original with a URI but no OID is enough to make the whole match external, and the
        // plug-ins are then not initialised.
        m_externalMatch = std::any_of(originals.begin(), originals.end(), [](const STQFileDescriptor& d) {
            return d.Oid == 0 && !d.URI.AsString().isEmpty();
        });
        ResetAndLoad(m_selector, m_limits);
        ResetAndLoad(m_selector, m_match);
        ResetAndLoad(m_selector, m_format);
        SSelFileName fileName;
        fileName.Reset();
        CTQMemFile stream;
        if (m_selector.GetFeature(QString::fromUtf16(SSelFileName::Key), stream)) {
            fileName.Load(&stream, true);
            m_selector.Properties().NeedsOriginals |= fileName.NeedsOriginals;
        }
        // Every check has seen the selector before the first plug-in starts. A plug-in that
        // declines ends the initialisation with code 13001.
        for (const auto& check : m_checks)
            check->Init(m_selector);
        if (!m_externalMatch) {
            for (const auto& check : m_checks) {
                if (!check->InitPlugIns(m_selector, m_originalImages))
                    throw CTQException(kPlugInAborted, 1, kSource, __LINE__);
            }
        }
        // Comes last because InitPlugIns is still given the originals, and because NeedsOriginals
        // may have been switched on by the file name settings above.
        if (!m_selector.Properties().NeedsOriginals)
            m_originalImages.clear();
    } catch (const CTQException& e) {
        m_resultCode = e.GetCode();
        LogError(m_resultCode, QString(), __LINE__);
    } catch (const std::exception&) {
        m_resultCode = TQErr::Framework;
        LogError(m_resultCode, QString(), __LINE__);
    } catch (...) {
        m_resultCode = TQErr::Unknown;
        LogError(m_resultCode, QString(), __LINE__);
    }
    return m_resultCode;
}

uint32_t CTQSelEngine::Run(CTQResultSet& resultSet) {
    CTQSelRun run(*this, resultSet);
    return run.Execute();
}

uint32_t CTQSelEngine::CreateTQFile(const STQFileDescriptor& descriptor, CTQCatFile& file, STQDBRec_3*) {
    if (descriptor.Oid == 0)
        return kUnsupported;
    const uint32_t code = m_engine->GetFile(descriptor.Oid, file);
    if (code != TQErr::Ok)
        LogError(code, QString(), __LINE__);
    return code;
}

uint32_t CTQSelEngine::LoadOrgShapes(CTQResultSet& resultSet) {
    m_resultCode = TQErr::Ok;
    auto& entries = resultSet.Properties().Entries;
    auto compare = [&] {
        // Called before and after loading. A mismatch is reported but does not stop the loop,
        // which is bounded by both sizes; the second call sets the code to Unknown even if a read
        // error had set another.
        if (m_originalShapes.size() != entries.size()) {
            LogError(TQErr::Unknown, QStringLiteral("OrgShapes not matching result size!"), __LINE__);
            m_resultCode = TQErr::Unknown;
        }
    };
    compare();
    for (size_t i = 0; i < entries.size() && i < m_originalShapes.size(); ++i) {
        // An entry without an OID has no record to read; its slot stays as it is.
        if (entries[i].File.Oid() == 0)
            continue;
        const uint32_t code = m_engine->GetShapeData(entries[i].File.Oid(), m_originalShapes[i]);
        if (code != TQErr::Ok) {
            LogError(code, QString(), __LINE__);
            m_resultCode = code;
            break;
        }
    }
    compare();
    return m_resultCode;
}

// Returns the cut on the scale the scores had on entry. Scores 150, 120 and 60 become 100, 80 and
// 40; with two results kept, the last is 80, and 80 * 150 / 100 gives 120. Without matches the cut
// is 0, or MinScore where that limit is active.
double CTQSelEngine::ResultCutOff(STQResultSetEntry& entry) {
    auto& matches = entry.Matches;
    double highest = 0.0;
    for (const auto& match : matches)
        highest = std::max(highest, match.Score);
    const bool rescaled = highest > 100.0;
    if (rescaled) {
        for (auto& match : matches)
            match.Score = match.Score / highest * 100.0;
    }
    const bool minScore = m_limits.Active && m_limits.LimitMode == 1;
    if (minScore)
        std::erase_if(matches, [&](const auto& m) { return m.Score < m_limits.MinScore; });
    // A negative MaxResults counts as 0, which empties the list.
    KeepBest(matches, size_t(std::max(m_limits.MaxResults, 0)));
    // Equal scores keep the order they were found in: ascending OID. A cut meets the list
    // sorted up to the matches found since the last one: only those are sorted, then
    // merged in, which orders as one stable sort of the whole list would.
    const auto byScore = [](const auto& a, const auto& b) { return a.Score > b.Score; };
    // For 90, 70, 80, 75 the sorted part ends before 80; the tail 80, 75 is sorted and merged to
    // 90, 80, 75, 70.
    const auto sortedEnd = std::is_sorted_until(matches.begin(), matches.end(), byScore);
    std::stable_sort(sortedEnd, matches.end(), byScore);
    std::inplace_merge(matches.begin(), sortedEnd, matches.end(), byScore);
    double cutOff = matches.empty() ? 0.0 : matches.back().Score;
    if (rescaled)
        cutOff = cutOff * 100.0 / highest;
    if (minScore)
        cutOff = std::max(cutOff, double(m_limits.MinScore));
    return cutOff;
}

// Keeps, in their order, the matches a stable sort by descending score would put first:
// every score above the keep-th best, and of the scores equal to it the earliest. A cut
// then sorts only what it keeps, not the whole list grown since the last one.
void CTQSelEngine::KeepBest(std::vector<STQResultSetEntry::SMatch>& matches, size_t keep) {
    if (matches.size() <= keep)
        return;
    if (keep == 0) {
        matches.clear();
        return;
    }
    // The scores are copied because nth_element reorders what it works on, while the matches must
    // keep their order. The buffer is a member, so calls on one engine must not overlap.
    m_cutScores.resize(matches.size());
    std::transform(matches.begin(), matches.end(), m_cutScores.begin(), [](const auto& m) { return m.Score; });
    const auto nth = m_cutScores.begin() + std::ptrdiff_t(keep - 1);
    std::nth_element(m_cutScores.begin(), nth, m_cutScores.end(), std::greater<>());
    const double last = *nth;
    // Counts how many places are left for scores equal to the last one. With 80, 90, 80, 70, 80
    // and keep 3, the last score is 80 and one score lies above it, so the first two 80s stay and
    // the third goes.
    size_t equal = keep - size_t(std::count_if(m_cutScores.begin(), nth, [&](double s) { return s > last; }));
    size_t kept = 0;
    for (const auto& m : matches) {
        const bool taken = m.Score > last || (m.Score == last && equal > 0);
        if (!taken)
            continue;
        equal -= m.Score == last ? 1 : 0;
        matches[kept++] = m;
    }
    matches.resize(kept);
}

void CTQSelEngine::PrepareResult(STQResultSetEntry& entry) {
    if (entry.Original.Oid != 0)
        m_engine->Catalog().GetFileURI(entry.Original.Oid, entry.Original.URI);
    // Only the trimming and sorting matter here; the returned cut is not used.
    if (!entry.Matches.empty())
        ResultCutOff(entry);
}
