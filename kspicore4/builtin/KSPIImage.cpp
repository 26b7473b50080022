/*
 * Loads still pictures into an image object of its own and hands the result to the caller's image
 * by swap or copy. LoadFile chooses between a full load, an embedded thumbnail with a full load as
 * fallback, and the last page of an icon file. Progress comes back through a static callback,
 * which aborts the load when ReportProgress answers false. Exceptions during a load or an abort
 * end as the last error.
 */
#include "KSPIImage.h"

#include "KSPIP.h"
#include "KSPlugInManager.h"
#include "QDLLogfile.h"
#include "TQPathFunctions.h"

#include <algorithm>
#include <exception>

namespace {

constexpr char16_t kSource[] = u"KSPIImage.cpp";

// The larger wanted side, as the image object's size hint.
uint32_t SizeHint(const KSPIFileFormat::SLoadInfo& info) {
    // The 0 keeps negative sides from turning into huge unsigned hints: -1 x -1 gives 0.
    return static_cast<uint32_t>(std::max({0, info.Width, info.Height}));
}

int16_t ToInt16(int32_t value) {
    // Clamped, since a plain cast would wrap: page 70000 becomes 32767 and not 4464.
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// An embedded thumbnail of w x h serves unless it is short of the wanted size (or of
// the minimum, when one is given) in both directions.
bool ThumbnailServes(int32_t w, int32_t h, const KSPIFileFormat::SLoadInfo& info) {
    // One pixel of rounding is forgiven. For a wanted 160 x 120, a thumbnail of 159 x 100 serves
    // by its width, while 100 x 100 is short both ways and fails.
    if (std::max(info.MinWidth, info.MinHeight) < 1)
        return !(w + 1 < info.Width && h + 1 < info.Height);
    return !(w + 1 < info.MinWidth && h + 1 < info.MinHeight);
}

} // namespace

KSPIImage::KSPIImage() : m_image(std::make_unique<KSPIP>()) {
    // The callback gets this object back from the number, so the object must stay at its address
    // while m_image can report progress.
    m_image->SetOpCallback(&KSPIImage::OpCallback, reinterpret_cast<uintptr_t>(this));
}

KSPIImage::~KSPIImage() = default;

void KSPIImage::Uninitialize() {
    m_image->Unload();
}

SPlugInInfo* KSPIImage::GetInfo() {
    return DescribeBuiltIn(QStringLiteral("Tavora Still Image Support"),
                           QStringLiteral("TQIMGPI"),
                           QStringLiteral("This Tavora plug-in supports a wide range of common "
                                          "image formats, including RAW formats."));
}

void KSPIImage::Configure(uint32_t) {}

bool KSPIImage::Reset(uint32_t) {
    return ReleaseImage();
}

bool KSPIImage::Prepare(uint32_t) {
    return true;
}

bool KSPIImage::ReleaseImage() {
    m_image->Unload();
    return true;
}

bool KSPIImage::OpCallback(uintptr_t userData, int, int value) {
    auto* self = reinterpret_cast<KSPIImage*>(userData);
    if (self->ReportProgress(value))
        return true;
    self->m_image->AbortImageLoad();
    return false;
}

bool KSPIImage::LoadFile(const QString& file, KSPIP* image, SLoadInfo* info, bool swap) {
    CQDLLogfile* log = KSPlugInManager::Instance().LogFile();
    CQDLogfileMethodTracker track(log, 10, u"KSPIImage::LoadFile", __LINE__, kSource);
    try {
        // Drops the picture of the load before, so that HasImage below speaks for this file only.
        m_image->Unload();
        const SLoadInfo settings = info ? *info : SLoadInfo();
        m_image->EnableUseNikonSDK(settings.UseNikonSDK);
        m_image->EnableNikonThumbnails(settings.NikonThumbnails);
        // The target is checked after the hand-over too, so true means that the caller's image
        // holds a picture. With a null image the file is still loaded, but the result is false.
        if (LoadPicture(file, settings) && m_image->HasImage() && image)
            return swap ? image->Swap(*m_image) && image->HasImage()
                        : image->Copy(*m_image) && image->HasImage();
        if (log)
            log->AddWarning(TQFormat(u"Error loading %s with error %ld '%s'", file,
                                     static_cast<int32_t>(m_image->GetLastError()),
                                     m_image->GetLastErrorMessage()),
                            1);
    } catch (const std::exception& e) {
        SetLastError(eErrException, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        SetLastError(eErrException, QString());
    }
    return false;
}

bool KSPIImage::LoadPicture(const QString& file, const SLoadInfo& info) {
    if (!info.Thumbnail)
        return m_image->Load(file, ToInt16(info.Page), SizeHint(info));
    QString extension;
    SplitPathEx(file, nullptr, nullptr, nullptr, &extension);
    if (extension.toUpper() != u".ICO")
        return LoadThumbnailOrFull(file, info);
    // The last picture of an icon file is as a rule its largest.
    uint32_t pages = 0;
    // Pages count from 0, so 5 pages load page 4. If no count comes back, pages is still 0 and
    // page 0 is loaded.
    m_image->GetImagePageCount(file, pages);
    return m_image->Load(file, ToInt16(pages > 0 ? int32_t(pages) - 1 : 0), 0);
}

bool KSPIImage::LoadThumbnailOrFull(const QString& file, const SLoadInfo& info) {
    // A size limit needs both sides; with one of them below 1 the thumbnail is asked for with 0 x
    // 0.
    const bool limited = info.Width >= 1 && info.Height >= 1;
    if (m_image->LoadThumbnail(file, limited ? ToInt16(info.Width) : 0,
                               limited ? ToInt16(info.Height) : 0, KSPIP::eBilinear) &&
        ThumbnailServes(m_image->Width(), m_image->Height(), info))
        return true;
    // Reached when there is no thumbnail or it is too small; this load replaces it.
    return m_image->Load(file, ToInt16(info.Page), SizeHint(info));
}

void KSPIImage::AbortLoad() {
    CQDLogfileMethodTracker track(KSPlugInManager::Instance().LogFile(), 10,
                                  u"KSPIImage::AbortLoad", __LINE__, kSource);
    try {
        // LoadFile loads into m_image and not into the caller's image, so this is the object to
        // stop.
        m_image->AbortImageLoad();
    } catch (const std::exception& e) {
        SetLastError(eErrException, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        SetLastError(eErrException, QString());
    }
}
