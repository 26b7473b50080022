/*
 * Exercises the off-line image cache of a document by driving it from outside and then looking at
 * the disk. A typical test opens a document, writes JPEGs, scans them into the database, turns
 * paths into ids with FolderOid and FilesOf, and lists a folder as cached. Images then come from
 * CreateCacheImage, from CreateOfflineCache or from engine notices passed in by Send, and ImageOf,
 * HasImage and Read check the result. The open document, the settings and the recorded dialogs in
 * the fixture are shared state, so the order of steps inside a test matters. Engine and cache
 * calls that succeed return 10001.
 */
#include "TQCatFile.h"
#include "TQGuid.h"
#include "TQIPTC.h"
#include "TQThumb.h"
#include "TavoraDocOfflineFixture.h"

#include <QtEndian>
#include <csignal>
#include <sys/resource.h>

namespace {

// SetField takes a property and not a string, so the IPTC test wraps its captions here.
CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

// Adds the folder layouts that several tests share, and a builder for the expected bytes of the
// list file.
class TavoraDocOfflineCacheTest : public TavoraDocOfflineFixture {
protected:
    // One folder of three JPEGs, cached, with the images made.
    uint32_t CachedDay(int count = 3) {
        const QString day = Folder(u"day"_qs);
        WriteJpegs(day, count);
        // EXPECT and not ASSERT, because the fatal macros of Google Test only compile in functions
        // that return void. The scan runs before the folder is listed, so callers start with a
        // listed folder and call CreateCacheImage themselves.
        EXPECT_EQ(Scan(day), 10001u);
        const uint32_t folder = FolderOid(day);
        m_document->AddOfflineCachedFolder(folder);
        return folder;
    }
    // Two files in "day", one in "day/sub" and one in "other".
    void ScanTree() {
        WriteJpegs(Folder(u"day"_qs), 2);
        WriteJpegs(Folder(u"day/sub"_qs), 1);
        WriteJpegs(Folder(u"other"_qs), 1);
        // A fatal failure here only leaves this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Scan(Folder(QString()), true), 10001u);
    }
    // Gives the words as 32-bit little-endian bytes whatever the host's byte order: {1, 5} becomes
    // 01 00 00 00 05 00 00 00.
    static QByteArray Words(std::initializer_list<uint32_t> words) {
        QByteArray bytes;
        for (uint32_t w : words) {
            char b[4];
            qToLittleEndian(w, b);
            // The length is passed because most words contain zero bytes, which would otherwise
            // end the text early.
            bytes.append(b, 4);
        }
        return bytes;
    }
};

TEST_F(TavoraDocOfflineCacheTest, TheDatabasesFolderIsNamedAfterItsIdentifierInHexadecimalWithoutLeadingZeros) {
    TQGuid id;
    id.Data1 = 0x0A1B2C3D;
    id.Data2 = 0x0405;
    id.Data3 = 0x0060;
    const uint8_t tail[8] = {0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    std::copy(std::begin(tail), std::end(tail), id.Data4);
    // Each field is printed without its leading zeros and the pieces are joined: a1b2c3d, 405, 60,
    // then one digit for each tail byte, 789abcde.
    EXPECT_EQ(CTavoraDoc::OfflineCacheFolderName(id), u"a1b2c3d40560789abcde"_qs);
    // A zero field still gives one digit, so three fields and eight tail bytes make eleven zeros.
    EXPECT_EQ(CTavoraDoc::OfflineCacheFolderName(TQGuid()), u"00000000000"_qs);
}

TEST_F(TavoraDocOfflineCacheTest, ImagesLieInTheFolderOfTheirFirstTwoDigitsAndTheFlatLayoutIsStillRead) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString base = m_document->GetOfflineCacheFolder();
    // The base ends in a slash, so the tests append relative paths to it directly.
    EXPECT_EQ(base, m_env.Home() + u"/cache/"_qs + CTavoraDoc::OfflineCacheFolderName(m_document->m_WinEngine.GetUniqueId()) + u'/');
    // The folder is the first two decimal digits of the id: 123456 goes to 12, while 7 has only
    // one digit and 10 is its own folder. The last row is the largest 32-bit id, which a signed
    // conversion would turn negative.
    const struct {
        uint32_t oid;
        const char16_t* path;
    } cases[] = {{7, u"7/7.jpg"}, {10, u"10/10.jpg"}, {123456, u"12/123456.jpg"}, {4294967295u, u"42/4294967295.jpg"}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageOf(c.oid), base + QString::fromUtf16(c.path));
    ASSERT_TRUE(QDir().mkpath(base));
    WriteFile(base + u"55.jpg"_qs, "old layout");
    EXPECT_TRUE(HasImage(55));
    EXPECT_EQ(ImageOf(55), base + u"55.jpg"_qs);
    // Written again: the flat one goes and the folder of the digits is made.
    EXPECT_EQ(m_document->GetOfflineCacheImagePath(55, false), base + u"55/55.jpg"_qs);
    EXPECT_FALSE(QFileInfo::exists(base + u"55.jpg"_qs));
    EXPECT_TRUE(QFileInfo(base + u"55"_qs).isDir());
    // The call above prepared a path but wrote no picture, so with the flat file gone there is no
    // image under either layout.
    EXPECT_FALSE(HasImage(55));
    // A folder where the image would be is no image.
    ASSERT_TRUE(QDir().mkpath(base + u"66/66.jpg"_qs));
    EXPECT_FALSE(HasImage(66));
}

TEST_F(TavoraDocOfflineCacheTest, WithTheCacheOffEveryPathIsEmptyAndARemovalDeletesNothing) {
    Settings().Data.CacheFolder.clear();
    ASSERT_NE(OpenDocument(), nullptr);
    const QString work = m_env.Home() + u"/work"_qs;
    ASSERT_TRUE(QDir().mkpath(work + u"/12"_qs));
    WriteFile(work + u"/12/123456.jpg"_qs, "kept");
    WriteFile(work + u"/123456.jpg"_qs, "kept");
    const QString previous = QDir::currentPath();
    // With an empty base, a path such as 12/123456.jpg would resolve against the current
    // directory. Files of exactly those names are planted there, so a removal that ignored the
    // empty setting would hit them.
    QDir::setCurrent(work);
    EXPECT_EQ(m_document->GetOfflineCacheFolder(), QString());
    EXPECT_EQ(ImageOf(123456), QString());
    EXPECT_EQ(m_document->GetOfflineCacheImagePath(123456, false), QString());
    uint32_t one = 1;
    Send(CTQWinEngine::CBFileRemoved, 123456, &one);
    m_document->DeleteOfflineCacheImage(123456);
    EXPECT_EQ(m_document->CreateCacheImage(123456, true), 10001u);
    // The current directory belongs to the whole process. Nothing between the change and this line
    // can leave the test early, so it is put back even when a check fails.
    QDir::setCurrent(previous);
    EXPECT_EQ(Read(work + u"/12/123456.jpg"_qs), "kept");
    EXPECT_EQ(Read(work + u"/123456.jpg"_qs), "kept");
    // The two entries are the folder 12 and the flat file, which also shows that nothing new was
    // created.
    EXPECT_EQ(QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2);
}

// The list file is a count followed by that many folder ids, in the order in which they were
// added.
TEST_F(TavoraDocOfflineCacheTest, TheListFileHoldsTheCountAndTheOIDsAndSurvivesCloseAndOpen) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString database = m_choice.Info.Path;
    m_document->SetOfflineFolderList({});
    // An empty list is still written, as four bytes holding a count of zero.
    EXPECT_EQ(Read(ListFile()), Words({0}));
    // The id 0x01020304 has four different bytes, so a wrong byte order would show; it must be
    // stored as 04 03 02 01.
    m_document->SetOfflineFolderList({5, 0x01020304, 7});
    EXPECT_EQ(Read(ListFile()), Words({3, 5, 0x01020304, 7}));
    m_document->AddOfflineCachedFolder(7);
    // Of the two ids added only 9 is new. The 7 is already listed and keeps its place, so the
    // count goes from 3 to 4 and not to 5.
    m_document->AddOfflineCachedFolder(9);
    EXPECT_EQ(Read(ListFile()), Words({4, 5, 0x01020304, 7, 9}));
    m_document->OnCloseDocument();
    DeleteLater();
    m_document = Open(database);
    ASSERT_NE(m_document, nullptr);
    EXPECT_EQ(m_document->GetOfflineFolderList(), (std::vector<uint32_t>{5, 0x01020304, 7, 9}));
    EXPECT_TRUE(m_document->IsOfflineCached(9, false));
    EXPECT_FALSE(m_document->IsOfflineCached(8, false));
}

