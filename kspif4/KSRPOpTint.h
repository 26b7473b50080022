#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: a tint towards one colour.
class KSRPOpTint : public KSRPOp<KSRPOpTint, 1400, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    uint32_t m_colour = 39372;
    int16_t m_strength = 0;
};
