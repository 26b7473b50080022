/*
 * Gives tests of CTQPropDB a fresh database for each test and helpers to add sets, read them back
 * and count rows by SQL beneath the property layer. Calls are expected to give 10001, and the
 * notices collect in one list that SetUp empties.
 */
#pragma once

#include "TQPropDB.h"
#include "TQSQLite.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

// A new catalog database with the property schema, in a private temporary folder, and
// the notifications the property database sent.
class PropDBFixture : public ::testing::Test {
protected:
    using Notice = std::tuple<CTQPropDB::EPropDBMessage, uint32_t, uint32_t>;

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(m_sql.Create(Path(), CTQSQLite::SyncOff), 0);
        m_props = std::make_unique<CTQPropDB>(&m_sql);
        ASSERT_EQ(m_props->Attach(true), 10001u);
        // Emptied after Attach and before the callback is set, so the list holds just what the
        // test's own calls send.
        Notices().clear();
        m_props->SetNotifyCallback(&PropDBFixture::Record, 7);
    }
    void TearDown() override {
        // The property database works on m_sql through a pointer, so it goes before the connection
        // closes.
        m_props.reset();
        m_sql.Close();
    }

    QString Path() const { return m_dir.filePath(u"catalog.tqd"_qs); }

    // Static because the callback is a plain function without a fixture object.
    static std::vector<Notice>& Notices() {
        static std::vector<Notice> notices;
        return notices;
    }
    static bool Record(CTQPropDB::EPropDBMessage message, uint32_t a, uint32_t b, uint32_t user) {
        EXPECT_EQ(user, 7u);
        Notices().emplace_back(message, a, b);
        return true;
    }

    static CTQTable::STQColumn Column(const QString& name, CTQProperty::EType type,
                                      int32_t order = 0) {
        CTQTable::STQColumn c;
        c.name = name;
        c.valueType = type;
        c.displayOrder = order;
        return c;
    }

    // Adds a set with the columns; returns its OID.
    uint32_t AddSet(const QString& name, std::vector<CTQTable::STQColumn> columns = {},
                    uint32_t oid = 0) {
        CTQTable set(oid);
        set.Properties().name = name;
        set.Properties().columns = std::move(columns);
        EXPECT_EQ(m_props->AddTable(set), 10001u) << name.toStdString();
        // AddTable wrote the assigned OID into the set.
        return set.Properties().oid;
    }

    CTQTable Set(uint32_t oid) {
        CTQTable set(oid);
        EXPECT_EQ(m_props->GetTable(set), 10001u);
        return set;
    }

    uint32_t ColumnOid(uint32_t set, int index) {
        return Set(set).Columns().at(size_t(index)).columnOid;
    }

    int64_t Count(const QString& sql) {
        CTQSQLite::CStatement s(&m_sql);
        EXPECT_EQ(s.Prepare(sql), 0);
        // 100 is SQLite's code for a row; -1 tells that the query gave none.
        return s.Execute() == 100 ? s.GetInt(0) : -1;
    }

    QTemporaryDir m_dir;
    CTQSQLite m_sql;
    std::unique_ptr<CTQPropDB> m_props;
};
