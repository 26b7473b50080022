// The property database keeps the statements it runs per record compiled between calls:
// they must never stay running, must not keep the connection from closing, and must
// follow the connection when it is opened again and the thread that runs them.
#include "PropDBFixture.h"

#include "SQLiteTransaction.h"

#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {

CTQPropDB::Record Title(uint32_t coid, const QString& text) {
    STQPropColumnData cell;
    cell.coid = coid;
    cell.value.SetString(text);
    return {cell};
}

} // namespace

class CTQPropDBStatements : public PropDBFixture {
protected:
    void SetUp() override {
        PropDBFixture::SetUp();
        m_set = AddSet(u"Notes"_qs, {Column(u"Title"_qs, CTQProperty::eString)});
        m_title = ColumnOid(m_set, 0);
        uint32_t record = Record;
        ASSERT_EQ(m_props->AddRecord(m_set, record, Title(m_title, u"stored"_qs), true), 10001u);
    }

    QString TitleOf(uint32_t record) {
        CTQPropDB::Record cells;
        if (m_props->GetRecord(m_set, record, cells) != 10001u || cells.size() != 1)
            return u"?"_qs;
        return cells[0].value.IsNull() ? u"null"_qs : cells[0].value.String();
    }
    // The connection's statements that have been stepped and not reset.
    int Running() {
        int running = 0;
        sqlite3* db = m_sql.GetInstance();
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            running += sqlite3_stmt_busy(s) ? 1 : 0;
        return running;
    }

    static constexpr uint32_t Record = 7;
    uint32_t m_set = 0;
    uint32_t m_title = 0;
};

TEST_F(CTQPropDBStatements, NoReadOrWriteLeavesAStatementRunning) {
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"read", [this] { EXPECT_EQ(TitleOf(Record), u"stored"_qs); }},
        {"read of a missing record", [this] { EXPECT_EQ(TitleOf(99), u"null"_qs); }},
        {"has", [this] { EXPECT_TRUE(m_props->HasRecord(m_set, Record)); }},
        {"has not", [this] { EXPECT_FALSE(m_props->HasRecord(m_set, 99)); }},
        {"write", [this] { EXPECT_EQ(m_props->SetRecord(m_set, Record, Title(m_title, u"new"_qs)), 10001u); }},
    };
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_EQ(Running(), 0) << name;
    }
    EXPECT_EQ(TitleOf(Record), u"new"_qs);
}

TEST_F(CTQPropDBStatements, TheConnectionClosesAndOpensAgainUnderTheKeptStatements) {
    EXPECT_TRUE(m_props->HasRecord(m_set, Record));
    EXPECT_EQ(TitleOf(Record), u"stored"_qs);
    EXPECT_EQ(m_props->Close(), 10001u);
    // A compiled statement would make the close wait and fail with SQLITE_BUSY.
    EXPECT_EQ(m_sql.Close(), 0);
    ASSERT_EQ(m_sql.Open(Path(), CTQSQLite::SyncOff, false), 0);
    ASSERT_EQ(m_props->Attach(false), 10001u);
    EXPECT_EQ(TitleOf(Record), u"stored"_qs);
    EXPECT_EQ(m_props->SetRecord(m_set, Record, Title(m_title, u"again"_qs)), 10001u);
    EXPECT_EQ(TitleOf(Record), u"again"_qs);
}

// Each thread reads through its own connection: another thread does not see the change
// of a transaction the first one has not committed.
TEST_F(CTQPropDBStatements, EachThreadReadsThroughItsOwnConnection) {
    EXPECT_EQ(TitleOf(Record), u"stored"_qs);
    CSQLiteTransaction transaction(&m_sql, false);
    ASSERT_TRUE(transaction.BeginTrans());
    ASSERT_EQ(m_props->SetRecord(m_set, Record, Title(m_title, u"pending"_qs)), 10001u);
    QString seen;
    bool has = false;
    std::thread reader([&] {
        seen = TitleOf(Record);
        has = m_props->HasRecord(m_set, Record);
    });
    reader.join();
    EXPECT_EQ(seen, u"stored"_qs);
    EXPECT_TRUE(has);
    EXPECT_EQ(TitleOf(Record), u"pending"_qs);
    ASSERT_TRUE(transaction.Rollback());
    EXPECT_EQ(TitleOf(Record), u"stored"_qs);
}
