/*
 * Exercises a byte buffer that owns its memory and can be filled from raw bytes, arrays,
 * registered resources, files and streams. Most tests load a blob and compare its bytes through
 * bytesOf. The failure cases for arrays and resources also check that the blob ends up empty, so a
 * caller never finds old content after a failed load.
 */
#include "KSBlob.h"
#include "TQFile.h"
#include "TQMemFile.h"
#include "TQVariant.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

namespace {

// An empty blob has a null buffer, which is turned into an empty vector so that blobs compare by
// content alone.
std::vector<unsigned char> bytesOf(const KSBlob& b) {
    return b.Buffer() ? std::vector<unsigned char>(b.Buffer(), b.Buffer() + b.Size())
                      : std::vector<unsigned char>();
}

} // namespace

TEST(KSBlob, CreateReusesABufferOfTheSameSize) {
    KSBlob blob;
    EXPECT_EQ(blob.Size(), 0u);
    EXPECT_EQ(blob.Buffer(), nullptr);
    ASSERT_TRUE(blob.Create(10, nullptr));
    EXPECT_EQ(blob.Size(), 10u);
    const unsigned char* first = blob.Buffer();
    const unsigned char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Same size as before, so the pointer taken above must still be the buffer; only the bytes
    // change.
    ASSERT_TRUE(blob.Create(10, data));
    EXPECT_EQ(blob.Buffer(), first);
    EXPECT_EQ(bytesOf(blob), std::vector<unsigned char>(data, data + 10));
    // A new size replaces the content: data + 7 points at the last three values, 8, 9 and 10.
    ASSERT_TRUE(blob.Create(3, data + 7));
    EXPECT_EQ(bytesOf(blob), (std::vector<unsigned char>{8, 9, 10}));
    blob.Fill(0xAB);
    EXPECT_EQ(bytesOf(blob), (std::vector<unsigned char>{0xAB, 0xAB, 0xAB}));
    blob.Clear();
    EXPECT_EQ(blob.Size(), 0u);
    EXPECT_EQ(blob.Buffer(), nullptr);
    // Filling an empty blob must do nothing. There is no result to check; the test passes if the
    // null buffer is not written to.
    blob.Fill(1);
}

TEST(KSBlob, CopiesAreDeepAndSelfAssignmentKeepsTheBytes) {
    KSBlob a;
    const unsigned char data[] = {5, 6, 7};
    a.Create(3, data);
    KSBlob b(a);
    // Overwriting the copy would show through in the source if the two shared a buffer.
    b.Fill(0);
    EXPECT_EQ(bytesOf(a), (std::vector<unsigned char>{5, 6, 7}));
    KSBlob& same = a;
    // An assignment that released the old buffer before copying would lose the bytes here.
    a = same;
    EXPECT_EQ(bytesOf(a), (std::vector<unsigned char>{5, 6, 7}));
    a = KSBlob();
    EXPECT_EQ(a.Size(), 0u);
}

TEST(KSBlob, ArrayAssignmentTakesElementSizeTimesCount) {
    TQSafeArray longs;
    longs.vt = VT_I4;
    longs.elementSize = 4;
    longs.bounds = {3};
    // The length is given because the data holds zeros; without it the array would end after the
    // first byte. Three elements of 4 bytes make the 12 expected, and byte 8 is the low byte of
    // the third element.
    longs.data = QByteArray("\x01\0\0\0\x02\0\0\0\x03\0\0\0", 12);
    KSBlob blob(&longs);
    EXPECT_EQ(blob.Size(), 12u);
    EXPECT_EQ(bytesOf(blob)[8], 3);

    const TQSafeArray bytes = TQSafeArray::Bytes(QByteArray("abc"));
    EXPECT_TRUE(blob.Assign(&bytes));
    EXPECT_EQ(bytesOf(blob), (std::vector<unsigned char>{'a', 'b', 'c'}));
}

TEST(KSBlob, ArraysItCannotTakeLeaveItEmpty) {
    TQSafeArray twoDimensions = TQSafeArray::Bytes(QByteArray("abcd"));
    // 2 times 2 matches the four bytes held, so the number of dimensions is the only ground for
    // refusal.
    twoDimensions.bounds = {2, 2};
    const TQSafeArray none = TQSafeArray::Bytes(QByteArray());
    TQSafeArray shortData = TQSafeArray::Bytes(QByteArray("ab"));
    // Claims five elements while the data holds two bytes; taking the bounds at their word would
    // read past the end.
    shortData.bounds = {5};
    const TQSafeArray* arrays[] = {&twoDimensions, &none, &shortData, nullptr};
    for (const TQSafeArray* array : arrays) {
        KSBlob blob;
        // Given content first, so the checks below prove that a refused array clears the blob.
        blob.Create(2, reinterpret_cast<const unsigned char*>("xy"));
        EXPECT_FALSE(blob.Assign(array));
        EXPECT_EQ(blob.Size(), 0u);
        EXPECT_EQ(blob.Buffer(), nullptr);
    }
}

