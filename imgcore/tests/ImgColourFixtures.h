#pragma once

// Profiles and images of the colour tests, made with Little CMS.

#include "ImgLcms.h"

#include <QByteArray>
#include <QImage>

namespace colourfixtures {

inline const QByteArray& SRgb() { return CImgLcms::SRgbBytes(); }

inline const QByteArray& AdobeRgb() { return CImgLcms::AdobeRgbBytes(); }

inline QByteArray Grey() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const ImgLcmsProfile p(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return CImgLcms::Save(p.get());
}

// Every pixel a distinct colour, in the layout asked for; alpha falls across the rows.
inline QImage Pattern(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 37 + y) & 0xFF, (y * 23 + 7 * x) & 0xFF,
                                       (x ^ y) * 5 & 0xFF, 255 - (y * 255) / std::max(1, height - 1)));
    return image.convertToFormat(format);
}

} // namespace colourfixtures
