// The image object's state: construction, copies, the cached description of the image,
// the session's settings, the progress callback and the operation rectangle.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"
#include "TQFileFunctions.h"
#include "TQProfile.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The folder of this library, where its colour files lie ("color/").
QString ColourFolder() {
    // The function's own address tells which module it was loaded from, so the folder is found
    // wherever the library is installed. It is looked up once.
    static const QString folder =
        QFileInfo(GetModulePath(reinterpret_cast<const void*>(&ColourFolder))).absolutePath() +
        QStringLiteral("/color/");
    return folder;
}

} // namespace

// Returns the description to its defaults except for adobeRGBByExif, which outlives the reset
// until FillImageInfo asks the library again.
void KSPIP::SImageInfo::Reset() {
    const bool adobeRGB = adobeRGBByExif;
    *this = SImageInfo();
    adobeRGBByExif = adobeRGB;
}

KSPIP::KSPIP(CQDLLogfile* log) : m_log(log) {
    OpenSession();
    Init(nullptr);
}

KSPIP::KSPIP(const KSPIP& other) : CTQBase() { *this = other; }

KSPIP& KSPIP::operator=(const KSPIP& other) {
    // Assigning an object to itself would destroy the very session that is to be duplicated.
    if (&other == this)
        return *this;
    Destroy();
    // Cleared so that Init takes over the other object's log.
    m_log = nullptr;
    m_callback = nullptr;
    m_userData = 0;
    m_itemWidth = 0;
    m_hasTransparentColor = false;
    m_transparentColor = 0;
    m_profilesLoaded = false;
    m_opRect = other.m_opRect;
    m_opMode = other.m_opMode;
    Copy(other);
    // Has to follow Copy: with an empty source Copy runs Init(nullptr), which clears the callback
    // and the transparent colour that are taken over here. The last error is not copied but
    // cleared.
    Init(&other);
    return *this;
}

KSPIP::~KSPIP() { Destroy(); }

// Overwrites m_session without closing it, so no session may be open: the constructor has none
// yet, and Copy destroys the old one first.
bool KSPIP::OpenSession() {
    m_session = cNewSession();
    // There is no session to ask for the reason, hence the 0.
    if (m_session == 0)
        KSPIPLog::Error(m_log, __LINE__, u"KSPIP::NewSession failed with %s", cLastErrorMessage(0));
    return m_session != 0;
}

// Can be called repeatedly, since the number is zeroed once the session is closed. A
// std::exception stops here because the destructor calls this and must not throw.
void KSPIP::Destroy() {
    try {
        if (m_session != 0)
            cDestroySession(m_session);
        m_session = 0;
        m_info.Reset();
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, __LINE__, KSPIPLog::kSource);
        SetLastError(eErrFailed);
    }
}

// Sets the members to their defaults, then takes over those of the other object if there is one,
// and last sends the settings to the session. Without a session only the members are set.
void KSPIP::Init(const KSPIP* other) {
    // The other object's log wins if it has one; a null log never replaces an existing one.
    if (other && (!m_log || (other->m_log && other->m_log != m_log)))
        m_log = other->m_log;
    if (m_log && m_log->GetLogLevel() > 3) {
        int16_t major = 0, minor = 0;
        GetVersionInfo(major, minor);
        KSPIPLog::Informal(m_log, 4, __LINE__, u"KSPIP::Init ses %lu, v %d.%d", m_session, major,
                           minor);
    }
    m_callback = nullptr;
    m_userData = 0;
    m_lastError = eErrNone;
    m_lastErrorText.clear();
    m_renderBackColor = 0;
    // Lasts only without a session; otherwise InitSessionDefaults sets 80 further down.
    m_jpegQuality = 75;
    m_jpegExtraFlag = true;
    m_itemWidth = 0;
    m_hasTransparentColor = false;
    m_transparentColor = 0;
    if (other) {
        m_backgroundColor = other->m_backgroundColor;
        m_itemWidth = other->m_itemWidth;
        m_hasTransparentColor = other->m_hasTransparentColor;
        m_transparentColor = other->m_transparentColor;
        m_reserved = other->m_reserved;
        m_profileAdobeRGB = other->m_profileAdobeRGB;
        m_profileSRGB = other->m_profileSRGB;
        m_profileDisplay = other->m_profileDisplay;
        m_profileDefault = other->m_profileDefault;
        m_profilesLoaded = other->m_profilesLoaded;
        m_renderBackColor = other->m_renderBackColor;
        // Both objects now report to the same callback with the same user data, which must stay
        // valid for as long as either of them may call it.
        m_callback = other->m_callback;
        m_userData = other->m_userData;
    }
    if (m_session == 0)
        return;
    InitSessionDefaults();
    // No system folder holds a CMYK profile here; one installed beside the library is used.
    const QString cmyk = ColourFolder() + QStringLiteral("RSWOP.ICM");
    if (QFileInfo::exists(cmyk))
        SetCMYKProfilePath(cmyk);
    RegisterWICTypesFromProfile();
}

