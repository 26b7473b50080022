// Saving a bitmap: the kit's file formats on the imaging core's writers, and pages of
// TIFF files added, inserted or replaced without touching the others.
#include "TQImgEngine.h"

#include "ImgDepth.h"
#include "ImgFileReader.h"
#include "ImgLimits.h"
#include "ImgLoader.h"
#include "ImgMetadataFile.h"
#include "ImgSaver.h"
#include "LExifComments.h"
#include "../kit/LKitStatus.h"
#include "TQException.h"
#include "TQFileReplacer.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQTiffPages.h"

#include <QFileInfo>
#include <cmath>
#include <functional>

namespace {

// What a kit file format is written as.
struct SWriter {
    int32_t code = ImgLibraryCode::None;
    bool tiff = false;
    bool cmyk = false;
};

bool WriterOf(const CTQImgEngine::SSaveFileInfo& info, SWriter& writer) {
    const bool progressive = info.SaveOptions.Passes != 0;
    const bool interlaced = (info.SaveOptions.Flags & SAVEFILEOPTION::FlagInterlaced) != 0;
    switch (info.FileFormat) {
    case 10: writer = {progressive ? ImgLibraryCode::JpegProgressive : ImgLibraryCode::JpegBaseline}; return true;
    case 3: writer = {ImgLibraryCode::TiffNone, true}; return true;
    case 17: writer = {ImgLibraryCode::TiffLzw, true}; return true;
    case 87: writer = {ImgLibraryCode::TiffRle, true}; return true;
    case 85: writer = {ImgLibraryCode::TiffNone, true, true}; return true;
    case 86: writer = {ImgLibraryCode::TiffLzw, true, true}; return true;
    case 88: writer = {ImgLibraryCode::TiffRle, true, true}; return true;
    case 2: writer = {interlaced ? ImgLibraryCode::GifInterlaced : ImgLibraryCode::Gif}; return true;
    case 75: writer = {ImgLibraryCode::Png}; return true;
    case 76: writer = {ImgLibraryCode::Psd}; return true;
    case 4: writer = {ImgLibraryCode::Tga}; return true;
    case 262: writer = {ImgLibraryCode::TgaRle}; return true;
    case 6: writer = {ImgLibraryCode::Bmp}; return true;
    default: return false;
    }
}

// The kit's factor runs from 0 (best) to 255; libjpeg's quality from 100 down to 1.
int JpegQuality(int factor) {
    const int quality = 100 - int(std::floor((factor + 0.5) * 100.0 / 255.0));
    return std::clamp(quality, 1, 100);
}

uint32_t Fail(int kitCode) { return CTQImgEngine::MapVOVAErrorCode(LBase::Report(kitCode)); }

uint32_t Fail(EImgStatus status) { return Fail(LKitStatus::CodeOf(status)); }

// The bitmap at the depth the file gets: 8 bits a palette (grey stays grey), 32 with
// alpha. CMYK has no place for alpha, so its pixels go as 24 bits.
EImgStatus PixelsAt(const LBitmap& bitmap, int bits, const SWriter& writer, CImgImage& out) {
    const CImgImage source(bitmap.Image());
    const int depth = writer.cmyk ? 24 : bits;
    if (depth == source.BitsPerPixel()) {
        out = source;
        return EImgStatus::Ok;
    }
    return CImgDepth::Convert(source, depth, out);
}

// The bitmap's resolution as the file's; none where it is unknown or too large to store.
void KeepResolution(const LBitmap& bitmap, SImgFileFacts& facts) {
    const bool stored = bitmap.GetXResolution() > 0 && bitmap.GetYResolution() > 0 &&
                        bitmap.GetXResolution() <= 65535 && bitmap.GetYResolution() <= 65535;
    facts.dpiX = stored ? uint16_t(bitmap.GetXResolution()) : 0;
    facts.dpiY = stored ? uint16_t(bitmap.GetYResolution()) : 0;
}

CTQTiffPages::EMode PageModeOf(uint32_t action) {
    switch (action) {
    case CTQImgEngine::SaveReplacePage: return CTQTiffPages::Replace;
    case CTQImgEngine::SaveInsertPage: return CTQTiffPages::Insert;
    default: return CTQTiffPages::Append;
    }
}

uint32_t WriteFile(const QString& path, const QByteArray& bytes) {
    try {
        CTQFileReplacer file(path);
        file.Write(bytes);
        file.Commit();
        return TQErr::Ok;
    } catch (const CTQException&) {
        return Fail(EImgStatus::WriteFailed);
    }
}

// Encodes the image, lets `finish` add what the encoder does not write, and replaces the
// file with the result.
uint32_t SaveEncoded(const CImgImage& image, const SImgEncodeRequest& request, const QString& path,
                     const std::function<QByteArray(const QByteArray&)>& finish) {
    QByteArray bytes;
    if (EImgStatus s = CImgSaver::EncodeToBytes(image, request, bytes); s != EImgStatus::Ok)
        return Fail(s);
    return WriteFile(path, finish(bytes));
}

// Adds the page to the TIFF file already at the path.
uint32_t SavePage(const CImgImage& image, const QString& path, const SImgEncodeRequest& request,
                  const CTQImgEngine::SSaveFileInfo& info) {
    QByteArray page;
    if (EImgStatus s = CImgSaver::EncodeToBytes(image, request, page); s != EImgStatus::Ok)
        return Fail(s);
    QByteArray file;
    uint32_t crc = 0;
    if (EImgStatus s = CImgFileReader::ReadAll(path, SImgLimits().maxFileBytes, file, crc);
        s != EImgStatus::Ok)
        return Fail(s);
    QByteArray made;
    const uint32_t action = info.SaveFlags & CTQImgEngine::SaveActionMask;
    if (int code = CTQTiffPages::Splice(file, page, info.Page - 1, PageModeOf(action), made);
        code != LBase::Success)
        return Fail(code);
    return WriteFile(path, made);
}

} // namespace

