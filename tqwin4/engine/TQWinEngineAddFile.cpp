// Adding one file: decide whether it is new, changed, current or cannot be added, read it
// when its image is due, and write the record, thumbnail and notifications.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQScanReader.h"
#include "TQURI.h"

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t FileTimeEpochOffset = 11644473600;
constexpr int LogLevelScan = 4;

// The similarity record the read made from its bitmap; null leaves it to the engine.
const STQDBRec_3* MadeShape(const STQScanRead& read) {
    // Points into `read`, so it is good only while that object lives.
    return read.ShapeMade ? &read.Shape : nullptr;
}

// Ticks are 100 ns units: 116444772000000000 gives 11644477200 seconds, less the offset 3600, one
// hour into 1970.
int64_t UnixSeconds(const STQFindTime& time) {
    const uint64_t ticks = (uint64_t(time.High) << 32) | time.Low;
    return int64_t(ticks / 10000000) - FileTimeEpochOffset;
}

} // namespace

// The log is tested before the text is formatted, so a scan without a log does not pay for it per
// file.
void CTQWinEngine::LogAdding(const QString& path, uint32_t folder) const {
    if (m_log)
        Info(TQFormat(u"Adding file %s for folder %lu", path, folder), LogLevelScan);
}

// Runs the same path as a scan, which finds the record again by name and folder. `id` is a local
// copy, so AddFile resetting its `file` argument does not reach the caller. A file that cannot be
// read still returns Ok, as `action` is not passed on.
uint32_t CTQWinEngine::RefreshFile(uint32_t id, bool forceThumbnail, bool keepTransform,
                                   bool noImage) {
    CTQCatFile record;
    uint32_t result = m_engine.GetFile(id, record);
    CTQURI uri;
    if (result == TQErr::Ok)
        result = m_engine.GetFileURI(id, uri);
    if (result != TQErr::Ok)
        return result;
    const uint32_t flags = (forceThumbnail ? uint32_t(ScanForce) : 0u) |
                           (keepTransform ? uint32_t(ScanKeepTransform) : 0u) |
                           (noImage ? uint32_t(ScanNoImage) : 0u);
    EFileAddAction action = FileAdded;
    result = AddFile(uri.NoProtocol(), record.Properties().FolderOid, flags, action, id);
    if (result != TQErr::Ok)
        Error(result, u"RefreshFile", __LINE__);
    return result;
}

uint32_t CTQWinEngine::AddFile(const QString& path, uint32_t folder, uint32_t flags,
                               EFileAddAction& action, uint32_t& file) {
    // Nothing was read ahead, so the file is read on this thread; a thumbnail warning is dropped
    // here.
    uint32_t warning = TQErr::Ok;
    return AddFileWith(path, folder, flags, action, file, nullptr, warning);
}

// The return value tells whether a step broke, `action` what became of the file: one that cannot
// be opened gives Ok with FileNotAdded, so a scan can go on to the next file.
uint32_t CTQWinEngine::AddFileWith(const QString& path, uint32_t folder, uint32_t flags,
                                   EFileAddAction& action, uint32_t& file, STQScanAhead* ahead,
                                   uint32_t& warning) {
    try {
        action = FileAdded;
        // Set before the checks, so the early returns leave `file` at 0, also for a file found
        // current.
        file = 0;
        warning = TQErr::Ok;
        if (!CheckDiskSpace(DiskSpaceNeed, true))
            return TQCoreErr::DiskSpace;
        LogAdding(path, folder);
        // A folder of 0 asks for the folder to be found from the path; still 0 after that means
        // the catalog does not know it.
        if (folder == 0 && (folder = MapFileFolder(path)) == 0) {
            Error(TQErr::Error, u"No FolderOid given and unable to map folder to OID", __LINE__);
            Error(TQErr::NotFound, {}, __LINE__);
            action = FileNotAdded;
            return TQErr::Ok;
        }
        STQScanFile scan;
        scan.Path = path;
        scan.Folder = folder;
        scan.Flags = flags;
        uint32_t result = PrepareAddFile(scan, action);
        if (result != TQErr::Ok || action == FileCurrent || action == FileNotAdded)
            return result;
        ReadForAddFile(scan, action, ahead);
        result = StoreAddedFile(scan, action);
        // Taken after the store, because a new record has no id before it.
        file = scan.Record.Oid();
        warning = scan.Warning;
        return result;
    } catch (...) {
        // A throw skips the reader's own Clear, and the decoded image would stay in the loader.
        // The loader may be null.
        m_imageLoader ? m_imageLoader->Clear() : void();
        return Caught(__LINE__);
    }
}

