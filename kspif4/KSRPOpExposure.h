#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: exposure in stops: the HSV value times 2 to the exposure.
class KSRPOpExposure : public KSRPOp<KSRPOpExposure, 1600, 1, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    double m_exposure = 0.0;
};
