#include "shell/TransferItems.h"
#include "ByteMutations.h"
#include "TQMemFile.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(none.size(), 22);
    STransferItems read;
    EXPECT_FALSE(Read(none, read));
    EXPECT_TRUE(read.FileOids.empty());

    QByteArray announcing = Written(Record(STransferItems::KindFiles, {}, {1, 2}));
    qToLittleEndian(uint32_t(1000000000), announcing.data() + 22);
    EXPECT_FALSE(Read(announcing, read));
    EXPECT_FALSE(Read(announcing.left(30), read));
    EXPECT_FALSE(Read(QByteArray(), read));
}

TEST(TransferItems, DamagedRecordsEndWithAResult) {
    const QByteArray valid = Written(Record(STransferItems::KindCategories, {1, 2}, {3, 4, 5}));
    for (const QByteArray& damaged : ByteMutations(valid, {2, 22, 34})) {
        STransferItems read;
        const bool ok = Read(damaged, read);
        if (ok) {
            EXPECT_LE(read.ContainerOids.size() + read.FileOids.size(), size_t(damaged.size()) / 4);
        }
    }
}

} // namespace
