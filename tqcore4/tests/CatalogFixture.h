/*
 * Gives catalog tests a newly created, reopened database in a temporary folder, with helpers that
 * add records, make chosen writes fail and check that folder lists and file records agree. A
 * separate counter watches folder table writes through SQLite's update hook.
 */
#pragma once

#include "RecordStreams.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQURI.h"
#include "TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Counts the rows written to the folder table while it lives.
class CFolderWrites {
public:
    // SQLite keeps one update hook per connection, so a second counter on the same connection
    // would replace this one. Writes made through other connections are not counted.
    explicit CFolderWrites(CTQSQLite& db) : m_db(db.GetInstance()) { sqlite3_update_hook(m_db, &Written, this); }
    // The hook holds this object's address, so a copy would never be counted into.
    CFolderWrites(const CFolderWrites&) = delete;
    CFolderWrites& operator=(const CFolderWrites&) = delete;
    ~CFolderWrites() { sqlite3_update_hook(m_db, nullptr, nullptr); }
    int Count() const { return m_count; }

private:
    static void Written(void* self, int, const char*, const char* table, sqlite3_int64) {
        if (std::strcmp(table, "b4ttqc2") == 0)
            ++static_cast<CFolderWrites*>(self)->m_count;
    }
    sqlite3* m_db;
    int m_count = 0;
};

// An open database with helpers for folders and files, and for store failures injected by
// triggers (stored in the schema, so every thread's connection sees them).
class CatalogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_info.Path = m_dir.Path(u"x.tqd4");
        ASSERT_EQ(m_engine.Create(m_info), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        ASSERT_EQ(Reopen(), TQErr::Ok);
    }
    // Close's result is dropped: SetUp arrives here with the engine already closed.
    uint32_t Reopen() {
        m_engine.Close();
        return m_engine.Open(m_info, nullptr, 0);
    }
    CTQCatalog& Catalog() { return m_engine.Catalog(); }

    // A failed add marks the test as failed but still returns the generated oid.
    uint32_t AddFolder(const QString& address, const QString& media = "disk", uint32_t parent = 0) {
        CTQFolder folder(CTQURI(address, true), Catalog().GenerateFolderOID(), parent);
        folder.MediaID() = media;
        EXPECT_EQ(Catalog().AddFolder(folder), TQErr::Ok);
        return folder.Oid();
    }
    uint32_t AddFile(uint32_t folder, const QString& name, uint32_t crc = 0, uint32_t size = 0) {
        CTQCatFile file(Catalog().GenerateFileOID(), name, folder);
        file.Properties().CRC = crc;
        file.Properties().FileSize = size;
        EXPECT_EQ(Catalog().AddFile(folder, file), TQErr::Ok);
        return file.Oid();
    }
    // Writes to the table fail for the key until Heal.
    void FailWrites(const char* table, uint32_t oid) {
        // FailWrites("b4ttqc2", 7) creates fail_b4ttqc2_7 here and faildel_b4ttqc2_7 below. ABORT
        // undoes the failing statement and leaves an open transaction open. Calling this twice for
        // one key without Heal fails, as the trigger name is taken.
        ASSERT_EQ(m_engine.DB()->Execute(QString("CREATE TRIGGER fail_%1_%2 BEFORE INSERT ON %1 WHEN NEW.oid = %2 "
                                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                             .arg(table)
                                             .arg(oid)),
                  0);
        ASSERT_EQ(m_engine.DB()->Execute(QString("CREATE TRIGGER faildel_%1_%2 BEFORE DELETE ON %1 WHEN OLD.oid = %2 "
                                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                             .arg(table)
                                             .arg(oid)),
                  0);
    }
    // Builds the same trigger names as FailWrites, so the two must change together.
    void Heal(const char* table, uint32_t oid) {
        m_engine.DB()->Execute(QString("DROP TRIGGER fail_%1_%2").arg(table).arg(oid));
        m_engine.DB()->Execute(QString("DROP TRIGGER faildel_%1_%2").arg(table).arg(oid));
    }
    // The oid must exist, since the result is dereferenced unchecked.
    const CTQFolder& Folder(uint32_t oid) { return *Catalog().GetFolder(oid); }
    // The folder record's bytes as the table holds them, inflated.
    QByteArray TableBytes(uint32_t oid) {
        CTQMemFile file;
        EXPECT_EQ(Catalog().Store(CTQCatalog::StoreFolders).Get(oid, file), 0);
        return StoredBytes(file);
    }
    const CTQCatFile& File(uint32_t oid) { return *Catalog().GetFile(oid); }
    // Looks at the folder's list alone; the file's own FolderOid may differ.
    bool Lists(uint32_t folder, uint32_t file) {
        const auto& files = Folder(folder).Files();
        return std::find(files.begin(), files.end(), file) != files.end();
    }
    // Every file is listed exactly once, by the folder its record names.
    void ExpectConsistent() {
        // Listings per file, starting at 0 for each record: a final 0 means no folder lists it, 2
        // means it is listed twice.
        std::map<uint32_t, int> listed;
        for (auto [oid, folder] : Catalog().Files())
            listed[oid] = 0;
        for (uint32_t folderOid : FolderOids())
            for (uint32_t file : Folder(folderOid).Files()) {
                // Must precede the increment, which would insert an unknown oid, and File, which
                // would dereference it.
                ASSERT_TRUE(listed.contains(file)) << "dangling " << file;
                ++listed[file];
                EXPECT_EQ(File(file).Properties().FolderOid, folderOid) << file;
            }
        for (auto [file, count] : listed)
            EXPECT_EQ(count, 1) << file;
    }
    std::vector<uint32_t> FolderOids() {
        std::vector<uint32_t> oids;
        Catalog().GetFolders(oids);
        return oids;
    }

    // Declared before the engine, so it is destroyed after it and outlives the open database.
    TempFolder m_dir;
    CTQEngine::STQCreateInfo m_info;
    CTQEngine m_engine;
};
