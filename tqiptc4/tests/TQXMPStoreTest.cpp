/*
 * Covers storing XMP through the catalogue's cache: data is loaded or edited in a CTQXMP, and
 * StoreFile, SetRank, SetLabel, CopyToFile or ApplyTemplate carry it on. In the default write mode
 * a change goes to the image or its sidecar and to the cached record; with eWriteToCache it stays
 * in the record, marked by pupd, until UpdateFileXMPFromCache writes it out. The tests therefore
 * compare both places, file bytes or fields against the cached record. The XMPCacheRows tests add
 * a third place, the search index, and compare its rows with a full index of the cached packet.
 */
#include "TQXMPCacheFixture.h"

#include "TQXMPDB.h"

#include <algorithm>
#include <functional>

namespace {

using namespace xmpfixtures;

using XMPCacheStore = XMPCacheTest;

TEST_F(XMPCacheStore, WriteModeZeroWritesTheFileThenTheCache) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("1", nullptr)));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    m_xmp.SetField(XMP, "Rating", "2");
    ASSERT_EQ(m_xmp.StoreFile(oid), CTQXMP::eOK);
    EXPECT_EQ(FileField(FilePath(u"a.jpg"), XMP, "Rating"), "2");
    // A JPEG can carry the packet itself, so no sidecar may appear beside it. The src of 1 below
    // stands for this embedded case; the sidecar test expects 2.
    EXPECT_FALSE(QFileInfo::exists(FilePath(u"a.xmp")));
    const SXMPRecord record = Cached(oid);
    EXPECT_EQ(record.rnk, 2);
    EXPECT_FALSE(record.pupd);
    EXPECT_EQ(record.src, 1);
}

TEST_F(XMPCacheStore, SidecarsByOptionAndByFormat) {
    const uint32_t jpeg = AddImage(u"a.jpg", Jpeg(Packet("1", nullptr)));
    const QByteArray before = ReadFile(FilePath(u"a.jpg"));
    ASSERT_EQ(m_xmp.LoadFile(jpeg, nullptr, nullptr), CTQXMP::eOK);
    m_xmp.SetField(XMP, "Rating", "3");
    m_xmp.StoreOptions = CTQXMP::eStoreSidecar;
    ASSERT_EQ(m_xmp.StoreFile(jpeg), CTQXMP::eOK);
    // The sidecar option redirects the whole write: the image must stay the same byte for byte,
    // even though it has a packet that could have been updated.
    EXPECT_EQ(ReadFile(FilePath(u"a.jpg")), before);
    EXPECT_EQ(FileField(FilePath(u"a.xmp"), XMP, "Rating"), "3");
    EXPECT_EQ(Cached(jpeg).src, 2);

    m_xmp.StoreOptions = 0;
    // With the option off again, the format alone decides. The content is no real image, so the
    // store has to get by without decoding it and leave it as it is.
    const uint32_t heic = AddImage(u"b.heic", "not decoded");
    // Drops the properties loaded from a.jpg, so that the sidecar of b.heic is built from the new
    // rating alone.
    m_xmp.XMPMeta().Erase();
    m_xmp.SetField(XMP, "Rating", "4");
    ASSERT_EQ(m_xmp.StoreFile(heic), CTQXMP::eOK);
    EXPECT_EQ(ReadFile(FilePath(u"b.heic")), "not decoded");
    EXPECT_EQ(FileField(FilePath(u"b.xmp"), XMP, "Rating"), "4");
}

TEST_F(XMPCacheStore, RefusedStoresLeaveTheCache) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("1", nullptr)));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    // From here on memory says 5 while file and cache say 1. None of the three refusals below may
    // let the 5 through to either place.
    m_xmp.SetField(XMP, "Rating", "5");
    EXPECT_EQ(m_xmp.StoreFile(4711), CTQXMP::eFileNotFound);

    Chmod(FilePath(u"a.jpg"), 0444);
    EXPECT_EQ(m_xmp.StoreFile(oid), CTQXMP::eNotWritable);
    EXPECT_EQ(Cached(oid).rnk, 1);
    // Made writable again before the next case, or the read-only state could be the reason for the
    // refusal instead of the offline volume.
    Chmod(FilePath(u"a.jpg"), 0644);

    Install(u"card"_qs);
    Fsa().ClearCache();
    EXPECT_EQ(m_xmp.StoreFile(oid), CTQXMP::eOffline);
    EXPECT_EQ(Cached(oid).rnk, 1);
    EXPECT_EQ(FileField(FilePath(u"a.jpg"), XMP, "Rating"), "1");
}

