/*
 * Keeps three channel balances, which a clone copies while starting disabled.
 */
#pragma once

#include "KSRPOp.h"

#include <cstdint>

// Render operation: red, green and blue balance.
class KSRPOpRGBAdjust : public KSRPOp<KSRPOpRGBAdjust, 1500, 1, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    // Runs after the version is written; LoadFields must read the same fields in the same order.
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int16_t m_red = 0;
    int16_t m_green = 0;
    int16_t m_blue = 0;
};
