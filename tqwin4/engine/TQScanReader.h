#pragma once

#include "FileInfo.h"
#include "TQBitmap.h"
#include "TQCatFile.h"
#include "TQEngineRecords.h"
#include "TQFolder.h"
#include "TQThumb.h"
#include "TQWinEngine.h"

#include <QString>
#include <cstdint>

class CTQImageLoader;

// What reading one file for a scan needs: no engine is touched, so a worker thread with
// its own loader can do it ahead of the thread that writes.
struct STQScanJob {
    QString Path;
    bool Known = false;
    uint32_t StoredCRC = 0;
    uint32_t Flags = 0;
    STQThumbInfoNew ThumbInfo;
    CTQWinEngine::SThumbOptions ThumbOptions;
};

// What reading gave: the CRC, whether the image was decoded, and from the decode the
// image's facts, the similarity bitmap, the thumbnail and the record's flag bits. The
// failure codes of the conversions are kept for the writer to log.
struct STQScanRead {
    bool Failed = false; // the CRC or the decode failed: the file is not added
    uint32_t CRC = 0;
    bool Changed = false;
    bool ImageRead = false;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    uint32_t FormatId = 0;
    uint16_t RecordFlags = 0;
    uint32_t ConvertCode = 0;
    uint32_t ThumbnailCode = 0;
    CTQBitmap Bitmap;
    CTQThumb Thumb;
};

// One file on its way into the catalog: what the writer knows of it and what reading gave.
struct STQScanFile {
    QString Path;
    uint32_t Folder = 0;
    uint32_t Flags = 0;
    CTQFolder FolderRecord;
    STQFindData Found;
    bool Known = false;
    CTQCatFile Record;
    STQScanRead Read;
};

// Steps of adding a file that only read: the CRC, and the decode when one is due.
class CTQScanReader {
public:
    // The side of the similarity bitmap.
    static constexpr int BitmapSide = 200;

    static void Read(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out);

private:
    static void Decode(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out);
    static void MakeThumbnail(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out);
};
