#pragma once

#include "KSRPOp.h"

#include <array>
#include <cstdint>

// Render operation: white balance to a colour temperature. Mode -1 is off, -2 takes the
// temperature parameter, any other mode is itself the temperature in kelvin.
class KSRPOpWhiteBalance
    : public KSRPOp<KSRPOpWhiteBalance, 800, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    // A colour the user picked; stored and cloned, not applied.
    struct SSample {
        uint32_t colour = 0;
        bool flag = false;
        friend bool operator==(const SSample&, const SSample&) = default;
    };

    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int32_t m_mode = -1;
    int32_t m_temperature = 5500;
    std::array<SSample, 3> m_samples{};
};
