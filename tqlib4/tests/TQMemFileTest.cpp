#include "TQMemFile.h"
#include "StreamTestUtil.h"
#include "TQResultCodes.h"

#include <gtest/gtest.h>
#include <new>

TEST(CTQMemFile, CreateAppliesTheMinimumsAndTheFixedName) {
    CTQMemFile mem(false, 100, 10);
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetBufferSize(), 4096u);
    EXPECT_EQ(mem.GetGrowthStep(), 1024u);
    EXPECT_EQ(mem.Name(), u"MEMFILE"_qs);
    EXPECT_EQ(mem.GetFileSize(), 0);

    CTQMemFile closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.GetGrowthStep(), 4096u);
    for (const auto& op : std::initializer_list<std::function<void()>>{
             [&] { closed.Write("x", 1); }, [&] { closed.Read(nullptr, 0); },
             [&] { closed.Seek(0, CTQFile::SeekBegin); }, [&] { closed.GetFileSize(); }})
        EXPECT_EQ(ThrownCode(op), TQErr::FileNotOpen);
}

TEST(CTQMemFile, WritingUpToTheCapacityGrowsTheBuffer) {
    CTQMemFile mem(false, 0, 0);
    const QByteArray block(4095, 'a');
    mem.Write(block.constData(), 4095);
    EXPECT_EQ(mem.GetBufferSize(), 4096u);
    mem.Write("b", 1);
    EXPECT_EQ(mem.GetBufferSize(), 4096u + 1024u);
    EXPECT_EQ(mem.GetFileSize(), 4096);
}

TEST(CTQMemFile, TheCapacityNotTheDataEndLimitsAReadAndSpareBytesAreZero) {
    CTQMemFile mem(false, 0, 0);
    mem.Write("0123456789", 10);
    mem.Rewind();
    char buffer[20];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(mem.Read(buffer, 20), 20u);
    EXPECT_EQ(QByteArray(buffer, 20), QByteArray("0123456789") + QByteArray(10, '\0'));

    mem.Seek(4093, CTQFile::SeekBegin);
    EXPECT_EQ(mem.Read(buffer, 10), 3u);
    EXPECT_EQ(mem.Read(buffer, 10), 0u);
}

TEST(CTQMemFile, SeekCountsFromTheCapacityAndGrowsPastIt) {
    CTQMemFile mem(false, 0, 0);
    mem.Seek(0, CTQFile::SeekEnd);
    int64_t pos = 0;
    mem.GetFilePosition(pos);
    EXPECT_EQ(pos, 4096);
    EXPECT_EQ(mem.GetBufferSize(), 4096u + 1024u);
    EXPECT_EQ(mem.GetFileSize(), 4096);

    mem.Seek(100, static_cast<CTQFile::ESeekDir>(9));
    mem.GetFilePosition(pos);
    EXPECT_EQ(pos, 0);
    mem.Seek(-5, CTQFile::SeekBegin);
    mem.GetFilePosition(pos);
    EXPECT_EQ(pos, 0);
    mem.Seek(10, CTQFile::SeekCurrent);
    mem.SetEndOfFile();
    EXPECT_EQ(mem.GetFileSize(), 10);

    // The gap a forward seek opens reads as zeros.
    CTQMemFile gap(false, 0, 0);
    gap.Seek(10000, CTQFile::SeekBegin);
    gap.Rewind();
    QByteArray bytes(10000, 'x');
    EXPECT_EQ(gap.Read(bytes.data(), 10000), 10000u);
    EXPECT_EQ(bytes, QByteArray(10000, '\0'));
}

