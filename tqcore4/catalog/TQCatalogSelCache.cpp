// What the file triggers need to know of the stored selections, kept in memory: for each
// one whether it reads, whether it is dirty and which files its result names. A changed
// CRC or size then reads and rewrites only the selections not yet dirty, and a removed
// file only the selections that name it, instead of every record at each change. The
// records written stay those of the walks over all of them.
#include "TQCatalog.h"

#include "TQCoreResultCodes.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <ctime>

namespace {
std::vector<uint32_t> NamedFiles(const CTQResultSet& result) {
    std::vector<uint32_t> files;
    for (const STQResultSetEntry& entry : result.Properties().Entries) {
        files.push_back(entry.Original.Oid);
        for (const STQRSEntry& match : entry.Matches)
            files.push_back(match.Oid);
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}
} // namespace

void CTQCatalog::DropSelCache() {
    m_selCache.clear();
    m_selCacheLoaded = false;
}

void CTQCatalog::CacheSelection(const CTQPersistantSelection& selection) {
    if (!m_selCacheLoaded)
        return;
    SSelCache& entry = m_selCache[selection.Oid()];
    entry.Readable = true;
    entry.Dirty = selection.IsDirty();
    entry.Files = NamedFiles(selection.Properties().ResultSet);
}

void CTQCatalog::ForgetSelection(uint32_t oid) {
    m_selCache.erase(oid);
}

void CTQCatalog::LoadSelCache() {
    if (m_selCacheLoaded)
        return;
    std::vector<uint32_t> oids;
    if (m_stores[StorePersSel].GetOids(oids) != 0)
        return;
    m_selCache.clear();
    for (uint32_t oid : oids) {
        SSelCache& entry = m_selCache[oid];
        CTQPersistantSelection selection(oid);
        try {
            entry.Readable = ReadPersSel(oid, selection) == TQErr::Ok;
        } catch (...) {
            entry.Readable = false;
        }
        if (!entry.Readable)
            continue;
        entry.Dirty = selection.IsDirty();
        entry.Files = NamedFiles(selection.Properties().ResultSet);
    }
    m_selCacheLoaded = true;
}

// A file's CRC or size changed: every selection that reads and is not yet dirty becomes
// dirty, whether or not it names the file.
uint32_t CTQCatalog::DirtyAllSelections() {
    LoadSelCache();
    if (!m_selCacheLoaded)
        return TQCoreErr::Sql;
    std::vector<uint32_t> due;
    for (const auto& [oid, entry] : m_selCache)
        if (entry.Readable && !entry.Dirty)
            due.push_back(oid);
    for (uint32_t oid : due) {
        CTQPersistantSelection selection(oid);
        if (ReadPersSel(oid, selection) != TQErr::Ok || selection.IsDirty())
            continue;
        m_lastPersSelUpdate = std::time(nullptr);
        selection.SetDirty(true);
        UpdatePersSel(selection);
    }
    return TQErr::Ok;
}

// A file left the catalog: the selections whose result names it lose it.
uint32_t CTQCatalog::RemoveFromSelections(uint32_t fileOid) {
    LoadSelCache();
    if (!m_selCacheLoaded)
        return TQCoreErr::Sql;
    std::vector<uint32_t> due;
    for (const auto& [oid, entry] : m_selCache)
        if (entry.Readable && std::binary_search(entry.Files.begin(), entry.Files.end(), fileOid))
            due.push_back(oid);
    for (uint32_t oid : due) {
        CTQPersistantSelection selection(oid);
        if (ReadPersSel(oid, selection) != TQErr::Ok ||
            !selection.Properties().ResultSet.RemoveFileReferences(fileOid))
            continue;
        selection.Properties().Updated = int32_t(std::time(nullptr));
        m_lastPersSelUpdate = std::time(nullptr);
        UpdatePersSel(selection);
    }
    return TQErr::Ok;
}
