#pragma once

#include "TQSQLite.h"

// Holds one level of the calling thread's transaction on a connection object. Guards
// nest: only the outermost level begins and ends the SQLite transaction, and an inner
// rollback makes the outermost end roll back. Begin and end on the same thread.
class CSQLiteTransaction {
public:
    CSQLiteTransaction(CTQSQLite* db, bool commitOnDestroy);
    CSQLiteTransaction(const CSQLiteTransaction&) = delete;
    CSQLiteTransaction& operator=(const CSQLiteTransaction&) = delete;
    ~CSQLiteTransaction();

    bool BeginTrans();
    bool Commit();
    bool Rollback();
    bool IsActive() const { return m_active; }

private:
    CTQSQLite* m_db;
    bool m_active = false;
    bool m_commitOnDestroy;
};
