// What opening a catalog repairs: folders moved under their nearest parent, stored
// selections without a result dropped, damaged categories deleted and the built-in ones
// made, and the header's counters.
#include "EngineTestDatabase.h"
#include "QStringPrinter.h"
#include "TQCatalog.h"
#include "TQCoreResultCodes.h"
#include "TQPersistantSelection.h"
#include "TQURI.h"

#include <gtest/gtest.h>

namespace {

// Adds folder building and write auditing to the database fixture. Tests put rows in place first
// and start the audit last, so that it holds only what the engine writes.
class CatalogRepairTest : public EngineDatabaseTest {
protected:
    // Parent and children are set independently and nothing here checks that they agree, which
    // lets a test store a tree whose two sides contradict each other.
    CTQFolder Folder(const char* path, uint32_t oid, uint32_t parent, std::vector<uint32_t> children = {}) {
        CTQFolder folder(CTQURI(QString::fromLatin1(path), true), oid, parent);
        for (uint32_t child : children)
            folder.AddChild(child);
        return folder;
    }
    // Records the keys written into the folder table from now on.
    void AuditFolderWrites() {
        // Table and trigger are part of the database file, so they also record what the engine
        // writes over its own connection. The trigger fires on inserts, replacing ones included; a
        // plain UPDATE would leave no trace.
        Execute("CREATE TABLE audit(oid INTEGER)");
        Execute("CREATE TRIGGER audit_folders AFTER INSERT ON b4ttqc2 BEGIN INSERT INTO audit VALUES(new.oid); END");
    }
};

// Folder 3 is stored directly under 1, although folder 2 lies between them by address and is
// stored as a root. Opening must turn 1 -> 3 into 1 -> 2 -> 3, with parent and child entries
// agreeing on both links.
TEST_F(CatalogRepairTest, FolderUnderAFarParentMovesUnderTheFolderInBetween) {
    Put(u"b4ttqc2", 1, Folder("/photos", 1, 0, {3}));
    Put(u"b4ttqc2", 2, Folder("/photos/2024", 2, 0));
    Put(u"b4ttqc2", 3, Folder("/photos/2024/rome", 3, 1));
    AuditFolderWrites();
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_TRUE(LogText().contains("  Remapping folder to new parent '" +
                                   Catalog().GetFolder(3)->URI().AsString().toUpper() + "' -> '" +
                                   Catalog().GetFolder(1)->URI().AsString().toUpper() + "'"));
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    // The three stores of the move, then the in-between root connected to its parent.
    EXPECT_EQ(Count("SELECT count(DISTINCT oid) FROM audit"), 3);
    EXPECT_EQ(Stored<CTQFolder>(u"b4ttqc2", 3).ParentFolder(), 2u);
    EXPECT_EQ(Stored<CTQFolder>(u"b4ttqc2", 2).Children(), std::vector<uint32_t>{3});
    EXPECT_EQ(Stored<CTQFolder>(u"b4ttqc2", 2).ParentFolder(), 1u);
    EXPECT_EQ(Stored<CTQFolder>(u"b4ttqc2", 1).Children(), std::vector<uint32_t>{2});

    // Once repaired, the tree stays as it is.
    Execute("DELETE FROM audit");
    ASSERT_EQ(Open(), TQErr::Ok);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(Count("SELECT count(*) FROM audit"), 0);
}

// The two addresses end alike, but neither lies above the other, so both stay roots. Nothing
// changes, and opening must not write rows that stay the same.
TEST_F(CatalogRepairTest, RootFolderWithoutParentIsLeftUnwritten) {
    Put(u"b4ttqc2", 1, Folder("/photos/2024", 1, 0));
    Put(u"b4ttqc2", 2, Folder("/other/2024", 2, 0));
    AuditFolderWrites();
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Catalog().GetFolder(1)->ParentFolder(), 0u);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(Count("SELECT count(*) FROM audit"), 0);
}

