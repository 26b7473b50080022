/*
 * Drives the catalog's file records through adding, looking up, moving, copying and removing, and
 * through the data kept beside them: transforms, group memberships and stored selections. A test
 * builds folders and files with AddFolder and AddFile, keeps the returned oids, acts on Catalog()
 * and reads the result back through Folder, File and Lists. The failure tests arm one row of one
 * table with FailWrites, make the call and disarm the row with Heal before anything else is
 * written. State is compared in memory first; where Reopen() follows, the same facts must also
 * hold for what the tables stored.
 */
#include "CatalogFixture.h"

#include "BitVector.h"
#include "TQCatFileTransform.h"
#include "TQCoreResultCodes.h"
#include "TQPersistantSelection.h"

namespace {

class CatalogFilesTest : public CatalogFixture {};

TEST_F(CatalogFilesTest, AddingMakesTheFirstFileTheThumbnailAndListsIt) {
    const uint32_t folder = AddFolder("/photos");
    const uint32_t a = AddFile(folder, "a.jpg");
    const uint32_t b = AddFile(folder, "b.jpg");
    // The second file must not take the thumbnail over, so this is checked only after both files
    // are in.
    EXPECT_EQ(Folder(folder).Thumbnail(), a);
    EXPECT_EQ(Folder(folder).Files(), (std::vector<uint32_t>{a, b}));
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Catalog().LookupFile("b.jpg", folder), b);
    ExpectConsistent();
}

// Adding a file its folder already lists keeps one entry: re-added, listed by a second
// folder too, or listed before its record existed.
TEST_F(CatalogFilesTest, AFileAddedAgainStaysListedOnce) {
    // Counts entries instead of asking whether there is one, because a doubled entry would still
    // satisfy Lists and LookupFile.
    const auto count = [&](uint32_t folder, uint32_t file) {
        const auto& files = Folder(folder).Files();
        return std::count(files.begin(), files.end(), file);
    };
    const uint32_t folder = AddFolder("/photos/a");
    const uint32_t other = AddFolder("/photos/b");
    const uint32_t file = AddFile(folder, "a.jpg");
    ASSERT_EQ(Catalog().AddFile(folder, CTQCatFile(file, "a.jpg", folder)), TQErr::Ok);
    EXPECT_EQ(count(folder, file), 1);

    // The other folder is made to list the file by hand, through UpdateFolder, while the file's
    // record still names the first folder. Both lists therefore hold the oid before the loop
    // starts.
    CTQFolder twice = Folder(other);
    twice.Files().push_back(file);
    ASSERT_EQ(Catalog().UpdateFolder(twice), TQErr::Ok);
    // Each pass names another folder as the owner in the record. AddFile may neither append a
    // second entry to the list it is given nor drop the entry in the other list, so both counts
    // stay at 1.
    for (const uint32_t listing : {folder, other}) {
        ASSERT_EQ(Catalog().AddFile(listing, CTQCatFile(file, "a.jpg", listing)), TQErr::Ok);
        EXPECT_EQ(count(folder, file), 1);
        EXPECT_EQ(count(other, file), 1);
    }

    // The oid is drawn but no record carries it yet. The folder lists it first, and AddFile then
    // has to notice the entry that is already there while still making the file findable by name.
    const uint32_t unborn = Catalog().GenerateFileOID();
    CTQFolder ahead = Folder(folder);
    ahead.Files().push_back(unborn);
    ASSERT_EQ(Catalog().UpdateFolder(ahead), TQErr::Ok);
    ASSERT_EQ(Catalog().AddFile(folder, CTQCatFile(unborn, "b.jpg", folder)), TQErr::Ok);
    EXPECT_EQ(count(folder, unborn), 1);
    EXPECT_EQ(Catalog().LookupFile("b.jpg", folder), unborn);
}

