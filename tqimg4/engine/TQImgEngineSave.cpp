// Saving a bitmap: the kit's file formats on the imaging core's writers, and pages of
// TIFF files added, inserted or replaced without touching the others.
#include "TQImgEngine.h"

#include "ImgDepth.h"
#include "ImgFileReader.h"
#include "ImgLimits.h"
#include "ImgSaver.h"
#include "../kit/LKitStatus.h"
#include "TQException.h"
#include "TQFileReplacer.h"
#include "TQResultCodes.h"
#include "TQTiffPages.h"

#include <QFileInfo>
#include <cmath>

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
    SImgEncodeRequest request;
    request.formatCode = writer.code;
    request.quality = JpegQuality(info.QualityFactor);
    request.writeIcc = false;
    request.cmyk = writer.cmyk;
    const uint32_t action = info.SaveFlags & SaveActionMask;
    const bool addsPage = action >= SaveAppend && action <= SaveInsertPage;
    if (writer.tiff && addsPage && QFileInfo::exists(path))
        return SavePage(image, path, request, info);
    if (EImgStatus s = CImgSaver::SaveFile(image, path, request); s != EImgStatus::Ok)
        return Fail(s);
    return TQErr::Ok;
}