bool CTQImgEngine::IsWritable(int32_t fileFormat, int bitsPerPixel, bool grey) {
    SSaveFileInfo info;
    info.FileFormat = fileFormat;
    SWriter writer;
    if (!WriterOf(info, writer))
        return false;
    // The bitmap a load gives for the file, saved as SaveImage saves it.
    LBitmap probe;
    if (probe.Create(1, 1, grey ? 8 : 24) != LBase::Success)
        return false;
    CImgImage image;
    return PixelsAt(probe, bitsPerPixel, writer, image) == EImgStatus::Ok &&
           CImgSaver::Check(image, writer.code) == EImgStatus::Ok;
}

uint32_t CTQImgEngine::SaveImage(const LBitmap& bitmap, const QString& path,
                                 const SSaveFileInfo& info) {
    if (!bitmap.IsAllocated())
        return Fail(LBase::ErrorNoBitmap);
    SWriter writer;
    if (!WriterOf(info, writer))
        return Fail(LBase::ErrorNotSupported);
    CImgImage image;
    if (EImgStatus s = PixelsAt(bitmap, info.BitsPerPixel, writer, image); s != EImgStatus::Ok)
        return Fail(s);
    // The writers put it into the JFIF density, the TIFF and the PNG resolution.
    KeepResolution(bitmap, image.Facts());
    SImgEncodeRequest request;
    request.formatCode = writer.code;
    request.quality = JpegQuality(info.QualityFactor);
    request.writeIcc = false;
    request.cmyk = writer.cmyk;
    const uint32_t action = info.SaveFlags & SaveActionMask;
    const bool addsPage = action >= SaveAppend && action <= SaveInsertPage;
    if (writer.tiff && addsPage && QFileInfo::exists(path))
        return SavePage(image, path, request, info);
    // The EXIF comments taken from a loaded file go into the JPEG the thread saves next.
    const bool jpeg = info.FileFormat == 10;
    if (jpeg && LExifComments::IsPending())
        return SaveEncoded(image, request, path, [&image](const QByteArray& encoded) {
            return LExifComments::WriteInto(encoded, image.Width(), image.Pixels().height());
        });
    if (EImgStatus s = CImgSaver::SaveFile(image, path, request); s != EImgStatus::Ok)
        return Fail(s);
    return TQErr::Ok;
}

