#pragma once

#include "ImgExiv2.h"
#include "ImgFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <lcms2.h>

namespace fixtures {

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// An RGB profile made by Little CMS with the given description.
inline QByteArray MakeProfile(const char* description, double redX = 0.64) {
    const cmsCIExyY white{0.3127, 0.329, 1.0};
    const cmsCIExyYTRIPLE primaries{{redX, 0.33, 1.0}, {0.3, 0.6, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsMLUfree(mlu);
    cmsFreeToneCurve(gamma);
    cmsCloseProfile(profile);
    return bytes;
}

// The scan data of a JPEG: from its first SOS marker to the end.
inline QByteArray ScanData(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    return sos < 0 ? QByteArray() : jpeg.mid(sos);
}

// What Exiv2 reads in a file's bytes.
inline CImgExiv2::ImagePtr Exiv2Of(const QByteArray& bytes) { return CImgExiv2::Open(bytes); }

} // namespace fixtures