// The list is replaced as a whole or not at all. A write beyond the limit raises SIGXFSZ, which
// ends the process by default; ignored, it becomes an ordinary write error that the code can
// handle.
TEST_F(TavoraDocOfflineCacheTest, AWriteThatRunsOutOfRoomKeepsThePreviousList) {
    ASSERT_NE(OpenDocument(), nullptr);
    m_document->SetOfflineFolderList({1});
    const QByteArray before = Read(ListFile());
    ASSERT_EQ(before, Words({1, 1}));
    // The file size limit stands in for a full disk: the write of 16 bytes ends at 8.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // Only the soft limit is lowered, so the process may raise it again afterwards without special
    // rights. The new list needs 16 bytes, a count and three ids.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_document->SetOfflineFolderList({1, 2, 3});
    // The limit applies to every file this process writes, so it is lifted before anything else is
    // written, and before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(Read(ListFile()), before);
    // Hidden files are listed too, so a partly written temporary file left in the folder would be
    // noticed.
    EXPECT_EQ(QDir(m_document->GetOfflineCacheFolder()).entryList(QDir::Hidden | QDir::Files),
              QStringList{u"tqfolders.olc"_qs});
}

TEST_F(TavoraDocOfflineCacheTest, ACacheFolderThatCannotBeMadeIsLoggedAndNothingIsWritten) {
    // A plain file stands where a parent folder is needed, so creating the cache folder fails
    // whatever rights the user has.
    WriteFile(m_env.Home() + u"/plain"_qs, "a file");
    Settings().Data.CacheFolder = m_env.Home() + u"/plain/cache"_qs;
    ASSERT_NE(OpenDocument(), nullptr);
    const QString line = u"Offline Cache folder does not exist and cannot be created. Check your settings!"_qs;
    // The log may already hold this line, so the check is on the difference: exactly one more.
    const qsizetype before = m_env.CountInLog(line);
    m_document->AddOfflineCachedFolder(3);
    EXPECT_EQ(m_env.CountInLog(line), before + 1);
    // The list in memory takes the folder although it could not be saved.
    EXPECT_EQ(m_document->GetOfflineFolderList(), std::vector<uint32_t>{3});
}

