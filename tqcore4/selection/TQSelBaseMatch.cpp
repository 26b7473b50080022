#include "TQSelBase.h"

#include "TQSelEngine.h"

#include <algorithm>

bool CTQSelBase::CheckMatch(double& score) {
    const STQDBRec_3& reference = m_engine->GetOriginalShapeInfo();
    const STQDBRec_3& candidate = m_engine->GetCurrentShapeInfo();
    score = 0.0;
    switch (m_match.Algorithm) {
    case 0:
        score = MatchDuplicates(reference, candidate);
        break;
    case 1:
        score = MatchHistogram(reference, candidate);
        break;
    case 2:
        if (m_match.ShapeMode == 0)
            score = MatchCSQuick(reference, candidate);
        else if (m_match.ShapeMode == 1)
            score = MatchCSFuzzy(reference, candidate);
        break;
    default:
        break;
    }
    if (m_match.Algorithm != 0 && m_match.ColorWeight > 29)
        score = (MatchHistogram(reference, candidate) + score) * 0.5;
    return true;
}

bool CTQSelBase::CheckColor(double& score) {
    score = CTQSelMatcher::Color(m_color, m_engine->GetCurrentShapeInfo().MatchInfo);
    return true;
}

double CTQSelBase::MatchDuplicates(const STQDBRec_3& reference, const STQDBRec_3& candidate) const {
    return m_matcher.Duplicates(reference.MatchInfo, candidate.MatchInfo);
}

// The engine builds both histograms from the records it holds for the pair.
double CTQSelBase::MatchHistogram(const STQDBRec_3&, const STQDBRec_3&) const {
    double self = 0.0;
    const CHist& original = m_engine->GetOriginalHist(self);
    const CHist& current = m_engine->GetCurrentHist();
    if (!(self > 0.0))
        return 0.0;
    return std::min(100.0, original.Intersect(current) / self * 100.0);
}

double CTQSelBase::MatchCSQuick(const STQDBRec_3& reference, const STQDBRec_3& candidate) const {
    return m_matcher.Quick(reference.MatchInfo, candidate.MatchInfo);
}

double CTQSelBase::MatchCSFuzzy(const STQDBRec_3& reference, const STQDBRec_3& candidate) const {
    return m_matcher.Fuzzy(reference.MatchInfo, candidate.MatchInfo);
}
