#pragma once

#include "KSRPOp.h"

#include <cstdint>

class KSBlob;

// Render operation: paints the pixels whose three channels are all at the highlight limit
// or above (bit 0 of the display flags) or all at the shadow limit or below (bit 1), to
// show clipping. 32-bit images keep their alpha; 48-bit images are compared and painted
// at their own depth (limits and colours times 257).
class KSRPOpClipping
    : public KSRPOp<KSRPOpClipping, 1000, 20, KSRenderPipelineOperation::ePhaseRender> {
public:
    bool Apply(KSPIP* image) override;
    void StoreFields(CTQFile& file) const;
    void LoadFields(KSRPReader& file);

    int32_t m_displayFlags = 0; // not stored
    uint32_t m_colours[4] = {65535, 255, 16711935, 16711680};
    uint8_t m_highlightLimit = 255;
    uint8_t m_shadowLimit = 0;

private:
    template <class Sample>
    void PaintPixel(Sample* bgr, int scale) const;
    bool Apply8(KSPIP& image) const;
    bool Apply16(KSPIP& image) const;
};