TEST(KSBlob, ResourcesComeFromTheRegistry) {
    static const unsigned char icon[] = {0x89, 'P', 'N', 'G'};
    KSBlob::RegisterResource(u"tqlib4-test"_qs, u"PNG"_qs, 7, icon, sizeof icon);
    KSBlob blob;
    ASSERT_TRUE(blob.LoadFromResource(u"tqlib4-test"_qs, 7, u"PNG"_qs));
    EXPECT_EQ(bytesOf(blob), std::vector<unsigned char>(icon, icon + 4));
    EXPECT_FALSE(blob.LoadFromResource(u"tqlib4-test"_qs, 8, u"PNG"_qs));
    // The failed lookup of id 8 has dropped the bytes loaded for id 7.
    EXPECT_EQ(blob.Size(), 0u);
}

TEST(KSBlob, NamedResourcesMatchWhateverTheCaseOfTheirNames) {
    static const unsigned char one[] = {1, 2};
    static const unsigned char two[] = {3};
    KSBlob::RegisterResource(u"tqlib4-test"_qs, u"10"_qs, u"Exchange.png"_qs, one, sizeof one);
    KSBlob::RegisterResource(u"tqlib4-other"_qs, u"10"_qs, u"OTHER.PNG"_qs, two, sizeof two);
    KSBlob blob;
    ASSERT_TRUE(blob.LoadFromResource(u"tqlib4-test"_qs, u"EXCHANGE.PNG"_qs, u"10"_qs));
    EXPECT_EQ(bytesOf(blob), std::vector<unsigned char>(one, one + 2));
    // Without a module name the search covers both modules: this name is registered under one, the
    // next under the other.
    ASSERT_TRUE(blob.LoadFromResource(QString(), u"exchange.png"_qs, u"10"_qs));
    EXPECT_EQ(blob.Size(), 2u);
    ASSERT_TRUE(blob.LoadFromResource(QString(), u"other.png"_qs, u"10"_qs));
    EXPECT_EQ(blob.Size(), 1u);
    // Three misses: a name registered under another module, a wrong type, and a name without its
    // extension, which is not matched as a prefix.
    EXPECT_FALSE(blob.LoadFromResource(u"tqlib4-test"_qs, u"other.png"_qs, u"10"_qs));
    EXPECT_FALSE(blob.LoadFromResource(QString(), u"exchange.png"_qs, u"PNG"_qs));
    EXPECT_FALSE(blob.LoadFromResource(QString(), u"EXCHANGE"_qs, u"10"_qs));
    EXPECT_EQ(blob.Size(), 0u);
}

TEST(KSBlob, FilesRoundTripAndAMissingFileFails) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"blob.bin"_qs);
    KSBlob out;
    const unsigned char data[] = {0, 1, 2, 0xFF, 0x80};
    out.Create(sizeof data, data);
    ASSERT_TRUE(out.Store(path));
    KSBlob in;
    ASSERT_TRUE(in.Load(path));
    EXPECT_EQ(bytesOf(in), bytesOf(out));

    KSBlob missing;
    EXPECT_FALSE(missing.Load(dir.filePath(u"absent.bin"_qs)));
    EXPECT_EQ(missing.Size(), 0u);
    EXPECT_FALSE(out.Store(dir.filePath(u"no-such-folder/blob.bin"_qs)));
}

TEST(KSBlob, StreamsCarryTheWholeStreamWithoutALength) {
    CTQMemFile mem(false, 4096, 4096);
    KSBlob out;
    out.Create(4, reinterpret_cast<const unsigned char*>("wxyz"));
    ASSERT_TRUE(out.Store(&mem));
    // Four bytes in, four bytes in the stream: no length is written ahead of them.
    EXPECT_EQ(mem.GetFileSize(), 4);
    // Storing leaves the position at the end, and loading has to begin at the start of the stream.
    mem.Rewind();
    KSBlob in;
    ASSERT_TRUE(in.Load(&mem));
    EXPECT_EQ(bytesOf(in), bytesOf(out));
    // The cast picks the stream overload rather than the one that takes a path.
    EXPECT_FALSE(in.Load(static_cast<CTQFile*>(nullptr)));

    const QTemporaryDir dir;
    const QString path = dir.filePath(u"stream.bin"_qs);
    ASSERT_TRUE(out.Store(path));
    CTQFile file;
    file.Open(path, true, false);
    file.Seek(2, CTQFile::SeekBegin);
    EXPECT_FALSE(in.Load(&file)) << "a file stream not at its start cannot give its whole size";
}
