/*
 * Tints the image with a stored colour; a strength of zero or less leaves it unchanged and
 * succeeds.
 */
#include "KSRPOpTint.h"

#include "KSPIP.h"

bool KSRPOpTint::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    return m_strength <= 0 || image->Tint(m_colour, m_strength);
}

void KSRPOpTint::StoreFields(CTQFile& file) const { file << m_colour << m_strength; }

void KSRPOpTint::LoadFields(KSRPReader& file) { file >> m_colour >> m_strength; }
