// The EXIF and IPTC blocks of the image and of image files, copies of metadata and
// profiles between files, and lossless turns of files.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

namespace {

// The image's block of a kind: the old handle is released first; the block takes the new one.
template <class Block>
bool TakeImageBlock(uint32_t session, Block& block, int32_t (*get)(uint32_t, uint32_t*)) {
    // Deleting before the call means a failed read leaves the block without its earlier metadata,
    // so callers must not count on the old contents after false.
    block.Delete();
    uint32_t handle = 0;
    // The handle is taken only on an answer of 1; otherwise the local value is dropped and Assign
    // is not reached.
    if (get(session, &handle) != 1)
        return false;
    block.Assign(handle);
    return true;
}

} // namespace

bool KSPIP::GetEXIF(KSPIPEXIF& exif) {
    return Guarded(__LINE__, [&] { return TakeImageBlock(m_session, exif, cGetImageEXIF_Info); });
}

// The block is const here and is not released, so the caller's object still owns its handle after
// the call.
bool KSPIP::SetEXIF(const KSPIPEXIF& exif) {
    return Guarded(__LINE__, [&] { return cPutImageEXIF_Info(m_session, exif.Handle()) == 1; });
}

bool KSPIP::GetIPTC(KSPIPIPTC& iptc) {
    return Guarded(__LINE__, [&] { return TakeImageBlock(m_session, iptc, cGetImageIPTC_Info); });
}

bool KSPIP::SetIPTC(const KSPIPIPTC& iptc) {
    return Guarded(__LINE__, [&] { return cPutImageIPTC_Info(m_session, iptc.Handle()) == 1; });
}

// Reads the block, fills gaps and puts it back with SetEXIF. A width or height that is missing,
// zero or negative is replaced by that of the image: on an 800 pixel wide image a stored 0 becomes
// 800, while a stored 640 stays. The result depends on the read and the final write only; failures
// of the setters between them are not reported.
bool KSPIP::RepairImageExif(bool clearMakerNote) {
    KSPIPEXIF exif(this);
    if (!GetEXIF(exif))
        return false;
    int32_t dimension = 0;
    if (!exif.GetPixelXDimension(dimension) || dimension <= 0)
        exif.SetPixelXDimension(Width());
    // Reusing dimension is harmless: when the getter fails, the || skips the comparison, so the
    // value left from the X dimension is not looked at.
    if (!exif.GetPixelYDimension(dimension) || dimension <= 0)
        exif.SetPixelYDimension(Height());
    if (clearMakerNote)
        exif.ClearMakerNote();
    return SetEXIF(exif);
}

// Changes the orientation tag alone; no pixel is turned. It suits an image whose pixels already
// stand upright.
bool KSPIP::ResetExifOrientation() {
    KSPIPEXIF exif(this);
    if (!GetEXIF(exif))
        return false;
    exif.SetOrientation(KSPIPEXIF::eTopLeft);
    return SetEXIF(exif);
}

bool KSPIP::GetImageFileInfo(const QString& path, int16_t page, int32_t& format, uint32_t& width,
                             uint32_t& height, uint8_t& bitsPerPixel, uint32_t& pageCount,
                             QString& text1, QString& text2, QString& text3, QString& text4,
                             KSPIPEXIF& exif, KSPIPIPTC& iptc, int16_t& value1, int16_t& value2,
                             QString& text5) {
    // Outputs get their defaults before the file is touched, so a failure that leaves them alone
    // still shows format -1, zero sizes and empty texts.
    format = -1;
    width = height = pageCount = 0;
    bitsPerPixel = 0;
    value1 = value2 = 0;
    for (QString* text : {&text1, &text2, &text3, &text4, &text5})
        text->clear();
    // Both blocks are emptied up front, so metadata of an earlier file cannot pass for that of
    // this one when the call fails.
    exif.Delete();
    iptc.Delete();
    try {
        uint32_t exifHandle = 0, iptcHandle = 0;
        if (cGetImageFileInfoExW(path, page, 0, &format, &width, &height, &bitsPerPixel, &pageCount,
                                 &text1, &text2, &text3, &text4, &exifHandle, &iptcHandle, &value1,
                                 &value2, &text5) != 1)
            return false;
        exif.Assign(exifHandle);
        iptc.Assign(iptcHandle);
        return true;
    } catch (...) {
        return false;
    }
}

