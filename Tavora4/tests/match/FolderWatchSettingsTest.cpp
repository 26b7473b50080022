// The FolderWatch settings file: its byte layout, the database it belongs to, damaged
// files and a write that cannot be made.
#include "ByteMutations.h"
#include "TempFolder.h"
#include "match/FolderWatchSettings.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Spreads the seed over the fields so that misplaced bytes show: seed 3 gives Data1 0x0306090C,
// Data2 0x0509 and Data4 running from 3 to 10.
TQGuid Guid(uint8_t seed) {
    TQGuid guid;
    guid.Data1 = 0x01020304u * seed;
    guid.Data2 = uint16_t(0x0506 + seed);
    guid.Data3 = 0x0708;
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = uint8_t(seed + i);
    return guid;
}

// Callers name T explicitly, so the width comes from the layout and not from the field's type. The
// bytes are little-endian on any host.
template <class T> void Append(QByteArray& bytes, T value) {
    char raw[sizeof value];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof raw);
}

// The file as its layout table spells it, field by field.
QByteArray LayoutOf(const SFolderWatchSettings& s) {
    // Built without Save, so that an error in Save cannot hide in the expected bytes. The version
    // takes 2 bytes, the id 16 and the first flag 1, which puts the folder count at offset 19 and
    // the first folder OID at 23. With both lists empty the record has 1074 bytes, 1024 of them
    // reserved.
    QByteArray bytes;
    Append<uint16_t>(bytes, 1);
    bytes.append(reinterpret_cast<const char*>(&s.DatabaseId), 16);
    Append<uint8_t>(bytes, s.DetectDuplicates);
    Append<uint32_t>(bytes, uint32_t(s.Folders.size()));
    for (const uint32_t oid : s.Folders)
        Append<uint32_t>(bytes, oid);
    Append<uint32_t>(bytes, uint32_t(s.Categories.size()));
    for (const uint32_t oid : s.Categories)
        Append<uint32_t>(bytes, oid);
    Append<uint8_t>(bytes, s.IncludeSubFolders);
    Append<int32_t>(bytes, s.DuplicateAction);
    Append<uint32_t>(bytes, s.DuplicateCategory);
    Append<uint8_t>(bytes, s.UseCRC);
    Append<uint32_t>(bytes, s.SelectionTemplate);
    Append<uint32_t>(bytes, s.MinSimilarity);
    Append<uint8_t>(bytes, s.KeepResultSets);
    Append<uint32_t>(bytes, s.Interval);
    bytes.append(reinterpret_cast<const char*>(s.Reserved.data()), 1024);
    return bytes;
}

SFolderWatchSettings Sample() {
    SFolderWatchSettings s;
    s.DatabaseId = Guid(3);
    s.DetectDuplicates = false;
    // The second OID has its top bit set, so reading it as a signed number or cutting it short
    // would show.
    s.Folders = {17, 0x80000001};
    s.IncludeSubFolders = false;
    s.DuplicateAction = SFolderWatchSettings::ActionDelete;
    s.DuplicateCategory = 0x01020304;
    s.UseCRC = false;
    s.SelectionTemplate = 99;
    s.MinSimilarity = 77;
    s.KeepResultSets = true;
    s.Interval = 120;
    // Marks both ends of the reserved block, so a copy that starts late or stops early is noticed.
    s.Reserved[0] = 0xAB;
    s.Reserved[1023] = 0xCD;
    return s;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves this helper but not the test that called it. The file is closed on
// return, so the bytes are flushed before a Load follows.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(FolderWatchSettingsTest, TwoFoldersAndNoCategoriesAre1082BytesInTheStoredLayout) {
    TempFolder dir;
    const QString path = dir.Path(u"photos.fwp");
    const SFolderWatchSettings settings = Sample();
    ASSERT_TRUE(settings.Save(path));
    const QByteArray bytes = ReadAll(path);
    // The fixed 1074 bytes and two folder OIDs of 4 bytes each. The size is checked apart from the
    // content, so a wrong length is reported as a number.
    EXPECT_EQ(bytes.size(), 1082);
    EXPECT_EQ(bytes, LayoutOf(settings));
}

TEST(FolderWatchSettingsTest, AFileOfTheSameDatabaseGivesBackEveryField) {
    TempFolder dir;
    const QString path = dir.Path(u"photos.fwp");
    SFolderWatchSettings stored = Sample();
    // Three categories against two folders, so exchanged lists or counts cannot pass unnoticed.
    // The file then has 1074 + 4 * 5 = 1094 bytes.
    stored.Categories = {5, 6, 7};
    ASSERT_TRUE(stored.Save(path));
    EXPECT_EQ(ReadAll(path).size(), 1074 + 4 * (2 + 3));
    SFolderWatchSettings read;
    ASSERT_TRUE(read.Load(path, stored.DatabaseId));
    EXPECT_EQ(read, stored);
}

