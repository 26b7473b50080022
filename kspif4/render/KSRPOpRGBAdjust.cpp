/*
 * Shifts the red, green and blue channels by stored amounts in one call, which is skipped when all
 * three are zero.
 */
#include "KSRPOpRGBAdjust.h"

#include "KSPIP.h"

bool KSRPOpRGBAdjust::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_red == 0 && m_green == 0 && m_blue == 0)
        return true;
    return image->AdjustRGB(m_red, m_green, m_blue);
}

void KSRPOpRGBAdjust::StoreFields(CTQFile& file) const { file << m_red << m_green << m_blue; }

void KSRPOpRGBAdjust::LoadFields(KSRPReader& file) { file >> m_red >> m_green >> m_blue; }
