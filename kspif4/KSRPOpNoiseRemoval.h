#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: noise reduction, median and Gaussian blur, in this order.
class KSRPOpNoiseRemoval : public KSRPOp<KSRPOpNoiseRemoval, 1800, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int16_t m_strength = 0;
    int16_t m_medianSize = 0;
    double m_blurRadius = 0.0;
};
