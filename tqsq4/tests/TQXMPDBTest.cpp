/*
 * Tests the life of a cached record: writing and reading it with its compressed packet, attaching
 * to new, old and foreign databases, deleting, copying and moving files, and copying all tables to
 * another database. The helpers build reproducible packets and read the stored blob directly, so
 * results are checked against the tables and not just through the store's own reading. Several
 * tests close the store, rebuild its tables by SQL and attach again. The copy tests add a second
 * database and record the progress calls.
 */
#include "CCITT32.h"
#include "TQCompressor.h"
#include "TQXMPDBTestSupport.h"

#include <QByteArray>
#include <random>

namespace {

// Builds a packet of exactly the given size. The text form repeats 12 characters and compresses
// well; the random form hardly compresses. The generator is seeded with the size, so equal
// arguments give equal bytes and a test can build the expected packet again.
QByteArray Packet(uint32_t size, bool random) {
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    std::mt19937 generator(size);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] =
            random ? static_cast<char>(generator()) : static_cast<char>("<x:xmpmeta/>"[i % 12]);
    }
    return bytes;
}

// Opens the packet stream and writes the whole packet. A record that does not pass through here
// keeps a closed stream, which is a case of its own for Set.
void Fill(CTQMemFile& data, const QByteArray& bytes) {
    data.Create(QString(), false, 4096, 4096);
    data.Write(bytes.constData(), static_cast<uint32_t>(bytes.size()));
}

// Copies the whole stream, so the result does not depend on the record afterwards.
QByteArray Content(CTQMemFile& data) {
    return QByteArray(reinterpret_cast<const char*>(data.GetBuffer()),
                      static_cast<qsizetype>(data.GetFileSize()));
}

} // namespace

class CTQXMPDBTest : public XMPFixture {
protected:
    // Reads the compressed bytes as they lie in the table, past the store's own reading. A missing
    // row gives an empty array, the same as a NULL packet.
    QByteArray StoredBlob(uint32_t oid) {
        CTQSQLite::CStatement s(&m_db);
        EXPECT_EQ(s.Prepare(u"SELECT bdata FROM tblob WHERE oid=?1"_qs), SQLITE_OK);
        s.BindInt(1, oid);
        if (s.Execute() != SQLITE_ROW) {
            return {};
        }
        uint32_t size = 0;
        const void* bytes = s.GetBytes(0, size);
        // The bytes are copied while the statement still stands on its row; SQLite does not keep
        // column memory beyond that.
        return QByteArray(static_cast<const char*>(bytes), size);
    }
    // A record with recognisable values. The checksum has its top bit set, to show that it
    // survives as an unsigned number, and two of the ids carry prefixes that storing cuts off.
    // dfinstid stays empty, and lupd and bcrc are left for Set to fill in.
    SXMPRecord Record(uint32_t oid) {
        SXMPRecord record(oid);
        record.crc = 0xFEDCBA98u;
        record.ts = COleDateTime(45000.5);
        record.rnk = 3;
        record.lbl = u"Red"_qs;
        record.pupd = true;
        record.src = 2;
        record.docid = u"uuid:5A1B"_qs;
        record.instid = u"xmp.did:x:y"_qs;
        record.dfdocid = u"ABC"_qs;
        return record;
    }
};

