/*
 * Hands the image and the stored exposure to a pixel processor; an exposure of exactly zero
 * returns before one is built.
 */
#include "KSRPOpExposure.h"

#include "KSPIP.h"
#include "PPPIAdjExp.h"

bool KSRPOpExposure::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (m_exposure == 0.0)
        return true;
    PPPIAdjExp exposure(image, m_exposure);
    return exposure.ProcessPixels();
}

void KSRPOpExposure::StoreFields(CTQFile& file) const { file << m_exposure; }

void KSRPOpExposure::LoadFields(KSRPReader& file) { file >> m_exposure; }
