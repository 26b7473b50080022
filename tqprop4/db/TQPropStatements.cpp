/*
 * Looks statements up in one list by owner, connection, text address and thread, adding and
 * compiling them on demand. The mutex covers the list only: a statement is used after the lock is
 * released, which works because its thread is part of the key.
 */
#include "TQPropStatements.h"

#include <QString>
#include <algorithm>
#include <memory>

namespace {

constexpr int SqliteOk = 0;

} // namespace

// Never destroyed: a property database held by a static object closes after the statics
// of this file are gone.
CTQPropStatements& CTQPropStatements::Instance() {
    static CTQPropStatements* const statements = std::make_unique<CTQPropStatements>().release();
    return *statements;
}

CTQPropStatements::~CTQPropStatements() = default;

CTQSQLite::CStatement& CTQPropStatements::Get(const void* owner, CTQSQLite* db, const char16_t* sql) {
    const std::lock_guard lock(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const SEntry& entry) {
        return entry.sql == sql && entry.owner == owner && entry.db == db && entry.thread == self;
    });
    // Growing the vector moves entries, but references handed out earlier stay valid because each
    // statement lives behind its own pointer.
    if (found == m_entries.end())
        found = m_entries.insert(m_entries.end(),
                                 {owner, db, sql, self, std::make_unique<CTQSQLite::CStatement>(db), false});
    if (!found->compiled)
        found->compiled = found->statement->Prepare(QString::fromUtf16(sql)) == SqliteOk;
    return *found->statement;
}

void CTQPropStatements::Clear(const void* owner) {
    const std::lock_guard lock(m_lock);
    std::erase_if(m_entries, [owner](const SEntry& entry) { return entry.owner == owner; });
}