TEST_F(XMPCacheStore, CacheOnlyChangesWaitForTheWriteBack) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("1", nullptr)));
    const QByteArray before = ReadFile(FilePath(u"a.jpg"));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    m_xmp.WriteMode = CTQXMP::eWriteToCache;
    m_xmp.SetField(XMP, "Rating", "4");
    ASSERT_EQ(m_xmp.StoreFile(oid), CTQXMP::eOK);
    EXPECT_EQ(ReadFile(FilePath(u"a.jpg")), before);
    EXPECT_TRUE(Cached(oid).pupd);
    // The oid has to be listed as pending, since that list tells which files still await a
    // write-back.
    EXPECT_EQ(Pending(), std::vector<uint32_t>{oid});

    // Neither a forced reload nor a rescan's reload drops the change.
    CTQXMP reader;
    reader.SetEngine(&m_engine);
    reader.LoadOptions = CTQXMP::eLoadReadFile;
    // Starts as true so that the false expected below proves that LoadFile set it: the data came
    // from the cache although the options ask for the file.
    bool loaded = true;
    ASSERT_EQ(reader.LoadFile(oid, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Field(reader, XMP, "Rating"), "4");

    ASSERT_EQ(reader.UpdateFileXMPFromCache(oid, false), CTQXMP::eOK);
    EXPECT_EQ(FileField(FilePath(u"a.jpg"), XMP, "Rating"), "4");
    // A successful write-back clears the mark and takes the file off the pending list; otherwise
    // the same change would be due again.
    EXPECT_FALSE(Cached(oid).pupd);
    EXPECT_TRUE(Pending().empty());

    // Writing back what the file already holds leaves it alone.
    const int64_t written = MTime(FilePath(u"a.jpg"));
    const QByteArray bytes = ReadFile(FilePath(u"a.jpg"));
    ASSERT_EQ(reader.UpdateFileXMPFromCache(oid, false), CTQXMP::eOK);
    // Equal bytes alone would not show a rewrite with the same content, so the modification time
    // has to stand still too.
    EXPECT_EQ(MTime(FilePath(u"a.jpg")), written);
    EXPECT_EQ(ReadFile(FilePath(u"a.jpg")), bytes);
}

TEST_F(XMPCacheStore, WriteBackNeedsAPlaceUnlessAllowedToCreateOne) {
    const uint32_t oid = AddImage(u"plain.jpg", exiffixtures::PlainJpeg());
    m_xmp.WriteMode = CTQXMP::eWriteToCache;
    m_xmp.SetField(XMP, "Rating", "2");
    ASSERT_EQ(m_xmp.StoreFile(oid), CTQXMP::eOK);
    // The file has neither a packet nor a sidecar, and false forbids making a place for one. The
    // refusal must leave pupd set, or the rating would never reach the file.
    EXPECT_EQ(m_xmp.UpdateFileXMPFromCache(oid, false), CTQXMP::eNoSidecar);
    EXPECT_TRUE(Cached(oid).pupd);
    ASSERT_EQ(m_xmp.UpdateFileXMPFromCache(oid, true), CTQXMP::eOK);
    EXPECT_EQ(FileField(FilePath(u"plain.jpg"), XMP, "Rating"), "2");
    EXPECT_FALSE(Cached(oid).pupd);

    const uint32_t none = AddImage(u"none.jpg", exiffixtures::PlainJpeg());
    // Permission to create a place does not help here: nothing was loaded or stored for this file,
    // so there is no cached record to write.
    EXPECT_EQ(m_xmp.UpdateFileXMPFromCache(none, true), CTQXMP::eCacheLoad);
}

