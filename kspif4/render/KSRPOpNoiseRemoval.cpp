/*
 * Runs up to three smoothing passes in a fixed order: noise removal, median, then Gaussian blur. A
 * pass whose setting is off is skipped, and the first failure stops the rest.
 */
#include "KSRPOpNoiseRemoval.h"

#include "KSPIP.h"

bool KSRPOpNoiseRemoval::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_strength >= 1 && !image->NoiseRemoval(m_strength))
        return false;
    bool result = true;
    if (m_medianSize > 0)
        result = image->Median(m_medianSize);
    if (result && m_blurRadius > 0.0)
        result = image->GaussianBlur(m_blurRadius);
    return result;
}

void KSRPOpNoiseRemoval::StoreFields(CTQFile& file) const { file << m_strength << m_medianSize << m_blurRadius; }

void KSRPOpNoiseRemoval::LoadFields(KSRPReader& file) { file >> m_strength >> m_medianSize >> m_blurRadius; }