// The version word is written as 1 and read without a check.
TEST(FolderWatchSettingsTest, AnotherVersionWordStillReads) {
    TempFolder dir;
    const QString path = dir.Path(u"photos.fwp");
    QByteArray bytes = LayoutOf(Sample());
    // Changes the low byte of the version word from 1 to 7. The record read must still equal the
    // sample, so the version is not part of what is compared.
    bytes[0] = char(7);
    WriteAll(path, bytes);
    SFolderWatchSettings read;
    ASSERT_TRUE(read.Load(path, Sample().DatabaseId));
    EXPECT_EQ(read, Sample());
}

TEST(FolderWatchSettingsTest, FilesThatAreNotThisDatabasesKeepTheDefaults) {
    TempFolder dir;
    const QString path = dir.Path(u"photos.fwp");
    const QByteArray valid = LayoutOf(Sample());
    QByteArray hugeCount = valid;
    // Offset 19 is the folder count, after 2 + 16 + 1 bytes. The count asks for almost 16 GB of
    // OIDs, and its size in bytes overflows 32 bits, so it has to be compared with what the file
    // holds before memory is reserved.
    qToLittleEndian<uint32_t>(0xFFFFFFFF, hugeCount.data() + 19);
    const struct {
        const char* name;
        QByteArray bytes;
        TQGuid database;
    } cases[] = {
        {"another database", valid, Guid(4)},
        {"cut inside the reserved bytes", valid.left(valid.size() - 1), Guid(3)},
        {"cut inside a count", valid.left(21), Guid(3)},
        {"empty", QByteArray(), Guid(3)},
        {"a folder count beyond the file", hugeCount, Guid(3)},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.bytes);
        // A new record for each case, compared with the defaults after the refusal, shows that
        // fields read before the damage do not leak into the result.
        SFolderWatchSettings read;
        EXPECT_FALSE(read.Load(path, c.database)) << c.name;
        EXPECT_EQ(read, SFolderWatchSettings()) << c.name;
    }
    SFolderWatchSettings read;
    EXPECT_FALSE(read.Load(dir.Path(u"missing.fwp"), Guid(3)));
}

TEST(FolderWatchSettingsTest, AWriteThatFailsLeavesThePreviousFileWhole) {
    TempFolder dir;
    const QString path = dir.Path(u"photos.fwp");
    const SFolderWatchSettings first = Sample();
    ASSERT_TRUE(first.Save(path));
    const QByteArray before = ReadAll(path);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    SFolderWatchSettings second = first;
    // Two more folders would make the file 8 bytes longer, so even a partly written second record
    // would differ from the first.
    second.Folders = {1, 2, 3, 4};
    EXPECT_FALSE(second.Save(path));
    EXPECT_EQ(ReadAll(path), before);
    // Save does not create a missing parent folder; it reports failure.
    EXPECT_FALSE(second.Save(dir.Path(u"no such folder/photos.fwp")));
}

// Every damaged file ends as the defaults or a whole record, without a large allocation.
TEST(FolderWatchSettingsMutationTest, DamagedFilesGiveTheDefaultsOrAValidRecord) {
    TempFolder dir;
    const QString path = dir.Path(u"photos.fwp");
    SFolderWatchSettings withLists = Sample();
    withLists.Categories = {9, 10};
    const QByteArray inputs[] = {LayoutOf(Sample()), LayoutOf(withLists), LayoutOf(SFolderWatchSettings())};
    for (const QByteArray& valid : inputs) {
        // The category count follows the folder OIDs, so its offset depends on how many there are:
        // two folders put it at 23 + 4 * 2 = 31. Both count offsets are passed on because they
        // decide how much is read.
        const qsizetype categories = 23 + 4 * qsizetype(qFromLittleEndian<uint32_t>(valid.constData() + 19));
        for (const QByteArray& damaged : ByteMutations(valid, {19, categories}, 130, 150)) {
            WriteAll(path, damaged);
            // The id the damaged file names, so that its record is read through.
            TQGuid database = Guid(3);
            // The id occupies bytes 2 to 17, so 18 bytes are needed before it can be copied. A
            // shorter file keeps Guid(3) and is too short to load anyway.
            if (damaged.size() >= 18)
                std::memcpy(&database, damaged.constData() + 2, sizeof database);
            SFolderWatchSettings read;
            // Both outcomes are allowed, because damage to a flag or a reserved byte can still
            // leave a readable record.
            if (read.Load(path, database)) {
                // A read record never holds more OIDs than the file has bytes for.
                EXPECT_LE(1074 + 4 * qsizetype(read.Folders.size() + read.Categories.size()), damaged.size());
                EXPECT_EQ(read.DatabaseId, database);
            } else {
                EXPECT_EQ(read, SFolderWatchSettings());
            }
        }
    }
}