TEST_F(XMPCacheStore, CopiesFollowTheWriteMode) {
    const uint32_t a = AddImage(u"a.jpg", Jpeg(Packet("3", "Red")));
    const uint32_t b = AddImage(u"b.jpg", exiffixtures::PlainJpeg());
    const uint32_t c = AddImage(u"c.jpg", exiffixtures::PlainJpeg());
    ASSERT_EQ(m_xmp.LoadFile(a, nullptr, nullptr), CTQXMP::eOK);
    ASSERT_EQ(m_xmp.CopyToFile(a, b), CTQXMP::eOK);
    EXPECT_EQ(FileField(FilePath(u"b.jpg"), XMP, "Label"), "Red");
    EXPECT_EQ(Cached(b).rnk, 3);
    EXPECT_FALSE(Cached(b).pupd);

    // From the source's cached record, when its data is not the one loaded.
    CTQXMP other;
    // This object never loads a file itself, so the rating 3 it gives to c can come only from the
    // cached record of a.
    other.SetEngine(&m_engine);
    other.WriteMode = CTQXMP::eWriteToCache;
    const QByteArray before = ReadFile(FilePath(u"c.jpg"));
    ASSERT_EQ(other.CopyToFile(a, c), CTQXMP::eOK);
    EXPECT_EQ(ReadFile(FilePath(u"c.jpg")), before);
    EXPECT_EQ(Cached(c).rnk, 3);
    EXPECT_TRUE(Cached(c).pupd);
    // In cache mode the overload that takes a bare path is refused, and the file stays as it was.
    EXPECT_EQ(other.CopyToFile(FilePath(u"c.jpg")), CTQXMP::eUnsupportedFunction);
    EXPECT_EQ(ReadFile(FilePath(u"c.jpg")), before);
    // No image was added under c + 100, so there is no source record to copy from.
    EXPECT_EQ(other.CopyToFile(c + 100, c), CTQXMP::eCacheLoad);

    // A load that failed leaves no data to copy for the file loaded before it.
    const uint32_t plain = AddImage(u"plain.jpg", exiffixtures::PlainJpeg());
    ASSERT_EQ(m_xmp.LoadFile(a, nullptr, nullptr), CTQXMP::eOK);
    ASSERT_EQ(m_xmp.LoadFile(plain, nullptr, nullptr), CTQXMP::eXMPNotFound);
    ASSERT_EQ(m_xmp.CopyToFile(a, b), CTQXMP::eOK);
    // The failed load of plain.jpg has replaced the data of a in m_xmp, so the copy has to go back
    // to the cached record of a. The file b already had Red from the first copy; copying the
    // emptied data instead would show as a lost label.
    EXPECT_EQ(Cached(b).lbl, u"Red"_qs);
}

TEST_F(XMPCacheStore, RatingsInBothWriteModes) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet(nullptr, "Red")));
    // No LoadFile comes first: SetRank has to fetch the file's data itself, or the store would
    // drop what the packet already held.
    ASSERT_EQ(m_xmp.SetRank(oid, 4), CTQXMP::eOK);
    EXPECT_EQ(FileField(FilePath(u"a.jpg"), XMP, "Rating"), "4");
    EXPECT_NE(FileField(FilePath(u"a.jpg"), MM, "DocumentID"), "");
    EXPECT_NE(FileField(FilePath(u"a.jpg"), MM, "InstanceID"), "");
    EXPECT_EQ(Cached(oid).rnk, 4);
    EXPECT_FALSE(Cached(oid).docid.isEmpty());

    // Both 0 and -1 remove the property instead of writing the number. The rating is set to 4
    // again in each round, so there is something to remove both times.
    for (const int32_t removed : {0, -1}) {
        ASSERT_EQ(m_xmp.SetRank(oid, 4), CTQXMP::eOK);
        ASSERT_EQ(m_xmp.SetRank(oid, removed), CTQXMP::eOK);
        EXPECT_EQ(FileField(FilePath(u"a.jpg"), XMP, "Rating"), "");
        EXPECT_EQ(Cached(oid).rnk, 0);
        std::vector<uint32_t> ranked;
        m_engine.XMPDB()->GetOidsWithRank(ranked);
        // a.jpg is the only image catalogued so far, so once its rating is gone the list of ranked
        // files must be empty.
        EXPECT_TRUE(ranked.empty());
    }

    // A null pointer removes the label, whereas a pointer to a string sets it.
    ASSERT_EQ(m_xmp.SetLabel(oid, nullptr), CTQXMP::eOK);
    EXPECT_EQ(FileField(FilePath(u"a.jpg"), XMP, "Label"), "");
    EXPECT_TRUE(Cached(oid).lbl.isEmpty());
    const QString green = u"Green"_qs;
    ASSERT_EQ(m_xmp.SetLabel(oid, &green), CTQXMP::eOK);
    EXPECT_EQ(Cached(oid).lbl, green);

    const QByteArray before = ReadFile(FilePath(u"a.jpg"));
    m_xmp.WriteMode = CTQXMP::eWriteToCache;
    ASSERT_EQ(m_xmp.SetRank(oid, 2), CTQXMP::eOK);
    EXPECT_EQ(ReadFile(FilePath(u"a.jpg")), before);
    EXPECT_EQ(Cached(oid).rnk, 2);
    EXPECT_TRUE(Cached(oid).pupd);

    // A file without XMP gets its first data.
    const uint32_t plain = AddImage(u"plain.jpg", exiffixtures::PlainJpeg());
    // Cache mode is still on from above, so the new data is looked for in the record and not in
    // the file.
    ASSERT_EQ(m_xmp.SetRank(plain, 1), CTQXMP::eOK);
    EXPECT_EQ(Cached(plain).rnk, 1);
}

