/*
 * Tests how the multimedia plug-in gets a picture for a video or an MP3 file, and which ID3 tags
 * may reach id3lib at all. Videos go to a fake thumbnail provider that records each size it is
 * asked for, so a test can compare the whole sequence. MP3 cases build a tag in memory, write it
 * as song.mp3 and look at the width of the picture loaded; competing pictures differ in width, so
 * the width tells which one was taken. The last test calls the tag check directly, without a
 * plug-in or a file.
 */
#include "ByteMutations.h"
#include "ImgFixtures.h"
#include "KSPIID3Fixtures.h"
#include "KSPIID3PictureReader.h"
#include "KSPIID3TagCheck.h"
#include "KSPILoaderTestSupport.h"
#include "KSPIMultiMedia.h"
#include "KSPIP.h"

#include <set>

namespace {

// Succeeds at the sizes it is told, with a picture of size x size/2.
class FakeThumbnails : public KSPIThumbnailProvider {
public:
    std::vector<int> asked;
    std::set<int> serves;

    // The request is recorded before it is decided, so refused sizes show up in the record too. A
    // refused size leaves the target untouched, because Create is not reached; a served size of
    // 800 gives 800 x 400.
    bool GetThumbnail(const QString&, int size, KSPIP& target) override {
        asked.push_back(size);
        return serves.count(size) && target.Create(size, size / 2, 24, 0x00808080);
    }
};

class KSPIMultiMediaTest : public KSPILoaderTestBase {
protected:
    KSPIFileFormat::SLoadInfo Info(bool thumbnail, int width, int height) {
        KSPIFileFormat::SLoadInfo info;
        info.Thumbnail = thumbnail;
        info.Width = width;
        info.Height = height;
        return info;
    }