TEST_F(CTQXMPDBTest, SetAndGetKeepEveryFieldAndThePacket) {
    SXMPRecord record = Record(7);
    const QByteArray packet = Packet(5000, false);
    Fill(record.data, packet);
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    // Set writes the time of the update back into the caller's record, and the checksum of the
    // compressed data too.
    EXPECT_EQ(record.lupd.GetStatus(), COleDateTime::valid);
    EXPECT_GT(double(record.lupd), 40000.0);

    // bcrc is the CRC-32 of bdata and bdata inflates to the packet.
    const QByteArray blob = StoredBlob(7);
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_EQ(record.bcrc,
              CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(blob.data()), 0,
                                     static_cast<uint32_t>(blob.size())));
    // Read as a 64-bit number, since a CRC-32 can exceed the range of a signed int.
    EXPECT_EQ(Scalar(u"SELECT bcrc FROM tblob WHERE oid=7"_qs).toLongLong(), record.bcrc);
    // The buffer is larger than the packet. The length goes in as the capacity and comes back as
    // the size of the inflated data.
    QByteArray inflated(packet.size() + 100, '\0');
    uint32_t length = static_cast<uint32_t>(inflated.size());
    ASSERT_EQ(CTQCompressor::UnCompressBuffer(blob.constData(), static_cast<uint32_t>(blob.size()),
                                              inflated.data(), length),
              CTQCompressor::Ok);
    EXPECT_EQ(inflated.left(length), packet);
    EXPECT_EQ(Scalar(u"SELECT rversion FROM tblob WHERE oid=7"_qs), u"1"_qs);
    // Ids are kept without what stands before their last colon: uuid:5A1B becomes 5A1B,
    // xmp.did:x:y becomes y, and ABC stays as it is.
    EXPECT_EQ(Scalar(u"SELECT docid||'|'||instid||'|'||dfdocid FROM tblob"_qs), u"5A1B|y|ABC"_qs);

    SXMPRecord read(7);
    ASSERT_EQ(m_xmp.Get(read, true), SQLITE_OK);
    EXPECT_EQ(read.crc, record.crc);
    EXPECT_EQ(double(read.ts), 45000.5);
    EXPECT_EQ(read.rnk, 3);
    EXPECT_EQ(read.lbl, u"Red"_qs);
    EXPECT_TRUE(read.pupd);
    EXPECT_EQ(read.src, 2);
    EXPECT_EQ(read.docid, u"5A1B"_qs);
    EXPECT_EQ(read.instid, u"y"_qs);
    EXPECT_EQ(read.dfdocid, u"ABC"_qs);
    EXPECT_TRUE(read.dfinstid.isEmpty());
    EXPECT_EQ(read.bcrc, record.bcrc);
    // Compared without tolerance: the time given back by Set is the very number stored in the row.
    EXPECT_EQ(double(read.lupd), double(record.lupd));
    EXPECT_EQ(Content(read.data), packet);
}

TEST_F(CTQXMPDBTest, ZeroRatingAndEmptyTextsAreStoredAsNull) {
    SXMPRecord record(3);
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    EXPECT_EQ(Scalar(u"SELECT rnk FROM tblob WHERE oid=3"_qs), u"<null>"_qs);
    EXPECT_EQ(Scalar(u"SELECT lbl FROM tblob WHERE oid=3"_qs), u"<null>"_qs);
    EXPECT_EQ(Scalar(u"SELECT docid FROM tblob WHERE oid=3"_qs), u"<null>"_qs);
    // The packet stream was never opened: no data, bcrc 0.
    EXPECT_EQ(Scalar(u"SELECT bdata FROM tblob WHERE oid=3"_qs), u"<null>"_qs);
    EXPECT_EQ(Scalar(u"SELECT bcrc FROM tblob WHERE oid=3"_qs), u"0"_qs);
    SXMPRecord read(3);
    // Old content in the record must be overwritten when the columns are NULL, or a reused record
    // would show the rating and label of another file.
    read.rnk = 9;
    read.lbl = u"stale"_qs;
    ASSERT_EQ(m_xmp.Get(read, true), SQLITE_OK);
    EXPECT_EQ(read.rnk, 0);
    EXPECT_TRUE(read.lbl.isEmpty());
    EXPECT_EQ(read.data.GetFileSize(), 0);
}

TEST_F(CTQXMPDBTest, GetOfAMissingRowGives12AndOnlyEmptiesThePacket) {
    SXMPRecord record = Record(99);
    // The old packet must not pass for the one of file 99. The other fields stay, so a caller has
    // to look at the result code before using them.
    Fill(record.data, "old");
    EXPECT_EQ(m_xmp.Get(record, true), SQLITE_NOTFOUND);
    EXPECT_EQ(record.data.GetFileSize(), 0);
    EXPECT_EQ(record.rnk, 3);
    EXPECT_EQ(record.lbl, u"Red"_qs);
}

TEST_F(CTQXMPDBTest, SetWithoutDataUpdatesInPlaceAndKeepsThePacket) {
    SXMPRecord record = Record(5);
    Fill(record.data, Packet(300, false));
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    const QByteArray blob = StoredBlob(5);

    record.rnk = -1;
    // With the stream closed and the second argument false, the columns bdata and bcrc must be
    // left alone while the rest of the row is updated.
    record.data.Close();
    ASSERT_EQ(m_xmp.Set(record, false), SQLITE_OK);
    EXPECT_EQ(Count(u"tblob"_qs), 1);
    EXPECT_EQ(StoredBlob(5), blob);
    EXPECT_EQ(Scalar(u"SELECT rnk FROM tblob WHERE oid=5"_qs), u"-1"_qs);

    // A new row written without data has neither packet nor checksum.
    SXMPRecord other(6);
    ASSERT_EQ(m_xmp.Set(other, false), SQLITE_OK);
    // Both columns are NULL here, each read as n. A write that includes data but has no packet
    // stores a checksum of 0 instead.
    EXPECT_EQ(Scalar(u"SELECT IFNULL(bdata,'n')||IFNULL(bcrc,'n') FROM tblob WHERE oid=6"_qs),
              u"nn"_qs);
}