TEST_F(XMPCacheStore, AnUnparsablePacketStopsTheRating) {
    const std::string packet = Packet("1", nullptr);
    const QByteArray jpeg = Jpeg(packet);
    const qsizetype at = jpeg.indexOf("</rdf:RDF>");
    ASSERT_GT(at, 0);
    QByteArray damaged = jpeg;
    // The replacement is 10 bytes long like the text it replaces, so the JPEG segment lengths
    // still hold and nothing but the XML is broken.
    damaged.replace(at, 10, "</rdf:XYZ>");
    const uint32_t oid = AddImage(u"a.jpg", damaged);
    EXPECT_EQ(m_xmp.SetRank(oid, 3), CTQXMP::eInvalidFormat);
    EXPECT_EQ(ReadFile(FilePath(u"a.jpg")), damaged);
    // Called for its side effect: it sets m_cachedFound, which tells whether a record exists. A
    // failed rating must not leave one behind.
    Cached(oid);
    EXPECT_FALSE(m_cachedFound);
    const QString text = LogText();
    EXPECT_TRUE(text.contains(u"XMP Parser Error: '"_qs)) << text.toStdString();
}

TEST_F(XMPCacheStore, TemplatesMergeOrReplace) {
    WriteFile(Path(u"green.xmp"), QByteArray::fromStdString(Packet(nullptr, "Blue", {"green"})));
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        const uint32_t oid = AddImage(replace ? u"r.jpg" : u"m.jpg", Jpeg(Packet(nullptr, "Red", {"red"})));
        ASSERT_EQ(m_xmp.ApplyTemplate(oid, Path(u"green.xmp"), replace), CTQXMP::eOK);
        const QString path = FilePath(replace ? u"r.jpg" : u"m.jpg");
        // Merging lets the file win where both have a single value, so Red stays, but it joins the
        // keyword lists to red, green. Replacing leaves Blue and green alone, with no second
        // keyword.
        EXPECT_EQ(FileField(path, XMP, "Label"), replace ? "Blue" : "Red");
        EXPECT_EQ(FileField(path, DC, "subject[1]"), replace ? "green" : "red");
        EXPECT_EQ(FileField(path, DC, "subject[2]"), replace ? "" : "green");
        EXPECT_EQ(Cached(oid).lbl, replace ? u"Blue"_qs : u"Red"_qs);
    }
}

// The rows as "tag=value/formatted", sorted: a row twice shows twice.
std::vector<std::string> Sorted(const std::vector<SFTIRecord>& rows) {
    std::vector<std::string> texts;
    for (const SFTIRecord& row : rows)
        texts.push_back(row.tag + "=" + row.value + "/" + row.frmval);
    std::sort(texts.begin(), texts.end());
    return texts;
}

class XMPCacheRows : public XMPCacheTest {
protected:
    std::vector<std::string> Indexed(uint32_t oid) {
        std::vector<SFTIRecord> rows;
        EXPECT_EQ(m_engine.GetXMPFTI(oid, rows), TQErr::Ok);
        return Sorted(rows);
    }
    // The rows a full index of the cached packet gives.
    std::vector<std::string> Reindexed(uint32_t oid) {
        const SXMPRecord record = Cached(oid, true);
        // A separate object, so that the comparison rests on the cached packet and not on what
        // m_xmp happens to hold in memory.
        CTQXMP packet;
        packet.XMPMeta().ParseFromBuffer(reinterpret_cast<const char*>(record.data.GetBuffer()),
                                         XMP_StringLen(record.data.GetFileSize()));
        return Sorted(packet.FTIRecords());
    }
    size_t Count(const std::vector<std::string>& rows, const std::string& tag) {
        // The appended "=" makes the whole tag match, so a longer tag that starts with the same
        // text is not counted.
        return size_t(std::count_if(rows.begin(), rows.end(),
                                    [&](const std::string& row) { return row.starts_with(tag + "="); }));
    }
    void RateAndLabel(CTQXMP::EWriteMode mode);
};

const std::string RatingTag = XMP + "xap:Rating";
const std::string LabelTag = XMP + "xap:Label";

