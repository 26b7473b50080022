/*
 * Writes STransferItems records into a memory file, damages some of the bytes and reads them back.
 * Serialize works in both directions, writing on false and reading on true; Written and Read wrap
 * it for the tests. A record starts with 22 bytes: 2 for the version, 4 for the kind and 16 for
 * the source. Lists of 32-bit ids follow, each behind its count, with the containers first where
 * the kind has them and the files last. Numbers are little-endian.
 */
#include "shell/TransferItems.h"
#include "ByteMutations.h"
#include "TQMemFile.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The bytes written so far are returned even when Serialize fails, so a test can look at a refused
// record. The outcome goes to result if one is passed.
QByteArray Written(STransferItems items, bool* result = nullptr) {
    CTQMemFile file(false, 0, 0);
    const bool ok = items.Serialize(file, false);
    if (result)
        *result = ok;
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()),
                      qsizetype(file.GetFileSize()));
}

bool Read(const QByteArray& bytes, STransferItems& items) {
    CTQMemFile file(false, 0, 0);
    // The size is set first so that the buffer has room for the copy, and the file is rewound so
    // that reading starts at the first byte.
    file.SetSize(uint32_t(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(file.GetBuffer(), bytes.constData(), size_t(bytes.size()));
    file.Rewind();
    return items.Serialize(file, true);
}

STransferItems Record(int32_t kind, std::vector<uint32_t> containers, std::vector<uint32_t> files) {
    STransferItems items;
    items.Kind = kind;
    items.Source = {1, 2, 3, 4};
    items.ContainerOids = std::move(containers);
    items.FileOids = std::move(files);
    return items;
}

TEST(TransferItems, RecordsOfEachKindReadBack) {
    const STransferItems files = Record(STransferItems::KindFiles, {}, {10, 11, 12});
    const QByteArray bytes = Written(files);
    // The header takes 2 + 4 + 16 bytes, the count 4 and the three ids 12. No container count is
    // written for this kind.
    EXPECT_EQ(bytes.size(), 38);
    EXPECT_EQ(bytes.left(6), QByteArray("\x03\x00\x01\x00\x00\x00", 6));
    STransferItems read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read, files);

    for (const int32_t kind : {STransferItems::KindFolders, STransferItems::KindCategories}) {
        const STransferItems record = Record(kind, {9, 3, 7}, {40, 20, 30, 10});
        STransferItems back;
        ASSERT_TRUE(Read(Written(record), back));
        EXPECT_EQ(back, record);
    }
}

TEST(TransferItems, KindsWithoutItemsAndShortListsReadFalse) {
    bool written = true;
    const QByteArray none = Written(Record(STransferItems::KindNone, {}, {5}), &written);
    EXPECT_FALSE(written);
    // Just the header: with kind none, neither a count nor the file id 5 is written.
    EXPECT_EQ(none.size(), 22);
    STransferItems read;
    EXPECT_FALSE(Read(none, read));
    EXPECT_TRUE(read.FileOids.empty());

    QByteArray announcing = Written(Record(STransferItems::KindFiles, {}, {1, 2}));
    // The file count stands at offset 22. It now claims a billion ids with 8 bytes behind it, and
    // the read has to fail.
    qToLittleEndian(uint32_t(1000000000), announcing.data() + 22);
    EXPECT_FALSE(Read(announcing, read));
    EXPECT_FALSE(Read(announcing.left(30), read));
    EXPECT_FALSE(Read(QByteArray(), read));
}

TEST(TransferItems, DamagedRecordsEndWithAResult) {
    const QByteArray valid = Written(Record(STransferItems::KindCategories, {1, 2}, {3, 4, 5}));
    // The offsets are those of the kind, the container count and the file count. With two
    // containers the last is 22 + 4 + 2 * 4 = 34.
    for (const QByteArray& damaged : ByteMutations(valid, {2, 22, 34})) {
        STransferItems read;
        const bool ok = Read(damaged, read);
        if (ok) {
            EXPECT_LE(read.ContainerOids.size() + read.FileOids.size(), size_t(damaged.size()) / 4);
        }
    }
}

// The layouts of a file record: its size and where each value stands.
TEST(TransferItems, FileRecordsHaveTheirByteLayout) {
    const struct {
        const char* name;
        std::vector<uint32_t> files;
        qsizetype size;
    } cases[] = {
        {"three files", {10, 11, 12}, 38},
        {"no file", {}, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STransferItems items = Record(STransferItems::KindFiles, {}, c.files);
        for (uint8_t i = 0; i < 16; ++i)
            items.Source[i] = uint8_t(0xA0 + i);
        const QByteArray bytes = Written(items);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData()), 3);
        EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 2), 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(uint8_t(bytes[6 + i]), 0xA0 + i);
        EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 22), c.files.size());
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 26 + 4 * i), c.files[i]);
    }
}

