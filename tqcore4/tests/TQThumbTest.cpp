/*
 * Checks the stored byte layout of a thumbnail, its ownership of its data and its refusal of
 * damaged records. Stored writes a thumbnail to a memory stream and hands back the bytes.
 * ThumbBytes is the one whole record, used as expected output, as input for reading and as the
 * source of the shortened records.
 */
#include "TQThumb.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

QByteArray Stored(const CTQThumb& thumb) {
    CTQMemFile mem(false, 0, 0);
    mem << thumb;
    return StoredBytes(mem);
}

// Numbers are little-endian: a0000000 is 160 and 78000000 is 120. The header fills 24 bytes, so
// the whole record has 27.
QByteArray ThumbBytes() {
    // OID 7, format 1, 160 x 120, three data bytes.
    return QByteArray::fromHex("1000 07000000 1000 01000000 a0000000 78000000 03000000 616263");
}

} // namespace

TEST(CTQThumb, ANewThumbnailIsEmpty) {
    const CTQThumb thumb(9);
    EXPECT_EQ(thumb.Oid(), 9u);
    EXPECT_EQ(thumb.Format(), 0u);
    EXPECT_EQ(thumb.Width(), 0u);
    EXPECT_EQ(thumb.Height(), 0u);
    EXPECT_EQ(thumb.DataSize(), 0u);
    EXPECT_EQ(thumb.Data(), nullptr);
    EXPECT_EQ(Stored(thumb),
              QByteArray::fromHex("1000 09000000 1000 00000000 00000000 00000000 00000000"));
}

TEST(CTQThumb, StoredFormReadsBackByteForByte) {
    CTQThumb thumb(7);
    thumb.Create(160, 120, 1, 3, reinterpret_cast<const unsigned char*>("abc"));
    EXPECT_EQ(Stored(thumb), ThumbBytes());

    // A larger buffer from an earlier thumbnail must not leak into the one read.
    CTQThumb read(1);
    const QByteArray big(100, 'z');
    read.Create(1, 1, 0, 100, reinterpret_cast<const unsigned char*>(big.constData()));
    CTQMemFile mem(false, 0, 0);
    LoadBytes(mem, ThumbBytes());
    mem >> read;
    EXPECT_EQ(read.Oid(), 7u);
    EXPECT_EQ(read.Format(), 1u);
    EXPECT_EQ(read.Width(), 160u);
    EXPECT_EQ(read.Height(), 120u);
    EXPECT_EQ(Stored(read), ThumbBytes());
}

TEST(CTQThumb, CopiesOwnTheirData) {
    CTQThumb thumb(7);
    thumb.Create(2, 2, 1, 3, reinterpret_cast<const unsigned char*>("abc"));
    CTQThumb copy(thumb);
    CTQThumb assigned;
    assigned = thumb;
    // Refilling the source after both copies exist exposes a shared buffer: the copies would no
    // longer show "abc" with size 3.
    thumb.Create(5, 5, 0, 2, reinterpret_cast<const unsigned char*>("xy"));
    for (const CTQThumb* other : {&copy, &assigned}) {
        EXPECT_EQ(other->Oid(), 7u);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(other->Data()), other->DataSize()),
                  "abc");
        EXPECT_EQ(other->Width(), 2u);
    }
    // Self-assignment must not release the buffer before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.DataSize(), 3u);
}

TEST(CTQThumb, ARecordEndingEarlyOrAnnouncingTooMuchIsRefused) {
    const QByteArray whole = ThumbBytes();
    const QByteArray cases[] = {
        whole.left(whole.size() - 1), // data cut short
        whole.left(20),               // ends inside the header
        QByteArray(),                 // nothing at all
        QByteArray::fromHex("1000 07000000 1000 01000000 a0000000 78000000 ffffffff 61"),
    };
    // The 20-byte case stops just before the data size. The last case announces 4294967295 bytes
    // but holds one. Each must throw and leave the target without data.
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, bytes);
        CTQThumb thumb;
        EXPECT_EQ(ThrownCode([&] { mem >> thumb; }), TQErr::FileRead);
        EXPECT_EQ(thumb.DataSize(), 0u);
    }
}