// A full disk (the database may not grow) is reported as such, for a row that exists and
// for a new one, and the row keeps what it held.
TEST_F(CTQXMPDBTest, SetOnAFullDiskReportsTheFullDisk) {
    SXMPRecord record = Record(5);
    Fill(record.data, Packet(300, false));
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    const QByteArray blob = StoredBlob(5);
    // The page limit is set to the present size, so a write succeeds only if it fits into pages
    // the file already has.
    Run(u"PRAGMA max_page_count = "_qs + Scalar(u"PRAGMA page_count"_qs));

    // Random bytes, because a packet of repeated text would shrink enough to fit.
    Fill(record.data, Packet(200000, true));
    EXPECT_EQ(m_xmp.Set(record, true), SQLITE_FULL);
    // The failed update leaves the earlier blob in place, byte for byte.
    EXPECT_EQ(StoredBlob(5), blob);
    SXMPRecord other = Record(6);
    Fill(other.data, Packet(200000, true));
    EXPECT_EQ(m_xmp.Set(other, true), SQLITE_FULL);
    EXPECT_EQ(Count(u"tblob"_qs), 1);
}

TEST_F(CTQXMPDBTest, PacketsLargerThanTheBufferRoundTrip) {
    // One byte more than 0x40000, and an exact multiple of it: the first leaves a tiny remainder,
    // the second ends right on a boundary.
    for (const uint32_t size : {0x40000u + 1, 3u * 0x40000u}) {
        for (const bool random : {false, true}) {
            // Size plus 0 or 1 gives each of the four cases a row of its own.
            SXMPRecord record(size + random);
            const QByteArray packet = Packet(size, random);
            Fill(record.data, packet);
            ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
            SXMPRecord read(record.oid);
            ASSERT_EQ(m_xmp.Get(read, true), SQLITE_OK);
            EXPECT_EQ(Content(read.data), packet) << size << random;
        }
    }
}

TEST_F(CTQXMPDBTest, DamagedPacketsAreReportedUnreadable) {
    SXMPRecord record = Record(4);
    Fill(record.data, Packet(2000, false));
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    const QByteArray blob = StoredBlob(4);
    // No compressed data at all, half of it, and all but the last byte. The last case matters
    // because a zlib stream ends with a checksum: nearly everything can be inflated, yet the
    // packet must still be refused.
    const QByteArray cases[] = {QByteArray("not zlib at all"), blob.left(blob.size() / 2),
                                blob.left(blob.size() - 1)};
    for (const QByteArray& damaged : cases) {
        CTQSQLite::CStatement s(&m_db);
        ASSERT_EQ(s.Prepare(u"UPDATE tblob SET bdata=?1 WHERE oid=4"_qs), SQLITE_OK);
        // Each round overwrites the blob of the one before, so the row need not be restored. Only
        // bdata changes, and the other columns keep what Set wrote.
        s.BindBytes(1, damaged.constData(), static_cast<uint32_t>(damaged.size()));
        ASSERT_EQ(s.Execute(), SQLITE_OK);
        SXMPRecord read(4);
        EXPECT_EQ(m_xmp.Get(read, true), SQLITE_CORRUPT) << damaged.size();
        // Without the packet the row still reads.
        EXPECT_EQ(m_xmp.Get(read, false), SQLITE_OK);
        EXPECT_EQ(read.rnk, 3);
    }
}

TEST_F(CTQXMPDBTest, AttachCreateStartsEmptyAndAttachOpenRemovesFileZero) {
    SXMPRecord record(1);
    ASSERT_EQ(m_xmp.Set(record, false), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red")}), SQLITE_OK);
    // Attaching with true starts afresh: tables that already hold rows end up empty, the tag
    // dictionary included.
    ASSERT_EQ(m_xmp.Attach(true, nullptr), SQLITE_OK);
    EXPECT_EQ(Count(u"tblob"_qs) + Count(u"txdata"_qs) + Count(u"txtag"_qs), 0);

    // Rows for file 0 are put in on purpose. The attach with false below removes them from both
    // tables but keeps the dictionary entry.
    ASSERT_EQ(m_xmp.FTISetU(0, {Value(ColorTag, "red")}), SQLITE_OK);
    SXMPRecord zero(0);
    ASSERT_EQ(m_xmp.Set(zero, false), SQLITE_OK);
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);
    EXPECT_EQ(Count(u"tblob"_qs) + Count(u"txdata"_qs), 0);
    // The cache was reloaded: the tag keeps its id.
    EXPECT_EQ(m_xmp.GetFTIPathID(ColorTagQ), 1);
    EXPECT_EQ(Count(u"txtag"_qs), 1);
}