void KSPIP::InitSessionDefaults() {
    EnableAutoDetectFormat(true);
    EnableICCProfileSave(true);
    EnableAutoRotate(true);
    EnablePSDCompositeImage(true);
    SetBackgroundColor(0);
    SetJPEGParams(80, 0.1, true, false);
    cEnableAutoUndoRedo(m_session, false);
    SetGeneralRAWParams(true, true);
    Set16BitPrecision(true, true);
    SetCanonCRWParams(true, false, true, -10, -10, -10, -10, false);
    EnableNikonThumbnails(false);
    EnableUseNikonSDK(false);
    SetKodakPDCParams(ColourFolder(), 0, 0, 1, 1, 0.0);
}

// Does nothing unless the setting is switched on; the file types come from a list separated by
// semicolons.
void KSPIP::RegisterWICTypesFromProfile() {
    const QString section = QStringLiteral("Settings\\FileFormats");
    if (CTQProfile::GetInt(section, QStringLiteral("WICEnabled"), 0) == 0)
        return;
    const QString extensions = CTQProfile::GetString(section, QStringLiteral("WICExt"));
    KSPIPLog::Informal(m_log, 3, __LINE__, u"Using WIC codecs for %s", extensions);
    // Blanks and empty parts are dropped: "abc; ;def;" registers abc and def.
    for (const QString& part : extensions.split(u';')) {
        const QString extension = part.trimmed();
        if (!extension.isEmpty())
            AddWICFileType(extension);
    }
}

// Replaces the image by a duplicate of the other's. Unlike the assignment it keeps this object's
// log, and its callback too if the source has an image. False can mean two things: an empty source
// leaves a new empty session, a failed duplication leaves none at all.
bool KSPIP::Copy(const KSPIP& other) {
    Destroy();
    if (!other.HasImage()) {
        // A fresh empty session keeps a copy of an empty image usable.
        OpenSession();
        Init(nullptr);
        return false;
    }
    m_session = cDupSession(other.m_session);
    if (m_session == 0)
        return false;
    FillImageInfo(true, &other.m_info.fileName, 0, false);
    // FillImageInfo has just worked out the premultiplied state, the full size and the reduced
    // flag afresh from the duplicate. The source may know better, so its values are put back, and
    // this has to come after the call.
    m_info.preMultipliedAlpha = other.m_info.preMultipliedAlpha;
    m_itemWidth = other.m_itemWidth;
    m_backgroundColor = other.m_backgroundColor;
    m_hasTransparentColor = other.m_hasTransparentColor;
    m_transparentColor = other.m_transparentColor;
    m_info.fullWidth = other.m_info.fullWidth;
    m_info.fullHeight = other.m_info.fullHeight;
    m_info.reduced = other.m_info.reduced;
    m_info.sizeLimitedThumbnail = other.m_info.sizeLimitedThumbnail;
    return true;
}

// With attach the object takes over the session and will close it; without, it works on a
// duplicate and the caller keeps the original. The session must not be this object's own, since
// Destroy closes that first. The file name is left empty.
bool KSPIP::Assign(uint32_t session, bool attach) {
    Destroy();
    m_session = attach ? session : cDupSession(session);
    if (m_session == 0)
        return false;
    FillImageInfo(true, nullptr, 0, false);
    return true;
}