TEST_F(CatalogFilesTest, NamesCompareByTheFolderAddressKind) {
    const uint32_t posix = AddFolder("/photos");
    const uint32_t windows = AddFolder("C:\\Photos");
    const uint32_t upper = AddFile(posix, "IMG.jpg");
    const uint32_t lower = AddFile(posix, "img.jpg");
    EXPECT_EQ(Catalog().LookupFile("IMG.jpg", posix), upper);
    EXPECT_EQ(Catalog().LookupFile("img.jpg", posix), lower);
    // A third spelling matches neither file under a POSIX address, and a failed look-up answers
    // with oid 0.
    EXPECT_EQ(Catalog().LookupFile("Img.jpg", posix), 0u);
    const uint32_t first = AddFile(windows, "IMG.jpg");
    AddFile(windows, "img.jpg");
    EXPECT_EQ(Catalog().LookupFile("img.JPG", windows), first); // the first in list order
    // A case-only rename is stored and found under either case.
    ASSERT_EQ(Catalog().RenameFile(first, "Img.Jpg"), TQErr::Ok);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(File(first).Properties().Name, "Img.Jpg");
    EXPECT_EQ(Catalog().LookupFile("IMG.JPG", windows), first);
    EXPECT_EQ(Catalog().LookupFile("img.jpg", windows), first);
    // A caller's copy of the folder is walked as it stands.
    CTQFolder copy = Folder(windows);
    // The copy now lists only the second file. The catalog's own folder would answer with the
    // first one, whose name matches in any case too, so a wrong result here means the passed list
    // was not the one walked.
    copy.Files() = {copy.Files().back()};
    EXPECT_EQ(Catalog().FolderLookupFile(copy, "img.jpg"), copy.Files().front());
}

TEST_F(CatalogFilesTest, CrcLookupsAndSets) {
    const uint32_t disk = AddFolder("/a", "disk");
    const uint32_t usb = AddFolder("/b", "usb");
    // The numbers after the name are the CRC and the file size. Two files share CRC 7 on different
    // media, and the third shares only the size 100 with the first, so each look-up below has a
    // near miss to leave out.
    const uint32_t a = AddFile(disk, "a.jpg", 7, 100);
    const uint32_t b = AddFile(usb, "b.jpg", 7, 200);
    AddFile(usb, "c.jpg", 8, 100);
    std::vector<uint32_t> oids;
    Catalog().LookupFile(7, "", "", oids);
    EXPECT_EQ(oids, (std::vector<uint32_t>{a, b}));
    // The serial is set straight on the catalog's record, without UpdateFolder, so the look-up has
    // to read the folder as it is at the time of the call.
    Catalog().GetFolder(usb)->MediaSerial() = "S1";
    Catalog().LookupFile(7, "usb", "S1", oids);
    EXPECT_EQ(oids, (std::vector<uint32_t>{b}));
    CBitVector set;
    Catalog().GetFilesForCRC(7, 0, set);
    EXPECT_EQ(set.Count(), 2u);
    // Size 0 above put no limit on the match, whereas 200 leaves only b. The same set is passed
    // again, and a count of 1 shows that the earlier result was cleared and not added to.
    Catalog().GetFilesForCRC(7, 200, set);
    EXPECT_TRUE(set.Test(b));
    EXPECT_EQ(set.Count(), 1u);
    // Once a has CRC 9, the look-up for 7 must no longer find it. An entry left behind under the
    // old CRC would return both files again.
    CTQCatFile changed = File(a);
    changed.Properties().CRC = 9;
    ASSERT_EQ(Catalog().UpdateFile(changed), TQErr::Ok);
    Catalog().LookupFile(7, "", "", oids);
    EXPECT_EQ(oids, (std::vector<uint32_t>{b}));
}

TEST_F(CatalogFilesTest, OrientationCountsTurnsModulo360) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t wide = AddFile(folder, "w.jpg");
    CTQCatFile record = File(wide);
    // 4000 by 3000 is landscape, so the file counts as portrait only when its turns add up to an
    // odd number of quarter turns.
    record.Properties().Width = 4000;
    record.Properties().Height = 3000;
    ASSERT_EQ(Catalog().UpdateFile(record), TQErr::Ok);
    struct Case {
        std::vector<int32_t> turns;
        bool portrait;
    };
    // The turns are summed and reduced modulo 360: 450 leaves 90 and -270 is the same as 90, both
    // portrait, while 90 and 90 make 180, which is landscape again.
    const Case cases[] = {{{}, false}, {{90}, true}, {{180}, false}, {{-90}, true}, {{-270}, true},
                          {{-180}, false}, {{90, 90}, false}, {{450}, true}};
    for (const Case& c : cases) {
        CTQCatFileTransform transform;
        for (int32_t angle : c.turns)
            transform.Rotate(angle);
        ASSERT_EQ(Catalog().SetFileTransform(wide, transform), TQErr::Ok);
        CBitVector set;
        Catalog().GetFilesForOrientation(true, set, false, true);
        EXPECT_EQ(set.Test(wide), c.portrait) << c.turns.size();
        // With the last argument false the stored turns are left out of account, so the file stays
        // landscape in every case, even after a turn of 90.
        Catalog().GetFilesForOrientation(true, set, false, false);
        EXPECT_FALSE(set.Test(wide));
    }
}