TEST_F(TavoraDocOfflineCacheTest, AFolderIsCachedThroughAnAncestorOnlyWhenAskedSo) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString top = Folder(u"top"_qs);
    WriteJpegs(top + u"/mid/low"_qs, 1);
    WriteJpegs(Folder(u"other"_qs), 1);
    ASSERT_EQ(Scan(Folder(QString()), true), 10001u);
    const uint32_t shots = FolderOid(Folder(QString()));
    const uint32_t mid = FolderOid(top + u"/mid"_qs);
    const uint32_t low = FolderOid(top + u"/mid/low"_qs);
    const uint32_t other = FolderOid(Folder(u"other"_qs));
    ASSERT_NE(low, 0u);
    m_document->SetOfflineFolderList({FolderOid(top)});
    // Only top is in the list. The mid and low rows need the flag, low across two levels. The
    // lookup goes upwards only, so shots, the parent of top, is not cached, and neither is the
    // unrelated folder nor an id outside this small database.
    const struct {
        uint32_t folder;
        bool withAncestors;
        bool cached;
    } cases[] = {
        {FolderOid(top), false, true}, {mid, false, false}, {mid, true, true}, {low, false, false},
        {low, true, true}, {other, true, false}, {shots, true, false}, {0xFFFFFF, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_document->IsOfflineCached(c.folder, c.withAncestors), c.cached) << c.folder << c.withAncestors;
}

