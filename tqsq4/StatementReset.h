#pragma once

#include "TQSQLite.h"

// Resets a statement when the scope ends, so a storage operation never leaves a
// statement holding a read lock.
class CStatementReset {
public:
    explicit CStatementReset(CTQSQLite::CStatement* statement) : m_statement(statement) {}
    CStatementReset(const CStatementReset&) = delete;
    CStatementReset& operator=(const CStatementReset&) = delete;
    ~CStatementReset() {
        if (m_statement) {
            m_statement->Reset();
        }
    }

private:
    CTQSQLite::CStatement* m_statement;
};
