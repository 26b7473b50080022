#include "TQFile.h"
#include "CCITT32.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "TQWinDefs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A scratch folder for one test.
struct Scratch {
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Store(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

uint32_t ThrownSystemCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const CTQException& e) {
        return e.GetSystemCode();
    }
    return 0;
}

} // namespace

TEST(CTQFile, ReadingPastTheEndThrowsEvenWhenSomeBytesWereThere) {
    const Scratch s;
    Store(s.Path("three"), "abc");
    CTQFile f;
    f.Open(s.Path("three"), true, false);
    char buffer[5] = {};
    EXPECT_EQ(ThrownCode([&] { f.Read(buffer, 5); }), TQErr::FileRead);
    f.Seek(0, CTQFile::SeekBegin);
    EXPECT_EQ(f.Read(buffer, 3), 3u);
    EXPECT_EQ(f.Read(buffer, 0), 0u);
}

TEST(CTQFile, WritesAreRefusedOnReadOnlyAndClosedStreams) {
    const Scratch s;
    Store(s.Path("ro"), "abc");
    CTQFile f;
    EXPECT_EQ(ThrownCode([&] { f.Write("x", 1); }), TQErr::FileNotOpen);
    EXPECT_EQ(ThrownCode([&] { f.Read(nullptr, 0); }), TQErr::FileNotOpen);
    EXPECT_EQ(ThrownCode([&] { f.Seek(0, CTQFile::SeekBegin); }), TQErr::FileNotOpen);
    EXPECT_EQ(ThrownCode([&] { f.GetFileSize(); }), TQErr::FileNotOpen);
    f.Open(s.Path("ro"), true, false);
    EXPECT_TRUE(f.IsReadOnly());
    EXPECT_EQ(ThrownCode([&] { f.Write("x", 1); }), TQErr::FileReadOnly);
    EXPECT_EQ(ThrownCode([&] { f.Write(nullptr, 0); }), TQErr::FileReadOnly);
    f.Close();
    EXPECT_EQ(Contents(s.Path("ro")), "abc");

    f.Create(s.Path("rw"), false, 0);
    EXPECT_EQ(f.Write(nullptr, 0), 0u);
    EXPECT_EQ(f.GetFileSize(), 0);
}

TEST(CTQFile, OpenFailuresCarryTheSystemError) {
    const Scratch s;
    CTQFile f;
    EXPECT_EQ(ThrownCode([&] { f.Open(s.Path("missing"), true, false); }), TQErr::FileOpen);
    EXPECT_EQ(ThrownSystemCode([&] { f.Open(s.Path("missing"), true, false); }),
              uint32_t(TQSystemError::FileNotFound));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ThrownCode([&] { f.Create(s.dir.path(), false, 0); }), TQErr::FileCreate);

    CTQFile writer;
    writer.Create(s.Path("held"), false, FILE_SHARE_READ);
    CTQFile reader;
    EXPECT_EQ(ThrownCode([&] { reader.Open(s.Path("held"), true, false); }), TQErr::FileSharing);
    EXPECT_EQ(ThrownSystemCode([&] { reader.Open(s.Path("held"), false, false); }),
              uint32_t(TQSystemError::SharingViolation));
    writer.Close();
    reader.Open(s.Path("held"), true, false);
    CTQFile secondReader;
    secondReader.Open(s.Path("held"), true, false);
    EXPECT_TRUE(secondReader.IsOpen());
}

TEST(CTQFile, DiskFullGivesTheWriteCode) {
    const Scratch s;
    CTQFile f;
    f.Open(u"/dev/full"_qs, false, false);
    EXPECT_EQ(ThrownCode([&] { f.Write("abcd", 4); }), TQErr::FileWrite);
    EXPECT_EQ(ThrownSystemCode([&] { f.Write("abcd", 4); }), uint32_t(TQSystemError::DiskFull));
    f.Abort();
    EXPECT_FALSE(f.IsOpen());
}

TEST(CTQFile, ChecksumProtocolStoresTheCrcOfTheRecordAfterIt) {
    const Scratch s;
    CTQFile f;
    f.Create(s.Path("crc"), false, 0);
    f.BeginCheckSum();
    f.Write("123", 3);
    f << u"record"_qs;
    const uint32_t written = f.WriteCheckSum();
    f.Close();

    const QByteArray bytes = Contents(s.Path("crc"));
    const QByteArray record = bytes.left(bytes.size() - 4);
    const uint32_t expected =
        CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(record.constData()), 0,
                               static_cast<uint32_t>(record.size()));
    EXPECT_EQ(written, expected);
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.constData() + record.size(), 4);
    EXPECT_EQ(stored, expected);

    f.Open(s.Path("crc"), true, false);
    f.BeginCheckSum();
    char digits[3];
    QString text;
    f.Read(digits, 3);
    f >> text;
    const uint32_t computed = f.EndCheckSum();
    f >> stored;
    EXPECT_EQ(computed, stored);
    EXPECT_EQ(f.GetCheckSum(), computed);
}

