// Folder records written once per commit of a long run of additions, moves or removals
// instead of once per file: a folder's record holds its whole file list, so writing it for every file
// costs time in proportion to the folder's size, each time.
#include "TQCatalogRun.h"

#include "SQLiteTransaction.h"
#include "TQEngine.h"

#include <algorithm>

CTQCatalog::CDeferredFolders::CDeferredFolders(CTQCatalog& catalog, const CSQLiteTransaction& enclosing)
    : m_catalog(catalog) {
    std::unique_lock<std::recursive_mutex> lock;
    if (CTQEngine* engine = catalog.m_engine)
        lock = engine->LockGuard();
    catalog.m_deferringIn = &enclosing;
    catalog.m_deferringThread = std::this_thread::get_id();
}

CTQCatalog::CDeferredFolders::~CDeferredFolders() {
    std::unique_lock<std::recursive_mutex> lock;
    if (CTQEngine* engine = m_catalog.m_engine)
        lock = engine->LockGuard();
    m_catalog.m_deferringIn = nullptr;
    m_catalog.m_deferringThread = {};
    if (!m_catalog.m_deferredFolders.empty())
        m_catalog.StoreDeferredFolders();
    m_catalog.m_folderCompressors.clear();
}

// Only writes that land in the enclosing transaction may wait for its commit; without it
// each addition commits by itself.
bool CTQCatalog::DefersFolderStores() const {
    return m_deferringIn && m_deferringIn->IsActive() && m_deferringThread == std::this_thread::get_id();
}

// Rewriting a folder's whole list for each file added, moved or removed would make a run
// over a large folder quadratic; during a run the list is written at the run's commits.
uint32_t CTQCatalog::StoreOrDeferFolder(uint32_t oid) {
    if (!DefersFolderStores())
        return StoreFolder(oid);
    m_deferredFolders.insert(oid);
    return TQErr::Ok;
}

uint32_t CTQCatalog::StoreDeferredFolders() {
    return Run(u"StoreDeferredFolders", [this] {
        std::vector<uint32_t> oids(m_deferredFolders.begin(), m_deferredFolders.end());
        std::sort(oids.begin(), oids.end());
        for (uint32_t oid : oids) {
            if (m_folders.Contains(oid))
                if (const uint32_t code = StoreDeferredFolder(oid); code != TQErr::Ok)
                    return code;
            m_deferredFolders.erase(oid);
        }
        return uint32_t(TQErr::Ok);
    });
}
