// A file record for a file on disk that the database does not hold, for selection runs
// over outside folders; the database is only asked for the folder's id.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "Shape.h"
#include "TQBitmap.h"
#include "TQDBRec_3.h"
#include "TQFile.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"

#include <algorithm>

namespace {

// Seconds between 1601-01-01 and 1970-01-01, and file-time ticks per second.
constexpr int64_t kEpochDelta = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;
// The largest side of the bitmap a shape record is computed from.
constexpr int kShapeBitmapSize = 200;

int32_t UnixTime(const STQFindTime& time) {
    const int64_t ticks = int64_t((uint64_t(time.High) << 32) | time.Low);
    return int32_t(ticks / kTicksPerSecond - kEpochDelta);
}

// The loaded image is the loader's until the next load; a record is done with it.
struct SLoaderClear {
    CTQImageLoader& loader;
    ~SLoaderClear() { loader.Clear(); }
};

} // namespace

uint32_t CTQWinEngine::FillFile(const QString& path, CTQCatFile& file, STQDBRec_3* shape) {
    uint32_t result = TQErr::Ok;
    try {
        result = FillFileRecord(path, file, shape);
    } catch (...) {
        result = Caught(__LINE__, TQErr::Framework);
    }
    if (result != TQErr::Ok)
        Error(result, u"CTQWinEngine::FillFile", __LINE__);
    return result;
}

uint32_t CTQWinEngine::FillFileRecord(const QString& path, CTQCatFile& file,
                                      STQDBRec_3* shape) {
    const CTQURI address(path, false);
    CTQFileSystemAccessor::FSAFileInfo info;
    if (!m_fileSys.GetFileInformation(address, info)) {
        Error(TQErr::Ok, u"CTQWinEngine::FillFile: file not found", __LINE__);
        return TQErr::Ok;
    }
    QString drive, folderPath, name, extension;
    SplitPathEx(path, &drive, &folderPath, &name, &extension);
    file.Oid() = 0;
    CTQFolder folder;
    GetFolderProperties(drive + folderPath, folder);
    CTQCatFile::SData& data = file.Properties();
    data.FolderOid = LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    data.Modified = UnixTime(info.Write);
    data.Name = name + extension;
    data.FileSize = uint32_t(info.Size());
    uint32_t crc = 0;
    if (!CTQFile::GetFileCRC(path, crc))
        Error(TQErr::Error, u"CTQWinEngine::FillFile CRC", __LINE__);
    data.CRC = crc;
    return shape ? FillImageFacts(address, file, *shape) : TQErr::Ok;
}

uint32_t CTQWinEngine::FillImageFacts(const CTQURI& address, CTQCatFile& file,
                                      STQDBRec_3& shape) {
    if (!m_imageLoader)
        return TQErr::Error;
    const SLoaderClear clear{*m_imageLoader};
    const STQThumbInfoNew settings = GetThumbInfo();
    CTQCatFile::SData& data = file.Properties();
    const int size = CTQImageLoader::LoadSide(settings);
    if (const uint32_t loaded = m_imageLoader->LoadImageForProcessing(address, &data.CRC, size,
                                                                      settings.Flags != 0);
        loaded != TQErr::Ok)
        return loaded;
    const STQImgFileInfo& info = m_imageLoader->FileInfo();
    data.Width = info.Width;
    data.Height = info.Height;
    data.BitsPerPixel = uint32_t(info.BitsPerPixel);
    data.FormatId = CTQImgEngine::GetTQImgFormatID(data.Name);
    data.ImageDate = m_imageLoader->CaptureDate();
    data.Flags = 0;
    if (data.ImageDate != 0.0)
        data.Flags |= CTQCatFile::eFlagHasImageDate;
    if (m_imageLoader->TotalPages() > 1)
        data.Flags |= CTQCatFile::eFlagMultiPage;
    if (info.Flags & STQImgFileInfo::FlagEmbeddedPreview)
        data.Flags |= CTQCatFile::eFlagLoaderFlag10;
    CTQBitmap bitmap;
    if (const uint32_t converted = m_imageLoader->Convert(bitmap, kShapeBitmapSize);
        converted != TQErr::Ok)
        return converted;
    if (bitmap.IsGrayScale())
        data.Flags |= CTQCatFile::eFlagGrey;
    shape.Reserved = 0;
    CShape().CalcShapeInfo(bitmap, shape.MatchInfo, CTQEngine::ShapeThreshold);
    return TQErr::Ok;
}
