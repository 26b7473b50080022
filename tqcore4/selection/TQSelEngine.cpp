/*
 * Gives access to what a selection is comparing: the current file, its original, their shape
 * records and their histograms. The getters go through State(), which picks the state bound to the
 * calling thread or else the engine's own, so threads that each hold a CStateBinding can share one
 * engine. Missing files and shapes read as empty objects, and histograms are built on first use
 * and kept in the state.
 */
#include "TQSelEngine.h"

#include "TQEngineSelQueries.h"
#include "TQResultCodes.h"
#include "TQSelBase.h"

namespace {

// The state bound to this thread and the engine it serves.
struct SBinding {
    const CTQSelEngine* Engine = nullptr;
    STQSelState* State = nullptr;
};
thread_local SBinding t_binding;

// What a missing original reads as.
const CTQCatFile& EmptyFile() {
    static const CTQCatFile empty;
    return empty;
}

} // namespace

CTQSelEngine::CStateBinding::CStateBinding(const CTQSelEngine& engine, STQSelState& state)
    : m_previousEngine(t_binding.Engine), m_previousState(t_binding.State) {
    t_binding = {&engine, &state};
}

// Puts back the binding found at construction, so nested bindings must end in reverse order, on
// the thread that made them.
CTQSelEngine::CStateBinding::~CStateBinding() {
    t_binding = {m_previousEngine, m_previousState};
}

CTQSelEngine::CTQSelEngine(CTQEngine* engine, std::shared_ptr<CTQSelQueries> queries)
    : m_engine(engine), m_queries(queries ? std::move(queries) : std::make_shared<CTQEngineSelQueries>(engine)),
      m_resultCode(TQErr::Ok) {
    m_checks.push_back(std::make_unique<CTQSelBase>(this));
}

CTQSelEngine::~CTQSelEngine() = default;

bool CTQSelEngine::Feedback(EState, uint32_t) const {
    return true;
}

STQSelState& CTQSelEngine::State() const {
    return t_binding.Engine == this ? *t_binding.State : m_ownState;
}

const CTQCatFile& CTQSelEngine::GetCurrentFile() const {
    const CTQCatFile* file = State().CurrentFile;
    return file ? *file : EmptyFile();
}

const CTQCatFile* CTQSelEngine::GetCurrentOriginal() const {
    const CTQCatFile* original = State().CurrentOriginal;
    return original ? original : &EmptyFile();
}

const STQDBRec_3& CTQSelEngine::GetCurrentShapeInfo() const {
    const STQDBRec_3* shape = State().CurrentShape;
    return shape ? *shape : m_emptyShape;
}

const STQDBRec_3& CTQSelEngine::GetOriginalShapeInfo() const {
    const STQDBRec_3* shape = State().OriginalShapeInfo;
    return shape ? *shape : m_emptyShape;
}

const CHist& CTQSelEngine::GetCurrentHist() const {
    STQSelState& state = State();
    // A count of 0 stands for "not built yet". A change of CurrentShape goes unnoticed here, so
    // whoever sets a new shape must also empty the histogram.
    if (state.CurrentHist.Count == 0)
        state.CurrentHist.Build(GetCurrentShapeInfo().MatchInfo, m_match.Weighting);
    return state.CurrentHist;
}

const CHist& CTQSelEngine::GetOriginalHist(double& selfValue) const {
    STQSelState& state = State();
    // One histogram is kept per entry number, with 0 as the key when there is no entry; its
    // intersection with itself is stored along with it.
    const uint32_t key = state.CurrentEntry ? state.CurrentEntry->Number : 0;
    auto [it, added] = state.HistCache.try_emplace(key);
    if (added) {
        it->second.Hist.Build(GetOriginalShapeInfo().MatchInfo, m_match.Weighting);
        it->second.SelfValue = it->second.Hist.Intersect(it->second.Hist);
    }
    selfValue = it->second.SelfValue;
    return it->second.Hist;
}
