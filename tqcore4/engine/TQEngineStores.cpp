// The engine's operations on its other stores: image properties (set 1000), sort arrays,
// similarity records and their read order, the XMP cache and its full-text index.
#include "TQEngineFrame.h"

#include "BitVector.h"
#include "OleDateTime.h"
#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"
#include "TQMemFile.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "TQTable.h"
#include "TQXMPDB.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {
constexpr char16_t Source[] = u"TQEngine";
constexpr uint32_t SortStreamSize = 131072;
constexpr uint32_t StreamGrowth = 4096;

// Keeps the sort array methods to the three sort stores. Without it, a wrong store number would
// let them overwrite or delete entries of another store, such as the settings or thumbnails.
bool IsSortStore(CTQEngine::EBlobStoreID store) {
    return store == CTQEngine::StoreSort1 || store == CTQEngine::StoreSort2 || store == CTQEngine::StoreSort3;
}
} // namespace

uint32_t CTQEngine::AddImageProperties(uint32_t oid, const std::vector<STQPropColumnData>& values) {
    return FinalLog(Write(true, true, [&] {
                        SetUpdated();
                        uint32_t row = oid;
                        const uint32_t code = m_props->AddRecord(CTQPropDB::ImageSet, row, values, true);
                        // Persistent selections may depend on image properties, so they are
                        // invalidated once the record is in. If adding fails, its code is returned
                        // and they stay as they are.
                        return code == TQErr::Ok ? m_catalog.InvalidatePersistantSelectionsForProps() : code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::RemoveImageProperties(uint32_t oid) {
    return FinalLog(Write(false, false, [&] {
                        SetUpdated();
                        const uint32_t code = m_props->RemoveRecord(CTQPropDB::ImageSet, oid);
                        // A record that does not exist is no failure, since the wanted state is
                        // already reached; the selections are still invalidated. Any other code
                        // ends here.
                        if (code != TQErr::Ok && code != TQErr::NotFound)
                            return code;
                        return m_catalog.InvalidatePersistantSelectionsForProps();
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetImageProperties(uint32_t oid, std::vector<STQPropColumnData>& values) const {
    return Read([&] { return m_props->GetRecord(CTQPropDB::ImageSet, oid, values); });
}

uint32_t CTQEngine::SetImageProperties(uint32_t oid, const std::vector<STQPropColumnData>& values) {
    return FinalLog(Write(false, false, [&] {
                        SetUpdated();
                        uint32_t row = oid;
                        // Updates the record if the file has one and adds it otherwise, so callers
                        // need not know which applies. The lookup and the change run inside the
                        // same Write call.
                        const uint32_t code = m_props->HasRecord(CTQPropDB::ImageSet, oid)
                                                  ? m_props->SetRecord(CTQPropDB::ImageSet, oid, values)
                                                  : m_props->AddRecord(CTQPropDB::ImageSet, row, values, true);
                        return code == TQErr::Ok ? m_catalog.InvalidatePersistantSelectionsForProps() : code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetImagePropertiesTable(CTQTable& table) {
    return FinalLog(Read([&] {
                        // The table's oid tells GetTable which property set to deliver, so it must
                        // be set first; a value the caller put there is overwritten.
                        table.Properties().oid = CTQPropDB::ImageSet;
                        return m_props->GetTable(table);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::UpdateSortArray(EBlobStoreID store, uint32_t key, const std::vector<uint32_t>& files) {
    return FinalLog(Read([&] {
                        if (!IsSortStore(store))
                            return uint32_t(TQErr::NotFound);
                        // The list is written into a stream in memory and stored compressed under
                        // the key. GetSortArray reads it back with the matching operator, so a
                        // change to the stream's format has to be made for both.
                        CTQMemFile mem(false, SortStreamSize, StreamGrowth);
                        mem << files;
                        return CTQSQLite::MapTQERR(m_stores[store].Set(key, mem, true));
                    }),
                    __LINE__);
}

uint32_t CTQEngine::RemoveSortArray(EBlobStoreID store, uint32_t key) {
    return FinalLog(Read([&] {
                        if (!IsSortStore(store))
                            return uint32_t(TQErr::NotFound);
                        return CTQSQLite::MapTQERR(m_stores[store].Delete(key));
                    }),
                    __LINE__);
}

// A stored list that cannot be read gives the stream's code and an empty list.
uint32_t CTQEngine::GetSortArray(EBlobStoreID store, uint32_t key, std::vector<uint32_t>& files) {
    files.clear();
    const uint32_t result = Read([&] {
        // A missing key is answered with NotFound before a stream is set up, so callers can tell
        // "no array stored" from a failed read.
        if (!IsSortStore(store) || !m_stores[store].HasOid(key))
            return uint32_t(TQErr::NotFound);
        CTQMemFile mem(false, SortStreamSize, StreamGrowth);
        const uint32_t code = CTQSQLite::MapTQERR(m_stores[store].Get(key, mem));
        if (code == TQErr::Ok)
            mem >> files;
        return code;
    });
    // Reading can break off partway and leave some elements behind; a half list must not pass for
    // a sort order.
    if (result != TQErr::Ok)
        files.clear();
    return result;
}

// The records array must have room for one entry per key, in the same order. Only the Oid of a key
// is used. The first failure ends the loop: entries before it are filled, those after it are not
// touched. No keys at all gives Ok.
uint32_t CTQEngine::GetShapeData(const std::vector<CQDLBlobDB::SSelector>& keys, STQDBRec_3* records) {
    return Read([&] {
        for (size_t i = 0; i < keys.size(); ++i)
            if (const uint32_t code = GetShapeData(keys[i].Oid, records[i]); code != TQErr::Ok)
                return code;
        return uint32_t(TQErr::Ok);
    });
}

uint32_t CTQEngine::OptimizeForSequentialAccess(const CQDLBlobDB& db, uint16_t selector,
                                                std::vector<uint32_t>& oids) const {
    return Read([&] { return db.OptimizeOidsForSequentialAccess(selector, oids); });
}

uint32_t CTQEngine::OptimizeForSequentialAccess(const CQDLBlobDB& db, uint16_t selector, const CBitVector& set,
                                                std::vector<uint32_t>& oids) const {
    return Read([&] {
        // The set becomes a list first, since the database reorders a list in place. The result of
        // the reordering is not passed on, unlike in the overload above.
        set.Convert(oids);
        db.OptimizeOidsForSequentialAccess(selector, oids);
        return uint32_t(TQErr::Ok);
    });
}

// Leaves the caller's list in the order it has; shape data is not reordered.
uint32_t CTQEngine::OptimizeShapeDataAccess(std::vector<uint32_t>&) const {
    Lock lock(m_lock);
    return TQErr::Ok;
}

uint32_t CTQEngine::OptimizeShapeDataAccess(const CBitVector& set, std::vector<uint32_t>& oids) const {
    return Read([&] {
        // Only converts the set into a list; like the overload above, it does no reordering.
        set.Convert(oids);
        return uint32_t(TQErr::Ok);
    });
}

namespace {
// Only a missing record reads as "not found": a caller that takes it for "nothing stored
// yet" must not miss a full disk or a catalog that may not be changed.
uint32_t StoreCode(int code) {
    // SQLite's extended codes keep the primary code in the low byte, so the mask lets them match
    // as well: SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xff is 8, SQLITE_READONLY. The default
    // branch hands on the full code.
    switch (code & 0xff) {
    case SQLITE_OK:
        return TQErr::Ok;
    case SQLITE_NOTFOUND:
        return TQErr::NotFound;
    case SQLITE_READONLY:
        return TQCoreErr::ReadOnly;
    default:
        return CTQSQLite::MapTQERR(code);
    }
}
} // namespace

uint32_t CTQEngine::GetXMP(SXMPRecord* record, bool withPacket) {
    return StoreForm([&] { return StoreCode(m_xmp->Get(*record, withPacket)); });
}

// The record's time stamp is raised to the file's modification time when that is later.
uint32_t CTQEngine::SetXMP(SXMPRecord* record, bool withPacket) {
    return StoreForm([&] {
        CTQCatFile file;
        // A file without a catalog record leaves the time stamp as the caller set it, and the XMP
        // record is stored all the same.
        if (GetFile(record->oid, file) == TQErr::Ok) {
            const COleDateTime modified = COleDateTime::FromTimeT(file.Properties().Modified);
            // Both dates must be valid before their numbers mean anything. As doubles they count
            // days, so 45000.5 is six hours later than 45000.25 and would replace it. The change
            // is made in the caller's record, which shows the raised stamp afterwards.
            if (modified.GetStatus() == COleDateTime::valid && record->ts.GetStatus() == COleDateTime::valid &&
                double(modified) > double(record->ts))
                record->ts = modified;
        }
        return StoreCode(m_xmp->Set(*record, withPacket));
    });
}

uint32_t CTQEngine::DeleteXMP(uint32_t oid) {
    return StoreForm([&] {
        // The cached record and its full-text rows belong together, so both are deleted in one
        // transaction. Each early return below leaves without a commit, so a failure in the second
        // deletion does not keep the first.
        CSQLiteTransaction transaction(m_db.get(), false);
        if (!transaction.BeginTrans())
            return TQErr::Unknown;
        if (const uint32_t code = StoreCode(m_xmp->Delete(oid)); code != TQErr::Ok)
            return code;
        const uint32_t code = DeleteXMPFTI(oid);
        if (code != TQErr::Ok)
            return code;
        // A failed commit is reported with the transaction's own result, since both deletions have
        // succeeded by then.
        return transaction.Commit() ? TQErr::Ok : CTQSQLite::MapTQERR(transaction.Result());
    });
}

uint32_t CTQEngine::GetXMPPendingUpdates(std::vector<uint32_t>& oids) {
    return StoreForm([&] { return StoreCode(m_xmp->GetPendingUpdates(oids)); });
}

uint32_t CTQEngine::ResetXMPPendingUpdates(bool resetTimeStamps) {
    return StoreForm([&] { return StoreCode(m_xmp->ResetPendingUpdates(resetTimeStamps)); });
}

// Picks out of oids those with a pending update, keeping their order and any duplicates. With 9, 3
// and 7 pending, a request for 7, 4 and 3 gives 7 and 3 and returns true.
bool CTQEngine::CheckForXMPPendingUpdates(const std::vector<uint32_t>& oids, std::vector<uint32_t>& pending) {
    pending.clear();
    StoreForm([&] {
        std::vector<uint32_t> all;
        // The code is not looked at: if the query fails without delivering numbers, nothing
        // matches and the answer is false.
        GetXMPPendingUpdates(all);
        // The binary search below needs a sorted list, and the query promises no order here.
        std::sort(all.begin(), all.end());
        for (uint32_t oid : oids)
            if (std::binary_search(all.begin(), all.end(), oid))
                pending.push_back(oid);
        return uint32_t(TQErr::Ok);
    });
    return !pending.empty();
}

uint32_t CTQEngine::SetXMPFTI(uint32_t oid, const std::vector<SFTIRecord>& rows) {
    return StoreForm([&] { return StoreCode(m_xmp->FTISetU(oid, rows)); });
}

// Takes a single tag with its value and formatted text, where the overload above takes a list of
// rows for the file.
uint32_t CTQEngine::SetXMPFTI(uint32_t oid, const QString& tag, const QString& value, const QString& formatted) {
    return StoreForm([&] { return StoreCode(m_xmp->FTISetU(oid, tag, value, formatted)); });
}

uint32_t CTQEngine::GetXMPFTI(uint32_t oid, std::vector<SFTIRecord>& rows) {
    return StoreForm([&] { return StoreCode(m_xmp->FTIGet(oid, rows)); });
}

// Names no tag, so it is the form DeleteXMP uses to clear the file's index rows; the overload
// below is limited to one tag.
uint32_t CTQEngine::DeleteXMPFTI(uint32_t oid) {
    return StoreForm([&] { return StoreCode(m_xmp->FTIDelete(oid)); });
}

uint32_t CTQEngine::DeleteXMPFTI(uint32_t oid, const QString& tag) {
    return StoreForm([&] { return StoreCode(m_xmp->FTIDelete(oid, tag)); });
}

uint32_t CTQEngine::FindXMPFTI(const QString& tag, const QString& value, bool regExp, std::vector<uint32_t>& oids,
                               int start, int length, uint32_t options) {
    return StoreForm([&] { return StoreCode(m_xmp->FTIQuery(tag, value, regExp, oids, start, length, options)); });
}

uint32_t CTQEngine::GetXMPFTITags(std::vector<SFTITag>& tags, bool patterns) {
    return StoreForm([&] { return StoreCode(m_xmp->FTIGetTags(tags, patterns)); });
}

uint32_t CTQEngine::GroupXMPFTITags(const QString& tag, std::vector<QString>& values, int start, int length,
                                    uint32_t options) {
    return StoreForm([&] {
        Info(u"+ TQEngine::GroupXMPFTITags", 4);
        const uint32_t code = StoreCode(m_xmp->FTIGroupTags(tag, values, start, length, options));
        Info(u"- TQEngine::GroupXMPFTITags", 4);
        return code;
    });
}

// A position needs both coordinates.
uint32_t CTQEngine::GetXMPGPSCoordinates(uint32_t oid, SXMPGPSInfo& info) {
    return StoreForm([&] {
        // The texts are tested only after the query succeeded. A failed query and a missing
        // coordinate both give NotFound, so the code does not tell them apart, and info may hold
        // one coordinate even then.
        const bool found = m_xmp->GetXMPGPSData(oid, info) == 0 && !info.LatitudeText.isEmpty() &&
                           !info.LongitudeText.isEmpty();
        return found ? TQErr::Ok : TQErr::NotFound;
    });
}

uint32_t CTQEngine::GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) {
    return StoreForm([&] { return StoreCode(m_xmp->GetXMPGPSDataRecords(records)); });
}
