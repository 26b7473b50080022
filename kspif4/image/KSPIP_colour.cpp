// The colour management of the image object: reference profiles, conversions, proofs,
// white balance and the recognition of Adobe RGB from EXIF data.
#include "KSPIP.h"
#include "KSPIPLog.h"

#include "KSDisplayProfileProvider.h"
#include "PolyImagePro.h"
#include "TQFileFunctions.h"
#include "TQProfile.h"

namespace {

constexpr uint32_t kAdobeRGBResource = 3002;
constexpr uint32_t kSRGBResource = 3003;

} // namespace

const KSBlob& KSPIP::GetAdobeRGBProfile() {
    // Loads on first use. The reference returned points to a member, so it is valid only as long
    // as this object.
    LoadICCProfiles();
    return m_profileAdobeRGB;
}

const KSBlob& KSPIP::GetsRGBProfile() {
    LoadICCProfiles();
    return m_profileSRGB;
}

const KSBlob& KSPIP::GetDisplayProfile() {
    LoadICCProfiles();
    return m_profileDisplay;
}

const KSBlob& KSPIP::GetDefaultProfile() {
    LoadICCProfiles();
    return m_profileDefault;
}

void KSPIP::LoadICCProfiles() {
    // Set at the end of the first pass, even when a profile was missing, so later calls neither
    // retry nor repeat the warnings.
    if (m_profilesLoaded)
        return;
    const QString type = QStringLiteral("ICCPROFILE");
    if (!LoadResourceBlob(QString(), kAdobeRGBResource, type, m_profileAdobeRGB) ||
        m_profileAdobeRGB.Size() == 0)
        KSPIPLog::Warning(m_log, 1, __LINE__, u"Failed to load Adobe ICC");
    if (!LoadResourceBlob(QString(), kSRGBResource, type, m_profileSRGB) || m_profileSRGB.Size() == 0)
        KSPIPLog::Warning(m_log, 1, __LINE__, u"Failed to load sRGB ICC");
    // The default profile is a copy of sRGB, and so is empty if sRGB could not be loaded.
    m_profileDefault = m_profileSRGB;
    const QString display = GetDefaultDisplayProfileFileName();
    m_profileDisplay.Clear();
    // Having no display path is not worth a warning; the profile then simply stays empty.
    if (!display.isEmpty() && !m_profileDisplay.Load(display))
        KSPIPLog::Warning(m_log, 1, __LINE__, u"Failed to load display profile '%s'", display);
    m_profilesLoaded = true;
}

QString KSPIP::GetDefaultDisplayProfileFileName() {
    QString setting;
    try {
        setting = CTQProfile::GetString(QStringLiteral("ColorManagement"), QStringLiteral("Display"));
        // A configured file wins if it exists, then the screen's own profile. If the screen names
        // none, the configured path is returned although its file was not found, which lets
        // LoadICCProfiles name it in its warning.
        if (!setting.isEmpty() && FileExists(setting))
            return setting;
        const QString screen = KSDisplayProfileProvider::Current()->ScreenProfilePath();
        return screen.isEmpty() ? setting : screen;
    } catch (...) {
        // Whatever was read before the exception is returned: the configured path, or an empty
        // string if reading it failed.
        return setting;
    }
}

bool KSPIP::ApplyICCProfile(const KSBlob& target, EProfileIntentType intent) {
    if (target.Size() == 0)
        return false;
    return Guarded(__LINE__, [&] {
        // The library calls back with a plain number, which carries this object's address. Without
        // a callback of our own both values are zero.
        const PIPProgressCallback callback = m_callback ? &PIPCallbackInternLoad : nullptr;
        const uintptr_t user = m_callback ? reinterpret_cast<uintptr_t>(this) : 0;
        if (cApplyICCProfileEx(m_session, target.Buffer(), target.Size(), intent, callback, user) != 1)
            return LibraryFailed(u"KSPIP::ApplyICCProfile failed with %s", __LINE__);
        // The library has changed the picture in the session, so this object's description of it
        // has to be renewed.
        RefreshKeepingPremultiplied();
        return true;
    });
}

bool KSPIP::Convert2sRGB() {
    // An image without a profile is left as it is and counts as converted.
    if (!m_info.hasICCProfile)
        return true;
    const KSBlob& srgb = GetsRGBProfile();
    // Tests the size first, so a missing sRGB resource gives false without a call to the library.
    return srgb.Size() != 0 && ApplyICCProfile(srgb, eIntentPerceptual);
}

bool KSPIP::ApplyProofingProfile(const KSBlob& profile, EProfileIntentType intent,
                                 const KSBlob& proof, EProfileIntentType proofIntent) {
    if (profile.Size() == 0)
        return false;
    return Guarded(__LINE__, [&] {
        if (cApplyProofingProfile(m_session, profile.Buffer(), profile.Size(), intent, proof.Buffer(),
                                  proof.Size(), proofIntent) != 1)
            return LibraryFailed(u"KSPIP::ApplyProofingProfile failed with %s", __LINE__);
        RefreshKeepingPremultiplied();
        return true;
    });
}

bool KSPIP::SetColorPoint(EColorPoint which, COLORREF colour) {
    if (!m_session)
        return false;
    return Guarded(__LINE__, [&] {
        if (cOpSetColorPoint(m_session, which, colour) != 1)
            return false;
        RefreshKeepingPremultiplied();
        return true;
    });
}

void KSPIP::DetermineColorSpace() {
    uint32_t block = 0;
    if (cGetImageEXIF_Info(m_session, &block) != 1)
        return;
    // The flag is only ever set here. An image without EXIF data, or with another colour space,
    // leaves it at its former value.
    if (cEXIF_IsDCFOptionalColorSpace(block) == 1)
        m_info.adobeRGBByExif = true;
    // Reached whatever the colour space test says, so the block is released in both cases; the
    // early return above has no block to release.
    cDestroyEXIF(block);
}
