#include "TQEngineSelQueries.h"

#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQTable.h"

uint32_t CTQEngineSelQueries::GetFile(uint32_t oid, CTQCatFile& file) {
    return m_engine->GetFile(oid, file);
}

uint32_t CTQEngineSelQueries::GetImagePropertiesTable(CTQTable& table) {
    CTQPropDB* props = m_engine->GetPropertyDatabase();
    if (!props)
        return CTQPropDB::ErrNotOpen;
    table = CTQTable(CTQPropDB::ImageSet);
    return props->GetTable(table);
}

uint32_t CTQEngineSelQueries::GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) {
    CTQXMPDB* xmp = m_engine->XMPDB();
    return xmp && xmp->GetXMPGPSDataRecords(records) == 0 ? TQErr::Ok : TQErr::Error;
}

// The set queries below are the engine's catalog operations, which it does not serve
// yet: a run that needs one fails with 10002 instead of narrowing wrongly.
uint32_t CTQEngineSelQueries::FindXMPFTI(const QString*, const QString&, bool, std::vector<uint32_t>&) {
    return TQErr::Unknown;
}

uint32_t CTQEngineSelQueries::SelectFileFormats(const CBitVector&, CBitVector&) {
    return TQErr::Unknown;
}

uint32_t CTQEngineSelQueries::SelectCategories(const std::vector<uint32_t>&, int, CBitVector&) {
    return TQErr::Unknown;
}

uint32_t CTQEngineSelQueries::SelectFolders(const std::vector<uint32_t>&, int, bool, CBitVector&) {
    return TQErr::Unknown;
}

uint32_t CTQEngineSelQueries::SelectByOrientation(bool, CBitVector&) {
    return TQErr::Unknown;
}

uint32_t CTQEngineSelQueries::GetFileGroups(uint32_t, std::vector<uint32_t>&) {
    return TQErr::Unknown;
}

uint32_t CTQEngineSelQueries::GetGroupImages(uint32_t, CBitVector&) {
    return TQErr::Unknown;
}

CTQSelQueries::BulkRecords CTQEngineSelQueries::GetBulkRecords() {
    CTQPropDB* props = m_engine->GetPropertyDatabase();
    return props ? props->GetBulkRecords() : nullptr;
}

std::vector<CTQMatchPlugIn*> CTQEngineSelQueries::GetMatchPlugIns() {
    std::vector<CTQMatchPlugIn*> plugIns;
    for (const auto& plugIn : m_engine->GetMatchPlugIns())
        plugIns.push_back(plugIn.get());
    return plugIns;
}