TEST_F(TavoraDocOfflineCacheTest, CreateCacheImageWritesOnlyWhatIsMissingOrOutOfDate) {
    ASSERT_NE(OpenDocument(), nullptr);
    const uint32_t folder = CachedDay();
    const std::vector<uint32_t> files = FilesOf(folder);
    // Caching a folder does not make its images; the scan came first.
    EXPECT_FALSE(HasImage(files[0]));
    ASSERT_EQ(m_document->CreateCacheImage(files[0], false), 10001u);
    const QString image = ImageOf(files[0]);
    // The originals measure 120 x 90, so fitting them into 64 gives 64 x 48.
    EXPECT_EQ(SizeOf(image), QSize(64, 48));
    // The marker is no picture, so its survival or loss tells whether the image was written again.
    WriteFile(image, "marker");
    // Up to date: nothing written.
    EXPECT_EQ(m_document->CreateCacheImage(files[0], false), 10001u);
    EXPECT_EQ(Read(image), "marker");
    // Forced: written again.
    EXPECT_EQ(m_document->CreateCacheImage(files[0], true), 10001u);
    EXPECT_EQ(SizeOf(image), QSize(64, 48));
    // Marked to have no image: nothing.
    CTQCatFile record;
    // The record is read, changed and stored back, so that only the flag differs from what the
    // scan recorded.
    ASSERT_EQ(m_document->m_WinEngine.GetFile(files[1], record), 10001u);
    record.Properties().Flags |= CTQCatFile::eFlagNotDecoded;
    ASSERT_EQ(m_document->m_WinEngine.SetFile(record), 10001u);
    EXPECT_EQ(m_document->CreateCacheImage(files[1], true), 10001u);
    EXPECT_FALSE(HasImage(files[1]));
    // Off-line (the original is gone): nothing.
    CTQURI uri;
    ASSERT_EQ(m_document->m_WinEngine.GetFileURI(files[2], uri), 10001u);
    ASSERT_TRUE(QFile::remove(uri.WindowsPath()));
    // The file system object remembers what it has seen; without clearing it the deleted original
    // could still pass as present.
    m_document->m_WinEngine.FileSys().ClearCache();
    // Skipping a file counts as success, so the return code alone does not tell whether an image
    // exists.
    EXPECT_EQ(m_document->CreateCacheImage(files[2], true), 10001u);
    EXPECT_FALSE(HasImage(files[2]));
    m_document->OnCloseDocument();
    // On a closed document the call fails with 10000, even when forced.
    EXPECT_EQ(m_document->CreateCacheImage(files[0], true), 10000u);
}

TEST_F(TavoraDocOfflineCacheTest, TheSizeSettingFitsTheImageAndTheQualityFollowsTheCompressionFactor) {
    ASSERT_NE(OpenDocument(), nullptr);
    const uint32_t folder = CachedDay(1);
    const uint32_t file = FilesOf(folder)[0];
    CTQURI uri;
    ASSERT_EQ(m_document->m_WinEngine.GetFileURI(file, uri), 10001u);
    // A relative size is a percentage: 50 makes 60 x 45 from 120 x 90. An absolute size bounds the
    // longer side: 100 gives 100 x 75, and 200 leaves the picture as it is, never enlarged. At 25
    // percent the height of 22.5 becomes 22, and a width of 29 fits the same proportion.
    const struct {
        int size;
        bool relative;
        QSize made;
    } sizes[] = {{50, true, {60, 45}}, {200, false, {120, 90}}, {100, false, {100, 75}}, {25, true, {29, 22}}};
    for (const auto& c : sizes) {
        Settings().Data.CacheImageSize = c.size;
        Settings().Data.CacheSizeRelative = c.relative;
        // Forced, since otherwise the image of the previous row could count as up to date and
        // stay.
        ASSERT_EQ(m_document->CreateCacheImage(file, true), 10001u);
        EXPECT_EQ(SizeOf(ImageOf(file)), c.made) << c.size << c.relative;
    }
    Settings().Data.CacheImageSize = 64;
    Settings().Data.CacheSizeRelative = false;
    // The engine's image at the quality the factor stands for, byte for byte.
    const struct {
        int factor;
        int quality;
    } qualities[] = {{5, 98}, {10, 98}, {50, 85}, {90, 85}, {150, 50}, {200, 50}, {250, 35}};
    // A higher factor means a lower quality, and the factors work in bands: 5 and 10 share 98, 50
    // and 90 share 85, 150 and 200 share 50. The size stays fixed at 64 so that only the quality
    // can change the bytes.
    for (const auto& c : qualities) {
        Settings().Data.CacheQuality = c.factor;
        ASSERT_EQ(m_document->CreateCacheImage(file, true), 10001u);
        STQImgCacheInfo info;
        info.Width = info.Height = 64;
        info.Quality = c.quality;
        const QString expected = m_env.Home() + u"/expected.jpg"_qs;
        ASSERT_EQ(m_app->GetImgEngine().CreateCacheImage(uri.WindowsPath(), expected, 0, info), 10001u);
        EXPECT_EQ(Read(ImageOf(file)), Read(expected)) << c.factor;
    }
}

