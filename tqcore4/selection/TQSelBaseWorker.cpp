/*
 * Prepares a worker with the primary's settings, copying plain state and building anew what the
 * worker must own. The primary is only read. Settings are copied before the steps that use them:
 * the file name before its pattern is compiled, the match settings and weights before the matcher
 * is set up.
 */
#include "TQSelBase.h"

void CTQSelBase::InitWorker(const CTQSelBase& primary) {
    m_limits = primary.m_limits;
    m_fileFormat = primary.m_fileFormat;
    m_folders = primary.m_folders;
    m_categories = primary.m_categories;
    m_fileName = primary.m_fileName;
    m_fileSize = primary.m_fileSize;
    m_fileDateTime = primary.m_fileDateTime;
    m_dimensions = primary.m_dimensions;
    m_color = primary.m_color;
    m_match = primary.m_match;
    m_mask = primary.m_mask;
    m_xmp = primary.m_xmp;
    m_distance = primary.m_distance;
    // A compiled pattern serves one thread at a time: each worker compiles its own.
    m_patternHasPoint = primary.m_patternHasPoint;
    m_patternWords = primary.m_patternWords;
    m_requiredWords = primary.m_requiredWords;
    if (m_fileName.Active)
        m_regExp.SetPattern(m_fileName.Pattern, nullptr);
    m_conditions.clear();
    for (const SCondition& condition : primary.m_conditions) {
        // Starting from a new condition keeps the term counters right, as CompileTerms adds to
        // them. Only Props is taken over, because the terms own their patterns through unique
        // pointers.
        SCondition copy;
        copy.Props = condition.Props;
        CompileTerms(copy);
        m_conditions.push_back(std::move(copy));
    }
    m_weights = primary.m_weights;
    m_matcher.Setup(m_match, m_weights);
    m_threshold = primary.m_threshold;
    m_plugIns.clear();
    m_imageTable = primary.m_imageTable;
    m_columns = primary.m_columns;
    m_defaultCells = primary.m_defaultCells;
    m_bufferCells = primary.m_bufferCells;
    m_gps = primary.m_gps;
    m_bulk = primary.m_bulk;
}
