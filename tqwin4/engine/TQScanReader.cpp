// The reading half of adding a file: the CRC decides whether a known file changed, and
// one decode gives the image's facts, the similarity bitmap and the thumbnail.
#include "TQScanReader.h"

#include "Shape.h"
#include "TQCatFile.h"
#include "TQDecodeBudget.h"
#include "TQEngine.h"
#include "TQFile.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// A record written on Windows in the other half of the year, or a FAT volume's local
// times, lies whole hours away from the file's time.
bool HourShifted(int64_t difference) {
    return difference == 3600 || difference == 7200;
}

} // namespace

bool CTQScanReader::IsCurrent(int64_t time, const QString& name, uint64_t size,
                              int32_t storedTime, const QString& storedName,
                              uint32_t storedSize, bool& corrected) {
    const int64_t difference = std::llabs(time - int64_t(storedTime));
    corrected = false;
    if (name != storedName)
        return false;
    if (difference == 0)
        return true;
    corrected = HourShifted(difference) && uint32_t(size) == storedSize;
    return corrected;
}

void CTQScanReader::ReadAhead(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out,
                              const std::atomic<bool>* abort, CTQDecodeBudget* budget) {
    struct stat data {};
    if (::stat(QFile::encodeName(job.Path).constData(), &data) != 0 || !S_ISREG(data.st_mode))
        return;
    out.Seen = true;
    out.SeenTime = int64_t(data.st_mtim.tv_sec);
    out.SeenSize = uint64_t(data.st_size);
    const QString name = job.Path.mid(job.Path.lastIndexOf(u'/') + 1);
    bool corrected = false;
    out.SeenCurrent = job.Known && !(job.Flags & CTQWinEngine::ScanForce) &&
                      IsCurrent(out.SeenTime, name, out.SeenSize, job.StoredTime, job.StoredName,
                                job.StoredSize, corrected);
    if (!out.SeenCurrent)
        Read(loader, job, out, abort, budget);
}

void CTQScanReader::Read(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out,
                         const std::atomic<bool>* abort, CTQDecodeBudget* budget) {
    const bool noImage = job.Flags & CTQWinEngine::ScanNoImage;
    // A forced read of a known file decodes it whatever its CRC: the load gives the CRC of
    // the bytes it reads, so the file is read once.
    const bool decodeDue = !job.Known || ((job.Flags & CTQWinEngine::ScanForce) && !noImage);
    if (!decodeDue) {
        if (!CTQFile::GetFileCRC(job.Path, out.CRC)) {
            out.Failed = true;
            return;
        }
        out.Changed = out.CRC != job.StoredCRC;
        // An unchanged file keeps its image data; the record alone is written again.
        if (!out.Changed || noImage)
            return;
    }
    const int side = CTQImageLoader::LoadSide(job.ThumbInfo);
    const bool preview = job.ThumbInfo.Flags & STQThumbInfoNew::FlagUseEmbeddedPreview;
    // Held until the loader lets the decoded image go, at the end of this call.
    const CTQDecodeBudget::CGrant grant(budget, budget ? CTQDecodeBudget::CostOf(job.Path) : 0);
    if (loader.LoadImageForProcessing(job.Path, decodeDue ? &out.CRC : nullptr, side, preview,
                                      abort) != TQErr::Ok) {
        out.Failed = true;
        loader.Clear();
        return;
    }
    if (job.Known && decodeDue)
        out.Changed = out.CRC != job.StoredCRC;
    Decode(loader, job, out);
    MakePlugInBitmaps(loader, job, out);
    loader.Clear();
    MakeShape(out);
}

void CTQScanReader::Decode(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out) {
    const STQImgFileInfo& info = loader.FileInfo();
    out.ImageRead = true;
    out.Width = info.Width;
    out.Height = info.Height;
    out.BitsPerPixel = info.BitsPerPixel;
    out.FormatId = CTQImgEngine::GetTQImgFormatID(job.Path);
    out.ImageDate = loader.CaptureDate();
    if (loader.TotalPages() > 1)
        out.RecordFlags |= CTQCatFile::eFlagMultiPage;
    if (info.Flags & STQImgFileInfo::FlagEmbeddedPreview)
        out.RecordFlags |= CTQCatFile::eFlagLoaderFlag10;
    if (info.Flags & STQImgFileInfo::FlagNoPixels) {
        out.RecordFlags |= CTQCatFile::eFlagNotDecoded;
        return;
    }
    MakeThumbnail(loader, job, out);
}

void CTQScanReader::MakeThumbnail(CTQImageLoader& loader, const STQScanJob& job,
                                  STQScanRead& out) {
    out.ConvertCode = loader.Convert(out.Bitmap, BitmapSide);
    if (out.ConvertCode != TQErr::Ok) {
        out.Bitmap = CTQBitmap();
        out.RecordFlags |= CTQCatFile::eFlagNotDecoded;
        return;
    }
    if (out.Bitmap.IsGrayScale())
        out.RecordFlags |= CTQCatFile::eFlagGrey;
    out.ThumbnailCode = loader.Thumbnail(out.Thumb, job.ThumbInfo, job.ThumbOptions);
    if (out.ThumbnailCode != TQErr::Ok) {
        out.Thumb = CTQThumb();
        out.RecordFlags |= CTQCatFile::eFlagNotDecoded;
    }
}

void CTQScanReader::MakePlugInBitmaps(CTQImageLoader& loader, const STQScanJob& job,
                                      STQScanRead& out) {
    out.PlugInBitmaps.resize(job.PlugInAsks.size());
    for (size_t i = 0; i < job.PlugInAsks.size(); ++i) {
        const STQPlugInAsk& ask = job.PlugInAsks[i];
        STQPlugInBitmap& made = out.PlugInBitmaps[i];
        if (ask.Wanted)
            made.Code = loader.Convert(made.Bitmap, ask.Width, ask.Height, !ask.Colour);
    }
}

// Made from the bitmap whatever became of it: an image without one gets the record of an
// empty bitmap, as the engine would make it.
void CTQScanReader::MakeShape(STQScanRead& out) {
    out.Shape = STQDBRec_3{};
    CShape().CalcShapeInfo(out.Bitmap, out.Shape.MatchInfo, CTQEngine::ShapeThreshold);
    out.ShapeMade = true;
}
