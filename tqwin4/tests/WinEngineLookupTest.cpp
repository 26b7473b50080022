#include "TQCatFileTransform.h"
#include "TQDBRec_3.h"
#include "TQException.h"
#include "TQSQLite.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQXMPDB.h"
#include "WinEngineFixture.h"

#include <QFile>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// An open database with a folder of two files and a category with a subcategory that
// holds the first file.
class WinEngineLookupTest : public WinEngineFolderTest {
protected:
    void SetUp() override {
        WinEngineFolderTest::SetUp();
        m_a = AddFile(u"a.jpg"_qs, 5);
        m_b = AddFile(u"b.jpg"_qs, 6);
        CTQGroup trips;
        trips.Name() = u"Trips"_qs;
        ASSERT_EQ(Core().AddGroup(trips), TQErr::Ok);
        m_trips = trips.Oid();
        CTQGroup year;
        year.Name() = u"2024"_qs;
        year.Parent() = m_trips;
        ASSERT_EQ(Core().AddGroup(year), TQErr::Ok);
        m_year = year.Oid();
        ASSERT_EQ(year.AddImage(&m_engine.Catalog(), m_a), TQErr::Ok);
        ASSERT_EQ(Core().SetGroup(year), TQErr::Ok);
    }
    // Writes of the catalog table fail until the trigger is dropped again.
    void RefuseWrites(const char* table) {
        for (const char* when : {"INSERT", "UPDATE"}) {
            ASSERT_EQ(m_engine.DB()->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON %2 "
                                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                 .arg(QString::fromLatin1(when), QString::fromLatin1(table))),
                      0);
        }
    }
    void AllowWrites() {
        ASSERT_EQ(m_engine.DB()->Execute(u"DROP TRIGGER temp.refuse_INSERT"_qs), 0);
        ASSERT_EQ(m_engine.DB()->Execute(u"DROP TRIGGER temp.refuse_UPDATE"_qs), 0);
    }

    uint32_t m_a = 0;
    uint32_t m_b = 0;
    uint32_t m_trips = 0;
    uint32_t m_year = 0;
};

// The guard of the stored orders and transforms turns exceptions into codes the other way
// round from the life cycle's; every one is logged.
struct GuardProbe : CTQWinEngine {
    template <class Op> uint32_t ReversedCode(Op op) { return Reversed(__LINE__, op); }
    template <class Op> uint32_t LifecycleCode(Op op) {
        try {
            return op();
        } catch (...) {
            return Caught(__LINE__);
        }
    }
};

TEST_F(WinEngineTest, ExceptionsBecomeCodesInEitherOrder) {
    struct SCase {
        const char* what;
        uint32_t (*thrower)();
        uint32_t reversed;
        uint32_t lifecycle;
    };
    const SCase cases[] = {
        {"own", [] () -> uint32_t { throw CTQException(10106, 1, u"x"_qs, 1); }, 10106, 10106},
        {"memory", [] () -> uint32_t { throw std::bad_alloc(); }, 10002, 10003},
        {"framework", [] () -> uint32_t { throw std::runtime_error("x"); }, 10002, 10003},
        {"other", [] () -> uint32_t { throw 7; }, 10003, 10002},
        {"none", [] () -> uint32_t { return 10020; }, 10020, 10020},
    };
    GuardProbe engine;
    engine.SetLogFile(&m_log);
    for (const SCase& c : cases) {
        const qint64 before = QFile(m_dir.Path(u"engine.log")).size();
        EXPECT_EQ(engine.ReversedCode(c.thrower), c.reversed) << c.what;
        EXPECT_EQ(engine.LifecycleCode(c.thrower), c.lifecycle) << c.what;
        m_log.Flush();
        const qint64 after = QFile(m_dir.Path(u"engine.log")).size();
        EXPECT_EQ(after > before, c.reversed != 10020) << c.what;
    }
}

