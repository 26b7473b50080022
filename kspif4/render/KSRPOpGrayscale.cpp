/*
 * Turns the image grey by one of four stored methods: plain conversion, removed saturation, Lab
 * lightness or a weighted channel mix. An unknown method changes nothing and still succeeds.
 */
#include "KSRPOpGrayscale.h"

#include "KSColor.h"
#include "KSPIP.h"
#include "PPPIGSMixer.h"

bool KSRPOpGrayscale::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    switch (m_method) {
    case 0:
        return image->GrayScale();
    case 1:
        return image->AdjustHSV(0, -100, 0);
    case 2:
        return Lightness(*image);
    case 3: {
        PPPIGSMixer mixer(image, m_red, m_green, m_blue);
        return mixer.ProcessPixels();
    }
    default:
        return true;
    }
}

bool KSRPOpGrayscale::Lightness(KSPIP& image) const {
    KSColor colour;
    KSBlob L;
    // Depth and size are read first, because the 16-bit lightness plane then replaces the image;
    // the depth is needed to bring it back up.
    const uint8_t bpp = image.BPP();
    const int width = image.Width();
    const int height = image.Height();
    if (!colour.ToLAB16(&image, &L, nullptr, nullptr) ||
        !image.SetImage16(L, width, height, 16) || !image.IncreaseBPP(bpp))
        return false;
    if (m_amount <= 0)
        return true;
    // Multiplying the picture by its own copy darkens the midtones, while black and white stay
    // put.
    KSPIP copy(image);
    return image.Blend(copy, KSPIP::eBlendMultiply, int(m_amount));
}

void KSRPOpGrayscale::StoreFields(CTQFile& file) const {
    file << m_method << m_amount << m_red << m_green << m_blue;
}

void KSRPOpGrayscale::LoadFields(KSRPReader& file) {
    file >> m_method >> m_amount >> m_red >> m_green >> m_blue;
}
