/*
 * Shifts hue, saturation and value in a single call; the call is skipped only when all three
 * stored amounts are zero.
 */
#include "KSRPOpHSVAdjust.h"

#include "KSPIP.h"

bool KSRPOpHSVAdjust::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_hue == 0 && m_saturation == 0 && m_value == 0)
        return true;
    return image->AdjustHSV(m_hue, m_saturation, m_value);
}

void KSRPOpHSVAdjust::StoreFields(CTQFile& file) const { file << m_hue << m_saturation << m_value; }

void KSRPOpHSVAdjust::LoadFields(KSRPReader& file) { file >> m_hue >> m_saturation >> m_value; }