TEST(CTQFile, ScrambledWriteDiffersOnDiskAndReadsBackEqual) {
    const Scratch s;
    QByteArray data(20000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 256);
    CTQFile f;
    f.Create(s.Path("scrambled"), true, 0);
    f.BeginCheckSum();
    EXPECT_EQ(f.Write(data.constData(), 20000), 20000u);
    const uint32_t crc = f.EndCheckSum();
    f.Close();

    const QByteArray onDisk = Contents(s.Path("scrambled"));
    ASSERT_EQ(onDisk.size(), data.size());
    for (int i = 0; i < data.size(); ++i)
        ASSERT_EQ(uint8_t(onDisk[i]), uint8_t(data[i] ^ CTQFile::kScrambleKey)) << i;

    f.Open(s.Path("scrambled"), true, true);
    QByteArray back(20000, Qt::Uninitialized);
    f.BeginCheckSum();
    f.Read(back.data(), 20000);
    EXPECT_EQ(back, data);
    EXPECT_EQ(f.EndCheckSum(), crc);
}

TEST(CTQFile, TemporaryFileIsRemovedOnCloseButNotOnAbort) {
    const Scratch s;
    CTQFile f;
    f.CreateTempFile(true);
    const QString removed = f.Name();
    EXPECT_TRUE(QFile::exists(removed));
    EXPECT_TRUE(QFileInfo(removed).fileName().startsWith(u"TQT"_qs));
    f << 42;
    f.Close();
    EXPECT_FALSE(QFile::exists(removed));

    f.CreateTempFile(true);
    const QString kept = f.Name();
    f.Abort();
    EXPECT_TRUE(QFile::exists(kept));
    QFile::remove(kept);

    f.CreateTempFile(false);
    const QString notDeleted = f.Name();
    f.Close();
    EXPECT_TRUE(QFile::exists(notDeleted));
    QFile::remove(notDeleted);
}

TEST(CTQFile, PositionsSizeAndEndOfFile) {
    const Scratch s;
    CTQFile f;
    f.Create(s.Path("pos"), false, 0);
    f.Write("0123456789", 10);
    int64_t pos = 0;
    f.GetFilePosition(pos);
    EXPECT_EQ(pos, 10);
    f.Seek(-4, CTQFile::SeekEnd);
    f.GetFilePosition(pos);
    EXPECT_EQ(pos, 6);
    f.Seek(static_cast<int64_t>(1) << 40, static_cast<CTQFile::ESeekDir>(7));
    f.GetFilePosition(pos);
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(ThrownCode([&] { f.Seek(-100, CTQFile::SeekCurrent); }), TQErr::FileSeek);
    f.SetEndOfFile();
    EXPECT_EQ(f.GetFileSize(), 6);
    EXPECT_GT(f.LastWrite(), 0);
    f.Close();
    EXPECT_EQ(Contents(s.Path("pos")), "012345");
}

TEST(CTQFile, CreateReplacesAndCopiesNeverShareTheFile) {
    const Scratch s;
    Store(s.Path("old"), "old content");
    CTQFile f;
    f.Create(s.Path("old"), false, 0);
    f.BeginCheckSum();
    f << 1;
    CTQFile copy(f);
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_EQ(copy.Name(), s.Path("old"));
    EXPECT_EQ(copy.GetCheckSum(), f.GetCheckSum());
    f.Close();
    EXPECT_EQ(Contents(s.Path("old")), QByteArray("\x01\0\0\0", 4));
}

// Positioned transfers leave the position alone, scramble like the stream, refuse reads
// past the end, and work the same on a memory stream.
TEST(CTQFile, PositionedReadsAndWritesKeepThePosition) {
    const Scratch s;
    CTQFile disk;
    disk.Create(s.Path("at"), true, 0);
    CTQMemFile memory(false, 0, 0);
    for (CTQFile* f : {static_cast<CTQFile*>(&disk), static_cast<CTQFile*>(&memory)}) {
        f->Write("0123456789", 10);
        f->Seek(3, CTQFile::SeekBegin);
        EXPECT_EQ(f->WriteAt(7, "xy", 2), 2u);
        char got[4] = {};
        EXPECT_EQ(f->ReadAt(6, got, 4), 4u);
        EXPECT_EQ(QByteArray(got, 4), "6xy9");
        int64_t pos = 0;
        f->GetFilePosition(pos);
        EXPECT_EQ(pos, 3);
        EXPECT_EQ(ThrownCode([&] { f->WriteAt(-1, "x", 1); }), TQErr::FileSeek);
    }
    EXPECT_EQ(ThrownCode([&] {
                  char buffer[4];
                  disk.ReadAt(8, buffer, 4);
              }),
              TQErr::FileRead);
    disk.Close();
    QByteArray stored = Contents(s.Path("at"));
    for (char& c : stored)
        c = char(c ^ CTQFile::kScrambleKey);
    EXPECT_EQ(stored, "0123456xy9");
}