TEST_F(WinEngineLookupTest, LookupsAnswerFromTheOpenDatabase) {
    CTQURI uri;
    ASSERT_EQ(m_engine.GetFileURI(m_a, uri), TQErr::Ok);
    EXPECT_EQ(uri.NoProtocol(), u"/photos/a.jpg"_qs);
    uint32_t folder = 0;
    EXPECT_EQ(m_engine.GetFileFolder(m_b, folder), TQErr::Ok);
    EXPECT_EQ(folder, m_folder);
    EXPECT_EQ(m_engine.LookupFile(u"b.jpg"_qs, m_folder), m_b);
    EXPECT_EQ(m_engine.LookupFile(u"c.jpg"_qs, m_folder), 0u);
    std::vector<uint32_t> files;
    EXPECT_EQ(m_engine.LookupFile(6, QString(), QString(), files), TQErr::Ok);
    EXPECT_EQ(files, std::vector<uint32_t>{m_b});
    EXPECT_EQ(m_engine.LookupFolder(CTQURI(u"/photos/"_qs, true), QString(), QString()), m_folder);
    EXPECT_EQ(m_engine.FindParentFolder(CTQURI(u"/photos/2024/"_qs, true), QString(), QString()),
              m_folder);

    std::vector<uint32_t> groups;
    EXPECT_EQ(m_engine.GetFileGroups(m_a, groups, false), TQErr::Ok);
    EXPECT_EQ(groups, std::vector<uint32_t>{m_year});
    EXPECT_EQ(m_engine.GetFileGroups(std::vector<uint32_t>{m_a, m_b}, groups, false), TQErr::Ok);
    EXPECT_EQ(groups, std::vector<uint32_t>{m_year});
    EXPECT_EQ(m_engine.GetGroupChildrenRecursive(m_trips, groups), TQErr::Ok);
    EXPECT_EQ(groups, std::vector<uint32_t>{m_year});
    QString name;
    EXPECT_EQ(m_engine.GetFullGroupName(m_year, name), TQErr::Ok);
    EXPECT_TRUE(name.startsWith(u"Trips"_qs) && name.endsWith(u"2024"_qs)) << name.toStdString();
    int32_t sequence = -1;
    EXPECT_EQ(m_engine.GetGroupSortInfo(m_year, sequence, name), TQErr::Ok);
    EXPECT_EQ(name, u"2024"_qs);

    // The whole result of a full-text search, no window.
    SFTIRecord row;
    row.tag = "dc:subject";
    row.value = "beach";
    for (uint32_t file : {m_a, m_b})
        ASSERT_EQ(Core().SetXMPFTI(file, {row}), TQErr::Ok);
    EXPECT_EQ(m_engine.FindXMPFTI(u"dc:subject"_qs, u"beach"_qs, false, files), TQErr::Ok);
    EXPECT_EQ(files, (std::vector<uint32_t>{m_a, m_b}));
}

TEST_F(WinEngineLookupTest, LastActiveFileIsWrittenOnlyWhenItChanges) {
    struct SCase {
        const char* table;
        uint32_t (CTQWinEngine::*set)(uint32_t, uint32_t);
        uint32_t record;
    };
    const SCase cases[] = {
        {"b4ttqc2", &CTQWinEngine::SetFolderLastActiveOid, m_folder},
        {"b4ttqc4", &CTQWinEngine::SetGroupLastActiveOid, m_year},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ((m_engine.*c.set)(c.record, m_b), TQErr::Ok) << c.table;
        // The same file again writes nothing: a refused write goes unnoticed.
        RefuseWrites(c.table);
        EXPECT_EQ((m_engine.*c.set)(c.record, m_b), TQErr::Ok) << c.table;
        EXPECT_NE((m_engine.*c.set)(c.record, m_a), TQErr::Ok) << c.table;
        AllowWrites();
        EXPECT_EQ((m_engine.*c.set)(999, m_a), TQErr::NotFound) << c.table;
    }
    const size_t sent = m_target.Received().size();
    ASSERT_EQ(m_engine.ReOpen(), TQErr::Ok);
    EXPECT_GT(m_target.Received().size(), sent);
    CTQFolder folder;
    ASSERT_EQ(m_engine.GetFolder(m_folder, folder), TQErr::Ok);
    EXPECT_EQ(folder.LastActiveOid(), m_b);
    CTQGroup group;
    ASSERT_EQ(m_engine.GetGroup(m_year, group), TQErr::Ok);
    EXPECT_EQ(group.LastActiveOid(), m_b);
}