// One default entry counts as a result; without it the selection is empty and is dropped by the
// next writable open unless a category refers to it.
CTQPersistantSelection Selection(const char* name, bool withResult) {
    CTQPersistantSelection selection;
    selection.Properties().Name = QString::fromLatin1(name);
    if (withResult)
        selection.Properties().ResultSet.Properties().Entries.emplace_back();
    return selection;
}

// A category whose formula takes the files of a stored selection.
CTQGroup ReferringGroup(uint32_t oid, uint32_t selection) {
    CTQGroup group(oid);
    group.Name() = "Uses selection";
    CTQGroup::SExpr operand;
    operand.Type = CTQGroup::TokPersSel;
    operand.Oid = selection;
    // The one operand is the whole formula, so the token list and the stack hold the same single
    // element.
    group.FormulaTokens() = {operand};
    group.FormulaStack() = {operand};
    return group;
}

class StoredSelectionTest : public CatalogRepairTest {
protected:
    // Selections 1 empty, 2 with a result, 3 empty but used by a category, 4 unreadable.
    void StoreFour() {
        // The order of the adds matters: the selections get OIDs 1, 2 and 3 in turn, and the
        // category below names 3 by number. Row 4 is written past the engine, hence only after
        // Close.
        ASSERT_EQ(Open(), TQErr::Ok);
        for (auto [name, withResult] : {std::pair("Empty", false), std::pair("Full", true), std::pair("Used", false)}) {
            CTQPersistantSelection selection = Selection(name, withResult);
            ASSERT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
        }
        ASSERT_EQ(Catalog().AddGroup(ReferringGroup(Catalog().GenerateGroupOID(), 3)), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        PutBytes(u"b4ttqc10", 4, QByteArray(30, '\x7f'));
    }
    // Within this fixture the name hides the Stored<T>(table, oid) helper that other tests here
    // use. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    std::vector<uint32_t> Stored() {
        std::vector<uint32_t> oids;
        EXPECT_EQ(m_engine.GetPersistantSelections(oids), TQErr::Ok);
        return oids;
    }
};

