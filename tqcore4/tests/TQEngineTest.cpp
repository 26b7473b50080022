/*
 * Tests the engine's life cycle on database files in a temporary folder: creating, opening,
 * flushing and closing, with the refusals and repairs on the way. Where the stored bytes matter, a
 * test closes the engine and opens the same file through RawDatabase, which reads or alters single
 * blobs by table and oid. A RawDatabase that is followed by another Open stands in a scope of its
 * own, so that it lets go of the file first. Numbers inside the blobs are picked out by byte
 * offset with Field.
 */
#include "QStringPrinter.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TempFolder.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Width, height and quality all differ, so a mix-up of two fields shows when the stored settings
// are compared.
CTQEngine::STQCreateInfo Info(const QString& path, bool readOnly = false) {
    CTQEngine::STQCreateInfo info;
    info.Path = path;
    info.ReadOnly = readOnly;
    info.ThumbInfo.MaxWidth = 160;
    info.ThumbInfo.MaxHeight = 120;
    info.ThumbInfo.Quality = 90;
    return info;
}

// Direct access to the tables of a closed database file.
class RawDatabase {
public:
    // Uses EXPECT because googletest's fatal checks cannot be used in a constructor.
    explicit RawDatabase(const QString& path) { EXPECT_EQ(m_db.Open(path, CTQSQLite::SyncFull, false), 0); }
    ~RawDatabase() {
        // The store is attached to the database, so it is closed before the connection under it.
        m_store.Close();
        m_db.Close();
    }
    // One store serves all tables and is attached anew at each call. A returned reference
    // therefore follows the latest call: after Table(a) and then Table(b), both refer to b.
    CTQBlobStore& Table(const char16_t* name) {
        m_store.Close();
        EXPECT_EQ(m_store.Attach(QString::fromUtf16(name), false, &m_db), 0);
        return m_store;
    }
    QByteArray Blob(const char16_t* table, uint32_t oid) {
        CTQMemFile mem;
        if (Table(table).Get(oid, mem) != 0)
            return "<none>";
        return QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), int(mem.GetFileSize()));
    }
    void Put(const char16_t* table, uint32_t oid, const QByteArray& bytes) {
        EXPECT_EQ(Table(table).Set(oid, bytes.constData(), uint32_t(bytes.size()), false), 0);
    }
    int64_t Count(const char16_t* table) {
        // Starts at -1 so that a count which was never filled in is not taken for an empty table.
        int64_t n = -1;
        Table(table).GetCount(n);
        return n;
    }
    bool HasTable(const QString& name) {
        CTQSQLite::CStatement st(&m_db);
        st.Prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='" + name + "'");
        return st.Execute() == 100 && st.GetInt(0) == 1;
    }
    CTQSQLite& DB() { return m_db; }

private:
    CTQSQLite m_db;
    CTQBlobStore m_store;
};

