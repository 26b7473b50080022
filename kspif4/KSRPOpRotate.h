#pragma once

#include "KSRPOp.h"

#include <cstdint>
#include <vector>

// Render operation: a list of turns and reflections applied in order. New steps merge
// with the list where the result is the same image.
class KSRPOpRotate : public KSRPOp<KSRPOpRotate, 900, 15, KSRenderPipelineOperation::ePhaseSource> {
public:
    // Kinds: 1 = 90, 2 = 180, 3 = 270, 4 = -90, 5 = -180, 6 = -270, 7 mirror, 8 flip,
    // 9 free rotation by angle degrees.
    struct SOp {
        int32_t kind = 0;
        double angle = 0.0;
        friend bool operator==(const SOp&, const SOp&) = default;
    };

    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    void InsertOp(const SOp& op);
    void Clear();
    // An odd number of mirror steps; flips are not counted.
    bool IsMirrored() const;

    std::vector<SOp> m_steps;
    bool m_transparentCorners = false;
};