// The objects keep their session numbers, settings and callbacks; only the images in the sessions
// change places, so the descriptions must follow. If the library refuses, both descriptions stay
// as they were.
bool KSPIP::Swap(KSPIP& other) {
    if (cSwapImage(m_session, other.m_session) == 0)
        return false;
    std::swap(m_info, other.m_info);
    return true;
}

// Grey pixels are a single channel, colour pixels count as three: 48 bits give 16 and 24 bits give
// 8.
int KSPIP::BitsPerChannel() const {
    return m_info.grey ? m_info.bitsPerPixel : m_info.bitsPerPixel / 3;
}

void KSPIP::SetTransparentColor(COLORREF colour) {
    m_transparentColor = colour;
    // The separate flag is needed because 0 is a colour too, black.
    m_hasTransparentColor = true;
}

void KSPIP::SetOpCallback(OpCallback callback, uintptr_t userData) {
    m_callback = callback;
    m_userData = userData;
}

// Both values are written even if no callback is set; the result tells whether there is one.
bool KSPIP::GetOpCallback(OpCallback& callback, uintptr_t& userData) const {
    callback = m_callback;
    userData = m_userData;
    return m_callback != nullptr;
}

// False means that the callback wants to stop; without a callback the work goes on.
bool KSPIP::CallOpCallback(int phase, int16_t value) {
    return !m_callback || m_callback(m_userData, phase, value);
}

// The object arrives as a number that holds a KSPIP pointer. The callback hears phase 0 for
// loading and phase 1 in the function for saving; if it returns false, the operation is aborted.
void KSPIP::PIPCallbackInternLoad(uintptr_t object, int16_t percent) {
    auto* self = reinterpret_cast<KSPIP*>(object);
    if (self && self->m_callback && !self->m_callback(self->m_userData, 0, percent))
        self->AbortImageLoad();
}

void KSPIP::PIPCallbackInternSave(uintptr_t object, int16_t percent) {
    auto* self = reinterpret_cast<KSPIP*>(object);
    if (self && self->m_callback && !self->m_callback(self->m_userData, 1, percent))
        self->AbortImageLoad();
}

bool KSPIP::SetOpRect(const CRect& rect, int16_t mode) {
    if (!HasImage()) {
        // Without an image an earlier rectangle is forgotten too, so it cannot apply to the next
        // image by accident.
        m_opRect = CRect();
        m_opMode = 0;
        SetLastError(eErrNoImage);
        return false;
    }
    // Kept as given, even beyond the image's edges; GetOpRect does the cutting.
    m_opRect = rect;
    m_opMode = mode;
    return cSetOpRectangle(m_session, rect.left, rect.top, rect.right, rect.bottom, mode) == 1;
}

bool KSPIP::ClearOpRect() {
    // Forgotten before the image test, so the members are cleared even when the result is false.
    m_opRect = CRect();
    m_opMode = 0;
    if (!HasImage()) {
        SetLastError(eErrNoImage);
        return false;
    }
    return cSetOpRectangle(m_session, -1, 0, 0, 0, 0) == 1;
}

bool KSPIP::GetOpRect(CRect& rect, int16_t& mode) const {
    // An empty rectangle stands for the whole image.
    if (IsRectEmpty(m_opRect)) {
        rect = CRect{0, 0, m_info.width, m_info.height};
        mode = 0;
        return true;
    }
    // Cut to the present size: a right edge of 900 becomes 800 in an image 800 wide. A rectangle
    // wholly to the right of the image ends up empty, with left and right both 800.
    rect = CRect{std::min(m_opRect.left, m_info.width), std::min(m_opRect.top, m_info.height),
                 std::min(m_opRect.right, m_info.width), std::min(m_opRect.bottom, m_info.height)};
    mode = m_opMode;
    return true;
}