TEST_F(CTQXMPDBTest, AttachOpenWithoutAStoreFails) {
    CTQSQLite other;
    ASSERT_EQ(other.Create(Path(u"empty.tqd"_qs), CTQSQLite::SyncOff), SQLITE_OK);
    CTQXMPDB store(&other);
    // The database exists but holds none of the tables, and opening does not create them.
    EXPECT_NE(store.Attach(false, nullptr), SQLITE_OK);
}

TEST(CTQXMPDB, AttachWithoutAConnectionFails) {
    CTQXMPDB store;
    // A store built without a connection refuses both ways of attaching with the same code.
    EXPECT_EQ(store.Attach(true, nullptr), SQLITE_MISUSE);
    EXPECT_EQ(store.Attach(false, nullptr), SQLITE_MISUSE);
}

TEST_F(CTQXMPDBTest, AttachOpenUpgradesThePreviousLayoutAndHidesItsTags) {
    // The store lets go of its tables before they are replaced underneath it.
    m_xmp.Close();
    Run(u"DROP TABLE txtag"_qs);
    // The dictionary as the previous layout had it, without the schema column; attaching has to
    // add that column and its index.
    Run(u"CREATE TABLE txtag (id INTEGER PRIMARY KEY, tag TEXT, type INT)"_qs);
    Run(u"CREATE UNIQUE INDEX idx_txtag_tag ON txtag (tag)"_qs);
    Run(u"INSERT INTO txtag VALUES (1,'http://purl.org/dc/elements/1.1/title',0)"_qs);
    Run(u"INSERT INTO txdata VALUES (8,1,'old title',NULL)"_qs);
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);

    // Rows from before the upgrade keep NULL in the new column, which is what hides their tags
    // from the calls below.
    EXPECT_EQ(Scalar(u"SELECT IFNULL(schema,'null') FROM txtag WHERE id=1"_qs), u"null"_qs);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name='idx_txtag_schema'"_qs),
              u"1"_qs);
    std::vector<SFTITag> tags;
    EXPECT_EQ(m_xmp.FTIGetTags(tags, false), SQLITE_OK);
    EXPECT_TRUE(tags.empty());
    std::vector<SFTIRecord> values;
    EXPECT_EQ(m_xmp.FTIGet(8, values), SQLITE_OK);
    EXPECT_TRUE(values.empty());
    std::vector<uint32_t> oids;
    EXPECT_EQ(m_xmp.FTIQuery(u"http://purl.org/dc/elements/1.1/title"_qs, u"old"_qs, false, oids, 0,
                             0, 0),
              SQLITE_OK);
    EXPECT_TRUE(oids.empty());
    // A second open finds the current layout and changes nothing.
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);
    EXPECT_EQ(Count(u"txtag"_qs), 1);
}

TEST_F(CTQXMPDBTest, AttachMovesOldRatingsAndLabelsToTheCurrentTags) {
    const QString rating = u"http://ns.adobe.com/xap/1.0/xap:Rating"_qs;
    // Two cases side by side: the old rating tag has no current counterpart and one must be
    // entered, while the old label tag already has one in row 12 and its values just change over.
    Run(u"INSERT INTO txtag VALUES (10,'http://ns.adobe.com/xap/1.0/Rating',0,NULL)"_qs);
    Run(u"INSERT INTO txtag VALUES (11,'http://ns.adobe.com/xap/1.0/Label',0,NULL)"_qs);
    Run(u"INSERT INTO txtag VALUES (12,'http://ns.adobe.com/xap/1.0/xap:Label',0,1)"_qs);
    Run(u"INSERT INTO txdata VALUES (1,10,'4',NULL),(2,10,'2',NULL),(1,11,'Red',NULL)"_qs);
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);

    // The current rating tag did not exist: it was entered, so no value lost its tag.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txdata WHERE tagid IS NULL"_qs), u"0"_qs);
    // The old dictionary rows are gone once their values have moved.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txtag WHERE tag NOT LIKE '%xap:%'"_qs), u"0"_qs);
    std::vector<uint32_t> oids;
    // Both files are found under the current tag, so the two rating values took the new id.
    EXPECT_EQ(m_xmp.FTIQuery(rating, u"4 OR 2"_qs, false, oids, 0, 0, 0), SQLITE_OK);
    EXPECT_EQ(Sorted(oids), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(m_xmp.FTIQuery(u"http://ns.adobe.com/xap/1.0/xap:Label"_qs, u"Red"_qs, false, oids, 0,
                             0, 0),
              SQLITE_OK);
    EXPECT_EQ(oids, (std::vector<uint32_t>{1}));
    // The new tag is cached: writing it adds no second dictionary row.
    const int64_t id = m_xmp.GetFTIPathID(rating);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txtag WHERE tag='"_qs + rating + u"'"_qs), u"1"_qs);
}