TEST_F(TavoraDocOfflineCacheTest, TheOriginalsIPTCGoesIntoTheCacheImage) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString day = Folder(u"day"_qs);
    WriteJpegs(day, 1);
    CIPTC* iptc = m_document->GetIPTC();
    ASSERT_NE(iptc, nullptr);
    CIPTC::SIPTCFormatInfo format;
    // Fills the format information that the write below needs. The result is not checked, because
    // a fresh JPEG need not contain an IPTC block.
    iptc->ReadIPTCBlob(day + u"/img0.jpg"_qs, format);
    iptc->SetField(120, Text(u"Harbour at dawn"_qs), true);
    ASSERT_EQ(iptc->WriteIPTCBlob(day + u"/img0.jpg"_qs, format), CIPTC::eOK);
    ASSERT_EQ(Scan(day), 10001u);
    const uint32_t file = FilesOf(FolderOid(day))[0];
    m_document->AddOfflineCachedFolder(FolderOid(day));
    // The IPTC object is shared by the whole document. Its caption now differs from the one in the
    // file, so an image made from leftover fields instead of the original would show the wrong
    // text.
    iptc->SetField(120, Text(u"something else"_qs), true);
    ASSERT_EQ(m_document->CreateCacheImage(file, true), 10001u);
    CIPTC::SIPTCFormatInfo read;
    ASSERT_EQ(iptc->ReadIPTCBlob(ImageOf(file), read), CIPTC::eOK);
    QList<CTQProperty> caption;
    ASSERT_TRUE(iptc->GetField(120, caption));
    ASSERT_EQ(caption.size(), 1);
    EXPECT_EQ(caption[0].Text(), u"Harbour at dawn"_qs);
}

TEST_F(TavoraDocOfflineCacheTest, AnOriginalTheEngineCannotReadGetsThePlaceholderPicture) {
    ASSERT_NE(OpenDocument(), nullptr);
    const uint32_t file = FilesOf(CachedDay(1))[0];
    CTQURI uri;
    ASSERT_EQ(m_document->m_WinEngine.GetFileURI(file, uri), 10001u);
    // Spoiled only after the scan, so the database still knows the file. It starts like a JPEG but
    // holds no picture data.
    WriteFile(uri.WindowsPath(), QByteArray("\xFF\xD8\xFF\xE0 no longer a picture", 24));
    ASSERT_EQ(m_document->CreateCacheImage(file, false), 10001u);
    CTQImgEngine engine;
    LBitmap made;
    STQImgFileInfo info;
    ASSERT_EQ(engine.LoadImageW(ImageOf(file), made, info, {}, 24, 1, 0, 0), 10001u);
    // The square shape gives the placeholder away, as the original would have fitted to 64 x 48.
    EXPECT_EQ(made.Image().size(), QSize(64, 64));
    const QRgb middle = made.Image().pixel(32, 32);
    // JPEG is lossy, so the reddish middle is checked with wide margins instead of an exact
    // colour.
    EXPECT_GT(qRed(middle), 150);
    EXPECT_LT(qGreen(middle), 110);
}

TEST_F(TavoraDocOfflineCacheTest, AnUnreadableCRWTakesItsExifFromTheTHMBesideIt) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString card = Folder(u"card"_qs);
    ASSERT_TRUE(QDir().mkpath(card));
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(120, 90));
    // Both files hold a valid JPEG while they are scanned and are spoiled later in the loop, so
    // the engine fails only when the cache image is made.
    WriteFile(card + u"/a.crw"_qs, jpeg);
    WriteFile(card + u"/b.crw"_qs, jpeg);
    ASSERT_EQ(Scan(card, false, {u"*.crw"_qs}), 10001u);
    const std::vector<uint32_t> files = FilesOf(FolderOid(card));
    ASSERT_EQ(files.size(), 2u);
    m_document->AddOfflineCachedFolder(FolderOid(card));
    fixtures::SJpegOptions withExif;
    withExif.exif = fixtures::MakeExif(1);
    // Only a.crw gets a companion; b.crw is the counter-check that must end up without Exif.
    WriteFile(card + u"/a.THM"_qs, fixtures::MakeJpeg(fixtures::Pattern(16, 12), withExif));
    for (uint32_t file : files) {
        CTQURI uri;
        ASSERT_EQ(m_document->m_WinEngine.GetFileURI(file, uri), 10001u);
        WriteFile(uri.WindowsPath(), "no picture the engine reads");
        ASSERT_EQ(m_document->CreateCacheImage(file, true), 10001u);
        CTQImgEngine engine;
        LBitmap made;
        STQImgFileInfo info;
        ASSERT_EQ(engine.LoadImageW(ImageOf(file), made, info, {}, 24, 1, 0, 0), 10001u);
        // The picture is the placeholder for both files. The companion is 16 x 12 and lends its
        // Exif block, not its image.
        EXPECT_EQ(made.Image().size(), QSize(64, 64));
        EXPECT_EQ(!made.ExifBlock().isEmpty(), uri.WindowsPath().endsWith(u"a.crw"_qs)) << uri.WindowsPath().toStdString();
    }
}