TEST(CTQMemFile, SizesBeyondThirtyTwoBitsThrowAndLeaveTheStreamUnchanged) {
    CTQMemFile mem(false, 0, 0);
    mem.Write("abc", 3);
    const auto unchanged = [&] {
        int64_t pos = 0;
        mem.GetFilePosition(pos);
        EXPECT_EQ(pos, 3);
        EXPECT_EQ(mem.GetFileSize(), 3);
        EXPECT_EQ(mem.GetBufferSize(), 4096u);
    };
    EXPECT_THROW(mem.Seek(0xFFFFFFFFll, CTQFile::SeekBegin), std::bad_alloc);
    unchanged();
    EXPECT_THROW(mem.Seek(std::numeric_limits<int64_t>::max(), CTQFile::SeekCurrent),
                 std::bad_alloc);
    unchanged();
}

TEST(CTQMemFile, ScrambledStreamHoldsScrambledBytesAndReadsPlain) {
    CTQMemFile mem(true, 0, 0);
    mem << uint32_t(0x04030201);
    EXPECT_EQ(StoredBytes(mem).toHex(), QByteArray("a4a7a6a1"));
    mem.Rewind();
    uint32_t value = 0;
    mem >> value;
    EXPECT_EQ(value, 0x04030201u);
}

TEST(CTQMemFile, CopiesTakeTheWholeBufferAndState) {
    CTQMemFile mem(true, 5000, 2000);
    mem.BeginCheckSum();
    mem << u"text"_qs;
    CTQMemFile copy(mem);
    EXPECT_EQ(copy.GetBufferSize(), 5000u);
    EXPECT_EQ(copy.GetGrowthStep(), 2000u);
    EXPECT_EQ(copy.GetFileSize(), mem.GetFileSize());
    EXPECT_EQ(copy.GetCheckSum(), mem.GetCheckSum());
    EXPECT_EQ(StoredBytes(copy), StoredBytes(mem));
    int64_t pos = 0;
    copy.GetFilePosition(pos);
    EXPECT_EQ(pos, mem.GetFileSize());
    copy.Rewind();
    copy.EndCheckSum();
    QString text;
    copy >> text;
    EXPECT_EQ(text, u"text"_qs);

    copy = copy;
    EXPECT_EQ(copy.GetFileSize(), mem.GetFileSize());
    const CTQMemFile closed;
    copy = closed;
    EXPECT_TRUE(copy.IsOpen());
    EXPECT_EQ(copy.GetBufferSize(), 0u);
}

TEST(CTQMemFile, LoadingThroughSetSizeAndGetBuffer) {
    CTQMemFile mem;
    mem.SetSize(6);
    EXPECT_TRUE(mem.IsOpen());
    std::memcpy(mem.GetBuffer(), "\x02\0\0\0AB", 6);
    mem.Rewind();
    std::string text;
    mem >> text;
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(mem.GetBufferSize(), 6u);

    unsigned char* grown = mem.GetBuffer(100);
    EXPECT_EQ(mem.GetBufferSize(), 100u);
    EXPECT_EQ(mem.GetFileSize(), 6);
    EXPECT_EQ(std::memcmp(grown, "\x02\0\0\0AB", 6), 0);
    EXPECT_EQ(mem.GetBufferCurPos(), grown + 6);

    // The disk forms do nothing on a memory stream.
    mem.Create(u"/nonexistent/x"_qs, false, 0);
    mem.Open(u"/nonexistent/x"_qs, true, true);
    mem.Flush();
    mem.Abort();
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetFileSize(), 6);
    mem.Close();
    EXPECT_FALSE(mem.IsOpen());
    EXPECT_EQ(mem.GetBuffer(), nullptr);
}

TEST(CTQMemFile, ManySmallWritesKeepEveryByte) {
    CTQMemFile mem(false, 0, 0);
    for (uint32_t i = 0; i < 200000; ++i)
        mem << i;
    EXPECT_EQ(mem.GetFileSize(), 800000);
    EXPECT_GE(mem.GetBufferSize(), 800000u);
    mem.Rewind();
    for (uint32_t i = 0; i < 200000; ++i) {
        uint32_t v = 0;
        mem >> v;
        ASSERT_EQ(v, i);
    }
}
