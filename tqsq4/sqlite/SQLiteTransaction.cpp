/*
 * Ties one database transaction level to the lifetime of an object. A successful begin arms it,
 * the first commit or rollback disarms it, and the destructor ends a level that is still armed.
 */
#include "SQLiteTransaction.h"

CSQLiteTransaction::CSQLiteTransaction(CTQSQLite* db, bool commitOnDestroy)
    : m_db(db), m_commitOnDestroy(commitOnDestroy) {}

CSQLiteTransaction::~CSQLiteTransaction() {
    if (m_commitOnDestroy) {
        Commit();
    } else {
        Rollback();
    }
}

bool CSQLiteTransaction::BeginTrans() {
    if (m_active || !m_db) {
        return false;
    }
    m_active = m_db->TranBegin() != CTQSQLite::TransFailed;
    return m_active;
}

bool CSQLiteTransaction::Commit() {
    if (!m_active) {
        return false;
    }
    // Cleared before the call, so the destructor does not end the same level twice when the commit
    // fails.
    m_active = false;
    m_result = m_db->TranCommit();
    return m_result == 0;
}

bool CSQLiteTransaction::Rollback() {
    if (!m_active) {
        return false;
    }
    m_active = false;
    m_result = m_db->TranRollback();
    return true;
}