TEST_F(CTQXMPDBTest, DeleteRemovesTheRowAndTheValues) {
    SXMPRecord record(2);
    ASSERT_EQ(m_xmp.Set(record, false), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(2, {Value(ColorTag, "red"), Value(ColorTag, "blue")}), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(3, {Value(ColorTag, "red")}), SQLITE_OK);
    EXPECT_EQ(m_xmp.Delete(2), SQLITE_OK);
    EXPECT_EQ(Count(u"tblob"_qs), 0);
    // The value of file 3 is the only one left, although it has the same tag and text as one of
    // the deleted values.
    EXPECT_EQ(Scalar(u"SELECT group_concat(oid) FROM txdata"_qs), u"3"_qs);
    // Deleting a file that has nothing stored is a success.
    EXPECT_EQ(m_xmp.Delete(2), SQLITE_OK);
}

// A transaction that cannot begin is a failure with the connection's code, never 0.
TEST_F(CTQXMPDBTest, OperationsNeedingATransactionReportThatItCannotBegin) {
    SXMPRecord record(2);
    ASSERT_EQ(m_xmp.Set(record, false), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(2, {Value(ColorTag, "red")}), SQLITE_OK);
    // SQLite refuses a BEGIN inside an open transaction with SQLITE_ERROR, and each call below
    // must pass that code on.
    Run(u"BEGIN"_qs); // outside the object's bookkeeping: its BEGIN fails
    EXPECT_EQ(m_xmp.Delete(2), SQLITE_ERROR);
    EXPECT_EQ(m_xmp.Move(2, 3), SQLITE_ERROR);
    EXPECT_EQ(m_xmp.Copy(2, 3), SQLITE_ERROR);
    // An empty list is still a write, since it replaces the values of the file, so it needs the
    // transaction as well.
    EXPECT_EQ(m_xmp.FTISetU(2, {}), SQLITE_ERROR);
    EXPECT_EQ(m_xmp.FTISet(2, std::vector<SFTIRecord>{}), SQLITE_ERROR);
    // Ends the transaction opened by hand; the row and its value are still there.
    Run(u"ROLLBACK"_qs);
    EXPECT_EQ(Count(u"tblob"_qs), 1);
    EXPECT_EQ(Count(u"txdata"_qs), 1);
}

TEST_F(CTQXMPDBTest, CopyGivesAnotherFileThePacketAndTheValues) {
    SXMPRecord record = Record(1);
    Fill(record.data, Packet(1000, false));
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red", "Rot")}), SQLITE_OK);
    // The target is a new file here and receives the record, the packet and the values, formatted
    // text included.
    EXPECT_EQ(m_xmp.Copy(1, 2), SQLITE_OK);
    SXMPRecord copy(2);
    ASSERT_EQ(m_xmp.Get(copy, true), SQLITE_OK);
    EXPECT_EQ(copy.lbl, u"Red"_qs);
    EXPECT_EQ(Content(copy.data), Packet(1000, false));
    std::vector<SFTIRecord> values;
    ASSERT_EQ(m_xmp.FTIGet(2, values), SQLITE_OK);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].frmval, "Rot");
    EXPECT_EQ(Count(u"tblob"_qs), 2);

    // A file without cached XMP gives nothing, not even its values.
    ASSERT_EQ(m_xmp.FTISetU(5, {Value(ColorTag, "blue")}), SQLITE_OK);
    // The call succeeds although it copies nothing: without a row in tblob the values of file 5
    // stay where they are. Move behaves differently and takes the values along.
    EXPECT_EQ(m_xmp.Copy(5, 6), SQLITE_OK);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txdata WHERE oid=6"_qs), u"0"_qs);
}

