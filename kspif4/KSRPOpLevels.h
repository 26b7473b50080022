#pragma once

#include "KSRPOp.h"

#include <array>
#include <cstdint>

// Render operation: levels as percentages (black, mid, white) for all channels (master)
// and for each of the three channels.
class KSRPOpLevels : public KSRPOp<KSRPOpLevels, 500, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    using Triple = std::array<int16_t, 3>;
    static constexpr Triple kDefault = {0, 50, 100};

    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);
    // A percentage as the image object's level (0..255 at every depth).
    static uint16_t Level(int16_t percent);

    Triple m_master = kDefault;
    std::array<Triple, 3> m_channels = {kDefault, kDefault, kDefault};
};
