/*
 * Sharpens with an unsharp mask, either on the whole image or on its Lab lightness alone, as the
 * stored mode selects. Any other mode fails.
 */
#include "KSRPOpUSM.h"

#include "KSColor.h"
#include "KSPIP.h"

namespace {

// Sharpens the lightness plane alone, so the colour planes come back bit for bit.
bool SharpenLightness(KSPIP& image, double radius, uint8_t amount, uint8_t threshold) {
    KSColor colour;
    KSBlob L, a, b;
    if (!colour.ToLAB16(&image, &L, &a, &b))
        return false;
    const int width = image.Width();
    const int height = image.Height();
    KSPIP plane;
    // L is both source and target: its samples become a 16-bit grey image, are sharpened there and
    // read back over the old plane. A failure here returns before FromLAB16 writes to the image.
    if (!plane.SetImage16(L, width, height, 16) || !plane.UnsharpMask(radius, amount, threshold) ||
        !plane.GetImage16(L))
        return false;
    return colour.FromLAB16(&image, width, height, L, a, b);
}

} // namespace

bool KSRPOpUSM::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    switch (m_mode) {
    case 0:
        return image->UnsharpMask(m_radius, m_amount, m_threshold);
    case 1:
        return SharpenLightness(*image, m_radius, m_amount, m_threshold);
    default:
        return false;
    }
}

void KSRPOpUSM::StoreFields(CTQFile& file) const {
    file << m_mode << m_radius << m_amount << m_threshold;
}

void KSRPOpUSM::LoadFields(KSRPReader& file) { file >> m_mode >> m_radius >> m_amount >> m_threshold; }