    // Shared with the plug-in, so a test can change what is served and read what was asked between
    // two loads. It must stay declared before m_plugin: members are initialised in order of
    // declaration, and the plug-in is built from this pointer.
    std::shared_ptr<FakeThumbnails> m_fake = std::make_shared<FakeThumbnails>();
    KSPIMultiMedia m_plugin{m_fake};
    KSPIP m_target;
    // The content does not matter, since the fake never opens the file; the name ending in .mp4 is
    // what leads to the provider.
    QString m_video = Write(u"clip.mp4", "not really a video");
};

// With a wanted size, one request is made and a refusal ends the search: 160 x 200 asks for 200,
// the larger side, and 100 x 40 for 100. Without the thumbnail flag, 640 x 480 is asked for as
// 300. With no size given, 2000 is tried first, then 1000 down to 100 in steps of 100, until one
// is served: with 800 and 700 on offer the search ends at 800.
TEST_F(KSPIMultiMediaTest, TheDesktopIsAskedAtTheWantedSizeThenFrom1000Down) {
    struct {
        bool thumbnail;
        int width, height;
        std::set<int> serves;
        std::vector<int> asked;
        int result; // width of the picture, 0 for none
    } const cases[] = {
        {true, 0, 0, {2000}, {2000}, 2000},
        {false, 640, 480, {300}, {300}, 300},
        {true, 160, 200, {200}, {200}, 200},
        {true, 0, 0, {800, 700}, {2000, 1000, 900, 800}, 800},
        {true, 100, 40, {}, {100}, 0},
        {true, 50, 0, {}, {50}, 0},
        {true, 0, 0, {}, {2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, 0},
    };
    for (const auto& c : cases) {
        // The fake and the target are shared by all cases. The record is cleared here, but the
        // target is not, so the case after the 800 picture also shows that a failed load leaves no
        // earlier picture behind.
        m_fake->asked.clear();
        m_fake->serves = c.serves;
        KSPIFileFormat::SLoadInfo info = Info(c.thumbnail, c.width, c.height);
        EXPECT_EQ(m_plugin.LoadFile(m_video, &m_target, &info, true), c.result != 0);
        EXPECT_EQ(m_fake->asked, c.asked);
        EXPECT_EQ(m_target.HasImage() ? m_target.Width() : 0, c.result);
    }
}

// The empty record is the point here: the extension has to be turned down before the provider is
// asked, not after it has failed.
TEST_F(KSPIMultiMediaTest, AFileOfNoConfiguredFormatIsNotTried) {
    KSPIFileFormat::SLoadInfo info;
    EXPECT_FALSE(m_plugin.LoadFile(Write(u"clip.xyz", "x"), &m_target, &info, true));
    EXPECT_TRUE(m_fake->asked.empty());
    EXPECT_EQ(m_plugin.GetInfo()->ID, u"KSPIMM");
}

class KSPIMp3Test : public KSPIMultiMediaTest {
protected:
    // The width serves as the picture's mark, by which a test recognises it after loading; the
    // height is the same for all.
    QByteArray Jpeg(int width) { return fixtures::MakeJpeg(fixtures::Pattern(width, 10)); }
    // Takes the full way through the plug-in, from a file on disk to a decoded picture. 0 stands
    // for a failed load, whether the tag was refused, held no picture or held one that could not
    // be decoded.
    int LoadedWidth(const QByteArray& tag) {
        KSPIFileFormat::SLoadInfo info;
        const QString file = Write(u"song.mp3", id3::Mp3(tag));
        return m_plugin.LoadFile(file, &m_target, &info, true) ? m_target.Width() : 0;
    }
};

TEST_F(KSPIMp3Test, TheFirstPictureOfAtLeastFourBytesIsTaken) {
    using namespace id3;
    const QByteArray first = Jpeg(20), second = Jpeg(30);
    // A picture of three bytes is skipped and the next one taken, hence 20 and not 30 in the first
    // case. Four bytes are enough to be chosen: "abcd" is taken, fails to decode, and the good
    // picture behind it is not tried. A compressed frame spoils the whole tag, so the plain
    // picture after it is not reached either.
    struct {
        const char* name;
        QByteArray tag;
        int width;
    } const cases[] = {
        {"v2.3", Tag(3, Picture(3, "abc") + Picture(3, first) + Picture(3, second)), 20},
        // id3lib reads versions 2.2 and 2.3 only.
        {"v2.4", Tag(4, Frame(4, "TIT2", QByteArray("\0Song", 5)) + Picture(4, second)), 0},
        {"v2.2", Tag(2, Frame(2, "TT2", QByteArray("\0Song", 5)) + Picture(2, first)), 20},
        {"unsynchronised", Tag(3, Unsynchronise(Picture(3, second)), 0x80), 30},
        {"compressed", Tag(3, CompressedPicture(first) + Picture(3, second)), 0},
        {"extended header", Tag(3, BigEndian(6, 4) + QByteArray(6, '\0') + Picture(3, second), 0x40), 30},
        {"extended header with CRC",
         Tag(3, BigEndian(10, 4) + QByteArray("\x80\0\0\0\0\0\x12\x34\x56\x78", 10) + Picture(3, second), 0x40),
         30},
        {"extended header, unsynchronised",
         Tag(3, BigEndian(6, 4) + QByteArray(6, '\0') + Unsynchronise(Picture(3, second)), 0xC0), 30},
        {"three bytes only", Tag(3, Picture(3, "abc")), 0},
        {"not an image", Tag(3, Picture(3, "abcd") + Picture(3, first)), 0},
        {"no tag", QByteArray(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadedWidth(c.tag), c.width) << c.name;
}

TEST_F(KSPIMp3Test, PicturesOf32MiBOrMoreArePassedOver) {
    using namespace id3;
    QByteArray huge = Jpeg(40);
    // Zeros after the end of the JPEG data fill it up to exactly kMaxPicture bytes. The picture
    // stays decodable, so only its size can be the reason for passing it over.
    huge.append(QByteArray(KSPIID3PictureReader::kMaxPicture - huge.size(), '\0'));
    EXPECT_EQ(LoadedWidth(Tag(3, Picture(3, huge) + Picture(3, Jpeg(20)))), 20);
    // One byte below the limit the same picture is taken, which makes kMaxPicture itself the first
    // size refused.
    huge.chop(1);
    EXPECT_EQ(LoadedWidth(Tag(3, Picture(3, huge) + Picture(3, Jpeg(20)))), 40);
}

TEST_F(KSPIMp3Test, CutAndDamagedTagsGiveNoPictureAndNoFault) {
    using namespace id3;
    const QByteArray tag = Tag(3, Frame(3, "TIT2", QByteArray("\0Song", 5)) + Picture(3, Jpeg(20)));
    // The tag header still states the full size, so the tag now claims 40 bytes that are not
    // there.
    EXPECT_EQ(LoadedWidth(tag.left(tag.size() - 40)), 0);
    // A frame that states more bytes than the tag holds.
    QByteArray lying = tag;
    // Offset of the picture frame's size field: 10 bytes of tag header, 15 of the title frame (10
    // of header and 5 of text) and the 4 bytes of the picture frame's ID, so the size starts at
    // byte 29.
    lying.replace(10 + 15 + 4, 4, BigEndian(0x7FFFFFF0, 4));
    EXPECT_EQ(LoadedWidth(lying), 0);

    const QByteArray versions[] = {tag, Tag(4, Picture(4, Jpeg(8))), Tag(2, Picture(2, Jpeg(8))),
                                   Tag(3, CompressedPicture(Jpeg(8))),
                                   Tag(3, Unsynchronise(Picture(3, Jpeg(8))), 0x80)};
    for (const QByteArray& valid : versions) {
        // A damaged tag may still hold a readable picture, so neither outcome is demanded. If one
        // is returned, its size must lie from kMinPicture up to, but not including, kMaxPicture.
        // The reader is called directly, so decoding plays no part.
        for (const QByteArray& damaged : ByteMutations(valid, {6, 14, 21}, 3, 150)) {
            QByteArray picture;
            if (KSPIID3PictureReader::FirstPicture(Write(u"song.mp3", Mp3(damaged)), picture)) {
                EXPECT_GE(picture.size(), KSPIID3PictureReader::kMinPicture);
                EXPECT_LT(picture.size(), KSPIID3PictureReader::kMaxPicture);
            }
        }
    }
}

// id3lib places the first frame 10 bytes after a version 3 tag's header when the tag has
// an extended header, 14 when its flags are not zero, whatever size that header states.
// A header stating another size would have the check read other frames than the library,
// which then meets a compressed frame: such tags never reach it.
int g_libraryReads = 0;
// Takes the library's place as the last argument of FirstPicture. It never finds a picture, so
// FirstPicture fails for good tags too, and only the counter tells whether the check let a tag
// through.
bool CountingReader(const QString&, QByteArray&) {
    ++g_libraryReads;
    return false;
}

TEST_F(KSPIMp3Test, ExtendedHeadersStatingAnotherPlaceForTheFramesNeverReachTheLibrary) {
    using namespace id3;
    // A compressed picture frame claiming 4 GiB once inflated.
    const QByteArray bomb = Frame(3, "APIC", BigEndian(0xFFFFFFFF, 4) + QByteArray("x\x9C\x03\0", 4), 0x0080);
    const QByteArray noFlagsNoPadding(6, '\0');
    // The stated size leaves out its own four bytes: 6 means 10 bytes in all, which is what the
    // library skips when the flags are zero. Stating 0 or 10 with zero flags would put the first
    // frame 4 or 14 bytes after the tag header instead, so the check has to refuse the tag.
    const QByteArray hostile[] = {
        Tag(3, BigEndian(0, 4) + noFlagsNoPadding + bomb, 0x40),
        Tag(3, BigEndian(0, 4) + noFlagsNoPadding + CompressedPicture(Jpeg(8)), 0x40),
        Tag(3, BigEndian(10, 4) + noFlagsNoPadding + bomb, 0x40),
    };
    for (const QByteArray& tag : hostile) {
        EXPECT_FALSE(KSPIID3TagCheck::CheckTag(tag));
        const int before = g_libraryReads;
        QByteArray picture;
        EXPECT_FALSE(KSPIID3PictureReader::FirstPicture(Write(u"song.mp3", Mp3(tag)), picture, CountingReader));
        EXPECT_EQ(g_libraryReads, before) << "handed to the library: " << tag.left(32).toHex().constData();
    }
    // Tags whose extended header states what id3lib skips reach it, through the seam too.
    const int before = g_libraryReads;
    QByteArray picture;
    const QByteArray fair = Tag(3, BigEndian(6, 4) + noFlagsNoPadding + Picture(3, Jpeg(8)), 0x40);
    EXPECT_FALSE(KSPIID3PictureReader::FirstPicture(Write(u"song.mp3", Mp3(fair)), picture, CountingReader));
    EXPECT_EQ(g_libraryReads, before + 1);
    // The same tag through the plug-in with the real reader: its picture, 8 wide, is found behind
    // the extended header.
    EXPECT_EQ(LoadedWidth(fair), 8);
}

TEST(KSPIID3TagCheckTest, EveryStatedSizeMustFitBeforeTheTagIsRead) {
    using namespace id3;
    const QByteArray title = Frame(3, "TIT2", QByteArray("\0Song", 5));
    // Version 3 states an extended header's size without the four size bytes, version 4 with them.
    // So 6 and 10 pass in version 3, while version 4 needs 6 for size, count and flags, and 12
    // with a CRC: 4 + 1 + 1 + 1 + 5. The size byte 0x85 fails because a syncsafe byte may not have
    // its high bit set. Data without a tag passes, as it states no size that could be wrong.
    struct {
        const char* name;
        QByteArray tag;
        bool passes;
    } const cases[] = {
        {"no tag", QByteArray("\xFF\xFB\x90\x00", 4), true},
        {"frames and padding", Tag(3, title + Picture(3, "abcd")), true},
        {"unknown version", Tag(5, title), false},
        {"size not syncsafe", Tag(4, QByteArray("TIT2\0\0\0\x85\0\0", 10) + QByteArray(6, 'x')), false},
        {"frame header cut", Tag(3, title + "TALB").left(10 + title.size() + 4), false},
        {"extended header too long", Tag(3, BigEndian(0x100, 4) + title, 0x40), false},
        {"extended header as id3lib reads it", Tag(3, BigEndian(6, 4) + QByteArray(6, '\0') + title, 0x40), true},
        {"extended header with CRC", Tag(3, BigEndian(10, 4) + QByteArray("\x80\0\0\0\0\0abcd", 10) + title, 0x40),
         true},
        {"extended header stating 0", Tag(3, BigEndian(0, 4) + QByteArray(6, '\0') + title, 0x40), false},
        {"extended header stating 10 without flags", Tag(3, BigEndian(10, 4) + QByteArray(10, '\0') + title, 0x40),
         false},
        {"extended header stating 6 with a flag", Tag(3, BigEndian(6, 4) + QByteArray("\x80\0\0\0\0\0", 6) + title, 0x40),
         false},
        {"extended header cut", Tag(3, BigEndian(6, 4) + QByteArray(2, '\0'), 0x40).left(10 + 6), false},
        {"version 4 extended header", Tag(4, SyncSafe(6) + QByteArray("\x01\0", 2) + title, 0x40), true},
        {"version 4 extended header with CRC",
         Tag(4, SyncSafe(12) + QByteArray("\x01\x20\x05" "abcde", 8) + title, 0x40), true},
        {"version 4 extended header stating more",
         Tag(4, SyncSafe(12) + QByteArray("\x01\0", 2) + QByteArray(6, '\0') + title, 0x40), false},
        {"version 4 extended header of two flag bytes",
         Tag(4, SyncSafe(7) + QByteArray("\x02\0\0", 3) + title, 0x40), false},
        // Its size wraps to 3 in 32 bits, where an empty frame "\xFF" "ABC" would follow.
        {"extended header of 4 GiB",
         Tag(3, BigEndian(0xFFFFFFFF, 4) + QByteArray("ABC\0\0\0\0\0\0", 9), 0x40), false},
        {"grouped frame without its byte", Tag(3, Frame(3, "TIT2", QByteArray(), 0x0020)), false},
        {"encrypted frame without its method", Tag(4, Frame(4, "TIT2", QByteArray(), 0x0004)), false},
        {"compressed picture", Tag(3, CompressedPicture("abcd")), false},
        {"compressed frame of version 4", Tag(4, Frame(4, "TIT2", QByteArray(8, 'x'), 0x0009)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KSPIID3TagCheck::CheckTag(c.tag), c.passes) << c.name;
}

} // namespace
