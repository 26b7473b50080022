#pragma once

#include "KSRPOp.h"

#include <QPoint>
#include <array>
#include <cstdint>

// Render operation: cuts the image to the bounding box of the crop frame's four corners
// (clockwise from the top left). The frame settings are the view's; Apply reads only the
// corners.
class KSRPOpCrop : public KSRPOp<KSRPOpCrop, 1200, 15, KSRenderPipelineOperation::ePhaseSource> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    std::array<QPoint, 4> m_corners{};
    double m_frameAngle = 0.0;
    int32_t m_aspectConstraint = 0;
    int32_t m_aspectWidth = 3;
    int32_t m_aspectHeight = 2;
    int32_t m_frameSetting = 240;
};
