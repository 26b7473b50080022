// Stored sort orders, file transforms and the last file shown in a folder or category.
#include "TQWinEngine.h"

#include "TQResultCodes.h"

namespace {

// Reads the folder or category record and writes it back only when it names another
// file: showing the same file again costs no write.
template <class Record>
uint32_t SetLastActive(CTQEngine& engine, uint32_t id, uint32_t file,
                       uint32_t (CTQEngine::*get)(uint32_t, Record&) const,
                       uint32_t (CTQEngine::*set)(const Record&)) {
    Record record;
    const uint32_t read = (engine.*get)(id, record);
    if (read != TQErr::Ok || record.LastActiveOid() == file)
        return read;
    record.LastActiveOid() = file;
    return (engine.*set)(record);
}

} // namespace

uint32_t CTQWinEngine::UpdateSortArray(CTQEngine::EBlobStoreID store, uint32_t key,
                                       const std::vector<uint32_t>& files) {
    return Reversed(__LINE__, [&] { return m_engine.UpdateSortArray(store, key, files); });
}

uint32_t CTQWinEngine::RemoveSortArray(CTQEngine::EBlobStoreID store, uint32_t key) {
    return Reversed(__LINE__, [&] { return m_engine.RemoveSortArray(store, key); });
}

uint32_t CTQWinEngine::GetFileTransform(uint32_t id, CTQCatFileTransform& transform) {
    return Reversed(__LINE__, [&] { return m_engine.GetFileTransform(id, transform); });
}

uint32_t CTQWinEngine::SetFolderLastActiveOid(uint32_t folder, uint32_t file) {
    return SetLastActive(m_engine, folder, file, &CTQEngine::GetFolder, &CTQEngine::SetFolder);
}

uint32_t CTQWinEngine::SetGroupLastActiveOid(uint32_t group, uint32_t file) {
    return SetLastActive(m_engine, group, file, &CTQEngine::GetGroup, &CTQEngine::SetGroup);
}
