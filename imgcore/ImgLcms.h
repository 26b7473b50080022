#pragma once

#include <QByteArray>
#include <lcms2.h>
#include <memory>

// Owning handles of Little CMS objects, so every early return frees them.
struct SImgLcmsProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct SImgLcmsTransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using ImgLcmsProfile = std::unique_ptr<void, SImgLcmsProfileDeleter>;
using ImgLcmsTransform = std::unique_ptr<void, SImgLcmsTransformDeleter>;

class CImgLcms {
public:
    // Profiles are outside bytes: null when Little CMS refuses them.
    static ImgLcmsProfile Open(const QByteArray& icc) {
        if (icc.isEmpty())
            return {};
        return ImgLcmsProfile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    }
    // The profile's bytes; empty when Little CMS cannot write it.
    static QByteArray Save(cmsHPROFILE profile) {
        cmsUInt32Number size = 0;
        if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size))
            return {};
        QByteArray bytes(qsizetype(size), '\0');
        return cmsSaveProfileToMem(profile, bytes.data(), &size) ? bytes : QByteArray();
    }
    // The bytes of sRGB and of Adobe RGB, made once: Little CMS stamps each profile it
    // saves with the time it was made.
    static const QByteArray& SRgbBytes() {
        static const QByteArray bytes = Save(ImgLcmsProfile(cmsCreate_sRGBProfile()).get());
        return bytes;
    }
    static const QByteArray& AdobeRgbBytes() {
        static const QByteArray bytes = Save(AdobeRgb().get());
        return bytes;
    }
    // Adobe RGB (1998): D65, its primaries, the gamma 563/256.
    static ImgLcmsProfile AdobeRgb() {
        const cmsCIExyY white = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
        if (!gamma)
            return {};
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        ImgLcmsProfile profile(cmsCreateRGBProfile(&white, &primaries, curves));
        cmsFreeToneCurve(gamma);
        return profile;
    }
};
