// Per-file forwarders: thumbnails, shape records, the XMP record and its full-text rows,
// stored sort orders. XMP and full-text changes make the data-driven categories stale,
// and the window hears of each of them.
#include "TQWinEngine.h"

#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQXMPDB.h"

uint32_t CTQWinEngine::AddThumb(uint32_t id, CTQThumb& thumb) {
    // Checked before the engine writes anything; with too little space the thumbnail is not stored
    // and no event is sent.
    if (!CheckDiskSpace(DiskSpaceNeed, true))
        return TQCoreErr::DiskSpace;
    const uint32_t result = m_engine.AddThumb(id, thumb);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBThumbAdded, id);
    return result;
}

uint32_t CTQWinEngine::RemoveThumb(uint32_t id) {
    const uint32_t result = m_engine.RemoveThumb(id);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBThumbRemoved, id);
    return result;
}

// The id in the event comes from the thumbnail itself, so its Oid must already be that of the
// file.
uint32_t CTQWinEngine::SetThumb(const CTQThumb& thumb) {
    const uint32_t result = m_engine.SetThumb(thumb);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBThumbChanged, thumb.Oid());
    return result;
}

uint32_t CTQWinEngine::GetThumbSetInfo(const std::vector<uint32_t>& ids,
                                       CTQEngine::SThumbSetInfo& info) {
    return m_engine.GetThumbSetInfo(ids, info);
}

uint32_t CTQWinEngine::GetThumbSetInfo(const CBitVector& ids, CTQEngine::SThumbSetInfo& info) {
    return m_engine.GetThumbSetInfo(ids, info);
}

uint32_t CTQWinEngine::GetShapeData(uint32_t id, STQDBRec_3& shape) {
    try {
        return m_engine.GetShapeData(id, shape);
    } catch (...) {
        return CaughtAsUnknown(__LINE__);
    }
}

// On success the record is dereferenced for its oid, so it must not be null.
uint32_t CTQWinEngine::SetXMP(SXMPRecord* record, bool fullText) {
    const uint32_t result = m_engine.SetXMP(record, fullText);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBXMPChanged, record->oid);
    return result;
}

// The engine call is an argument, so it has finished before FTIChanged starts, and its code is
// passed through unchanged.
uint32_t CTQWinEngine::SetXMPFTI(uint32_t id, const std::vector<SFTIRecord>& rows) {
    return FTIChanged(id, m_engine.SetXMPFTI(id, rows));
}

uint32_t CTQWinEngine::SetXMPFTI(uint32_t id, const QString& tag, const QString& value,
                                 const QString& formatted) {
    return FTIChanged(id, m_engine.SetXMPFTI(id, tag, value, formatted));
}

uint32_t CTQWinEngine::DeleteXMPFTI(uint32_t id, const QString& tag) {
    return FTIChanged(id, m_engine.DeleteXMPFTI(id, tag));
}

// Categories may be built on any tag or pattern: every one of them goes stale.
uint32_t CTQWinEngine::FTIChanged(uint32_t id, uint32_t result) {
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBFTIChanged, id);
    // Done after a failed change too, although the event above needs a successful one.
    m_engine.Catalog().InvalidateDynamicGroups(0, nullptr);
    return result;
}

// RemoveFile calls this and so clears the full-text rows as well. The rows go only after the XMP
// record was deleted, and the returned code speaks for that record alone.
uint32_t CTQWinEngine::DeleteXMP(uint32_t id) {
    const uint32_t result = m_engine.DeleteXMP(id);
    if (result == TQErr::Ok)
        DeleteXMPFTI(id);
    return result;
}

// Does not go through FTIChanged: the window gets the dynamic-groups notice and not CBFTIChanged,
// and it gets it whether or not the delete succeeded.
uint32_t CTQWinEngine::DeleteXMPFTI(uint32_t id) {
    const uint32_t result = m_engine.DeleteXMPFTI(id);
    m_engine.Catalog().InvalidateDynamicGroups(0, nullptr);
    NotifyDynamicGroupsChanged();
    return result;
}

uint32_t CTQWinEngine::GetSortArray(CTQEngine::EBlobStoreID store, uint32_t id,
                                    std::vector<uint32_t>& files) {
    const uint32_t result = Reversed(__LINE__, [&] { return m_engine.GetSortArray(store, id, files); });
    // Callers get an empty list beside an error code, never a partly filled order.
    if (result != TQErr::Ok)
        files.clear();
    return result;
}
