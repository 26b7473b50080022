/*
 * Changes the image's contrast by one stored amount; zero succeeds at once and leaves the pixels
 * alone.
 */
#include "KSRPOpContrast.h"

#include "KSPIP.h"

bool KSRPOpContrast::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    return m_contrast == 0 || image->AdjustContrast(m_contrast);
}

void KSRPOpContrast::StoreFields(CTQFile& file) const { file << m_contrast; }

void KSRPOpContrast::LoadFields(KSRPReader& file) { file >> m_contrast; }
