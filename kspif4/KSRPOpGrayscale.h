#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: grey scale by method 0 (the image object's grey), 1 (no saturation),
// 2 (lightness, multiplied back by amount) or 3 (channel mixer with the three weights in
// percent); other methods change nothing.
class KSRPOpGrayscale
    : public KSRPOp<KSRPOpGrayscale, 1700, 15, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int32_t m_method = 0;
    double m_amount = 100.0;
    int16_t m_red = 40;
    int16_t m_green = 30;
    int16_t m_blue = 30;

private:
    bool Lightness(KSPIP& image) const;
};