// Copies the bytes because an offset such as 10 is not aligned for a 32-bit read. There is no
// range check, so callers check the blob's size first.
template <class T> T Field(const QByteArray& bytes, int offset) {
    T value{};
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

class EngineTest : public ::testing::Test {
protected:
    QString Path(const char16_t* name = u"x.tqd4") const { return m_dir.Path(name); }
    void CreateAndClose() {
        ASSERT_EQ(m_engine.Create(Info(Path())), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    }
    uint32_t Open(bool readOnly = false) { return m_engine.Open(Info(Path(), readOnly), nullptr, 0); }

    // Declared before the engine and so destroyed after it: the folder is still there when the
    // engine goes away.
    TempFolder m_dir;
    CTQEngine m_engine;
};

TEST_F(EngineTest, CreateWritesEveryTableAndTheStoredHeaders) {
    CreateAndClose();
    RawDatabase raw(Path());
    for (const char* table : {"b4ttqd1", "b4ttqd2", "b4ttqt3", "b4ttqd5", "b4ttqlt1", "b4ttqlt2", "b4ttqlt3",
                              "b4ttqd10", "b4tset", "b4tocc", "b4ttqc1", "b4ttqc2", "b4ttqc3", "b4ttqc4",
                              "b4ttqc10", "b4ttqc11"})
        EXPECT_TRUE(raw.HasTable(QString::fromLatin1(table))) << table;
    EXPECT_EQ(raw.Count(u"b4ttqd10"), 0);

    const QByteArray header = raw.Blob(u"b4ttqd1", 1);
    ASSERT_EQ(header.size(), 5154);
    // The length 6 is given because the text contains a zero byte; without it the array would end
    // after "TQDB".
    EXPECT_EQ(header.left(6), QByteArray("TQDB\x00\x04", 6));
    EXPECT_NEAR(Field<int32_t>(header, 10), std::time(nullptr), 60);

    const QByteArray thumbs = raw.Blob(u"b4ttqd5", 1);
    ASSERT_EQ(thumbs.size(), 280);
    EXPECT_EQ(Field<uint32_t>(thumbs, 4), 160u);
    EXPECT_EQ(Field<uint32_t>(thumbs, 8), 120u);
    EXPECT_EQ(Field<uint32_t>(thumbs, 12), 24u);
    EXPECT_EQ(Field<uint32_t>(thumbs, 16), 90u);
    EXPECT_EQ(Field<uint32_t>(thumbs, 20), 0u);

    const QByteArray catalog = raw.Blob(u"b4ttqc1", 1);
    ASSERT_EQ(catalog.size(), 278);
    EXPECT_EQ(catalog.left(6), QByteArray("TQCF\x00\x04", 6));
    EXPECT_EQ(Field<uint32_t>(catalog, 6), 0u);
    EXPECT_EQ(Field<uint32_t>(catalog, 10), 0u);
    EXPECT_EQ(Field<uint32_t>(catalog, 14), 1u);
    EXPECT_EQ(Field<uint32_t>(catalog, 18), 0u);

    const QByteArray templates = raw.Blob(u"b4tset", 100);
    ASSERT_EQ(templates.size(), 280);
    EXPECT_EQ(templates.left(6), QByteArray("TQST\x10\x00", 6));
    EXPECT_EQ(templates.right(4), QByteArray(4, '\0'));
}

TEST_F(EngineTest, NewCatalogHoldsTheTwoBuiltInCategories) {
    ASSERT_EQ(m_engine.Create(Info(Path())), TQErr::Ok);
    CTQGroup all;
    CTQGroup interactive;
    EXPECT_EQ(m_engine.GetGroup(AllGroupOid, all), TQErr::Ok);
    EXPECT_EQ(all.Name(), u"@All");
    ASSERT_EQ(m_engine.GetGroup(1, interactive), TQErr::Ok);
    EXPECT_EQ(interactive.Name(), u"@Interactive");
    EXPECT_EQ(interactive.Flags(), 0x60u);
    EXPECT_EQ(interactive.SortSequence(), -2);
    EXPECT_EQ(m_engine.Catalog().GetInteractiveGroup(), 1u);
}

TEST_F(EngineTest, CreateOnAnotherDatabaseOfTheSameEngineStillMakesInteractive) {
    CreateAndClose();
    ASSERT_EQ(Open(), TQErr::Ok);
    // The engine still has the first database open, whose catalog already has a category 1. Create
    // must start from an empty catalog and make category 1 again in the new file.
    ASSERT_EQ(m_engine.Create(Info(Path(u"y.tqd4"))), TQErr::Ok);
    CTQGroup interactive;
    ASSERT_EQ(m_engine.GetGroup(1, interactive), TQErr::Ok);
    EXPECT_EQ(interactive.Name(), u"@Interactive");
}

TEST_F(EngineTest, CreateAndOpenRefuseOtherExtensionsAndTouchNothing) {
    WriteFile(Path(u"x.jpg"), "photo");
    EXPECT_EQ(m_engine.Create(Info(Path(u"x.jpg"))), TQCoreErr::WrongFormat);
    // The refusal has to come before the file is replaced, since Create otherwise overwrites what
    // is there.
    EXPECT_EQ(ReadFile(Path(u"x.jpg")), "photo");
    // The name must end in the full extension: a shorter one, one followed by another suffix and
    // none at all are refused alike.
    for (const char16_t* name : {u"x.tqd", u"x.TQD4.bak", u"x"})
        EXPECT_EQ(m_engine.Open(Info(Path(name)), nullptr, 0), TQCoreErr::WrongFormat);
    EXPECT_FALSE(m_engine.IsOpen());
}

TEST_F(EngineTest, CreateReplacesAnOldDatabaseAndOpenTakesAnyCase) {
    // The existing file is not a database at all, and Create must still succeed in its place.
    WriteFile(Path(u"X.TqD4"), "old");
    ASSERT_EQ(m_engine.Create(Info(Path(u"X.TqD4"))), TQErr::Ok);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(m_engine.Open(Info(Path(u"X.TqD4")), nullptr, 0), TQErr::Ok);
}

TEST_F(EngineTest, OpenOfAMissingFileCreatesNothing) {
    EXPECT_EQ(Open(), TQCoreErr::Sql);
    // SQLite can create a missing file when it opens one, so this checks that a failed Open leaves
    // no empty database behind.
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_FALSE(m_engine.IsOpen());
}

TEST_F(EngineTest, OpenWithoutEngineHeaderFailsClosed) {
    CreateAndClose();
    {
        RawDatabase raw(Path());
        raw.Table(u"b4ttqd1").Delete(1);
    }
    EXPECT_EQ(Open(), TQCoreErr::Sql);
    EXPECT_FALSE(m_engine.IsOpen());
}

TEST_F(EngineTest, ThumbnailSettingsAreMigratedOrRepairedAtOpen) {
    CreateAndClose();
    {
        RawDatabase raw(Path());
        // Without its own row, the engine has to take the thumbnail settings from the copy inside
        // the main header.
        raw.Table(u"b4ttqd5").Delete(1);
        QByteArray header = raw.Blob(u"b4ttqd1", 1);
        const uint32_t width = 50;
        // The width lies four bytes into the settings, as it does in the b4ttqd5 blob. The stored
        // 50 is below what the engine accepts and comes back as 80.
        header.replace(14 + 4, 4, QByteArray(reinterpret_cast<const char*>(&width), 4));
        raw.Put(u"b4ttqd1", 1, header);
    }
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(m_engine.GetThumbInfo().MaxWidth, 80u);
    EXPECT_EQ(m_engine.GetThumbInfo().MaxHeight, 80u);
    EXPECT_EQ(m_engine.GetThumbInfo().Flags, 1u);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    {
        RawDatabase raw(Path());
        QByteArray thumbs = raw.Blob(u"b4ttqd5", 1);
        // The row deleted above exists again at full size, so the first Open has stored the
        // migrated settings.
        ASSERT_EQ(thumbs.size(), 280);
        // A width of zero makes the engine drop the whole record: height and quality change to 200
        // and 75 as well.
        thumbs.replace(4, 4, QByteArray(4, '\0'));
        raw.Put(u"b4ttqd5", 1, thumbs);
    }
    ASSERT_EQ(Open(), TQErr::Ok);
    const STQThumbInfoNew& info = m_engine.GetThumbInfo();
    EXPECT_EQ(info.MaxWidth, 200u);
    EXPECT_EQ(info.MaxHeight, 200u);
    EXPECT_EQ(info.Quality, 75u);
    EXPECT_EQ(info.BitsPerPixel, 24u);
    EXPECT_EQ(info.Flags, 1u);
}

TEST_F(EngineTest, AppDataIsStoredAtItsOffset) {
    ASSERT_EQ(m_engine.Create(Info(Path())), TQErr::Ok);
    // Clears the modified state left by Create, so that the next IsModified answers for SetAppData
    // alone.
    ASSERT_EQ(m_engine.Flush(), TQErr::Ok);
    EXPECT_FALSE(m_engine.IsModified());
    // 5000 bytes are offered and 4096 kept. They start at offset 1058, and 1058 + 4096 = 5154, the
    // full header size, so the comparison below runs to the end of the blob.
    const QByteArray data(5000, 'a');
    m_engine.SetAppData(data.constData(), uint32_t(data.size()));
    EXPECT_TRUE(m_engine.IsModified());
    EXPECT_EQ(m_engine.GetAppDataSize(), 4096u);
    ASSERT_EQ(m_engine.Flush(), TQErr::Ok);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    RawDatabase raw(Path());
    const QByteArray header = raw.Blob(u"b4ttqd1", 1);
    EXPECT_EQ(header.mid(1058), QByteArray(4096, 'a'));
}

TEST_F(EngineTest, RefusedHeaderWriteStaysModifiedAndCloseReportsIt) {
    ASSERT_EQ(m_engine.Create(Info(Path())), TQErr::Ok);
    ASSERT_EQ(m_engine.Flush(), TQErr::Ok);
    // Makes the header write fail inside SQLite while the connection itself stays usable.
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TRIGGER refuse BEFORE INSERT ON b4ttqd1 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    const char data[] = "x";
    m_engine.SetAppData(data, 1);
    EXPECT_EQ(m_engine.Flush(), TQCoreErr::Sql);
    // The modified state must outlast the failed write. Close then tries again and can report the
    // error instead of losing the change silently.
    EXPECT_TRUE(m_engine.IsModified());
    EXPECT_EQ(m_engine.Close(), TQCoreErr::Sql);
}

TEST_F(EngineTest, CloseOnAClosedEngineSucceeds) {
    EXPECT_EQ(m_engine.Close(), TQErr::Ok);
    // Starts with text in it to show that a failed call empties the string.
    QString path = "x";
    EXPECT_EQ(m_engine.GetPathAndName(path), TQCoreErr::NotOpen);
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(EngineTest, ReadOnlyDatabaseWritesNothing) {
    CreateAndClose();
    ASSERT_EQ(Open(true), TQErr::Ok);
    // Flush has nothing to write here and succeeds, while the calls that would add something are
    // refused.
    EXPECT_EQ(m_engine.Flush(), TQErr::Ok);
    CTQPersistantSelection selection;
    EXPECT_EQ(m_engine.AddPersSel(selection), TQCoreErr::ReadOnly);
    CTQSelector selector;
    EXPECT_EQ(m_engine.AddSelectionTemplate(selector), TQCoreErr::ReadOnly);
}

void ThrowingCallback(CTQEngine::ECBMessage, uintptr_t data, uint32_t, uint32_t, const QString*) {
    // Counts before it throws, so a count above zero proves that an exception really left the
    // callback.
    ++*reinterpret_cast<int*>(data);
    throw std::runtime_error("callback");
}

TEST_F(EngineTest, ThrowingCallbackDoesNotStopTheOpen) {
    CreateAndClose();
    int calls = 0;
    EXPECT_EQ(m_engine.Open(Info(Path()), ThrowingCallback, reinterpret_cast<uintptr_t>(&calls)), TQErr::Ok);
    EXPECT_GT(calls, 0);
}

TEST_F(EngineTest, NameChecks) {
    ASSERT_EQ(m_engine.Create(Info(Path())), TQErr::Ok);
    EXPECT_EQ(m_engine.IsValidSelectionTemplateName(""), TQCoreErr::InvalidName);
    EXPECT_EQ(m_engine.IsValidGroupName("", 0), TQCoreErr::InvalidName);
    EXPECT_EQ(m_engine.IsValidSelectionTemplateName("a|b"), TQCoreErr::InvalidName);
    EXPECT_EQ(m_engine.IsValidGroupName("a|b", 0), TQCoreErr::InvalidName);
    // A dot is allowed in a template name but not in a category name.
    EXPECT_EQ(m_engine.IsValidSelectionTemplateName("a.b"), TQErr::Ok);
    EXPECT_EQ(m_engine.IsValidGroupName("a.b", 0), TQCoreErr::InvalidName);
    EXPECT_EQ(m_engine.IsValidGroupName("@Interactive", 0), TQCoreErr::InvalidName);
    CTQGroup group(m_engine.Catalog().GenerateGroupOID());
    group.Name() = "Trips";
    ASSERT_EQ(m_engine.Catalog().AddGroup(group), TQErr::Ok);
    EXPECT_EQ(m_engine.IsValidGroupName("Trips", 0), TQCoreErr::DuplicateName);
    // The duplicate check respects case, so "trips" is free beside "Trips".
    EXPECT_EQ(m_engine.IsValidGroupName("trips", 0), TQErr::Ok);
    CTQGroup child(m_engine.Catalog().GenerateGroupOID());
    child.Name() = "Rome";
    child.Parent() = group.Oid();
    ASSERT_EQ(m_engine.Catalog().AddGroup(child), TQErr::Ok);
    // Names need to be unique only under the same parent: "Rome" is taken below Trips and free at
    // the top level. An unknown parent gives NotFound rather than a verdict on the name.
    EXPECT_EQ(m_engine.IsValidGroupName("Rome", group.Oid()), TQCoreErr::DuplicateName);
    EXPECT_EQ(m_engine.IsValidGroupName("Rome", 0), TQErr::Ok);
    EXPECT_EQ(m_engine.IsValidGroupName("Rome", 999), TQErr::NotFound);
}

} // namespace
