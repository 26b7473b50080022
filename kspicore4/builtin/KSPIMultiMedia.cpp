/*
 * Gets one picture for a multimedia or document file, straight into the caller's image. The format
 * class that the plug-in manager gives for the extension decides the way: "mp3" takes a picture
 * from the file's tag, everything else asks the thumbnail provider. No picture is kept between
 * loads, so releasing and resetting have nothing to do.
 */
#include "KSPIMultiMedia.h"

#include "KSPIID3PictureReader.h"
#include "KSPIP.h"
#include "KSPIXdgThumbnailProvider.h"
#include "KSPlugInManager.h"
#include "QDLLogfile.h"
#include "TQPathFunctions.h"

#include <algorithm>
#include <exception>

namespace {

constexpr char16_t kSource[] = u"KSPIMultiMedia.cpp";

} // namespace

// A null provider selects the shared one.
KSPIMultiMedia::KSPIMultiMedia(std::shared_ptr<KSPIThumbnailProvider> provider)
    : m_provider(provider ? std::move(provider) : KSPIXdgThumbnailProvider::Shared()) {}

void KSPIMultiMedia::Uninitialize() {}

SPlugInInfo* KSPIMultiMedia::GetInfo() {
    return DescribeBuiltIn(
        QStringLiteral("Tavora Mixed Multimedia Format Support"), QStringLiteral("KSPIMM"),
        QStringLiteral("This Tavora plug-in supports a wide range of common multimedia and "
                       "Office. Thumbnails are generated using the built-in support for these "
                       "formats in Windows."));
}

void KSPIMultiMedia::Configure(uint32_t) {}

bool KSPIMultiMedia::Reset(uint32_t) {
    return ReleaseImage();
}

bool KSPIMultiMedia::Prepare(uint32_t) {
    return true;
}

bool KSPIMultiMedia::ReleaseImage() {
    return true;
}

bool KSPIMultiMedia::LoadFile(const QString& file, KSPIP* image, SLoadInfo* info, bool) {
    CQDLogfileMethodTracker track(KSPlugInManager::Instance().LogFile(), 10,
                                  u"KSPIMultiMedia::LoadFile", __LINE__, kSource);
    try {
        if (!image)
            return false;
        // Emptied first, because LoadThumbnail judges success by HasImage, which an older picture
        // would satisfy.
        image->Unload();
        QString extension, id, cls;
        SplitPathEx(file, nullptr, nullptr, nullptr, &extension);
        // An extension that the configuration does not list ends here, before the provider is
        // asked.
        if (!KSPlugInManager::Instance().GetFormatIDFromExtension(extension.toUpper(), id, cls))
            return false;
        if (cls == u"mp3")
            return LoadTagPicture(file, *image);
        const SLoadInfo settings = info ? *info : SLoadInfo();
        // A full load asks for 300. A thumbnail asks for its larger side, so 160 x 120 gives 160,
        // and 0 x 0 gives 2000.
        int size = 300;
        if (settings.Thumbnail) {
            size = std::max(settings.Width, settings.Height);
            if (size == 0)
                size = 2000;
        }
        return LoadThumbnail(file, size, *image);
    } catch (const std::exception& e) {
        SetLastError(eErrException, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        SetLastError(eErrException, QString());
    }
    return false;
}

bool KSPIMultiMedia::LoadThumbnail(const QString& file, int size, KSPIP& image) {
    if (m_provider->GetThumbnail(file, size, image))
        return image.HasImage();
    // After a failure, other sizes are tried from 1000 down to 100 in steps of 100, ten at most,
    // until one succeeds. A request of 100 or less is not retried.
    for (int retry = 1000; size > 100 && retry >= 100; retry -= 100) {
        if (m_provider->GetThumbnail(file, retry, image))
            break;
    }
    return image.HasImage();
}

bool KSPIMultiMedia::LoadTagPicture(const QString& file, KSPIP& image) {
    QByteArray picture;
    // FirstPicture checks the layout of the tag before its reader opens the file; a failed check
    // and a tag without a usable picture both give false.
    if (!KSPIID3PictureReader::FirstPicture(file, picture))
        return false;
    return image.LoadData(reinterpret_cast<const uint8_t*>(picture.constData()),
                          static_cast<uint32_t>(picture.size()), 0, 0, 0, KSPIP::eBicubic);
}

// Leaves only a trace in the log; a running LoadFile goes on to its end.
void KSPIMultiMedia::AbortLoad() {
    CQDLogfileMethodTracker track(KSPlugInManager::Instance().LogFile(), 10,
                                  u"KSPIMultiMedia::AbortLoad", __LINE__, kSource);
}
