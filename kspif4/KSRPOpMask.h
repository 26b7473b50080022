#pragma once

#include "KSRPOp.h"

#include <QRegion>
#include <cstdint>
#include <optional>

// Render operation: keeps only a region of the image, making the rest transparent (or
// the background colour) and optionally cutting the image to the region.
class KSRPOpMask : public KSRPOp<KSRPOpMask, 1100, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    // The region in the platform's stored region form: a 32-byte header (size 32, type 1,
    // rectangle count, bytes of rectangles, bounds) and the rectangles in y-x bands, right
    // and bottom exclusive.
    static QByteArray RegionData(const QRegion& region);
    // Throws the stream's exception when the header does not describe its rectangles.
    static QRegion RegionFromData(KSRPReader& file, uint32_t size);

    std::optional<QRegion> m_region;
    bool m_transparentOutside = true;
    int32_t m_featherRadius = 0;
    bool m_cropToRegion = false;
};