// Judges a file from its listing entry alone, without another disk access. An hour-shifted match
// returns false on purpose, so that the file goes through TestCurrent, which corrects the stored
// time: stored 1000 and listed 4600 with equal sizes is false here.
bool CTQWinEngine::ListedCurrent(uint32_t folder, const STQFindData& found, uint32_t flags) const {
    if (flags & ScanForce)
        return false;
    const uint32_t id = m_engine.LookupFile(found.FileName().toString(), folder);
    CTQCatFile record;
    if (id == 0 || m_engine.GetFile(id, record) != TQErr::Ok)
        return false;
    const CTQCatFile::SData& data = record.Properties();
    bool corrected = false;
    return CTQScanReader::IsCurrent(UnixSeconds(found.Write), found.FileName().toString(),
                                    found.Size(), data.Modified, data.Name, data.FileSize,
                                    corrected) &&
           !corrected;
}

// Gives the log lines and action of a file that TestCurrent finds current, without its disk and
// catalog lookups.
uint32_t CTQWinEngine::KeepCurrent(const QString& path, uint32_t folder, EFileAddAction& action) {
    LogAdding(path, folder);
    Info(u"  File is current", LogLevelScan);
    action = FileCurrent;
    return TQErr::Ok;
}

uint32_t CTQWinEngine::MapFileFolder(const QString& path) {
    QString drive;
    QString folderPath;
    SplitPathEx(path, &drive, &folderPath, nullptr, nullptr);
    CTQFolder record;
    GetFolderProperties(drive + folderPath, record);
    // The medium's id and serial take part in the lookup beside the address, so the path alone
    // does not decide the folder. The result is 0 when there is no match.
    const uint32_t folder = LookupFolder(record.URI(), record.MediaID(), record.MediaSerial());
    Info(TQFormat(u"  Folder %s mapped to %lu", drive + folderPath, folder), LogLevelScan);
    return folder;
}

// Fills in the scan from disk and catalog before anything is read. A file that cannot be reached
// is skipped with Ok, while an unknown folder or an unreadable record returns an error.
uint32_t CTQWinEngine::PrepareAddFile(STQScanFile& scan, EFileAddAction& action) {
    const CTQURI uri(scan.Path, false);
    if (!m_fileSys.FileExists(uri)) {
        Error(TQErr::Error, QStringLiteral("AddFile: Cannot open/access the file ") + scan.Path, __LINE__);
        action = FileNotAdded;
        return TQErr::Ok;
    }
    // Only the folder's thumbnail is needed: a copy of the record would copy its whole
    // file list for every file added.
    if (!m_engine.HasFolder(scan.Folder)) {
        Error(TQErr::NotFound, u"GetFolder", __LINE__);
        return TQErr::NotFound;
    }
    // Kept from before the store, so that StoreAddedFile can tell whether the folder's thumbnail
    // changed.
    scan.FolderThumbnail = m_engine.Catalog().GetFolderThumb(scan.Folder);
    if (!m_fileSys.GetFileInformation(uri, scan.Found)) {
        Error(TQErr::Error, QStringLiteral("GetFileInformation ") + scan.Path, __LINE__);
        action = FileNotAdded;
        return TQErr::Ok;
    }
    // An id of 0 means the folder has no file of that name: it is handled as new and Record stays
    // empty for now.
    if (const uint32_t id = m_engine.LookupFile(uri.FileName(), scan.Folder); id != 0) {
        if (const uint32_t result = m_engine.GetFile(id, scan.Record); result != TQErr::Ok) {
            Error(result, u"GetFile", __LINE__);
            return result;
        }
        scan.Known = true;
    }
    return TestCurrent(scan, action);
}

