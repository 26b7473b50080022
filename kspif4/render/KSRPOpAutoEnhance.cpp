/*
 * Stretches levels with a clip value and then boosts saturation, each step switched by its own
 * flag bit; the stream carries the flags before both settings.
 */
#include "KSRPOpAutoEnhance.h"

#include "KSPIP.h"

bool KSRPOpAutoEnhance::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_flags & 1)
        image->AutoLevel(m_clip);
    if (m_flags & 2)
        image->AdjustHSV(0, m_saturationBoost, 0);
    return true;
}

void KSRPOpAutoEnhance::StoreFields(CTQFile& file) const { file << m_flags << m_clip << m_saturationBoost; }

void KSRPOpAutoEnhance::LoadFields(KSRPReader& file) { file >> m_flags >> m_clip >> m_saturationBoost; }