// A rating or label rewrites its own rows: none may go stale, vanish or double.
TEST_F(XMPCacheRows, RatingsAndLabelsKeepTheIndexEqualToThePacket) {
    for (const CTQXMP::EWriteMode mode : {CTQXMP::eWriteToFile, CTQXMP::eWriteToCache})
        RateAndLabel(mode);
}

void XMPCacheRows::RateAndLabel(CTQXMP::EWriteMode mode) {
    SCOPED_TRACE(mode);
    const uint32_t oid = AddImage(mode == CTQXMP::eWriteToFile ? u"file.jpg" : u"cache.jpg",
                                  Jpeg(Packet("3", "Red", {"red", "blue"})));
    // Loading first fills the cache and the index with rating 3, label Red and both keywords, so
    // the steps change existing rows instead of starting from nothing.
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    m_xmp.WriteMode = mode;
    const QString green = u"Green"_qs;
    const QString empty;
    // The steps run in order on one file, and the counts add up what went before: "label set"
    // expects 0 ratings because "rating -1" has just removed it. Reordering the steps means
    // working out the counts again.
    const struct {
        const char* step;
        std::function<CTQXMP::EError()> edit;
        size_t ratings;
        size_t labels;
    } steps[] = {
        {"rating 4", [&] { return m_xmp.SetRank(oid, 4); }, 1, 1},
        {"rating 4 again", [&] { return m_xmp.SetRank(oid, 4); }, 1, 1},
        {"rating 0", [&] { return m_xmp.SetRank(oid, 0); }, 0, 1},
        {"rating 2", [&] { return m_xmp.SetRank(oid, 2); }, 1, 1},
        {"rating -1", [&] { return m_xmp.SetRank(oid, -1); }, 0, 1},
        {"label set", [&] { return m_xmp.SetLabel(oid, &green); }, 0, 1},
        {"label cleared", [&] { return m_xmp.SetLabel(oid, nullptr); }, 0, 0},
        {"label set again", [&] { return m_xmp.SetLabel(oid, &green); }, 0, 1},
        {"label emptied", [&] { return m_xmp.SetLabel(oid, &empty); }, 0, 0},
        {"rating 5", [&] { return m_xmp.SetRank(oid, 5); }, 1, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        ASSERT_EQ(step.edit(), CTQXMP::eOK);
        const std::vector<std::string> rows = Indexed(oid);
        // Compares the rows updated in place with a fresh index of the packet. As both lists are
        // sorted and keep duplicates, a stale, missing or doubled row makes them differ.
        EXPECT_EQ(rows, Reindexed(oid));
        EXPECT_EQ(Count(rows, RatingTag), step.ratings) << testing::PrintToString(rows);
        EXPECT_EQ(Count(rows, LabelTag), step.labels);
        EXPECT_EQ(Count(rows, DC + "dc:subject[1]") + Count(rows, DC + "dc:subject[2]"), 2u);
    }
    std::vector<uint32_t> found;
    ASSERT_EQ(m_engine.FindXMPFTI(QString::fromStdString(RatingTag), u"5"_qs, false, found), TQErr::Ok);
    // Looks for the oid among the hits instead of expecting it alone: in the second run file.jpg
    // also has the rating 5.
    EXPECT_NE(std::find(found.begin(), found.end(), oid), found.end());
    ASSERT_EQ(m_engine.FindXMPFTI(QString::fromStdString(LabelTag), u"Green"_qs, false, found), TQErr::Ok);
    EXPECT_EQ(std::find(found.begin(), found.end(), oid), found.end());
}

// Rows a file lost on disk go with the first rating, though the file was read without XMP.
TEST_F(XMPCacheRows, ARatingOfAFileThatLostItsXMPDropsItsOldRows) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("3", "Red", {"red"})));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    // Takes the XMP away on disk while the cache and the index still hold the old rows.
    WriteFile(FilePath(u"a.jpg"), exiffixtures::PlainJpeg());
    Rescanned(oid, 78, 1200000100);
    m_xmp.WriteMode = CTQXMP::eWriteToCache;
    ASSERT_EQ(m_xmp.SetRank(oid, 2), CTQXMP::eOK);
    const std::vector<std::string> rows = Indexed(oid);
    EXPECT_EQ(rows, Reindexed(oid));
    // The rating must not be added to the old packet: the label and the keyword are gone from the
    // file, so just the new rating may be left in the index.
    EXPECT_EQ(Count(rows, LabelTag), 0u);
    EXPECT_EQ(Count(rows, DC + "dc:subject[1]"), 0u);
    EXPECT_EQ(Count(rows, RatingTag), 1u) << testing::PrintToString(rows);
}

} // namespace
