/*
 * Holds three HSV parameters as a render-phase step of cost 1, so even a low limit admits it.
 */
#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: hue, saturation and value.
class KSRPOpHSVAdjust : public KSRPOp<KSRPOpHSVAdjust, 200, 1, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    // Load restores these defaults before reading.
    int16_t m_hue = 0;
    int16_t m_saturation = 0;
    int16_t m_value = 0;
};