TEST_F(TavoraDocOfflineCacheTest, LoadingGivesTheCacheImageElseTheThumbnailElseThePlaceholder) {
    ASSERT_NE(OpenDocument(), nullptr);
    const std::vector<uint32_t> files = FilesOf(CachedDay(2));
    ASSERT_EQ(m_document->CreateCacheImage(files[0], false), 10001u);
    LBitmap bitmap;
    ASSERT_TRUE(m_document->LoadOfflineCacheImage(files[0], bitmap, false));
    EXPECT_EQ(bitmap.Image().size(), QSize(64, 48));
    LBitmap none;
    // Without the fallback flag a missing image is a plain failure, and the bitmap stays
    // unallocated.
    EXPECT_FALSE(m_document->LoadOfflineCacheImage(files[1], none, false));
    EXPECT_FALSE(none.IsAllocated());
    CTQThumb thumb;
    ASSERT_EQ(m_document->m_WinEngine.GetThumb(files[1], thumb), 10001u);
    LBitmap stored;
    ASSERT_TRUE(m_document->LoadOfflineCacheImage(files[1], stored, true));
    // The width of 120 tells the stored thumbnail from a cache image, which would be 64 wide.
    EXPECT_EQ(stored.Image().width(), 120);
    LBitmap placeholder;
    ASSERT_TRUE(m_document->LoadOfflineCacheImage(987654, placeholder, true));
    // For an id unknown to the database the call still succeeds, with a placeholder of 200 x 200.
    // That is another size than the 64 x 64 one written into the cache for unreadable originals.
    EXPECT_EQ(placeholder.Image().size(), QSize(200, 200));
}

// Only the folder that directly holds a file decides here. A listed ancestor is not enough, so the
// file in day/sub never gets an image although day is cached.
TEST_F(TavoraDocOfflineCacheTest, FileChangesRefreshOnlyFilesOfACachedFolderItself) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString day = Folder(u"day"_qs);
    ASSERT_NO_FATAL_FAILURE(ScanTree());
    const std::vector<uint32_t> own = FilesOf(FolderOid(day));
    const uint32_t below = FilesOf(FolderOid(day + u"/sub"_qs))[0];
    const uint32_t outside = FilesOf(FolderOid(Folder(u"other"_qs)))[0];
    m_document->AddOfflineCachedFolder(FolderOid(day));
    uint32_t one = 1;
    Send(CTQWinEngine::CBFileAdded, own[0], &one);
    Send(CTQWinEngine::CBFileAdded, below, &one);
    EXPECT_TRUE(HasImage(own[0]));
    EXPECT_FALSE(HasImage(below));
    // A change with data forces the image; the up-to-date one is written again.
    WriteFile(ImageOf(own[0]), "marker");
    Send(CTQWinEngine::CBFileChanged, own[0], &one);
    EXPECT_NE(Read(ImageOf(own[0])), "marker");
    Send(CTQWinEngine::CBFileChanged, below, &one);
    EXPECT_FALSE(HasImage(below));
    Send(CTQWinEngine::CBFileRemoved, own[0], &one);
    EXPECT_FALSE(HasImage(own[0]));
    // A move: the replaced file's image goes, a file of a cached folder gets one, and one
    // of a folder that is not cached loses its own.
    ASSERT_EQ(m_document->CreateCacheImage(own[1], false), 10001u);
    const QString stray = ImageOf(outside);
    // ImageOf only names the path, so the folder has to be made before a stray image can be
    // planted.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stray).path()));
    WriteFile(stray, "stray");
    uint32_t replaced = own[1];
    // For a move the data points to the id of the file that was replaced, here own[1]; zero, as in
    // the next move, means that none was.
    Send(CTQWinEngine::CBFileMoved, outside, &replaced);
    EXPECT_FALSE(HasImage(own[1]));
    EXPECT_FALSE(HasImage(outside));
    uint32_t nothing = 0;
    Send(CTQWinEngine::CBFileMoved, own[1], &nothing);
    EXPECT_TRUE(HasImage(own[1]));
    // UpdateOfflineCacheImages keeps to the same rule.
    m_document->UpdateOfflineCacheImages({below, outside, own[0]}, false);
    EXPECT_FALSE(HasImage(below));
    EXPECT_FALSE(HasImage(outside));
    // This image was deleted by the removal notice above, so the update has made it anew without
    // being forced.
    EXPECT_TRUE(HasImage(own[0]));
}

