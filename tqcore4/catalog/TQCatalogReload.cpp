// Reading the catalog again after a rolled-back transaction: the maps still hold what the
// transaction changed, and a later write would store those records. The tables are read
// as Open reads them, but nothing is repaired, removed, created or announced.
#include "TQCatalog.h"

#include "TQException.h"
#include "TQResultCodes.h"

#include <map>

namespace {
// Sets a flag for the scope of a call and clears it on every way out.
class CFlagScope {
public:
    explicit CFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;
    ~CFlagScope() { m_flag = false; }

private:
    bool& m_flag;
};
} // namespace

void CTQCatalog::ReloadAfterRollback() {
    if (!m_loaded)
        return;
    Info(u"+ CTQCatalog::ReloadAfterRollback", 2);
    CFlagScope quiet(m_quiet);
    m_reloadFailed = true;
    // The lists that waited for the commit went with the transaction.
    m_deferredFolders.clear();
    std::map<uint32_t, bool> inError;
    for (const auto& [oid, group] : m_groups)
        if (group.InError())
            inError.emplace(oid, true);
    const STQCatalogHeader counters = m_header;
    const uint32_t headerCode = LoadHeader();
    m_header.LastFolderOID = std::max(m_header.LastFolderOID, counters.LastFolderOID);
    m_header.LastFileOID = std::max(m_header.LastFileOID, counters.LastFileOID);
    m_header.LastGroupOID = std::max(m_header.LastGroupOID, counters.LastGroupOID);
    m_header.LastPersSelOID = std::max(m_header.LastPersSelOID, counters.LastPersSelOID);
    if (headerCode != TQErr::Ok)
        TQ_THROW(headerCode, 0);

    std::vector<uint32_t> skipped;
    m_files.Clear();
    if (const uint32_t code = LoadStore<CTQCatFile>(StoreFiles, m_files, skipped); code != TQErr::Ok)
        TQ_THROW(code, 0);
    m_folders.Clear();
    m_folderIndex.Clear();
    if (const uint32_t code = LoadStore<CTQFolder>(StoreFolders, m_folders, skipped); code != TQErr::Ok)
        TQ_THROW(code, 0);
    for (auto [oid, folder] : m_folders)
        IndexFolder(oid, folder);
    RebuildFileIndexes();
    m_groups.clear();
    if (const uint32_t code = LoadStore<CTQGroup>(StoreGroups, m_groups, skipped); code != TQErr::Ok)
        TQ_THROW(code, 0);
    for (auto& [oid, group] : m_groups)
        if (inError.contains(oid))
            group.SetInError(true);
    DropSelCache();
    m_journal.clear();
    m_reloadFailed = false;
    Info(u"- CTQCatalog::ReloadAfterRollback", 2);
}