TEST_F(StoredSelectionTest, OpenDropsEmptyAndUnreadableSelectionsUnlessACategoryUsesThem) {
    StoreFour();
    ASSERT_EQ(Open(), TQErr::Ok);
    // 1 goes because it is empty and 4 because it does not read. 3 is just as empty as 1 but
    // stays, since the category's formula refers to it.
    EXPECT_EQ(Stored(), (std::vector<uint32_t>{2, 3}));
    const QString log = LogText();
    EXPECT_TRUE(log.contains("Empty persistent result set removed"));
    EXPECT_TRUE(log.contains("Corrupt persistent result set removed"));
    EXPECT_TRUE(log.contains("Category Uses selection has a reference to this selection!"));
    // The same reference blocks an explicit removal, while 2, which no category uses, can be
    // removed.
    EXPECT_EQ(m_engine.RemovePersSel(3), TQErr::Error);
    EXPECT_EQ(Stored(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(m_engine.RemovePersSel(2), TQErr::Ok);
}

TEST_F(StoredSelectionTest, ReadOnlyOpenKeepsEverySelection) {
    StoreFour();
    ASSERT_EQ(Open(true), TQErr::Ok);
    // The listing includes OID 4, so a listed selection need not be readable.
    EXPECT_EQ(Stored(), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(StoredSelectionTest, ByNameTheSmallerOidWinsAndAMissingNameChangesNothing) {
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQPersistantSelection first = Selection("Twins", true);
    CTQPersistantSelection second = Selection("Twins", true);
    // Names need not be unique here, and this field is what tells the twins apart: 0 after the
    // lookup means the first one was read.
    second.Properties().SelectorOid = 7;
    ASSERT_EQ(m_engine.AddPersSel(first), TQErr::Ok);
    ASSERT_EQ(m_engine.AddPersSel(second), TQErr::Ok);
    CTQPersistantSelection found;
    ASSERT_EQ(m_engine.GetPersSel("Twins", found), TQErr::Ok);
    EXPECT_EQ(found.Oid(), first.Oid());
    EXPECT_EQ(found.Properties().SelectorOid, 0u);
    // Names are compared with regard to case. A failed lookup must leave the caller's object as it
    // was, so it still holds the first twin.
    EXPECT_EQ(m_engine.GetPersSel("twins", found), TQErr::NotFound);
    EXPECT_EQ(found.Oid(), first.Oid());
    EXPECT_EQ(found.Properties().Name, "Twins");
}

TEST_F(StoredSelectionTest, PassStoppedByAFailedWriteKeepsTheFlag) {
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQPersistantSelection selection = Selection("Kept", true);
    ASSERT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
    // Marking a selection dirty writes its row again, and the trigger makes that insert fail. The
    // flag must stay set then: with it clear, later passes would do nothing and the selection
    // would stay valid for good. Once the trigger is gone, the repeated pass succeeds.
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TRIGGER refuse BEFORE INSERT ON b4ttqc10 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_EQ(Catalog().InvalidatePersistantSelections(nullptr), TQCoreErr::Sql);
    EXPECT_TRUE(Catalog().PersSelMayBeValid());
    ASSERT_EQ(m_engine.DB()->Execute("DROP TRIGGER refuse"), 0);
    ASSERT_EQ(Catalog().InvalidatePersistantSelections(nullptr), TQErr::Ok);
    EXPECT_FALSE(Catalog().PersSelMayBeValid());

    // With the flag clear a pass touches nothing.
    const int64_t before = Catalog().LastPersSelUpdate();
    // Removes the rows without telling the catalog. The pass must succeed and leave the time of
    // the last update unchanged.
    ASSERT_EQ(m_engine.DB()->Execute("DELETE FROM b4ttqc10"), 0);
    EXPECT_EQ(Catalog().InvalidatePersistantSelectionsForProps(), TQErr::Ok);
    EXPECT_EQ(Catalog().LastPersSelUpdate(), before);
}

TEST_F(StoredSelectionTest, KeyPassLeavesSelectionsWithoutThatFeatureAsTheyWere) {
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQPersistantSelection selection = Selection("Plain", true);
    ASSERT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
    const QByteArray before = Blob(u"b4ttqc10", selection.Oid());
    ASSERT_EQ(Catalog().InvalidatePersistantSelectionsForKey("TQSELFileName"), TQErr::Ok);
    // Compares the raw bytes, so even a rewrite that changed no more than a single stored field
    // would show.
    EXPECT_EQ(Blob(u"b4ttqc10", selection.Oid()), before);
}

TEST_F(CatalogRepairTest, EmptyCategoryStoreGetsBothBuiltInsOnceAndDamagedOnesAreDeleted) {
    Execute("DELETE FROM b4ttqc4");
    ASSERT_EQ(Open(), TQErr::Ok);
    const uint32_t interactive = Catalog().GetInteractiveGroup();
    // The OID of "@Interactive" is handed out at creation and has to be asked for, while "@All"
    // has the fixed AllGroupOid. 0 would mean that there is none.
    ASSERT_NE(interactive, 0u);
    CTQGroup group;
    ASSERT_EQ(Catalog().LookupGroup(AllGroupOid, group), TQErr::Ok);
    EXPECT_EQ(group.Name(), "@All");
    ASSERT_EQ(Catalog().LookupGroup(interactive, group), TQErr::Ok);
    EXPECT_EQ(group.Name(), "@Interactive");
    EXPECT_EQ(group.Flags(), 0x60u);
    EXPECT_EQ(group.SortSequence(), -2);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);

    // A later open makes neither again, seals "@Interactive" and deletes what does not read.
    group.Flags() = 0;
    // group still holds "@Interactive" from the lookup above, so only its flags differ from what
    // was stored.
    Put(u"b4ttqc4", interactive, group);
    PutBytes(u"b4ttqc4", 7, QByteArray(40, '\xee'));
    ASSERT_EQ(Open(true), TQErr::Ok);
    // The unreadable row 7 is not counted even in a read-only open, which can leave it out but not
    // delete it.
    EXPECT_EQ(Catalog().NumberOfGroups(), 2u);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(Count("SELECT count(*) FROM b4ttqc4 WHERE oid=7"), 1); // kept when read-only

    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Catalog().NumberOfGroups(), 2u);
    EXPECT_EQ(Catalog().GetInteractiveGroup(), interactive);
    EXPECT_TRUE(LogText().contains("Removing 1 invalid categories"));
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(Count("SELECT count(*) FROM b4ttqc4"), 2);
    // The flags are back in the stored row, not only in the loaded category.
    EXPECT_EQ(Stored<CTQGroup>(u"b4ttqc4", interactive).Flags(), 0x60u);
}

TEST_F(CatalogRepairTest, EveryOidHandedOutIsStored) {
    ASSERT_EQ(Open(), TQErr::Ok);
    for (uint32_t expected : {1u, 2u, 3u})
        EXPECT_EQ(Catalog().GenerateFileOID(), expected);
    // Bytes 10 to 13 of the stored header hold the file counter. They are read while the catalog
    // is open, so the number must be stored as it is handed out and not first at Close.
    EXPECT_EQ(FieldAt<uint32_t>(Blob(u"b4ttqc1", 1), 10), 3u);
}

TEST_F(CatalogRepairTest, HeaderOfAnotherMagicAndVersionIsTakenAsRead) {
    QByteArray header = Blob(u"b4ttqc1", 1);
    // The explicit lengths are needed because the literals contain zero bytes, at which a plain C
    // string would end. Four bytes of magic come first, then the version in two bytes, low byte
    // first; the file counter at offset 10 becomes 5, which makes 6 the next OID.
    header.replace(0, 6, QByteArray("XXXX\x07\x00", 6));
    header.replace(10, 4, QByteArray("\x05\x00\x00\x00", 4));
    PutBytes(u"b4ttqc1", 1, header);
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(std::memcmp(Catalog().Header().Magic, "XXXX", 4), 0);
    EXPECT_EQ(Catalog().Header().Version, 7u);
    EXPECT_EQ(Catalog().GenerateFileOID(), 6u);
    EXPECT_FALSE(LogText().contains("RESTORING"));
}

TEST_F(CatalogRepairTest, MissingTablesAreMadeEmptyAndAMissingHeaderIsRebuilt) {
    for (uint32_t oid : {1u, 5u, 9u})
        Put(u"b4ttqc2", oid, Folder(QByteArray("/f" + QByteArray::number(oid)).constData(), oid, 0));
    // The two losses differ: the file table can only come back empty, while the header's counters
    // can be worked out from the keys that remain.
    Execute("DROP TABLE b4ttqc3");
    Execute("DROP TABLE b4ttqc1");
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Catalog().NumberOfFiles(), 0u);
    EXPECT_EQ(Catalog().NumberOfFolders(), 3u);
    const QString log = LogText();
    EXPECT_TRUE(log.contains("BOTH copies of the database header are damage."));
    // The largest folder key is 9, which gives 10. With no file rows the largest key counts as 0,
    // which gives 1.
    EXPECT_TRUE(log.contains("  Next folder OID: 10"));
    EXPECT_TRUE(log.contains("  Next file OID: 1"));
    EXPECT_EQ(Catalog().Header().LastFolderOID, 10u);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    // The folder counter lies at offset 6 of the header, just before the file counter, and must
    // have reached the database.
    EXPECT_EQ(FieldAt<uint32_t>(Blob(u"b4ttqc1", 1), 6), 10u);
}

} // namespace
