/*
 * Shifts the image's brightness by one stored amount; zero succeeds at once without a call into
 * the image.
 */
#include "KSRPOpBrightness.h"

#include "KSPIP.h"

bool KSRPOpBrightness::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    return m_brightness == 0 || image->AdjustBrightness(m_brightness);
}

void KSRPOpBrightness::StoreFields(CTQFile& file) const { file << m_brightness; }

void KSRPOpBrightness::LoadFields(KSRPReader& file) { file >> m_brightness; }
