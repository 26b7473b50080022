// The image loader and what the windows ask of it: decoded thumbnails, similarity
// bitmaps and the flags of file types.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQCatFileTransform.h"
#include "TQFormat.h"
#include "TQImageLoader.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kEmptyThumb = 10020;

// Camera raw types the imaging kit cannot write.
constexpr std::array<const char16_t*, 10> kRawExtensions{
    u".CRW", u".CR2", u".NEF", u".RAF", u".DCR", u".KDC", u".DCS", u".PMP", u".CAM", u".DNG"};
// The raw types whose colours are cut when shown (not the two older kinds).
constexpr std::array<const char16_t*, 8> kColorCutExtensions{
    u".CRW", u".CR2", u".NEF", u".RAF", u".DCR", u".KDC", u".DCS", u".DNG"};

// The extension with its dot, upper-cased: after the last dot of the last part of the
// path, whether parts are parted by slashes or, in stored Windows paths, backslashes.
QString ExtensionOf(const QString& path) {
    // lastIndexOf gives -1 for a missing separator, so a bare name starts at 0. For "a.b/photo"
    // the name starts at 4 and the dot is at 1, so the result is empty and not ".B/PHOTO". With no
    // dot at all, dot is -1 and the result is empty too.
    const qsizetype name = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= name ? path.mid(dot).toUpper() : QString();
}

template <size_t N>
bool IsOneOf(const QString& extension, const std::array<const char16_t*, N>& list) {
    for (const char16_t* entry : list)
        if (extension == QStringView(entry))
            return true;
    return false;
}

} // namespace

// The loader is built around the engine pointer, so another engine means another loader. While
// m_imageLoader is null, ExtractWith and LoadTQBitmap answer TQErr::Error.
uint32_t CTQWinEngine::SetImageEngine(CTQImgEngine* engine) {
    m_imageEngine = engine;
    m_imageLoader = std::make_unique<CTQImageLoader>(engine);
    return TQErr::Ok;
}

uint32_t CTQWinEngine::ExtractThumb(const CTQThumb& thumb, CTQImgBitmap& bitmap, unsigned gamma,
                                    const SScaleInfo& scale, const SThumbUSMParams* usm,
                                    bool transform) {
    return ExtractWith(thumb, transform, [&](const CTQCatFileTransform* steps) {
        return m_imageLoader->ExtractThumb(thumb, bitmap, gamma, scale, steps, usm);
    });
}

uint32_t CTQWinEngine::ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap,
                                    unsigned gamma, const SScaleInfo& scale,
                                    const SThumbUSMParams* usm, bool transform) {
    return ExtractWith(thumb, transform, [&](const CTQCatFileTransform* steps) {
        return m_imageLoader->ExtractThumb(thumb, bitmap, gamma, scale, steps, usm);
    });
}

// Shared body of both ExtractThumb overloads, whose lambdas differ only in the kind of bitmap they
// fill. The lambda gets a pointer to a local transform, valid only during the call, or null when
// no steps apply.
uint32_t CTQWinEngine::ExtractWith(const CTQThumb& thumb, bool transform,
                                   const std::function<uint32_t(const CTQCatFileTransform*)>& extract) {
    if (thumb.DataSize() == 0)
        return kEmptyThumb;
    if (!m_imageLoader)
        return TQErr::Error;
    CTQCatFileTransform steps;
    // The transform is read even if the caller wants none, so a failed read is logged either way,
    // except for kEmptyThumb. A failure does not stop the extraction; the thumbnail is then
    // decoded without steps.
    const uint32_t read = GetFileTransform(thumb.Oid(), steps);
    if (read != TQErr::Ok && read != kEmptyThumb)
        Error(read, u"GetFileTransform", __LINE__);
    const uint32_t result = extract(transform && read == TQErr::Ok ? &steps : nullptr);
    if (result != TQErr::Ok)
        Error(result,
              TQFormat(u"Failed to decompile thumbnial for OID %lu. Thumbnail bytes needed: %lu",
                       thumb.Oid(), thumb.DataSize()),
              __LINE__);
    return result;
}

uint32_t CTQWinEngine::LoadTQBitmap(const QString& path, CTQBitmap& bitmap, bool square, bool sized,
                                    int width, int height, bool grey) {
    if (!m_imageLoader)
        return TQErr::Error;
    const bool embedded = GetThumbInfo().Flags != 0;
    // The longer side is the size asked of the loader: 200 by 150 asks for 200. Width and height
    // count here even when sized is false and Convert is given 200 or 0 instead.
    uint32_t result =
        m_imageLoader->LoadImageForProcessing(path, nullptr, std::max(width, height), embedded);
    if (result == TQErr::Ok)
        result = sized ? m_imageLoader->Convert(bitmap, width, height, grey)
                       : m_imageLoader->Convert(bitmap, square ? 200 : 0);
    if (result != TQErr::Ok)
        Error(result, u"LoadTQBitmap", __LINE__);
    return result;
}

uint32_t CTQWinEngine::GetFileFormatInfo(const QString& path, SFileFormatInfo& info) {
    const QString extension = ExtensionOf(path);
    // Traced through the three steps: ".CR2" starts as 0x8001 and ends as 0x8021, ".PMP" stays
    // 0x8001, ".PSP" goes from 0x800C to 0x8001, and ".JPG" keeps 0x800C.
    uint32_t flags = IsOneOf(extension, kRawExtensions) ? 0x8001 : 0x800C;
    if (extension == u".PSP")
        flags = (flags & ~0x000Cu) | 0x0001;
    if (IsOneOf(extension, kColorCutExtensions))
        flags = (flags & ~0x000Cu) | 0x0021;
    info.Flags = flags;
    return TQErr::Ok;
}

uint32_t CTQWinEngine::GetFileFormatInfo(uint32_t file, SFileFormatInfo& info) {
    CTQURI uri;
    // Without an address info keeps what the caller put in it, and the record is still read; only
    // that second read decides the result.
    if (GetFileURI(file, uri) == TQErr::Ok)
        GetFileFormatInfo(uri.WindowsPath(), info);
    CTQCatFile record;
    const uint32_t read = GetFile(file, record);
    // Deep images get the same bit as the colour-cut raw types: a ".TIF" with 48 bits per pixel
    // goes from 0x800C to 0x802C.
    if (read == TQErr::Ok && record.Properties().BitsPerPixel > 32)
        info.Flags |= 0x0020;
    return read;
}