void KSPIP::SetLastError(EError code, const QString* text) const {
    m_lastError = code;
    // Without a text the session's latest message is stored, so call this before another library
    // call can change it.
    m_lastErrorText = text ? *text : GetLastErrorMessage();
}

QString KSPIP::GetLastErrorMessage() const {
    return m_session != 0 ? cLastErrorMessage(m_session) : QString();
}

// Records a failed library call and returns false, so that a caller can end with its result. The
// error is stored first because the warning prints the stored text; a null format logs nothing.
bool KSPIP::LibraryFailed(const char16_t* format, int line) {
    SetLastError(eErrFailed);
    if (format)
        KSPIPLog::Warning(m_log, 1, line, format, m_lastErrorText);
    // A failed load may have left the session without an image; the description follows.
    if (cHasImage(m_session) != 1)
        m_info.Reset();
    return false;
}

// Rebuilds the description from the session. With fileInfo or a file name given, name and page are
// replaced, and a null name then empties the old one; with neither, both are kept.
void KSPIP::FillImageInfo(bool fileInfo, const QString* fileName, int16_t page,
                          bool keepPremultiplied) {
    // Saved before Reset wipes them, as the library is not asked for these values or may not know
    // them.
    const QString keptName = m_info.fileName;
    const int16_t keptPage = m_info.page;
    const bool keptPremultiplied = m_info.preMultipliedAlpha;
    const int32_t keptFormat = m_info.format;
    m_info.Reset();
    // A format still at -1 after the query means unknown, and the kept format is used.
    int32_t width = 0, height = 0, fullWidth = 0, fullHeight = 0, format = -1, value = 0, grey = 0;
    uint8_t bpp = 0;
    double gamma = 2.2;
    // A failure is only logged. The starting values above are then used, so the image counts as 0
    // x 0.
    if (cGetImageInfo(m_session, &width, &height, &bpp, &fullWidth, &fullHeight, &format, &value,
                      &grey, &gamma) != 1)
        KSPIPLog::Warning(m_log, 1, __LINE__, u"KSPIP::FillImageInfo failed with %s",
                          GetLastErrorMessage());
    m_info.width = width;
    m_info.height = height;
    m_info.bitsPerPixel = bpp;
    // With no full size reported the image is its own full size, and so does not count as reduced.
    if (fullWidth == 0 && fullHeight == 0) {
        fullWidth = width;
        fullHeight = height;
    }
    m_info.fullWidth = uint32_t(std::max(fullWidth, 0));
    m_info.fullHeight = uint32_t(std::max(fullHeight, 0));
    m_info.libraryValue = uint32_t(value);
    m_info.grey = grey == 1;
    m_info.gamma = gamma;
    uint16_t x = 72, y = 72;
    GetPhysicalPixelsPerInch(x, y);
    m_info.resolutionX = x;
    m_info.resolutionY = y;
    m_info.format = format < 0 ? keptFormat : format;
    if (fileInfo || fileName) {
        m_info.fileName = fileName ? *fileName : QString();
        m_info.page = page;
    } else {
        m_info.fileName = keptName;
        m_info.page = keptPage;
    }
    // An upright picture from a lying full-size image (turned at load) compares crosswise.
    const bool crosswise = width < height && fullWidth > fullHeight;
    // A 6000 x 4000 photo turned to 4000 x 6000 is compared as 6000 with 6000 and 4000 with 4000,
    // so it is not reduced. Compared straight, 4000 < 6000 would wrongly mark it. Loaded at 1000 x
    // 1500 it is reduced, since 1500 < 6000.
    m_info.reduced = crosswise ? (height < fullWidth || width < fullHeight)
                               : (width < fullWidth || height < fullHeight);
    // Cleared on each call, so code that wants it set must do so afterwards, as Copy does.
    m_info.sizeLimitedThumbnail = false;
    int16_t kelvin = 0;
    if (cGetImageColorTemperature(m_session, &kelvin) == 1)
        m_info.colorTemperature = uint16_t(kelvin);
    m_info.adobeRGBByExif = cImageIsDCFOptionalColorSpace(m_session) == 1;
    m_info.hasICCProfile = cImageHasICCProfile(m_session) == 1;
    if (m_info.hasICCProfile)
        cGetICCProfileName(m_session, &m_info.iccProfileName);
    // Needs the format and file name set above. The name is put in capitals first, so that .png
    // matches as well.
    m_info.preMultipliedAlpha =
        keepPremultiplied ? keptPremultiplied
                          : m_info.format == 11 || m_info.fileName.toUpper().contains(u".PNG");
}

