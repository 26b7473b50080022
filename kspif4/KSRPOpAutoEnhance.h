#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: automatic levels and a saturation boost; it never fails, so a failing call does not mark the render as failed.
class KSRPOpAutoEnhance : public KSRPOp<KSRPOpAutoEnhance, 1300, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    uint32_t m_flags = 0;
    double m_clip = 0.01;
    int16_t m_saturationBoost = 10;
};
