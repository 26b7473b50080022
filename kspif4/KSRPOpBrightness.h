/*
 * Carries one brightness value that the shared base clones, stores and reloads.
 */
#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: brightness.
class KSRPOpBrightness : public KSRPOp<KSRPOpBrightness, 700, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    // A throw here makes Load return false.
    void LoadFields(KSRPReader& file);

    int16_t m_brightness = 0;
};