// Ends in one of three ways: current, current after an hour shift, or due for reading with the
// record's name, time and size already updated. ScanForce skips the test for a known file.
uint32_t CTQWinEngine::TestCurrent(STQScanFile& scan, EFileAddAction& action) {
    CTQCatFile::SData& data = scan.Record.Properties();
    const int64_t time = UnixSeconds(scan.Found.Write);
    const QString name = scan.Found.FileName().toString();
    bool corrected = false;
    if (scan.Known && !(scan.Flags & ScanForce)) {
        if (CTQScanReader::IsCurrent(time, name, scan.Found.Size(), data.Modified, data.Name,
                                     data.FileSize, corrected) &&
            !corrected) {
            Info(u"  File is current", LogLevelScan);
            action = FileCurrent;
            return TQErr::Ok;
        }
        if (corrected) {
            Info(u"  File is current", LogLevelScan);
            // Only the time is wrong, so the record is rewritten with no bitmap and its own CRC.
            // If that fails the error is logged and the file still counts as current; the shift is
            // then met again at the next scan.
            data.Modified = int32_t(time);
            action = FileCurrent;
            const uint32_t result = m_engine.SetFile(scan.Record, nullptr, data.CRC);
            if (result != TQErr::Ok)
                Error(result, u"SetFile", __LINE__);
            return TQErr::Ok;
        }
        Info(u"  File has changed", LogLevelScan);
    }
    Info(scan.Known ? u"  Update" : u"  New File", LogLevelScan);
    // A known record keeps its other fields; its CRC above all must stay the stored one, because
    // the read compares against it.
    if (!scan.Known)
        scan.Record = CTQCatFile(0, CTQURI(scan.Path, false).FileName(), scan.Folder);
    else
        data.Name = name;
    scan.Record.Properties().Modified = int32_t(time);
    // Keeps the low 32 bits: 5368709120 bytes are stored as 1073741824. IsCurrent cuts the size in
    // the same way before comparing.
    scan.Record.Properties().FileSize = uint32_t(scan.Found.Size());
    action = scan.Known ? FileUpdated : FileAdded;
    // Counted before the read, so files whose read then fails are included and current ones are
    // not.
    m_scanBytes += scan.Found.Size();
    return TQErr::Ok;
}

// Copies what the read needs out of the engine, so that the job can run on a worker without
// touching it.
STQScanJob CTQWinEngine::ScanJob(const STQScanFile& scan) {
    STQScanJob job;
    job.Path = scan.Path;
    job.Known = scan.Known;
    job.StoredCRC = scan.Record.Properties().CRC;
    // After TestCurrent this is already the new time, as are the size and name below. That does no
    // harm on the direct path, because Read compares the CRC alone; AheadJob passes the record
    // untouched, as the current test in ReadAhead needs it.
    job.StoredTime = scan.Record.Properties().Modified;
    job.StoredSize = scan.Record.Properties().FileSize;
    job.StoredName = scan.Record.Properties().Name;
    job.Flags = scan.Flags;
    job.ThumbInfo = m_engine.GetThumbInfo();
    job.ThumbOptions = GetThumbOptions();
    job.PlugInAsks = PlugInAsks();
    return job;
}

STQScanJob CTQWinEngine::AheadJob(const QString& path, uint32_t folder, uint32_t flags) {
    STQScanFile scan;
    scan.Path = path;
    scan.Folder = folder;
    scan.Flags = flags;
    const uint32_t id = m_engine.LookupFile(CTQURI(path, false).FileName(), folder);
    // A record that cannot be loaded makes the file unknown, which means a full decode. Should the
    // writer find it known after all, ReadForAddFile drops the result.
    scan.Known = id != 0 && m_engine.GetFile(id, scan.Record) == TQErr::Ok;
    return ScanJob(scan);
}