TEST_F(CatalogFilesTest, TransformsReadBackInOrderAndAMissingOneLeavesTheObject) {
    CTQCatFileTransform transform;
    transform.Rotate(90);
    transform.Mirror();
    transform.Crop(1, 2, 3, 4);
    CTQCatFileTransform kept;
    kept.Flip();
    // No file with oid 5 is added here: transforms are kept under the number alone. The object
    // starts with one flip so that a look-up which cleared it before failing would be noticed.
    EXPECT_EQ(Catalog().GetFileTransform(5, kept), TQErr::NotFound);
    EXPECT_EQ(kept.GetTransforms().size(), 1u);
    ASSERT_EQ(Catalog().SetFileTransform(5, transform), TQErr::Ok);
    ASSERT_EQ(Catalog().GetFileTransform(5, kept), TQErr::Ok);
    // A successful read replaces the flip with the three stored steps in their order; appending
    // would give four.
    EXPECT_EQ(kept.GetTransforms(), transform.GetTransforms());
    EXPECT_EQ(Catalog().RemoveFileTransform(5), TQErr::Ok);
    EXPECT_EQ(Catalog().GetFileTransform(5, kept), TQErr::NotFound);
}

TEST_F(CatalogFilesTest, MissingFoldersGiveInvalidOid) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "a.jpg");
    CTQCatFile orphan = File(file);
    // No folder has oid 99. UpdateFile has to refuse the record, since accepting it would leave a
    // file that belongs to no folder.
    orphan.Properties().FolderOid = 99;
    EXPECT_EQ(Catalog().UpdateFile(orphan), TQErr::NotFound);
    EXPECT_EQ(Catalog().MoveFile(file, 99, ""), TQErr::NotFound);
    EXPECT_TRUE(Lists(folder, file));
    // Writing through the pointer goes round the check in UpdateFile and leaves a record with an
    // unknown folder in memory. RenameFile must detect that before it changes the name.
    Catalog().GetFile(file)->Properties().FolderOid = 99;
    EXPECT_EQ(Catalog().RenameFile(file, "b.jpg"), TQErr::NotFound);
    EXPECT_EQ(File(file).Properties().Name, "a.jpg");
}

TEST_F(CatalogFilesTest, MoveReplacesASameNamedFileWithItsReferences) {
    const uint32_t from = AddFolder("/a");
    const uint32_t to = AddFolder("/b");
    const uint32_t moving = AddFile(from, "x.jpg");
    const uint32_t victim = AddFile(to, "x.jpg");
    CTQGroup group(Catalog().GenerateGroupOID());
    group.Name() = "g";
    ASSERT_EQ(Catalog().AddGroup(group), TQErr::Ok);
    // The membership gives the replaced file something that refers to it, so the move has to clear
    // more than the file record and the folder's list.
    ASSERT_EQ(Catalog().SetFileGroups(victim, {group.Oid()}, true), TQErr::Ok);
    ASSERT_EQ(Catalog().MoveFile(moving, to, ""), TQErr::Ok);
    EXPECT_EQ(Catalog().GetFile(victim), nullptr);
    std::vector<uint32_t> groups;
    Catalog().GetFileGroups(victim, groups, false);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(Catalog().LookupFile("x.jpg", to), moving);
    EXPECT_EQ(Catalog().LookupFile("x.jpg", from), 0u);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
}

TEST_F(CatalogFilesTest, FailedMoveLeavesTheFileWhereItWas) {
    // The first pass fails the write of the destination folder, the second the write of the file's
    // own record. The key passed to FailWrites follows the table: a folder oid for b4ttqc2, a file
    // oid for b4ttqc3.
    for (const char* table : {"b4ttqc2", "b4ttqc3"}) {
        const uint32_t from = AddFolder(QString("/from-%1").arg(table));
        const uint32_t to = AddFolder(QString("/to-%1").arg(table));
        // The file sits between two others so that its place in the list counts. Undoing the move
        // by appending would give first, last, a.jpg and fail the comparison with the list saved
        // before.
        AddFile(from, "first.jpg");
        const uint32_t file = AddFile(from, "a.jpg");
        AddFile(from, "last.jpg");
        const std::vector<uint32_t> before = Folder(from).Files();
        FailWrites(table, QString(table) == "b4ttqc2" ? to : file);
        EXPECT_EQ(Catalog().MoveFile(file, to, "renamed.jpg"), CTQSQLite::SqlError) << table;
        Heal(table, QString(table) == "b4ttqc2" ? to : file);
        EXPECT_EQ(Folder(from).Files(), before);
        EXPECT_FALSE(Lists(to, file));
        EXPECT_EQ(File(file).Properties().Name, "a.jpg");
        EXPECT_EQ(File(file).Properties().FolderOid, from);
        EXPECT_EQ(Catalog().LookupFile("a.jpg", from), file);
        EXPECT_EQ(Catalog().LookupFile("renamed.jpg", to), 0u);
    }
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
}