TEST_F(CTQXMPDBTest, CopyReportsAFailedCommit) {
    // A deferred foreign key lets the writes pass and fails the commit.
    m_xmp.Close();
    Run(u"DROP TABLE tblob"_qs);
    Run(u"CREATE TABLE allowed (oid INTEGER PRIMARY KEY)"_qs);
    // Each oid must also be in the table allowed, but a deferred constraint is checked at the
    // commit and not at the insert. With only 1 allowed, a row for file 2 can be written yet not
    // committed.
    Run(u"CREATE TABLE tblob (oid INTEGER PRIMARY KEY REFERENCES allowed(oid) DEFERRABLE "
        u"INITIALLY DEFERRED, crc INTEGER, ts REAL, rnk INTEGER, lbl TEXT, pupd INTEGER, docid "
        u"TEXT, instid TEXT, dfdocid TEXT, dfinstid TEXT, lupd REAL, rversion INTEGER, bdata BLOB, "
        u"bcrc INTEGER, src INTEGER)"_qs);
    Run(u"INSERT INTO allowed VALUES (1)"_qs);
    Run(u"PRAGMA foreign_keys=ON"_qs);
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);
    SXMPRecord record(1);
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    // The inserts have succeeded by then, so this code can come only from the commit.
    EXPECT_EQ(m_xmp.Copy(1, 2), SQLITE_CONSTRAINT);
}

TEST_F(CTQXMPDBTest, MoveReplacesTheTargetAndKeepsTheSource) {
    SXMPRecord source = Record(1);
    ASSERT_EQ(m_xmp.Set(source, false), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red")}), SQLITE_OK);
    SXMPRecord target(2);
    target.lbl = u"Old"_qs;
    ASSERT_EQ(m_xmp.Set(target, false), SQLITE_OK);
    // The target has a label and a value of its own; neither may survive beside those of the
    // source.
    ASSERT_EQ(m_xmp.FTISetU(2, {Value(ColorTag, "old")}), SQLITE_OK);
    EXPECT_EQ(m_xmp.Move(1, 2), SQLITE_OK);
    SXMPRecord read(2);
    ASSERT_EQ(m_xmp.Get(read, false), SQLITE_OK);
    EXPECT_EQ(read.lbl, u"Red"_qs);
    // The inner query fixes the order of the rows that group_concat joins. File 1 still has its
    // value after the move.
    EXPECT_EQ(
        Scalar(u"SELECT group_concat(oid||value) FROM (SELECT * FROM txdata ORDER BY oid)"_qs),
        u"1red,2red"_qs);

    // The target loses its row even when the source has none; the values still move.
    ASSERT_EQ(m_xmp.FTISetU(7, {Value(ColorTag, "green")}), SQLITE_OK);
    EXPECT_EQ(m_xmp.Move(7, 2), SQLITE_OK);
    // The row that file 2 received from the first move is gone, as file 7 had no record to put in
    // its place.
    EXPECT_EQ(m_xmp.Get(read, false), SQLITE_NOTFOUND);
    EXPECT_EQ(Scalar(u"SELECT group_concat(value) FROM txdata WHERE oid=2"_qs), u"green"_qs);
}

TEST_F(CTQXMPDBTest, MoveOntoItselfKeepsTheFile) {
    SXMPRecord record = Record(1);
    Fill(record.data, Packet(500, false));
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red", "Rot")}), SQLITE_OK);
    // Source and target are the same file, so clearing the target first would destroy what is to
    // be moved.
    EXPECT_EQ(m_xmp.Move(1, 1), SQLITE_OK);
    SXMPRecord read(1);
    ASSERT_EQ(m_xmp.Get(read, true), SQLITE_OK);
    EXPECT_EQ(read.lbl, u"Red"_qs);
    EXPECT_EQ(Content(read.data), Packet(500, false));
    EXPECT_EQ(Scalar(u"SELECT group_concat(value||frmval) FROM txdata WHERE oid=1"_qs),
              u"redRot"_qs);
}

TEST_F(CTQXMPDBTest, ResetPendingUpdatesClearsFlagsAndOnlyTheirTimeStamps) {
    for (uint32_t oid = 1; oid <= 3; ++oid) {
        SXMPRecord record(oid);
        // Files 1 and 3 are flagged and file 2 is not.
        record.pupd = oid != 2;
        record.ts = COleDateTime(100.0 + oid);
        ASSERT_EQ(m_xmp.Set(record, false), SQLITE_OK);
    }
    std::vector<uint32_t> oids;
    ASSERT_EQ(m_xmp.GetPendingUpdates(oids), SQLITE_OK);
    EXPECT_EQ(Sorted(oids), (std::vector<uint32_t>{1, 3}));
    // With true the time stamps of the flagged files become 0, here 101 and 103. The 102 of file 2
    // stays because that file was not pending.
    ASSERT_EQ(m_xmp.ResetPendingUpdates(true), SQLITE_OK);
    EXPECT_EQ(Scalar(u"SELECT group_concat(ts) FROM (SELECT ts FROM tblob ORDER BY oid)"_qs),
              u"0.0,102.0,0.0"_qs);
    ASSERT_EQ(m_xmp.GetPendingUpdates(oids), SQLITE_OK);
    EXPECT_TRUE(oids.empty());
}

TEST(CTQXMPDB, GetTagPrefix35ConvertsThePreviousTagForm) {
    // The prefix goes between the namespace URI and the rest of the tag. Blanks around the tag are
    // cut off, a tag in an unknown namespace comes back unchanged, and a text of blanks becomes
    // empty.
    const struct {
        const char16_t* tag;
        const char16_t* converted;
    } cases[] = {
        {u"http://ns.adobe.com/xap/1.0/Rating", u"http://ns.adobe.com/xap/1.0/xap:Rating"},
        {u"  http://ns.adobe.com/exif/1.0/aux/Lens ", u"http://ns.adobe.com/exif/1.0/aux/aux:Lens"},
        {u"http://ns.adobe.com/exif/1.0/GPSLatitude",
         u"http://ns.adobe.com/exif/1.0/exif:GPSLatitude"},
        // The shorter xapG URI stands first and wins.
        {u"http://ns.adobe.com/xap/1.0/g/img/Image",
         u"http://ns.adobe.com/xap/1.0/g/xapG:img/Image"},
        {u"http://ns.kestrane.com/tavora/1.1/Flag", u"http://ns.kestrane.com/tavora/1.1/ks:Flag"},
        {u"http://example.com/ns/x", u"http://example.com/ns/x"},
        {u"   ", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTQXMPDB::GetTagPrefix35(QString::fromUtf16(c.tag)),
                  QString::fromUtf16(c.converted));
    }
    // The first matching namespace decides, so the order of the table is part of its behaviour;
    // its size and one position are checked here.
    EXPECT_EQ(CTQXMPDB::NamespacePrefixes().size(), 35u);
    EXPECT_EQ(CTQXMPDB::NamespacePrefixes()[13].first, u"ks:"_qs);
}

namespace {
// Records each percentage reported by CopyTables. The callback is static so that it can be passed
// as a plain function, and it finds its object through the data pointer.
struct SProgress {
    std::vector<int> percents;
    static void Callback(int percent, int64_t, void* data) {
        static_cast<SProgress*>(data)->percents.push_back(percent);
    }
};
} // namespace

// Adds an empty second database as the target of the copy; the source is the store of the base
// fixture.
class CTQXMPDBCopyTest : public CTQXMPDBTest {
protected:
    void SetUp() override {
        CTQXMPDBTest::SetUp();
        ASSERT_EQ(m_target.Create(Path(u"target.tqd"_qs), CTQSQLite::SyncOff), SQLITE_OK);
    }
    // The target is closed before the base fixture is taken down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        m_target.Close();
        CTQXMPDBTest::TearDown();
    }
    // Reads one text from the target. A NULL and a missing row both come back as <null>, so a test
    // that must tell them apart has to count rows.
    QString TargetScalar(const QString& sql) {
        CTQSQLite::CStatement statement(&m_target);
        EXPECT_EQ(statement.Prepare(sql), SQLITE_OK) << sql.toStdString();
        return statement.Execute() == SQLITE_ROW && !statement.IsNull(0) ? statement.GetString(0)
                                                                         : u"<null>"_qs;
    }
    CTQSQLite m_target;
};