// SeenCurrent means the worker read nothing, so there is nothing to use. The flags and Known
// decided what was decoded, and Changed was worked out against the stored CRC, so a difference in
// one of them makes the result wrong for this record. A file saved again after the worker saw it
// differs in time or size and is read anew here.
void CTQWinEngine::ReadForAddFile(STQScanFile& scan, EFileAddAction& action,
                                  STQScanAhead* ahead) {
    // What was read ahead serves when the record and the file are still as they were.
    const bool usable = ahead && ahead->Read.Seen && !ahead->Read.SeenCurrent &&
                        ahead->Job.Known == scan.Known && ahead->Job.Flags == scan.Flags &&
                        (!scan.Known || ahead->Job.StoredCRC == scan.Record.Properties().CRC) &&
                        ahead->Read.SeenTime == UnixSeconds(scan.Found.Write) &&
                        ahead->Read.SeenSize == scan.Found.Size();
    // Without an image engine nothing can be decoded: the file cannot be added.
    if (usable) {
        // Moved, not copied, as it holds bitmaps: the caller must not use ahead->Read afterwards.
        scan.Read = std::move(ahead->Read);
        // The failures of a read made on a worker become this thread's, as if it had read.
        CTQImgEngine::SetErrorList(scan.Read.ImgErrors);
    }
    else if (m_imageLoader)
        CTQScanReader::Read(*m_imageLoader, ScanJob(scan), scan.Read);
    else
        scan.Read.Failed = true;
    ApplyRead(scan, action);
}

void CTQWinEngine::ApplyRead(STQScanFile& scan, EFileAddAction& action) {
    const STQScanRead& read = scan.Read;
    // Nothing is stored after this: a known file keeps its old record in the catalog, since the
    // new time and size are only in `scan`.
    if (read.Failed) {
        action = FileNotAdded;
        return;
    }
    // A fresh decode replaces the image data, so the old transform goes unless the caller asked to
    // keep it. An unchanged CRC means no decode, and the transform stays.
    if (scan.Known && read.ImageRead && !(scan.Flags & ScanKeepTransform))
        RemoveFileTransform(scan.Record.Oid());
    // Without a decode the image fields keep their stored values, and only the name, time and size
    // set by TestCurrent are new.
    if (!read.ImageRead)
        return;
    CTQCatFile::SData& data = scan.Record.Properties();
    data.Width = read.Width;
    data.Height = read.Height;
    data.BitsPerPixel = uint32_t(read.BitsPerPixel);
    data.FormatId = read.FormatId;
    data.CRC = read.CRC;
    data.ImageDate = read.ImageDate;
    // Replaced, not merged: a file that had several pages and now has one loses eFlagMultiPage.
    data.Flags = read.RecordFlags | (data.ImageDate != 0.0 ? CTQCatFile::eFlagHasImageDate : 0);
    // A failed conversion is logged but does not stop the file from being added; its thumbnail was
    // then never tried, hence the else.
    if (read.ConvertCode != TQErr::Ok)
        Error(read.ConvertCode, u"ImgLoader::Convert", __LINE__);
    else if (read.ThumbnailCode != TQErr::Ok)
        Error(read.ThumbnailCode, u"ImgLoader::Thumbnail", __LINE__);
}

uint32_t CTQWinEngine::StoreAddedFile(STQScanFile& scan, EFileAddAction& action) {
    if (action == FileNotAdded)
        return TQErr::Ok;
    // Remembered before the store, as storing or removing a file may touch the persistent
    // selections.
    const int64_t selections = m_engine.LastPersistantSelectionUpdate();
    const uint32_t result = scan.Known ? StoreKnownFile(scan, action) : StoreNewFile(scan, action);
    // This pair means a plug-in refused a file whose record was already written, so the record is
    // taken out again. That holds for a known file too: it leaves the catalog.
    if (action == FileNotAdded && result == TQErr::Ok) {
        m_engine.RemoveFile(scan.Record.Oid());
        DeleteXMP(scan.Record.Oid());
    }
    // Both comparisons come after the removal, so they report the final state.
    if (m_engine.LastPersistantSelectionUpdate() != selections)
        Notify(CBObjectChanged, CBPersSelChanged, 0);
    if (m_engine.Catalog().GetFolderThumb(scan.Folder) != scan.FolderThumbnail)
        Notify(CBObjectChanged, CBFolderThumbChanged, scan.Folder);
    return result;
}

