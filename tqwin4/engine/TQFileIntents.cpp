/*
 * Keeps a list of file operations in a database table, so that it outlasts the process. Add
 * commits one row and hands its id back in the intent, Remove deletes a row by that id, and All
 * returns the rows still present. The methods return SQLite result codes, with SQLITE_OK for
 * success.
 */
#include "TQFileIntents.h"

#include "TQSQLite.h"

#include <sqlite3.h>

namespace {

// An INTEGER PRIMARY KEY is the rowid itself, which is why Add can take the last inserted rowid as
// the id.
constexpr char16_t kCreate[] =
    u"CREATE TABLE IF NOT EXISTS TQFileIntents (id INTEGER PRIMARY KEY, operation INTEGER NOT "
    u"NULL, oid INTEGER NOT NULL, old_address TEXT NOT NULL, new_address TEXT NOT NULL, "
    u"target_folder INTEGER NOT NULL, new_name TEXT NOT NULL, flag INTEGER NOT NULL)";

} // namespace

int CTQFileIntents::MakeTable() {
    return m_db->Execute(QString::fromUtf16(kCreate));
}

int CTQFileIntents::Add(SIntent& intent) {
    // Inside a transaction the row would be committed only with the rest, and a rollback would
    // take it away too.
    if (m_db->GetTransactionLevel() > 0)
        return SQLITE_MISUSE;
    if (const int made = MakeTable(); made != SQLITE_OK)
        return made;
    CTQSQLite::CStatement insert(m_db);
    int rc = insert.Prepare(
        u"INSERT INTO TQFileIntents (operation, oid, old_address, new_address, target_folder, "
        u"new_name, flag) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"_qs);
    if (rc != SQLITE_OK)
        return rc;
    insert.BindInt(1, intent.Operation);
    insert.BindInt(2, intent.Oid);
    insert.BindString(3, intent.OldAddress);
    insert.BindString(4, intent.NewAddress);
    insert.BindInt(5, intent.TargetFolder);
    insert.BindString(6, intent.NewName);
    insert.BindInt(7, intent.Flag ? 1 : 0);
    // Outside a transaction the row is committed, synced, when the statement ends.
    rc = insert.Execute();
    // After a failed insert the intent keeps the Id it came with.
    if (rc == SQLITE_OK)
        intent.Id = m_db->GetLastInsertedRowID();
    return rc;
}

// An id that matches no row deletes nothing and is no error. Without the table Prepare fails, and
// its code is returned.
int CTQFileIntents::Remove(int64_t id) {
    CTQSQLite::CStatement remove(m_db);
    const int rc = remove.Prepare(u"DELETE FROM TQFileIntents WHERE id = ?1"_qs);
    if (rc != SQLITE_OK)
        return rc;
    remove.BindInt(1, id);
    return remove.Execute();
}

int CTQFileIntents::All(std::vector<SIntent>& intents) {
    intents.clear();
    CTQSQLite::CStatement known(m_db);
    // The table appears with the first Add, so a database without it simply has no intents: the
    // step gives SQLITE_DONE and the list stays empty with SQLITE_OK.
    int rc = known.Prepare(
        u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TQFileIntents'"_qs);
    if (rc != SQLITE_OK)
        return rc;
    rc = known.Step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    CTQSQLite::CStatement select(m_db);
    rc = select.Prepare(u"SELECT id, operation, oid, old_address, new_address, target_folder, "
                        u"new_name, flag FROM TQFileIntents ORDER BY id"_qs);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        SIntent& intent = intents.emplace_back();
        // Columns count from 0 here, while the parameters bound in Add count from 1.
        intent.Id = select.GetInt(0);
        intent.Operation = EOperation(select.GetInt(1));
        intent.Oid = uint32_t(select.GetInt(2));
        intent.OldAddress = select.GetString(3);
        intent.NewAddress = select.GetString(4);
        intent.TargetFolder = uint32_t(select.GetInt(5));
        intent.NewName = select.GetString(6);
        intent.Flag = select.GetInt(7) != 0;
    }
    // If a step fails midway, the rows read so far stay in the list, so only the returned code
    // tells whether it is complete.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