TEST_F(CatalogFilesTest, RemoveWithAFailingFolderStoreKeepsTheFileListed) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "a.jpg");
    FailWrites("b4ttqc2", folder);
    EXPECT_EQ(Catalog().RemoveFile(file), CTQSQLite::SqlError);
    Heal("b4ttqc2", folder);
    // The error alone is not enough: the list and the name look-up must both still have the file,
    // as neither table has lost it.
    EXPECT_TRUE(Lists(folder, file));
    EXPECT_EQ(Catalog().LookupFile("a.jpg", folder), file);
    // A failure after the folder was stored lists the file again, stored.
    FailWrites("b4ttqc3", file);
    EXPECT_EQ(Catalog().RemoveFile(file), CTQSQLite::SqlError);
    Heal("b4ttqc3", file);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_TRUE(Lists(folder, file));
    ExpectConsistent();
}

TEST_F(CatalogFilesTest, FailedCopyListsTheRestoredFileInTheDestination) {
    const uint32_t from = AddFolder("/a");
    const uint32_t to = AddFolder("/b");
    const uint32_t source = AddFile(from, "x.jpg");
    const uint32_t replaced = AddFile(to, "x.jpg");
    // CopyFile gives the copy the next free file oid. Reading the header lets the test arm the
    // failure for a record that does not exist yet.
    const uint32_t next = Catalog().Header().LastFileOID + 1;
    FailWrites("b4ttqc3", next);
    // A value that is not zero to begin with, so that the 0 expected after the failure proves
    // CopyFile reset it.
    uint32_t newOid = 77;
    // AddFile reports every exception of the framework family, its own included, as 10003.
    EXPECT_EQ(Catalog().CopyFile(source, to, newOid, ""), TQErr::Framework);
    Heal("b4ttqc3", next);
    EXPECT_EQ(newOid, 0u);
    // The destination already had an x.jpg, which the copy was to replace. When the copy cannot be
    // stored, the old file has to come back in both the list and the name look-up.
    EXPECT_TRUE(Lists(to, replaced));
    EXPECT_EQ(Catalog().LookupFile("x.jpg", to), replaced);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
    ASSERT_EQ(Catalog().CopyFile(source, to, newOid, "y.jpg"), TQErr::Ok);
    EXPECT_EQ(Catalog().LookupFile("y.jpg", to), newOid);
}

TEST_F(CatalogFilesTest, FileTriggersRewriteStoredSelections) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t named = AddFile(folder, "a.jpg", 1, 10);
    const uint32_t other = AddFile(folder, "b.jpg", 2, 10);
    // Stores a selection with one entry holding one match. AddPersSel gives the passed object its
    // oid, which is why the oid is read only after the call.
    auto store = [&](uint32_t match) {
        CTQPersistantSelection selection;
        selection.Properties().Name = QString::number(match);
        STQResultSetEntry entry;
        entry.Number = 1;
        entry.Matches.push_back({match, folder, 100.0});
        selection.Properties().ResultSet.Properties().Entries.push_back(entry);
        EXPECT_EQ(Catalog().AddPersSel(selection), TQErr::Ok);
        return selection.Oid();
    };
    const uint32_t first = store(named);
    const uint32_t second = store(other);
    ASSERT_EQ(Catalog().RemoveFile(named), TQErr::Ok);
    CTQPersistantSelection read(first);
    ASSERT_EQ(Catalog().GetPersSel(read), TQErr::Ok);
    // Removing the file takes out the match but keeps the entry that held it, now empty. The
    // selection does not become dirty by this.
    EXPECT_TRUE(read.Properties().ResultSet.Properties().Entries.at(0).Matches.empty());
    EXPECT_FALSE(read.IsDirty());
    // A changed size dirties every selection, not only those naming the file.
    CTQCatFile changed = File(other);
    changed.Properties().FileSize = 11;
    ASSERT_EQ(Catalog().UpdateFile(changed), TQErr::Ok);
    // By now the first selection has no match left at all, yet the size change from 10 to 11 marks
    // it as well.
    for (uint32_t oid : {first, second}) {
        CTQPersistantSelection stored(oid);
        ASSERT_EQ(Catalog().GetPersSel(stored), TQErr::Ok);
        EXPECT_TRUE(stored.IsDirty()) << oid;
    }
}

} // namespace
