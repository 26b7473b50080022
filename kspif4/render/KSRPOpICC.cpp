/*
 * Settles which colour profile the image has, then converts it to the display profile. A profile
 * named by path takes precedence over an embedded one; without a path, only an unprofiled image is
 * assigned one.
 */
#include "KSRPOpICC.h"

#include "KSPIP.h"

// The Exif Adobe RGB mark outranks the default-profile setting, and sRGB comes last. A grey image
// that meets neither of the first two stays unprofiled, so Apply skips its conversion.
bool KSRPOpICC::AssignProfile(KSPIP& image) const {
    const KSPIP::SImageInfo& info = image.ImageInfo();
    if (info.adobeRGBByExif)
        return image.SetICCProfile(image.GetAdobeRGBProfile());
    if (m_useDefaultProfile)
        return image.SetICCProfile(image.GetDefaultProfile());
    if (!info.grey)
        return image.SetICCProfile(image.GetsRGBProfile());
    return false;
}

bool KSRPOpICC::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    if (!m_profilePath.isEmpty()) {
        // A file that is no profile leaves the image with what it has.
        KSBlob profile;
        if (KSPIP::LoadICCProfile(m_profilePath, profile))
            image->SetICCProfile(profile);
    } else if (!image->ImageInfo().hasICCProfile) {
        AssignProfile(*image);
    }
    if (!image->ImageInfo().hasICCProfile)
        return true;
    return image->ApplyICCProfile(image->GetDisplayProfile(), KSPIP::eIntentPerceptual);
}

void KSRPOpICC::StoreFields(CTQFile& file) const { file << m_useDefaultProfile << m_profilePath; }

void KSRPOpICC::LoadFields(KSRPReader& file) { file >> m_useDefaultProfile >> m_profilePath; }