uint32_t CTQImgEngine::CreateCacheImage(const QString& source, const QString& target, uint32_t,
                                        const STQImgCacheInfo& info) const {
    if (info.Width < 1 || info.Quality < 1 || info.Quality > 100 ||
        (!info.Relative && info.Height < 1))
        return Fail(LBase::ErrorInvalidParameter);
    SImgDecodeRequest request;
    request.autoRotate = CTQProfile::GetInt(QStringLiteral("FileFormats"),
                                            QStringLiteral("UseEXIFOrientation"), 1) != 0;
    QByteArray bytes;
    uint32_t crc = 0;
    if (EImgStatus s = CImgFileReader::ReadAll(source, request.limits.maxFileBytes, bytes, crc);
        s != EImgStatus::Ok)
        return Fail(s);
    const QByteArray extension = QFileInfo(source).suffix().toLower().toUtf8();
    // A relative box needs the full size before the decode: its longer side, whichever
    // way the picture turns, bounds the reduction.
    if (info.Relative) {
        SImgDecodeRequest facts = request;
        facts.factsOnly = true;
        CImgImage header;
        if (EImgStatus s = CImgLoader::LoadBytes(bytes, extension, facts, header); s != EImgStatus::Ok)
            return Fail(s);
        const int64_t longer = std::max(header.Facts().fullWidth, header.Facts().fullHeight);
        request.minWidth = request.minHeight = int(std::max<int64_t>(1, longer * info.Width / 100));
    } else {
        request.minWidth = info.Width;
        request.minHeight = info.Height;
    }
    CImgImage decoded;
    if (EImgStatus s = CImgLoader::LoadBytes(bytes, extension, request, decoded); s != EImgStatus::Ok)
        return Fail(s);
    // The fit is that of the full-size image as it stands, so that a reduced decode's
    // rounding does not change the shape.
    const SImgFileFacts& facts = decoded.Facts();
    const bool turned = (decoded.Width() > decoded.Pixels().height()) != (facts.fullWidth > facts.fullHeight);
    const int fullWidth = std::max(1, turned ? facts.fullHeight : facts.fullWidth);
    const int fullHeight = std::max(1, turned ? facts.fullWidth : facts.fullHeight);
    QSize box(info.Width, info.Height);
    if (info.Relative)
        box = QSize(int(std::max<int64_t>(1, int64_t(fullWidth) * info.Width / 100)),
                    int(std::max<int64_t>(1, int64_t(fullHeight) * info.Width / 100)));
    LBitmap pixels;
    if (int code = pixels.SetImage(decoded.Pixels()); code != LBase::Success)
        return MapVOVAErrorCode(code);
    if (pixels.GetBitsPerPixel() != 24)
        if (int code = pixels.ColorRes(24, LBitmap::OrderBGR); code != LBase::Success)
            return MapVOVAErrorCode(code);
    const QSize fitted = FitIntoBox(fullWidth, fullHeight, box.width(), box.height());
    if (int code = pixels.Size(fitted.width(), fitted.height(), LBitmap::SizeResample);
        code != LBase::Success)
        return MapVOVAErrorCode(code);
    SImgEncodeRequest encode;
    encode.formatCode = ImgLibraryCode::JpegBaseline;
    encode.quality = info.Quality;
    encode.writeIcc = false;
    return SaveEncoded(CImgImage(pixels.Image()), encode, target, [&](const QByteArray& encoded) {
        if (facts.exif.isEmpty())
            return encoded;
        try {
            return CImgMetadataFile::WithExif(encoded, facts.exif, fitted.width(), fitted.height(),
                                              facts.orientationApplied);
        } catch (const std::exception&) {
            // An EXIF block Exiv2 cannot write leaves the picture without it.
            return encoded;
        }
    });
}
