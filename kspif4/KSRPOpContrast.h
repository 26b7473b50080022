/*
 * A render-phase step with one contrast value, skipped when the pipeline's cost limit is below 20.
 */
#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: contrast.
class KSRPOpContrast : public KSRPOp<KSRPOpContrast, 600, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int16_t m_contrast = 0;
};
