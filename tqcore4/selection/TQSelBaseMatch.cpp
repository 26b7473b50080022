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

int CTQSelBase::DuplicatesSumNeeded() const {
    // Only the match is averaged against MinScore; checks that are averaged before it, or
    // plug-ins, could bring a pair through with a lower match score.
    if (!m_match.Active || m_match.Algorithm != 0 || !m_limits.Active || m_limits.LimitMode != 1 ||
        m_limits.IdenticalOnly || !m_plugIns.empty() || m_color.Active || m_fileDateTime.Active ||
        m_dimensions.Active || m_fileSize.Active || m_fileName.Active)
        return -1;
    // The checks before the match that are not averaged score at most 100 each.
    int before = 0;
    for (const bool active : {m_limits.Active, m_fileFormat.Active, m_folders.Active, m_categories.Active,
                              m_distance.Active})
        before += active ? 1 : 0;
    // The running average as Check forms it, with the best the checks before can give.
    const auto passes = [&](int sum) {
        double total = 0.0;
        for (int i = 0; i < before; ++i)
            total += 100.0;
        total += sum / 19125.0 * 100.0;
        return !(total / (before + 1) < m_limits.MinScore);
    };
    int needed = 0;
    while (needed <= 19125 && !passes(needed))
        ++needed;
    return needed;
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
