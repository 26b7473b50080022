#include "TQEngineSelQueries.h"

#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQTable.h"

namespace {
// Any operator but intersection combines by union, as the engine does.
CTQEngine::ESelectOp SelectOp(int op) {
    return op == CTQEngine::SelectIntersection ? CTQEngine::SelectIntersection : CTQEngine::SelectUnion;
}
} // namespace

uint32_t CTQEngineSelQueries::GetFile(uint32_t oid, CTQCatFile& file) {
    return m_engine->GetFile(oid, file);
}

uint32_t CTQEngineSelQueries::GetImagePropertiesTable(CTQTable& table) {
    return m_engine->GetImagePropertiesTable(table);
}

uint32_t CTQEngineSelQueries::GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) {
    return m_engine->GetXMPGPSDataRecords(records);
}

// No tag searches every tag's values; no substring and no numeric comparison.
uint32_t CTQEngineSelQueries::FindXMPFTI(const QString* tag, const QString& query, bool regularExpression,
                                         std::vector<uint32_t>& oids) {
    return m_engine->FindXMPFTI(tag ? *tag : QString(), query, regularExpression, oids, 0, 0, 0);
}

uint32_t CTQEngineSelQueries::SelectFileFormats(const CBitVector& formats, CBitVector& files) {
    return m_engine->SelectFileFormats(formats, files);
}

uint32_t CTQEngineSelQueries::SelectCategories(const std::vector<uint32_t>& categories, int op, CBitVector& files) {
    return m_engine->SelectCategories(categories, SelectOp(op), files);
}

uint32_t CTQEngineSelQueries::SelectFolders(const std::vector<uint32_t>& folders, int op, bool subFolders,
                                            CBitVector& files) {
    return m_engine->SelectFolders(folders, SelectOp(op), subFolders, files);
}

// The whole catalog, each file's sides swapped where its stored rotation turns it.
uint32_t CTQEngineSelQueries::SelectByOrientation(bool portrait, CBitVector& files) {
    return m_engine->SelectByOrientation(portrait, files, false, true);
}

uint32_t CTQEngineSelQueries::GetFileGroups(uint32_t file, std::vector<uint32_t>& groups) {
    return m_engine->GetFileGroups(file, groups, false);
}

uint32_t CTQEngineSelQueries::GetGroupImages(uint32_t group, CBitVector& files) {
    std::vector<uint32_t> oids;
    const uint32_t code = m_engine->GetGroupImages(group, oids);
    files = CBitVector(oids);
    return code;
}

// Property writes run under the engine lock and drop the cache; taken under it too, the
// records are never filled while a write changes them, and the run keeps what it took.
CTQSelQueries::BulkRecords CTQEngineSelQueries::GetBulkRecords() {
    const auto lock = m_engine->LockGuard();
    CTQPropDB* props = m_engine->GetPropertyDatabase();
    return props ? props->GetBulkRecords() : nullptr;
}

std::vector<CTQMatchPlugIn*> CTQEngineSelQueries::GetMatchPlugIns() {
    std::vector<CTQMatchPlugIn*> plugIns;
    for (const auto& plugIn : m_engine->GetMatchPlugIns())
        plugIns.push_back(plugIn.get());
    return plugIns;
}