TEST_F(WinEngineLookupTest, StoredOrdersAndTransformsPassThrough) {
    const std::vector<uint32_t> order = {m_b, m_a};
    EXPECT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreSort2, 3, order), TQErr::Ok);
    std::vector<uint32_t> read;
    EXPECT_EQ(Core().GetSortArray(CTQEngine::StoreSort2, 3, read), TQErr::Ok);
    EXPECT_EQ(read, order);
    EXPECT_EQ(m_engine.RemoveSortArray(CTQEngine::StoreSort2, 3), TQErr::Ok);
    EXPECT_EQ(Core().GetSortArray(CTQEngine::StoreSort2, 3, read), TQErr::NotFound);
    EXPECT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreThumbs, 3, order), TQErr::NotFound);

    CTQCatFileTransform transform;
    EXPECT_EQ(m_engine.GetFileTransform(m_a, transform), TQErr::NotFound);
    transform.Rotate(90);
    ASSERT_EQ(Core().SetFileTransform(m_a, transform), TQErr::Ok);
    CTQCatFileTransform stored;
    EXPECT_EQ(m_engine.GetFileTransform(m_a, stored), TQErr::Ok);
    EXPECT_EQ(stored.GetTransforms(), transform.GetTransforms());
}


// A removal rolled back by the storage layer: the catalog engine reads its catalog back
// from the file; the document engine stays open as it was and tells the windows nothing
// of opening.
TEST_F(WinEngineLookupTest, RolledBackRemovalLeavesTheEngineOpenWithTheCatalogAsStored) {
    CBitVector marked;
    marked.Set(m_a);
    m_engine.SetBookmarks(marked);
    SXMPRecord xmp(m_b);
    ASSERT_EQ(Core().SetXMP(&xmp, false), TQErr::Ok);
    ASSERT_EQ(m_engine.DB()->Execute(u"CREATE TEMP TRIGGER keep BEFORE DELETE ON tblob "
                                     u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs),
              0);
    const size_t sent = m_target.Received().size();
    EXPECT_NE(Core().RemoveFolder(m_folder), TQErr::Ok);
    EXPECT_TRUE(m_engine.IsOpen());
    EXPECT_TRUE(m_engine.IsMutable());
    const auto received = m_target.Received();
    for (size_t i = sent; i < received.size(); ++i) {
        EXPECT_FALSE(received[i].record.Code >= CTQWinEngine::CBOpenStart &&
                     received[i].record.Code <= CTQWinEngine::CBOpenEnd)
            << received[i].record.Code;
    }

    CTQWinEngine reader;
    ASSERT_EQ(reader.Open(Info(true)), TQErr::Ok);
    CBitVector inMemory, stored;
    ASSERT_EQ(m_engine.GetFiles(inMemory), TQErr::Ok);
    ASSERT_EQ(reader.GetFiles(stored), TQErr::Ok);
    EXPECT_EQ(inMemory.Count(), 2u);
    EXPECT_TRUE(inMemory == stored);
    std::vector<uint32_t> folders, storedFolders;
    ASSERT_EQ(Core().GetFolders(folders), TQErr::Ok);
    ASSERT_EQ(static_cast<CTQEngine&>(reader).GetFolders(storedFolders), TQErr::Ok);
    EXPECT_EQ(folders, storedFolders);
    EXPECT_EQ(m_engine.LookupFile(u"a.jpg"_qs, m_folder), m_a);
    EXPECT_TRUE(m_engine.Bookmarks()[m_a]);
}

} // namespace
