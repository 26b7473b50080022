#pragma once

#include "FileInfo.h"
#include "TQBitmap.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQEngineRecords.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQWinEngine.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

class CTQDecodeBudget;
class CTQImageLoader;

// The bitmap one match plug-in asks for: a side of 0 follows the image (both 0: its own
// size); Wanted is false for a plug-in that needs no image.
struct STQPlugInAsk {
    bool Wanted = false;
    int Width = 0;
    int Height = 0;
    bool Colour = false;
};

// That bitmap made from the decoded image, with the conversion's code.
struct STQPlugInBitmap {
    uint32_t Code = 0;
    CTQBitmap Bitmap;
};

// What reading one file for a scan needs: no engine is touched, so a worker thread with
// its own loader can do it ahead of the thread that writes.
struct STQScanJob {
    QString Path;
    bool Known = false;
    uint32_t StoredCRC = 0;
    // The rest of the record the current test compares.
    int32_t StoredTime = 0;
    uint32_t StoredSize = 0;
    QString StoredName;
    uint32_t Flags = 0;
    STQThumbInfoNew ThumbInfo;
    CTQWinEngine::SThumbOptions ThumbOptions;
    // One per loaded match plug-in, in load order: the decoded image is freed before the
    // plug-ins are called, so their bitmaps are made while it is loaded.
    std::vector<STQPlugInAsk> PlugInAsks;
};

// What reading gave: the CRC, whether the image was decoded, and from the decode the
// image's facts, the similarity bitmap, the thumbnail and the record's flag bits. The
// failure codes of the conversions are kept for the writer to log.
struct STQScanRead {
    // Ahead of the writer: whether the file was found, its time and size then, and
    // whether it looked current, so that nothing was read.
    bool Seen = false;
    int64_t SeenTime = 0;
    uint64_t SeenSize = 0;
    bool SeenCurrent = false;
    bool Failed = false; // the CRC or the decode failed: the file is not added
    uint32_t CRC = 0;
    bool Changed = false;
    bool ImageRead = false;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    uint32_t FormatId = 0;
    // When the picture was taken (OLE date, local time), from the metadata of the decode;
    // 0.0 when it names none.
    double ImageDate = 0.0;
    uint16_t RecordFlags = 0;
    uint32_t ConvertCode = 0;
    uint32_t ThumbnailCode = 0;
    CTQBitmap Bitmap;
    // The similarity record of Bitmap, made where the image was decoded so that the
    // writer only stores it; valid when ShapeMade.
    STQDBRec_3 Shape{};
    bool ShapeMade = false;
    CTQThumb Thumb;
    // Index by index the bitmaps of the job's PlugInAsks; empty when no image was read.
    std::vector<STQPlugInBitmap> PlugInBitmaps;
    // The image engine's error list (kit codes) of a failed read made on a worker: the
    // list is per thread, and the writer reports the failure on its own.
    std::vector<int> ImgErrors;
};

// A job done ahead of the writer, with the record it was given.
struct STQScanAhead {
    STQScanJob Job;
    STQScanRead Read;
};

// One file on its way into the catalog: what the writer knows of it and what reading gave.
struct STQScanFile {
    QString Path;
    uint32_t Folder = 0;
    uint32_t Flags = 0;
    // The folder's thumbnail before the file was stored.
    uint32_t FolderThumbnail = 0;
    STQFindData Found;
    bool Known = false;
    CTQCatFile Record;
    STQScanRead Read;
    // The code of a step that failed while the file still got its record (its thumbnail).
    uint32_t Warning = TQErr::Ok;
};

// Steps of adding a file that only read: the CRC, and the decode when one is due.
class CTQScanReader {
public:
    // The side of the similarity bitmap.
    static constexpr int BitmapSide = 200;

    // Setting `abort` (may be null) ends a running decode; the file then counts as failed.
    // A decode waits for its share of the budget, when there is one.
    static void Read(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out,
                     const std::atomic<bool>* abort = nullptr, CTQDecodeBudget* budget = nullptr);
    // The same ahead of the writer: the file's time and size first, and no read for a
    // file that looks current.
    static void ReadAhead(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out,
                          const std::atomic<bool>* abort, CTQDecodeBudget* budget = nullptr);
    // The current test: time, name and size against the record.
    static bool IsCurrent(int64_t time, const QString& name, uint64_t size, int32_t storedTime,
                          const QString& storedName, uint32_t storedSize, bool& corrected);

private:
    static void Decode(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out);
    static void MakeThumbnail(CTQImageLoader& loader, const STQScanJob& job, STQScanRead& out);
    static void MakePlugInBitmaps(CTQImageLoader& loader, const STQScanJob& job,
                                  STQScanRead& out);
    static void MakeShape(STQScanRead& out);
};
