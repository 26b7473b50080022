#pragma once

#include "TQSQLite.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>

// A database created in a private temporary folder for one test.
class SQLFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(m_db.Create(Path(), CTQSQLite::SyncOff), SQLITE_OK);
    }
    void TearDown() override { m_db.Close(); }

    QString Path(const QString& name = u"test.tqd"_qs) const { return m_dir.filePath(name); }

    // The first column of the first row of a query on the calling thread's connection.
    QString Scalar(const QString& sql) {
        CTQSQLite::CStatement statement(&m_db);
        EXPECT_EQ(statement.Prepare(sql), SQLITE_OK) << sql.toStdString();
        return statement.Execute() == SQLITE_ROW && !statement.IsNull(0) ? statement.GetString(0)
                                                                         : u"<null>"_qs;
    }
    int64_t Count(const QString& table) {
        return Scalar(u"SELECT COUNT(*) FROM "_qs + table).toLongLong();
    }

    QTemporaryDir m_dir;
    CTQSQLite m_db;
};

// Collects the statements SQLite runs on one connection.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : m_db(db) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementTrace::Hook, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // How many traced statements start with the text.
    int CountStartingWith(const QString& prefix) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const QString& s : m_statements) {
            n += s.startsWith(prefix) ? 1 : 0;
        }
        return n;
    }

private:
    static int Hook(unsigned, void* context, void*, void* x) {
        auto* self = static_cast<StatementTrace*>(context);
        std::lock_guard lock(self->m_mutex);
        self->m_statements << QString::fromUtf8(static_cast<const char*>(x));
        return 0;
    }
    sqlite3* m_db;
    mutable std::mutex m_mutex;
    QStringList m_statements;
};
