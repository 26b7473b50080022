/*
 * Converts rows through a Little CMS transform that Init builds once, or by plain ink arithmetic
 * when Init left none.
 */
#include "ImgCmyk.h"

#include "ImgLcms.h"

bool CImgCmyk::Init(const QByteArray& icc, bool inverted) {
    m_inverted = inverted;
    m_transform.reset();
    if (icc.isEmpty())
        return true;
    const ImgLcmsProfile source = CImgLcms::Open(icc);
    // A profile that does not open or is not CMYK counts as no profile, so ToBgr falls back to the
    // formula.
    if (!source || cmsGetColorSpace(source.get()) != cmsSigCmykData)
        return true;
    const ImgLcmsProfile target(cmsCreate_sRGBProfile());
    m_transform.reset(cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8,
                                         target.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0));
    return m_transform != nullptr;
}

void CImgCmyk::ToBgr(const uint8_t* cmyk, uint8_t* bgr, int pixels) const {
    if (m_transform) {
        cmsDoTransform(m_transform.get(), cmyk, bgr, cmsUInt32Number(pixels));
        return;
    }
    for (int i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
        const int k = m_inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = m_inverted ? cmyk[c] : 255 - cmyk[c];
            // Adding 127 rounds instead of truncating: 200 * 99 = 19800 gives 78, not 77.
            bgr[2 - c] = uint8_t((ink * k + 127) / 255);
        }
    }
}
