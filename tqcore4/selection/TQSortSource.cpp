/*
 * Reads the image-properties set, stored manual orders and XMP index values for a sort. Each read
 * holds the engine lock until it returns and answers with a result code, NotOpen when the database
 * it needs is not attached.
 */
#include "TQSortSource.h"

#include "TQCoreResultCodes.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

uint32_t CTQSortSource::GetImagePropertiesTable(CTQTable& table) const {
    return WithProperties([&](CTQPropDB* props) {
        if (!props)
            return TQCoreErr::NotOpen;
        table.Properties().oid = CTQPropDB::ImageSet;
        return props->GetTable(table);
    });
}

uint32_t CTQSortSource::GetSortArray(CTQEngine::EBlobStoreID store, uint32_t key,
                                     std::vector<uint32_t>& files) const {
    files.clear();
    if (store < CTQEngine::StoreSort1 || store > CTQEngine::StoreSort3)
        return TQErr::NotFound;
    const auto lock = m_engine.LockGuard();
    CTQBlobStore& blobs = m_engine.m_stores[store];
    // Asked first so that a key without an order gives NotFound, which the sorter takes as an
    // empty order, apart from a failing read.
    if (!blobs.HasOid(key))
        return TQErr::NotFound;
    CTQMemFile stream;
    const uint32_t code = CTQSQLite::MapTQERR(blobs.Get(key, stream));
    if (code != TQErr::Ok)
        return code;
    try {
        stream.Rewind();
        stream >> files;
    } catch (const CTQException& e) {
        // Reading may stop halfway, so the part already read is dropped.
        files.clear();
        return e.GetCode();
    }
    return TQErr::Ok;
}

uint32_t CTQSortSource::FTIGetSorted(const QString& tag, std::vector<SFTISortItem>& items,
                                     bool ascending, const CBitVector& files) const {
    const auto lock = m_engine.LockGuard();
    CTQXMPDB* xmp = m_engine.XMPDB();
    if (!xmp)
        return TQCoreErr::NotOpen;
    return CTQSQLite::MapTQERR(xmp->FTIGetSorted(tag, items, ascending, &files));
}
