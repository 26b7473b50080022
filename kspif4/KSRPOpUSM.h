#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: unsharp mask on the colour channels (mode 0) or on the lightness alone (mode 1).
class KSRPOpUSM : public KSRPOp<KSRPOpUSM, 300, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int32_t m_mode = 0;
    double m_radius = 1.0;
    uint8_t m_amount = 100;
    uint8_t m_threshold = 1;
};