uint32_t CTQWinEngine::StoreKnownFile(STQScanFile& scan, EFileAddAction& action) {
    const STQScanRead& read = scan.Read;
    // ScanForce counts as rewritten even when the CRC is equal, so that a forced decode also
    // renews the similarity record.
    const bool rewritten = read.Changed || (scan.Flags & ScanForce);
    // Without a decode there is no bitmap: the stored similarity record stays.
    const CTQBitmap* bitmap = rewritten && read.ImageRead ? &read.Bitmap : nullptr;
    // With ScanNoImage and a changed file the new CRC is stored while the bitmap is null. For an
    // unchanged file the stored CRC is kept.
    const uint32_t crc = rewritten ? read.CRC : scan.Record.Properties().CRC;
    uint32_t result = m_engine.SetFile(scan.Record, bitmap, crc, MadeShape(read));
    if (result != TQErr::Ok) {
        Error(result, u"SetFile", __LINE__);
        return result;
    }
    // Ok together with FileNotAdded makes StoreAddedFile remove the record.
    if (!PlugInAccepted(true, scan, crc, action))
        return TQErr::Ok;
    // Tells the listeners whether the image was read again (1) or just the record written (0).
    uint32_t one = read.ImageRead ? 1 : 0;
    if (!read.ImageRead) {
        Notify(CBObjectChanged, CBFileChanged, scan.Record.Oid(), {}, &one);
        return TQErr::Ok;
    }
    // A copy, because the read is const here and its thumbnail does not carry the file's id yet.
    CTQThumb thumb = read.Thumb;
    thumb.Oid() = scan.Record.Oid();
    const bool hasThumb = thumb.Width() != 0 && thumb.Height() != 0;
    // A side of 0 means the read made no thumbnail: the old one is removed, or it would go on
    // showing the earlier image. The removal is announced as a thumbnail change too.
    const uint32_t stored = hasThumb ? m_engine.SetThumb(thumb) : m_engine.RemoveThumb(thumb.Oid());
    Notify(CBObjectChanged, CBFileChanged, scan.Record.Oid(), {}, &one);
    if (stored == TQErr::Ok)
        Notify(CBObjectChanged, CBThumbChanged, scan.Record.Oid());
    else
        ThumbNotStored(scan, stored, u"SetThumb");
    return TQErr::Ok;
}

// The record goes first, because the plug-ins and AddThumb need its id. The plug-ins are asked
// before the notifications, so a refused file is not announced as added.
uint32_t CTQWinEngine::StoreNewFile(STQScanFile& scan, EFileAddAction& action) {
    const uint32_t result =
        m_engine.AddFile(scan.Record, scan.Read.Bitmap, scan.Read.CRC, MadeShape(scan.Read));
    if (result != TQErr::Ok) {
        Error(result, u"AddFile", __LINE__);
        return result;
    }
    if (!PlugInAccepted(false, scan, scan.Read.CRC, action))
        return TQErr::Ok;
    Notify(CBObjectChanged, CBFileAdded, scan.Record.Oid());
    CTQThumb thumb = scan.Read.Thumb;
    // A view told of a thumbnail would ask for it: only a stored one is announced.
    if (const uint32_t stored = m_engine.AddThumb(scan.Record.Oid(), thumb); stored == TQErr::Ok)
        Notify(CBObjectChanged, CBThumbAdded, scan.Record.Oid());
    else
        ThumbNotStored(scan, stored, u"AddThumb");
    return TQErr::Ok;
}

// The file keeps its record and the store still returns Ok; the code reaches the caller through
// the `warning` of AddFileWith.
void CTQWinEngine::ThumbNotStored(STQScanFile& scan, uint32_t code, QStringView step) {
    scan.Warning = code;
    if (m_log)
        m_log->AddWarning(TQFormat(u"%s failed with %lu for %s", step, code, scan.Path), 1, __LINE__,
                          u"TQWinEngine");
}

// Must follow the store, since the plug-ins get the record with its id. On a refusal it sets only
// the action; taking the record out is left to StoreAddedFile.
bool CTQWinEngine::PlugInAccepted(bool update, STQScanFile& scan, uint32_t crc,
                                  EFileAddAction& action) {
    // The bitmaps were made during the decode, one per plug-in in load order, and the list is
    // empty when no image was read. The path pointer lasts only while scan.Path is unchanged.
    const uint32_t result =
        PlugInAddFile(update, scan.Record, crc,
                      reinterpret_cast<const char16_t*>(scan.Path.utf16()), &scan.Read.PlugInBitmaps);
    if (result == TQErr::Ok)
        return true;
    Error(result, u"Skipping file due to an error in an match plug-in!", __LINE__);
    action = FileNotAdded;
    return false;
}
