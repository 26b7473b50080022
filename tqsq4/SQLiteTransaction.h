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
    // False when the guard was not active, or when it ended the outermost level and the
    // COMMIT failed: the transaction is then rolled back (the rollback procedure runs)
    // rather than left open for later guards to join unseen. Also false, with Result()
    // SQLITE_ABORT, when the outermost end rolled back because an inner level did.
    bool Commit();
    // False only when the guard was not active.
    bool Rollback();
    bool IsActive() const { return m_active; }
    // SQLite's code of the last Commit or Rollback: 0, or the code of the failed end.
    int Result() const { return m_result; }

private:
    CTQSQLite* m_db;
    bool m_active = false;
    int m_result = 0;
    bool m_commitOnDestroy;
};