TEST_F(CTQXMPDBCopyTest, AnEmptySourceReportsEveryProgressStep) {
    SProgress progress;
    EXPECT_EQ(m_xmp.CopyTables(&m_target, &SProgress::Callback, &progress), SQLITE_OK);
    // The steps between 90 and 99 appear even though there are no rows to copy. 99 comes twice,
    // and 100 closes the list.
    EXPECT_EQ(progress.percents,
              (std::vector<int>{0, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 99, 100}));
    // The pattern is anchored at the start, so an index whose name begins with tqidx_ is not
    // counted.
    EXPECT_EQ(TargetScalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name LIKE "
                           u"'idx_%'"_qs),
              u"10"_qs);
    // SQLite keeps the text of the CREATE statement, so this compares the exact definition, with
    // the schema column in place.
    EXPECT_EQ(TargetScalar(u"SELECT sql FROM sqlite_master WHERE name='txtag'"_qs),
              u"CREATE TABLE txtag (id INTEGER PRIMARY KEY, tag TEXT, type INT, schema INT)"_qs);
}

TEST_F(CTQXMPDBCopyTest, RowsAreCopiedAndPreviousTagsConverted) {
    // A store of the previous layout.
    SXMPRecord record(4);
    record.lbl = u"Blue"_qs;
    Fill(record.data, Packet(700, false));
    ASSERT_EQ(m_xmp.Set(record, true), SQLITE_OK);
    Run(u"INSERT INTO txtag (id,tag,type) VALUES (1,' http://ns.adobe.com/tiff/1.0/"
        u"PrimaryChromaticities/*[1]',0),(2,'http://ns.adobe.com/tiff/1.0/PrimaryChromaticities/"
        u"*[2]/[@q]',0),(3,'http://ns.adobe.com/tiff/1.0/PrimaryChromaticities/*[3]/[@q]',0),"
        u"(4,'http://purl.org/dc/elements/1.1/subject',0)"_qs);
    Run(u"INSERT INTO txdata VALUES (4,1,'0.64',NULL),(4,2,'a',NULL),(4,3,'b',NULL),"
        u"(4,4,'sky','Sky')"_qs);
    SProgress progress;
    ASSERT_EQ(m_xmp.CopyTables(&m_target, &SProgress::Callback, &progress), SQLITE_OK);
    EXPECT_EQ(progress.percents.back(), 100);

    EXPECT_EQ(
        TargetScalar(u"SELECT group_concat(tag,'|') FROM (SELECT tag FROM txtag ORDER BY id)"_qs),
        u"http://ns.adobe.com/tiff/1.0/tiff:PrimaryChromaticities[1]|"
        u"http://purl.org/dc/elements/1.1/dc:subject"_qs);
    EXPECT_EQ(TargetScalar(u"SELECT COUNT(*) FROM txtag WHERE schema=1"_qs), u"2"_qs);
    // The tags that kept "/*[" went with all their values.
    EXPECT_EQ(TargetScalar(u"SELECT group_concat(value||'='||frmval) FROM (SELECT * FROM txdata "
                           u"ORDER BY tagid)"_qs),
              u"0.64=0.64,sky=sky"_qs);
    // The blob has the same length in both databases, next to the label and the version number 1.
    EXPECT_EQ(TargetScalar(u"SELECT lbl||rversion||length(bdata) FROM tblob WHERE oid=4"_qs),
              u"Blue1"_qs + QString::number(StoredBlob(4).size()));

    // Attaching a store to the target shows that the copy is complete enough to be opened and
    // read, packet included.
    XMPDBProbe copy(&m_target);
    ASSERT_EQ(copy.Attach(false, nullptr), SQLITE_OK);
    SXMPRecord read(4);
    ASSERT_EQ(copy.Get(read, true), SQLITE_OK);
    EXPECT_EQ(Content(read.data), Packet(700, false));
}