// Without a session this silently does nothing, as do the other setters that test m_session.
void KSPIP::EnableAutoDetectFormat(bool on) {
    if (m_session)
        cSetAutodetectFormat(m_session, on);
}

void KSPIP::EnableICCProfileSave(bool on) {
    if (m_session)
        cSaveICCProfileEnabled(m_session, on);
}

void KSPIP::EnableAutoRotate(bool on) {
    if (m_session)
        cSetAutoRotate(m_session, on);
}

void KSPIP::EnablePSDCompositeImage(bool on) {
    if (m_session)
        cSetPSDParams(m_session, on);
}

void KSPIP::SetBackgroundColor(COLORREF colour) {
    m_backgroundColor = colour;
    cSetBackgroundColor(m_session, colour);
}

void KSPIP::SetJPEGParams(int16_t quality, double value, bool a, bool b) {
    // Out-of-range values are moved to the nearest limit: 0 becomes 5 and 120 becomes 100. The
    // member keeps the value even if there is no session to send it to.
    m_jpegQuality = std::clamp<int16_t>(quality, 5, 100);
    m_jpegExtraFlag = b;
    if (m_session)
        cSetJPEGParams(m_session, m_jpegQuality, value, a, b);
}

void KSPIP::Set16BitPrecision(bool a, bool b) {
    if (m_session)
        cSet16BitComponentOptions(m_session, a, b);
}

void KSPIP::SetGamma(double gamma) {
    if (m_session)
        cSetImageGamma(m_session, gamma);
}

void KSPIP::SetGeneralRAWParams(bool a, bool b) {
    if (m_session)
        cSetGeneralRawParams(m_session, a, b);
}

void KSPIP::SetCanonCRWParams(bool a, bool b, bool c, int16_t d, int16_t e, int16_t f, int16_t g,
                              bool h) {
    if (m_session)
        cSetCanonCRWParams(m_session, a, b, c, d, e, f, g, h);
}

void KSPIP::EnableNikonThumbnails(bool on) {
    if (m_session)
        cUseNEFSDKThumbnails(m_session, on);
}

void KSPIP::EnableUseNikonSDK(bool on) {
    // The call carries no session number, so the setting cannot be confined to this object; the
    // same goes for the CMYK profile path.
    if (m_session)
        cUseNikonSDK(on);
}

void KSPIP::SetKodakPDCParams(const QString& folder, int16_t a, int b, int c, int d, double e) {
    if (m_session)
        cSetKodakPDCParamsW(m_session, folder, a, b, c, d, e);
}

void KSPIP::SetCMYKProfilePath(const QString& path) {
    if (m_session)
        cSetCmykProfilePathW(path);
}

void KSPIP::SetRawColorTemperature(int kelvin) {
    if (m_session)
        cSetRawColorTemperature(m_session, kelvin);
}

void KSPIP::DeleteDisplayInfo() {
    if (m_session)
        cDeleteDisplayInfo(m_session);
}

// Drops the image but leaves the session open, so the object can be used again without a new one;
// Destroy closes it.
void KSPIP::Unload() {
    if (!m_session)
        return;
    cUnload(m_session);
    m_info.Reset();
}

void KSPIP::RemoveMetaData() {
    if (m_session)
        cRemoveMetadata(m_session);
}

// Returns true in any case, as the library's result is not looked at.
bool KSPIP::GetVersionInfo(int16_t& major, int16_t& minor) {
    cGetVersionInfo(&major, &minor);
    return true;
}

uint32_t KSPIP::GetLoadedDLLState() { return cGetLoadedDLLState(); }

void KSPIP::UnloadDLLs(EDLLMask mask) { cUnloadDLLs(mask); }
