/*
 * Drives CTQXMP::LoadFile by image id against an engine whose database caches one XMP record per
 * image, and checks when the cache answers and when the file is read. Most tests write an image,
 * load it, look at the cached record or its search rows, then change the file, the file record,
 * the cached packet or the load options and load again. The loaded flag tells the two sources
 * apart: true after a read from the file, false when the cache served. LoadOptions stay set on the
 * object between loads, so a test that changes them resets them before relying on default
 * behaviour.
 */
#include "TQXMPCacheFixture.h"

#include "TQIPTC.h"
#include "TQXMPDB.h"

#include "ImgMutation.h"

namespace {

using namespace xmpfixtures;

// A stored tag is the namespace URI followed directly by the prefixed path, array index included,
// so this names the first keyword.
const QString kSubject = u"http://purl.org/dc/elements/1.1/dc:subject[1]"_qs;

std::vector<uint32_t> Ranked(CTQWinEngine& engine, int32_t rank) {
    std::vector<uint32_t> oids;
    engine.XMPDB()->GetOidsForRank(rank, oids);
    return oids;
}

// Compares only the end of the tag, so callers can leave out the URI. The prefix must be the
// stored one: "xap:Rating" matches, "xmp:Rating" would not.
bool HasRow(CTQWinEngine& engine, uint32_t oid, const std::string& tagEnd) {
    std::vector<SFTIRecord> rows;
    engine.GetXMPFTI(oid, rows);
    return std::any_of(rows.begin(), rows.end(), [&](const SFTIRecord& r) { return r.tag.ends_with(tagEnd); });
}

// A packet nested depth elements deep.
std::string Nested(int depth) {
    // None of the elements is closed, so the packet is malformed as well as deep. It takes 36
    // characters for the root and 3 for each level: 20000 levels give 60036 bytes.
    std::string packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>";
    for (int i = 0; i < depth; ++i)
        packet += "<a>";
    return packet;
}

// The JPEG with an XMP segment holding the bytes as they are, however damaged.
QByteArray JpegHolding(const std::string& packet) {
    // The explicit size of 29 takes in the terminating zero after the 28 characters, which is part
    // of the signature of an XMP segment.
    const QByteArray name("http://ns.adobe.com/xap/1.0/", 29);
    // A JPEG segment length counts its own two bytes but not the marker. It has to fit 16 bits: a
    // packet of 60036 bytes gives 2 + 29 + 60036 = 60067, written high byte first as EA A3.
    // Packets above 65504 bytes do not fit.
    const int length = 2 + int(name.size()) + int(packet.size());
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(name);
    segment.append(packet.data(), qsizetype(packet.size()));
    // Offset 2 is just behind the start-of-image marker, so the segment comes before all others.
    return exiffixtures::PlainJpeg().insert(2, segment);
}

using XMPCacheLoad = XMPCacheTest;

TEST_F(XMPCacheLoad, ReadsTheFileOnceThenTheCurrentCache) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("3", "Red", {"red", "blue"})));
    QString path;
    bool loaded = false;
    ASSERT_EQ(m_xmp.LoadFile(oid, &path, &loaded), CTQXMP::eOK);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(path, FilePath(u"a.jpg"));
    // Cached also sets m_cachedFound, so it has to run before the flag is checked.
    const SXMPRecord record = Cached(oid);
    ASSERT_TRUE(m_cachedFound);
    EXPECT_EQ(record.rnk, 3);
    EXPECT_EQ(record.lbl, u"Red"_qs);
    EXPECT_EQ(record.src, 1);
    EXPECT_EQ(record.crc, 77u);
    EXPECT_FALSE(record.pupd);
    EXPECT_EQ(Ranked(m_engine, 3), std::vector<uint32_t>{oid});
    std::vector<uint32_t> found;
    ASSERT_EQ(m_engine.FindXMPFTI(kSubject, u"red"_qs, false, found), TQErr::Ok);
    EXPECT_EQ(found, std::vector<uint32_t>{oid});

    // The file changes on disk; the cache still matches the file record.
    WriteFile(FilePath(u"a.jpg"), Jpeg(Packet("5", "Red")));
    // A second object has no packet in memory, so the old rating 3 can only come from the cache.
    CTQXMP again;
    again.SetEngine(&m_engine);
    ASSERT_EQ(again.LoadFile(oid, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Field(again, XMP, "Rating"), "3");
    EXPECT_EQ(Field(again, DC, "subject[2]"), "blue");

    // Forces the read although the file record is unchanged; the cached record is replaced on the
    // way, from rating 3 to 5.
    again.LoadOptions = CTQXMP::eLoadReadFile;
    ASSERT_EQ(again.LoadFile(oid, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Cached(oid).rnk, 5);

    // A rescan changed the file record: the next load reads the file without being told.
    WriteFile(FilePath(u"a.jpg"), Jpeg(Packet("2", nullptr)));
    Rescanned(oid, 78, 1200000100);
    // With eLoadReadFile still set, the file would be read anyway and the changed record would
    // prove nothing.
    again.LoadOptions = 0;
    ASSERT_EQ(again.LoadFile(oid, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_TRUE(loaded);
    const SXMPRecord changed = Cached(oid);
    EXPECT_EQ(changed.rnk, 2);
    EXPECT_EQ(changed.crc, 78u);
    EXPECT_TRUE(changed.lbl.isEmpty());
    // The reload stored the new crc 78, so record and cache agree again and the file is left
    // alone.
    ASSERT_EQ(again.LoadFile(oid, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_FALSE(loaded);
}

TEST_F(XMPCacheLoad, EmbeddedDataWinsUnlessTheSidecarIsPreferred) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("1", nullptr)));
    // The two sources carry different ratings, 1 embedded and 4 beside, so the cached rating shows
    // which one won; src records it as 1 or 2.
    WriteFile(FilePath(u"a.xmp"), QByteArray::fromStdString(Packet("4", nullptr)));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    EXPECT_EQ(Cached(oid).rnk, 1);
    EXPECT_EQ(Cached(oid).src, 1);
    // The preference alone would not show, as the first load left a current cache record;
    // eLoadReadFile gets past it.
    m_xmp.LoadOptions = CTQXMP::eLoadReadFile | CTQXMP::eLoadPreferSidecar;
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    EXPECT_EQ(Cached(oid).rnk, 4);
    EXPECT_EQ(Cached(oid).src, 2);
}

TEST_F(XMPCacheLoad, FilesWithoutXmpNeedImports) {
    const uint32_t plain = AddImage(u"plain.jpg", exiffixtures::PlainJpeg());
    bool loaded = false;
    EXPECT_EQ(m_xmp.LoadFile(plain, nullptr, &loaded), CTQXMP::eXMPNotFound);
    // Called only to set m_cachedFound; a load that found no XMP must not leave an empty record
    // behind.
    Cached(plain);
    EXPECT_FALSE(m_cachedFound);

    iptcfixtures::CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    const uint32_t camera = AddImage(
        u"camera.jpg", iptcfixtures::WithIptc(exiffixtures::CameraJpeg(), iptcfixtures::SampleRecord()));
    // The object keeps just the address, so the record has to outlive the load.
    m_xmp.IPTC = &record;
    m_xmp.LoadOptions = CTQXMP::eLoadImportIPTC | CTQXMP::eLoadImportEXIF;
    ASSERT_EQ(m_xmp.LoadFile(camera, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_EQ(Field(m_xmp, TIFFNS, "Make"), "Canon");
    std::vector<uint32_t> found;
    // The imported keyword must also reach the search rows, not only the packet in memory.
    ASSERT_EQ(m_engine.FindXMPFTI(kSubject, u"red"_qs, false, found), TQErr::Ok);
    EXPECT_EQ(found, std::vector<uint32_t>{camera});
}

TEST_F(XMPCacheLoad, KeepingTheRatingAndLabelOfTheDatabase) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // Each pass uses its own image, so rows and cached values of the first cannot satisfy the
        // checks of the second.
        const uint32_t oid = AddImage(keep ? u"k.jpg" : u"d.jpg", Jpeg(Packet("5", "Green")));
        ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
        // The new packet has neither rating nor label. Whatever is found after the second load was
        // therefore carried over from the database.
        WriteFile(FilePath(keep ? u"k.jpg" : u"d.jpg"), Jpeg(Packet(nullptr, nullptr, {"x"})));
        m_xmp.LoadOptions = CTQXMP::eLoadReadFile | (keep ? uint32_t(CTQXMP::eLoadKeepRating) : 0u);
        ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
        // The first load of the next pass must run without these options.
        m_xmp.LoadOptions = 0;
        EXPECT_EQ(Cached(oid).rnk, keep ? 5 : 0);
        // eLoadKeepRating covers the label as well as the rating.
        EXPECT_EQ(Cached(oid).lbl, keep ? u"Green"_qs : QString());
        EXPECT_EQ(Field(m_xmp, XMP, "Rating"), keep ? "5" : "");
        EXPECT_EQ(HasRow(m_engine, oid, "xap:Rating"), keep);
    }
}

TEST_F(XMPCacheLoad, UnknownAndOfflineFiles) {
    EXPECT_EQ(m_xmp.LoadFile(999, nullptr, nullptr), CTQXMP::eFileNotFound);
    const uint32_t cached = AddImage(u"a.jpg", Jpeg(Packet("3", nullptr)));
    const uint32_t never = AddImage(u"b.jpg", Jpeg(Packet("2", nullptr)));
    ASSERT_EQ(m_xmp.LoadFile(cached, nullptr, nullptr), CTQXMP::eOK);
    // From here the image files cannot be reached, and clearing the cache of Fsa() drops what it
    // knew of them before.
    Install(u"card"_qs);
    Fsa().ClearCache();
    m_xmp.LoadOptions = CTQXMP::eLoadReadFile;
    // Starts as true so that the check below proves LoadFile writes false.
    bool loaded = true;
    // Even a forced read falls back to the cached packet when the file is offline; only an image
    // that was never cached ends with eOffline.
    EXPECT_EQ(m_xmp.LoadFile(cached, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Field(m_xmp, XMP, "Rating"), "3");
    EXPECT_EQ(m_xmp.LoadFile(never, nullptr, nullptr), CTQXMP::eOffline);

    // Without an engine an id cannot be resolved, which gives the same code as an unknown id.
    CTQXMP unbound;
    EXPECT_EQ(unbound.LoadFile(cached, nullptr, nullptr), CTQXMP::eFileNotFound);
}

// Damaged data gives codes; nothing that does not parse reaches the cache.
TEST_F(XMPCacheLoad, DamagedPacketsAreNotCached) {
    // Damage comes in both places: embedded in a JPEG and in a sidecar next to a PNG. The 100000
    // levels need a sidecar because 300036 bytes exceed one JPEG segment.
    const struct {
        const char16_t* name;
        QByteArray bytes;
        const char16_t* sidecar;
        QByteArray sidecarBytes;
    } cases[] = {
        {u"nested.jpg", JpegHolding(Nested(20000)), nullptr, {}},
        {u"deep.png", fixtures::MakePng(16, 12, 2, 8), u"deep.xmp", QByteArray::fromStdString(Nested(100000))},
        {u"side.png", fixtures::MakePng(16, 12, 2, 8), u"side.xmp", "this is no XMP"},
        {u"broken.jpg", JpegHolding(Packet("1", nullptr).substr(0, 200)), nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const uint32_t oid = AddImage(c.name, c.bytes);
        if (c.sidecar)
            WriteFile(FilePath(c.sidecar), c.sidecarBytes);
        // Just failure is asked for, not one particular code.
        EXPECT_NE(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
        Cached(oid);
        EXPECT_FALSE(m_cachedFound);
    }
}

TEST_F(XMPCacheLoad, ADamagedCachedPacketHealsFromTheFile) {
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(Packet("3", nullptr)));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    SXMPRecord record = Cached(oid, true);
    record.data.Create(QString(), false, 4096, 4096);
    record.data.Write("<not xmp", 8);
    // Only the data of the record was changed, so it still matches the file record. The failed
    // parse is what sends the next load to the file.
    ASSERT_EQ(m_engine.SetXMP(&record, true), TQErr::Ok);
    bool loaded = false;
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, &loaded), CTQXMP::eOK);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Field(m_xmp, XMP, "Rating"), "3");
}

TEST_F(XMPCacheLoad, FileInfoByFormatAndSidecar) {
    const struct {
        const char16_t* name;
        bool sidecar;
        // The expected flags show how the formats differ. For a JPEG a sidecar adds 2 (12 becomes
        // 14); for HEIC it adds 2 and takes away 4 (12 becomes 10).
        uint32_t flags;
    } cases[] = {
        {u"a.jpg", false, 12},
        {u"b.jpg", true, 14},
        {u"c.heic", false, 12},
        {u"d.heic", true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        // One letter as content is enough: the flags come out right without an image that parses.
        const uint32_t oid = AddImage(c.name, "x");
        // The sidecar takes the base name of the image, so b.jpg gets b.xmp in the same folder.
        if (c.sidecar)
            WriteFile(QFileInfo(FilePath(c.name)).path() + u'/' + QFileInfo(FilePath(c.name)).baseName() +
                          u".xmp"_qs,
                      QByteArray::fromStdString(Packet("1", nullptr)));
        uint32_t flags = 0;
        EXPECT_TRUE(m_xmp.GetFileInfo(oid, flags, false));
        EXPECT_EQ(flags, c.flags);
    }
    CTQXMP unbound;
    // A start value other than zero proves that the failing call clears the flags.
    uint32_t flags = 99;
    EXPECT_FALSE(unbound.GetFileInfo(1, flags, false));
    EXPECT_EQ(flags, 0u);
}

} // namespace

namespace {

using namespace xmpfixtures;

using XMPCacheDamage = XMPCacheTest;

// Damaged packets in the cache: each load ends with a code, and one that does not parse
// is read again from the file, whose packet then replaces it.
TEST_F(XMPCacheDamage, MutatedCachedPacketsGiveCodes) {
    const std::string packet = TypicalPacket();
    const uint32_t oid = AddImage(u"a.jpg", Jpeg(packet));
    ASSERT_EQ(m_xmp.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    const SXMPRecord good = Cached(oid, true);
    // Keeps a copy of the intact packet, so each round damages the original and damage does not
    // pile up.
    const QByteArray stored(reinterpret_cast<const char*>(good.data.GetBuffer()), qsizetype(good.data.GetFileSize()));
    ImgMutation mutation(4612);
    int healed = 0;
    for (int i = 0; i < 150; ++i) {
        SXMPRecord damaged = Cached(oid);
        const QByteArray bytes = mutation.Next(stored);
        // The buffer gets at least 1024 bytes even for a short or empty result: 10 bytes ask for
        // 1024, 5000 bytes for 5000.
        damaged.data.Create(QString(), false, uint32_t(std::max<qsizetype>(bytes.size(), 1024)), 4096);
        damaged.data.Write(bytes.constData(), uint32_t(bytes.size()));
        ASSERT_EQ(m_engine.SetXMP(&damaged, true), TQErr::Ok);
        bool loaded = false;
        const CTQXMP::EError code = m_xmp.LoadFile(oid, nullptr, &loaded);
        // Success is required every time: either the damaged packet still parses, or the intact
        // file replaces it.
        EXPECT_EQ(code, CTQXMP::eOK);
        healed += loaded;
        // Run for its own sake: building rows from data that parses but is odd must not crash.
        m_xmp.FTIRecords();
    }
    // Without one reload the mutations would have been too mild to test the way back to the file.
    EXPECT_GT(healed, 0);
    SXMPRecord last = Cached(oid, true);
    SXMPMeta meta;
    // The packet left by the last round must parse, whether it is a mutated one that was accepted
    // or the one from the file.
    EXPECT_NO_THROW(meta.ParseFromBuffer(reinterpret_cast<const char*>(last.data.GetBuffer()),
                                         XMP_StringLen(last.data.GetFileSize())));
}

} // namespace