TEST_F(CTQXMPDBCopyTest, TheTargetsProgressHandlerStopsTheCopy) {
    // The recursive query counts from 1 to 1200 and makes one row for each number, enough for the
    // handler to be asked twice.
    Run(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1200) INSERT INTO "
        u"tblob (oid,rversion) SELECT i,1 FROM n"_qs);
    // Asked after 499 and 999 rows: the second question stops the copy. SQLite itself
    // never asks within the statements.
    int calls = 0;
    CTQSQLite::SPHData handler;
    // Returns 0 on the first call and 1, which means stop, from the second on.
    handler.callback = [](void* data) { return ++*static_cast<int*>(data) >= 2 ? 1 : 0; };
    handler.userData = &calls;
    handler.instructions = 1000000000;
    m_target.SetProgressHandler(&handler);
    SProgress progress;
    EXPECT_EQ(m_xmp.CopyTables(&m_target, &SProgress::Callback, &progress), SQLITE_ABORT);
    // 499 of 1200 rows is 41 percent and 999 is 83, both rounded down. The closing 100 is reported
    // even when the copy is stopped.
    EXPECT_EQ(progress.percents, (std::vector<int>{41, 83, 100}));
    // Nothing of the 999 rows remains: the stopped copy is rolled back as a whole.
    EXPECT_EQ(TargetScalar(u"SELECT COUNT(*) FROM tblob"_qs), u"0"_qs);
}

TEST_F(CTQXMPDBCopyTest, ATargetThatCannotBeWrittenIsAFailure) {
    m_target.Close();
    // The same file opened again, this time read-only, so the first write of the copy fails.
    ASSERT_EQ(m_target.Open(Path(u"target.tqd"_qs), CTQSQLite::SyncOff, true), SQLITE_OK);
    SProgress progress;
    EXPECT_EQ(m_xmp.CopyTables(&m_target, &SProgress::Callback, &progress), SQLITE_READONLY);
    // The copy announces its start and its end but no step between them.
    EXPECT_EQ(progress.percents, (std::vector<int>{0, 100}));
}
