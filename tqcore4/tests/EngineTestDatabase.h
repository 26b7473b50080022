/*
 * Lets a test alter the stored blobs of an engine database, or run SQL on it, between engine
 * sessions. SetUp creates the database and closes it; the helpers then open the file on their own
 * through CTQBlobStore or CTQSQLite, and Open brings the engine back on the same path. The helpers
 * work on a closed database, so a test makes its changes before Open or after closing the engine.
 * Put and Stored turn records into bytes and back through a CTQMemFile, on top of PutBytes and
 * Blob.
 */
#pragma once

#include "QDLLogfile.h"
#include "TQBlobStore.h"
#include "TQEngine.h"
#include "TQFile.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <gtest/gtest.h>

// One table of the closed database at the path, opened straight through the storage layer.
template <class F> void WithStoredTable(const QString& path, const char16_t* table, F f) {
    // A failed open or attach returns before f runs. The inner scope destroys the store while its
    // database is still open.
    CTQSQLite db;
    ASSERT_EQ(db.Open(path, CTQSQLite::SyncFull, false), 0);
    {
        CTQBlobStore store;
        ASSERT_EQ(store.Attach(QString::fromUtf16(table), false, &db), 0);
        f(store);
        store.Close();
    }
    db.Close();
}

// A database made by the engine and closed, whose tables the test then changes straight
// through the storage layer, as damage or a crash would leave them; the engine logs into
// a file the test can read.
class EngineDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_info.Path = m_dir.Path(u"x.tqd4");
        ASSERT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        ASSERT_EQ(m_engine.Create(m_info), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    }
    void TearDown() override { m_engine.SetLogFile(nullptr); }

    uint32_t Open(bool readOnly = false) {
        // The flag goes into a copy, so a read-only open does not affect the next one.
        CTQEngine::STQCreateInfo info = m_info;
        info.ReadOnly = readOnly;
        return m_engine.Open(info, nullptr, 0);
    }
    CTQCatalog& Catalog() { return m_engine.Catalog(); }

    template <class Record> void Put(const char16_t* table, uint32_t oid, const Record& record) {
        CTQMemFile mem(false, 4096, 4096);
        mem << record;
        PutBytes(table, oid, QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), int(mem.GetFileSize())));
    }
    void PutBytes(const char16_t* table, uint32_t oid, const QByteArray& bytes) {
        WithStore(table, [&](CTQBlobStore& store) {
            EXPECT_EQ(store.Set(oid, bytes.constData(), uint32_t(bytes.size()), true), 0);
        });
    }
    QByteArray Blob(const char16_t* table, uint32_t oid) {
        // The marker tells a missing blob from an empty one, and also remains when the table
        // cannot be attached.
        QByteArray bytes = "<none>";
        WithStore(table, [&](CTQBlobStore& store) {
            CTQMemFile mem;
            if (store.Get(oid, mem) == 0)
                bytes = QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), int(mem.GetFileSize()));
        });
        return bytes;
    }
    // The blob has to exist, because the marker from Blob would otherwise be read as the record's
    // bytes.
    template <class Record> Record Stored(const char16_t* table, uint32_t oid) {
        const QByteArray bytes = Blob(table, oid);
        CTQMemFile mem(false, 4096, 4096);
        mem.Write(bytes.constData(), uint32_t(bytes.size()));
        mem.Rewind();
        Record record;
        mem >> record;
        return record;
    }
    // Runs SQL on the closed database file.
    void Execute(const QString& sql) {
        CTQSQLite db;
        ASSERT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
        EXPECT_EQ(db.Execute(sql), 0) << sql.toStdString();
        db.Close();
    }
    int64_t Count(const QString& sql) {
        CTQSQLite db;
        EXPECT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
        // Stays -1 when the query yields no row; 100 is SQLite's code for a row being ready. The
        // statement's scope ends before the database is closed.
        int64_t n = -1;
        {
            CTQSQLite::CStatement st(&db);
            st.Prepare(sql);
            if (st.Execute() == 100)
                n = st.GetInt(0);
        }
        db.Close();
        return n;
    }
    // What the log holds so far (UTF-16LE after its mark), read beside the open log.
    QString LogText() {
        m_log.Flush();
        QFile file(m_log.GetFilename());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    // Members are destroyed from the last to the first: the engine goes before its log, and the
    // folder with their files goes last.
    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQEngine::STQCreateInfo m_info;
    CTQEngine m_engine;

private:
    template <class F> void WithStore(const char16_t* table, F f) { WithStoredTable(m_info.Path, table, f); }
};

// Copying the bytes avoids a misaligned read at odd offsets. The caller keeps offset plus the size
// of T within the array.
template <class T> T FieldAt(const QByteArray& bytes, int offset) {
    T value{};
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}