TEST_F(TavoraDocOfflineCacheTest, AFolderThatGoesTakesTheImagesOfItsTreeWithIt) {
    ASSERT_NE(OpenDocument(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ScanTree());
    const uint32_t day = FolderOid(Folder(u"day"_qs));
    const uint32_t sub = FolderOid(Folder(u"day/sub"_qs));
    ASSERT_TRUE(m_document->CreateOfflineCache(day, true));
    const std::vector<uint32_t> files = FilesOf(day, true);
    ASSERT_EQ(files.size(), 3u);
    for (uint32_t file : files)
        ASSERT_TRUE(HasImage(file));
    const std::vector<uint32_t> below = FilesOf(sub);
    ASSERT_EQ(below.size(), 1u);
    // Only the notice is sent and the database stays as it is, so the files of the folder can
    // still be looked up when their images are deleted.
    Send(CTQWinEngine::CBFolderRemoving, sub);
    for (uint32_t file : files)
        EXPECT_EQ(HasImage(file), file != below[0]) << file;
}

// The recursion finishes sub-folders before the folder itself, so cancelling in sub leaves the
// parent without any image.
TEST_F(TavoraDocOfflineCacheTest, ARecursiveCacheStopsAtTheFirstSubFolderThatIsCancelled) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString day = Folder(u"day"_qs);
    WriteJpegs(day, 2);
    WriteJpegs(day + u"/sub"_qs, 2);
    ASSERT_EQ(Scan(day, true), 10001u);
    const uint32_t top = FolderOid(day);
    const uint32_t sub = FolderOid(day + u"/sub"_qs);
    // A static member shared by all tests, which is why it is set back to -1 below. No fatal check
    // stands in between that could skip the reset.
    SOfflineWaitDialog::cancelAt = 1;
    EXPECT_FALSE(m_document->CreateOfflineCache(top, true));
    // Both folders are listed although the work was cancelled: listing comes before the images and
    // is not undone.
    EXPECT_EQ(m_document->GetOfflineFolderList(), (std::vector<uint32_t>{top, sub}));
    const std::vector<uint32_t> subFiles = FilesOf(sub);
    // Adds two booleans, so it demands exactly one image without relying on the order of the
    // files.
    EXPECT_EQ(HasImage(subFiles[0]) + HasImage(subFiles[1]), 1);
    for (uint32_t file : FilesOf(top))
        EXPECT_FALSE(HasImage(file));
    // A single progress dialog was made, so the work on the parent never began.
    EXPECT_EQ(m_waits.filter(u"made"_qs).size(), 1);
    SOfflineWaitDialog::cancelAt = -1;
    m_waits.clear();
    EXPECT_TRUE(m_document->CreateOfflineCache(top, true));
    // A second run finds both folders listed and adds no duplicates.
    EXPECT_EQ(m_document->GetOfflineFolderList(), (std::vector<uint32_t>{top, sub}));
    for (uint32_t file : FilesOf(top, true))
        EXPECT_TRUE(HasImage(file));
    EXPECT_TRUE(m_waits.contains(u"made Scanning files and creating off-line cache images... 0 2 1"_qs)) << m_waits.join(u'|').toStdString();
}

