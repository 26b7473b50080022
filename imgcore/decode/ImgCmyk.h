#pragma once

#include "ImgLcms.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

// CMYK rows to BGR: through the file's ICC profile with Little CMS when it has one,
// else by the plain formula. Files with an Adobe marker store the inks inverted.
class CImgCmyk {
public:
    // False when Little CMS cannot build the transform for a profile it accepted.
    bool Init(const QByteArray& icc, bool inverted);
    void ToBgr(const uint8_t* cmyk, uint8_t* bgr, int pixels) const;

private:
    ImgLcmsTransform m_transform;
    bool m_inverted = false;
};
