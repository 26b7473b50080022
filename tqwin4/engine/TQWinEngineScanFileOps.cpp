// The folder and file changes a scan makes, each inside its own transaction and told to
// the window, and the match plug-ins' turn on an added or re-read file.
#include "TQWinEngine.h"

#include "SQLiteTransaction.h"
#include "TQFolder.h"
#include "TQMPIRecords.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t PlugInRefused = 10901;
// Tested against InfoFlags(): with flags 0x0A the bit is set and the plug-in is handed null, with
// 0x02 it is handed the record.
constexpr uint32_t PlugInNeedsNoImage = 0x08;

} // namespace

uint32_t CTQWinEngine::AddFolder(CTQFolder& folder) {
    const uint32_t result = m_engine.AddFolder(folder);
    if (result == TQErr::Ok) {
        Notify(CBObjectChanged, CBFolderAdded, folder.Oid());
        // Sent with id 0, as no single selection is meant, and without the before-and-after
        // comparison that the two removals make.
        Notify(CBObjectChanged, CBPersSelChanged, 0);
    }
    return result;
}

// A return before Commit leaves the transaction to roll back. DeleteFileAndRecord runs this as its
// record step, and the transaction here then opens inside the one TiedRecordStep holds.
uint32_t CTQWinEngine::RemoveFile(uint32_t id) {
    CSQLiteTransaction transaction(m_engine.DB(), false);
    transaction.BeginTrans();
    uint32_t folder = 0;
    // Asked for first, because once the record is gone the folder can no longer be found from the
    // id.
    uint32_t result = m_engine.Catalog().GetFileFolder(id, folder);
    if (result != TQErr::Ok)
        return result;
    // Thumbnail and selection stamp are taken before the removal, so that the comparisons after it
    // can tell whether they changed: 12 before and 15 after sends CBFolderThumbChanged, 12 and 12
    // sends nothing.
    const uint32_t thumb = m_engine.Catalog().GetFolderThumb(folder);
    const int64_t selections = m_engine.LastPersistantSelectionUpdate();
    // Sent while the record still exists; CBFileRemoved follows only if both the record and its
    // XMP were deleted.
    Notify(CBObjectChanged, CBFileRemoving, id);
    result = m_engine.RemoveFile(id);
    if (result == TQErr::Ok)
        result = DeleteXMP(id);
    if (result == TQErr::Ok) {
        Notify(CBObjectChanged, CBFileRemoved, id);
        if (m_engine.Catalog().GetFolderThumb(folder) != thumb)
            Notify(CBObjectChanged, CBFolderThumbChanged, folder);
        if (m_engine.LastPersistantSelectionUpdate() != selections)
            Notify(CBObjectChanged, CBPersSelChanged, 0);
    }
    UpdateBoomarks();
    if (result == TQErr::Ok)
        transaction.Commit();
    return result;
}

uint32_t CTQWinEngine::RemoveFolder(uint32_t id) {
    CSQLiteTransaction transaction(m_engine.DB(), false);
    transaction.BeginTrans();
    Notify(CBObjectChanged, CBFolderRemoving, id);
    const int64_t selections = m_engine.LastPersistantSelectionUpdate();
    const uint32_t result = m_engine.RemoveFolder(id);
    if (result == TQErr::Ok) {
        Notify(CBObjectChanged, CBFolderRemoved, id);
        if (m_engine.LastPersistantSelectionUpdate() != selections)
            Notify(CBObjectChanged, CBPersSelChanged, 0);
        UpdateBoomarks();
        transaction.Commit();
    }
    return result;
}

uint32_t CTQWinEngine::RemoveFileTransform(uint32_t id) {
    try {
        const uint32_t result = m_engine.RemoveFileTransform(id);
        if (result == TQErr::Ok)
            Notify(CBObjectChanged, CBFileTransformChanged, id);
        return result;
    } catch (...) {
        return Caught(__LINE__, TQErr::Unknown);
    }
}

uint32_t CTQWinEngine::PlugInAddFile(bool update, CTQCatFile& file, uint32_t crc,
                                     const QString& path) {
    auto& plugIns = m_engine.GetMatchPlugIns();
    if (plugIns.empty())
        return TQErr::Ok;
    // The file's facts without a bitmap: what a plug-in gets for a file no bitmap can be
    // made of.
    tagTQMPIBitmap record;
    // Zeroing gives the fields not set below a defined value and supplies the terminator for Path.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.Size = sizeof record;
    const CTQCatFile::SData& data = file.Properties();
    record.ImageWidth = uint32_t(data.Width);
    record.ImageHeight = uint32_t(data.Height);
    record.FileSize = data.FileSize;
    record.CRC = crc;
    record.Modified = uint32_t(data.Modified);
    record.BitsPerPixel = data.BitsPerPixel;
    // One unit is held back for the terminating zero: were Path 260 units long, a 300-unit path
    // would be cut to 259 and a 20-unit path copied whole.
    const qsizetype units = std::min<qsizetype>(path.size(), std::size(record.Path) - 1);
    std::memcpy(record.Path, path.utf16(), size_t(units) * sizeof(char16_t));
    for (const auto& plugIn : plugIns) {
        tagTQMPIBitmap* given = (plugIn->InfoFlags() & PlugInNeedsNoImage) ? nullptr : &record;
        const int32_t answer = update ? plugIn->UpdateImage(file.Oid(), given)
                                      : plugIn->AddImage(file.Oid(), given);
        // The first refusal ends the loop, so plug-ins later in the list are not asked about this
        // file.
        if (answer != 1)
            return PlugInRefused;
    }
    return TQErr::Ok;
}