// The version is taken as it stands: records of versions 2 and 4 read like 3.
TEST(TransferItems, OtherVersionsReadLikeThree) {
    for (const uint16_t version : {uint16_t(2), uint16_t(4)}) {
        STransferItems record = Record(STransferItems::KindCategories, {8}, {1, 2});
        record.Version = version;
        STransferItems read;
        ASSERT_TRUE(Read(Written(record), read)) << version;
        EXPECT_EQ(read, record);
    }
}

// A failed read leaves no record behind, whatever the record held before: kind none and
// both lists empty.
TEST(TransferItems, FailedReadsLeaveKindNoneAndEmptyLists) {
    const QByteArray files = Written(Record(STransferItems::KindFiles, {}, {1, 2}));
    const QByteArray categories = Written(Record(STransferItems::KindCategories, {4, 5}, {1, 2}));
    QByteArray kindFour = categories;
    qToLittleEndian(int32_t(4), kindFour.data() + 2);
    QByteArray kindNone = files;
    qToLittleEndian(int32_t(0), kindNone.data() + 2);
    // The files record takes 34 bytes: 22, a count of 4 and two ids. Cutting two leaves half of
    // the last id, 24 ends inside the count, 22 right before it, and 12 after 6 of the 16 source
    // bytes. In categories, 30 ends after the first of two containers.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"kind 0", kindNone},
        {"kind 4", kindFour},
        {"cut file list", files.left(files.size() - 2)},
        {"cut in the count", files.left(24)},
        {"no count", files.left(22)},
        {"cut source", files.left(12)},
        {"cut containers", categories.left(30)},
        {"nothing", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record starts filled, so anything left over from before would show after the failed
        // read.
        STransferItems read = Record(STransferItems::KindCategories, {7}, {8, 9});
        EXPECT_FALSE(Read(c.bytes, read));
        EXPECT_EQ(read.Kind, STransferItems::KindNone);
        EXPECT_TRUE(read.ContainerOids.empty());
        EXPECT_TRUE(read.FileOids.empty());
    }
}

// Damaged records of each kind end with a record or with kind none and empty lists,
// never with more entries than the bytes hold.
TEST(TransferItems, DamagedRecordsReadWholeOrNotAtAll) {
    for (const STransferItems& valid : {Record(STransferItems::KindFiles, {}, {3, 4, 5}),
                                        Record(STransferItems::KindCategories, {1, 2}, {3, 4, 5}),
                                        Record(STransferItems::KindFiles, {}, {})}) {
        const QByteArray bytes = Written(valid);
        for (const QByteArray& damaged : ByteMutations(bytes, {22, 34}, 7)) {
            STransferItems read;
            if (Read(damaged, read)) {
                EXPECT_NE(read.Kind, STransferItems::KindNone);
                // The 1 stands for the file count, present in each readable record. Three files
                // give 22 + 4 * (3 + 1) = 38, the whole record; a record with containers has a
                // second count, so it is at least 4 bytes longer than this bound.
                EXPECT_LE(22 + 4 * (read.ContainerOids.size() + read.FileOids.size() + 1), size_t(damaged.size()));
            } else {
                EXPECT_EQ(read.Kind, STransferItems::KindNone);
                EXPECT_TRUE(read.ContainerOids.empty() && read.FileOids.empty());
            }
        }
    }
}

} // namespace