TEST_F(TavoraDocOfflineCacheTest, AnImageErrorAsksAndNoStops) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString day = Folder(u"day"_qs);
    WriteJpegs(day, 2);
    ASSERT_EQ(Scan(day), 10001u);
    const std::vector<uint32_t> files = FilesOf(FolderOid(day));
    // A folder where the first image goes makes its write fail.
    ASSERT_TRUE(QDir().mkpath(ImageOf(files[0]) + u"/blocked"_qs));
    // The folder placed at the image path is not empty, so it cannot simply be removed to make way
    // for the file. The answer is what the next message box returns.
    m_answers = {IDNO};
    EXPECT_FALSE(m_document->CreateOfflineCache(FolderOid(day), false));
    // Fatal, because the lines below read the first box.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 11006u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"The was an error while creating off-line cache files:\n\n"_qs));
    EXPECT_FALSE(HasImage(files[1]));
    m_answers = {IDYES};
    // Yes goes on with the next file, and the whole run counts as successful although the first
    // image is still missing.
    EXPECT_TRUE(m_document->CreateOfflineCache(FolderOid(day), false));
    EXPECT_TRUE(HasImage(files[1]));
}

TEST_F(TavoraDocOfflineCacheTest, ClearingDeletesTheImagesAndWritesTheListOnlyWhenTheFolderWasInIt) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString day = Folder(u"day"_qs);
    WriteJpegs(day, 2);
    ASSERT_EQ(Scan(day), 10001u);
    const uint32_t folder = FolderOid(day);
    ASSERT_TRUE(m_document->CreateOfflineCache(folder, false));
    const std::vector<uint32_t> files = FilesOf(folder);
    ASSERT_TRUE(HasImage(files[0]) && HasImage(files[1]));
    // Emptying the list leaves the images on disk. With the list file deleted as well, any later
    // write of it would be visible.
    m_document->SetOfflineFolderList({});
    ASSERT_TRUE(QFile::remove(ListFile()));
    // Images are deleted whether or not the folder is listed, but an unchanged list is not
    // written.
    EXPECT_TRUE(m_document->ClearOfflineCache(folder, false));
    EXPECT_FALSE(HasImage(files[0]) || HasImage(files[1]));
    EXPECT_FALSE(QFileInfo::exists(ListFile()));
    // Creating the cache lists the folder again, so this time clearing changes the list and writes
    // a count of zero.
    ASSERT_TRUE(m_document->CreateOfflineCache(folder, false));
    EXPECT_TRUE(m_document->ClearOfflineCache(folder, false));
    EXPECT_EQ(Read(ListFile()), Words({0}));
}

TEST_F(TavoraDocOfflineCacheTest, StatisticsCountTheImagesOfACachedTreeOrEveryJpegOfTheCache) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString day = Folder(u"day"_qs);
    ASSERT_NO_FATAL_FAILURE(ScanTree());
    ASSERT_TRUE(m_document->CreateOfflineCache(FolderOid(day), true));
    // An image of a file the database no longer has still counts for the whole cache.
    const QString stray = m_document->GetOfflineCacheFolder() + u"99/999999.jpg"_qs;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stray).path()));
    // Five bytes that belong to no file in the database, which accounts for the extra 5 in the
    // total below.
    WriteFile(stray, "12345");
    uint64_t sizes = 0;
    for (uint32_t file : FilesOf(FolderOid(day), true))
        sizes += uint64_t(QFileInfo(ImageOf(file)).size());
    CTavoraDoc::SOfflineCacheStatistics tree;
    tree.Folder = FolderOid(day);
    ASSERT_TRUE(m_document->GetOfflineCacheStatistics(tree));
    EXPECT_EQ(tree.Count, 3u);
    EXPECT_EQ(tree.Size, sizes);
    CTavoraDoc::SOfflineCacheStatistics below;
    below.Folder = FolderOid(day + u"/sub"_qs);
    // Now only the parent is listed, so the numbers for the sub-folder depend on the lookup
    // through ancestors.
    m_document->SetOfflineFolderList({FolderOid(day)});
    ASSERT_TRUE(m_document->GetOfflineCacheStatistics(below));
    EXPECT_EQ(below.Count, 1u);
    // With no folder set the whole cache is counted: three images of the tree and the stray one.
    // The list file lies in the same place but adds neither to the count nor to the size.
    CTavoraDoc::SOfflineCacheStatistics all;
    ASSERT_TRUE(m_document->GetOfflineCacheStatistics(all));
    EXPECT_EQ(all.Count, 4u);
    EXPECT_EQ(all.Size, sizes + 5);
    CTavoraDoc::SOfflineCacheStatistics other;
    other.Folder = FolderOid(Folder(u"other"_qs));
    // A folder that is not cached, itself or through an ancestor, yields false instead of a count
    // of zero.
    EXPECT_FALSE(m_document->GetOfflineCacheStatistics(other));
}

} // namespace
