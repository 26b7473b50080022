// The write scope of the changing operations, the write hook and the journal that lets
// memory follow the tables when a commit fails.
#include "TQCatalog.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <atomic>

namespace {
std::atomic<CTQCatalog::WriteHook> g_writeHook = nullptr;
constexpr uint32_t StreamGrowth = 4096;
} // namespace

void CTQCatalog::SetWriteHook(WriteHook hook) {
    g_writeHook = hook;
}

void CTQCatalog::CallWriteHook() {
    if (WriteHook hook = g_writeHook.load())
        hook();
}

void CTQCatalog::BeforeWrite(EStore store, uint32_t oid) {
    CallWriteHook();
    if (m_scopeDepth > 0)
        m_journal.emplace_back(store, oid);
}

uint32_t CTQCatalog::DeleteRecord(EStore store, uint32_t oid) {
    BeforeWrite(store, oid);
    return CTQSQLite::MapTQERR(m_stores[store].Delete(oid));
}

CTQCatalog::CWriteScope::CWriteScope(CTQCatalog& catalog)
    : m_catalog(catalog), m_outermost(catalog.m_scopeDepth == 0) {
    if (CTQEngine* engine = catalog.m_engine) {
        m_lock = engine->LockGuard();
        if (m_outermost && engine->DB()) {
            m_transaction = std::make_unique<CSQLiteTransaction>(engine->DB(), true);
            // Without a transaction the operation writes record by record.
            if (!m_transaction->BeginTrans())
                m_transaction.reset();
        }
    }
    if (m_outermost)
        catalog.m_journal.clear();
    ++catalog.m_scopeDepth;
}

CTQCatalog::CWriteScope::~CWriteScope() {
    if (!m_ended)
        End(TQErr::Ok);
}

std::unique_ptr<CSQLiteTransaction> CTQCatalog::CWriteScope::Finish() {
    if (m_ended)
        return nullptr;
    m_ended = true;
    --m_catalog.m_scopeDepth;
    return m_outermost ? std::move(m_transaction) : nullptr;
}

uint32_t CTQCatalog::CWriteScope::End(uint32_t code) {
    const std::unique_ptr<CSQLiteTransaction> transaction = Finish();
    if (!transaction)
        return code;
    if (transaction->Commit()) {
        m_catalog.m_journal.clear();
        return code;
    }
    m_catalog.Error(TQCoreErr::Sql, u"Commit failed; reading the changed records back", __LINE__);
    m_catalog.ResyncJournal();
    return TQCoreErr::Sql;
}

uint32_t CTQCatalog::CWriteScope::Abort(uint32_t code) {
    if (const std::unique_ptr<CSQLiteTransaction> transaction = Finish()) {
        transaction->Rollback();
        m_catalog.ResyncJournal();
    }
    return code;
}

namespace {
template <class Record> bool ReadBack(CTQBlobStore& store, uint32_t oid, Record& record) {
    if (!store.HasOid(oid))
        return false;
    try {
        CTQMemFile mem(false, 4096, StreamGrowth);
        if (store.Get(oid, mem) != 0)
            return false;
        mem >> record;
        record.Oid() = oid;
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

// The transaction was rolled back: each record it wrote is read again, or leaves memory
// when the table no longer holds it.
void CTQCatalog::ResyncJournal() {
    std::vector<std::pair<EStore, uint32_t>> journal;
    journal.swap(m_journal);
    std::sort(journal.begin(), journal.end());
    journal.erase(std::unique(journal.begin(), journal.end()), journal.end());
    for (const auto& [store, oid] : journal) {
        switch (store) {
        case StoreFiles: {
            CTQCatFile file;
            if (ReadBack(m_stores[store], oid, file))
                PutFile(oid, file);
            else
                DropFile(oid);
            break;
        }
        case StoreFolders: {
            CTQFolder folder;
            if (!ReadBack(m_stores[store], oid, folder))
                DropFolder(oid);
            else if (CTQFolder* present = m_folders.Find(oid))
                ReplaceFolder(*present, folder);
            else
                PutFolder(oid, folder);
            break;
        }
        case StoreGroups: {
            CTQGroup group;
            if (ReadBack(m_stores[store], oid, group))
                m_groups.insert_or_assign(oid, group);
            else
                m_groups.erase(oid);
            break;
        }
        case StoreHeader_:
            LoadHeader();
            break;
        default:
            break;
        }
    }
    DropSelCache();
}