// The blocks are replaced together: both are deleted first and both are assigned only when the
// library answers 1. CopyImageMetaData calls this with a false and b true.
bool KSPIP::GetImageMetaData(const QString& path, KSPIPEXIF& exif, KSPIPIPTC& iptc, bool a, bool b) {
    exif.Delete();
    iptc.Delete();
    try {
        uint32_t exifHandle = 0, iptcHandle = 0;
        if (cGetImageFileMetadataW(path, a, b, &exifHandle, &iptcHandle) != 1)
            return false;
        exif.Assign(exifHandle);
        iptc.Assign(iptcHandle);
        return true;
    } catch (...) {
        return false;
    }
}

bool KSPIP::MergeImageMetaData(const QString& source, const QString& target, KSPIPEXIF& exif,
                               KSPIPIPTC& iptc, QString& error) {
    try {
        // The two blocks are only lent through their handles. The library may fill error; a caught
        // exception gives false without a text made here.
        return cMergeMetadataW(source, target, exif.Handle(), iptc.Handle(), &error) == 1;
    } catch (...) {
        return false;
    }
}

// Reads the source's blocks, edits them in memory, writes them into the target and then embeds the
// source's profile if asked. The source file is not written. A metadata failure ends the copy
// before the profile step, and a failure at the profile leaves the metadata already written.
bool KSPIP::CopyImageMetaData(const QString& source, const QString& target, bool resetOrientation,
                              bool clearMakerNote, bool copyProfile, bool targetDimensions) {
    // POSIX paths: "a.jpg" and "A.jpg" are two files.
    if (source == target)
        return true;
    try {
        KSPIPEXIF exif(this);
        KSPIPIPTC iptc(this);
        if (GetImageMetaData(source, exif, iptc, false, true)) {
            if (resetOrientation)
                exif.SetOrientation(KSPIPEXIF::eTopLeft);
            if (clearMakerNote)
                exif.ClearMakerNote();
            uint32_t width = 0, height = 0;
            // With targetDimensions the target's size wins and the source's is the fallback. For a
            // 4000x3000 source and an 800x600 target the tags become 800x600 with the flag and
            // 4000x3000 without it. If neither size can be read, the tags stay as they came.
            if ((targetDimensions && GetImageDimensions(target, width, height)) ||
                GetImageDimensions(source, width, height)) {
                exif.SetPixelXDimension(int32_t(width));
                exif.SetPixelYDimension(int32_t(height));
            }
        } else {
            // Writing no blocks would strip the target's own metadata.
            return false;
        }
        QString error;
        // The target is both input and output, so the source contributes only through the two
        // blocks.
        if (cMergeMetadataW(target, target, exif.Handle(), iptc.Handle(), &error) != 1) {
            KSPIPLog::Warning(m_log, 1, __LINE__,
                              u"CopyImageMetaData failed with %s, retry without maker notes", error);
            // The single retry gives up the maker note even when clearMakerNote is false, so a
            // true result does not prove that the note was copied.
            exif.ClearMakerNote();
            if (cMergeMetadataW(target, target, exif.Handle(), iptc.Handle(), &error) != 1)
                return false;
        }
        if (!copyProfile)
            return true;
        QString name;
        KSBlob profile;
        // A source with no readable profile still counts as success here, and the target keeps the
        // profile it has. CopyICCProfile is stricter and returns false when the profile cannot be
        // read.
        if (!GetImageICCProfileInfo(source, name, profile) || profile.Size() == 0)
            return true;
        return cEmbedICCProfileW(target, profile.Buffer(), profile.Size(), &error) == 1;
    } catch (...) {
        return false;
    }
}

// Embeds the source's profile in the target. The last three arguments are unnamed and have no
// effect. A source that reads well but has no profile gives true and leaves the target alone.
bool KSPIP::CopyICCProfile(const QString& source, const QString& target, int, double, bool) {
    try {
        QString name, error;
        KSBlob profile;
        if (!GetImageICCProfileInfo(source, name, profile))
            return false;
        if (profile.Size() == 0)
            return true;
        return cEmbedICCProfileW(target, profile.Buffer(), profile.Size(), &error) == 1;
    } catch (...) {
        return false;
    }
}

bool KSPIP::RotateImageFile(const QString& path, ERotateType type, bool a, bool b, bool c,
                            QString* error) {
    // No turn means no call, so the file is not rewritten, and the caller's error text is not
    // cleared either.
    if (type == eRotateNone)
        return true;
    try {
        if (error)
            error->clear();
        // Types from eRotate90 to eRotate270 go to the library as their number; others go as 0,
        // with the flags still passed along.
        const int kind = type >= eRotate90 && type <= eRotate270 ? int(type) : 0;
        QString text;
        // The file is replaced in place. Mind the order: c goes before a and b.
        if (cRotateImageFileExW(path, path, kind, c, a, b, &text) == 1)
            return true;
        if (error)
            *error = text;
        return false;
    } catch (...) {
        return false;
    }
}
