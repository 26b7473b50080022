/*
 * Checks CTQMemFile, a CTQFile stream kept in a memory buffer. Three numbers run through the
 * tests: the capacity from GetBufferSize, the data end from GetFileSize, and the position, which
 * reads, writes and seeks move. Reads and SeekEnd go by the capacity and not by the data end, so
 * many expected values look larger than the data written. Copies are compared with independent
 * streams, and StoredBytes gives the content as it is held in the buffer.
 */
#include "TQMemFile.h"
#include "StreamTestUtil.h"
#include "TQResultCodes.h"

#include <gtest/gtest.h>
#include <new>
#include <random>
#include <vector>

TEST(CTQMemFile, CreateAppliesTheMinimumsAndTheFixedName) {
    // Both sizes lie below the minimums and are raised, 100 to 4096 and 10 to 1024.
    CTQMemFile mem(false, 100, 10);
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetBufferSize(), 4096u);
    EXPECT_EQ(mem.GetGrowthStep(), 1024u);
    EXPECT_EQ(mem.Name(), u"MEMFILE"_qs);
    EXPECT_EQ(mem.GetFileSize(), 0);

    CTQMemFile closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.GetGrowthStep(), 4096u);
    // The read asks for no bytes and passes null, yet it throws like the others: whether the
    // stream is open is checked even when there is nothing to do.
    for (const auto& op : std::initializer_list<std::function<void()>>{
             [&] { closed.Write("x", 1); }, [&] { closed.Read(nullptr, 0); },
             [&] { closed.Seek(0, CTQFile::SeekBegin); }, [&] { closed.GetFileSize(); }})
        EXPECT_EQ(ThrownCode(op), TQErr::FileNotOpen);
}

TEST(CTQMemFile, WritingUpToTheCapacityGrowsTheBuffer) {
    CTQMemFile mem(false, 0, 0);
    // One byte short of the capacity. The next byte fills the buffer exactly, and that already
    // makes it grow by one step, so after a write the capacity stays above the position.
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
    // Filled with x so that the zeros expected after the ten digits must have come from the read.
    std::memset(buffer, 'x', sizeof buffer);
    // The count is 20 although only 10 bytes were written. A caller cannot find the end of the
    // data from a short read and has to use GetFileSize.
    EXPECT_EQ(mem.Read(buffer, 20), 20u);
    EXPECT_EQ(QByteArray(buffer, 20), QByteArray("0123456789") + QByteArray(10, '\0'));

    // From 4093 there are 4096 - 4093 = 3 bytes left; after that a read gives 0 and no exception.
    mem.Seek(4093, CTQFile::SeekBegin);
    EXPECT_EQ(mem.Read(buffer, 10), 3u);
    EXPECT_EQ(mem.Read(buffer, 10), 0u);
}

TEST(CTQMemFile, SeekCountsFromTheCapacityAndGrowsPastIt) {
    CTQMemFile mem(false, 0, 0);
    // The end is the capacity, 4096, not the data end, which is 0 here. Reaching the capacity
    // grows the buffer by a step, and the data end follows the position to 4096.
    mem.Seek(0, CTQFile::SeekEnd);
    int64_t pos = 0;
    mem.GetFilePosition(pos);
    EXPECT_EQ(pos, 4096);
    EXPECT_EQ(mem.GetBufferSize(), 4096u + 1024u);
    EXPECT_EQ(mem.GetFileSize(), 4096);

    // An unknown direction puts the position at 0 and ignores the offset; a target before the
    // start also ends at 0.
    mem.Seek(100, static_cast<CTQFile::ESeekDir>(9));
    mem.GetFilePosition(pos);
    EXPECT_EQ(pos, 0);
    mem.Seek(-5, CTQFile::SeekBegin);
    mem.GetFilePosition(pos);
    EXPECT_EQ(pos, 0);
    mem.Seek(10, CTQFile::SeekCurrent);
    // Cuts the data end from 4096 back to the position, 10.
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
    // The position itself would fit in 32 bits, but the capacity has to be larger than the
    // position and would not.
    EXPECT_THROW(mem.Seek(0xFFFFFFFFll, CTQFile::SeekBegin), std::bad_alloc);
    unchanged();
    // Added to the current position 3, this offset does not even fit in 64 bits; it must end in
    // the same exception and not wrap round to a small position.
    EXPECT_THROW(mem.Seek(std::numeric_limits<int64_t>::max(), CTQFile::SeekCurrent),
                 std::bad_alloc);
    unchanged();
}

TEST(CTQMemFile, ScrambledStreamHoldsScrambledBytesAndReadsPlain) {
    CTQMemFile mem(true, 0, 0);
    // The plain bytes are 01 02 03 04, low byte first. Each is stored combined with 0xA5 by
    // exclusive or: 01 gives a4, 02 gives a7, 03 gives a6 and 04 gives a1.
    mem << uint32_t(0x04030201);
    EXPECT_EQ(StoredBytes(mem).toHex(), QByteArray("a4a7a6a1"));
    mem.Rewind();
    uint32_t value = 0;
    mem >> value;
    EXPECT_EQ(value, 0x04030201u);
}

TEST(CTQMemFile, CopiesTakeTheDataTheCapacityAndTheState) {
    // Both sizes lie above the minimums and are taken as given, so the copy can be checked for
    // exactly these numbers.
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
    // Getting plain text here shows that the copy took over the scrambling as well as the
    // scrambled bytes.
    copy >> text;
    EXPECT_EQ(text, u"text"_qs);

    // Assigning a stream to itself must not release the buffer before copying from it.
    copy = copy;
    EXPECT_EQ(copy.GetFileSize(), mem.GetFileSize());
    const CTQMemFile closed;
    // The target stays open after taking over a closed stream, but has no capacity left.
    copy = closed;
    EXPECT_TRUE(copy.IsOpen());
    EXPECT_EQ(copy.GetBufferSize(), 0u);
}

// A copy allocates only the data, yet reads, writes, seeks and grows as a stream holding
// the same data with zeros after it; nothing it does reaches the original.
TEST(CTQMemFile, ACopyOfTheDataBehavesAsTheWholeStream) {
    // A fixed seed gives the same sequence in every run, so a failing round and operation can be
    // repeated.
    std::mt19937 random(114);
    // Gives 0 to n - 1, and n must not be 0; callers with a size that may be 0 add 1 to it.
    const auto some = [&](uint32_t n) { return uint32_t(random() % n); };
    for (int round = 0; round < 60; ++round) {
        const uint32_t initial = 4096 + some(3000);
        const uint32_t step = 1024 + some(3000);
        std::vector<unsigned char> data(some(5000));
        for (unsigned char& byte : data)
            byte = static_cast<unsigned char>(random());
        // The added 1 also allows the position right at the data end.
        const uint32_t at = some(uint32_t(data.size()) + 1);
        // The twin holds the same data in a stream of its own, zeros after it.
        const auto fill = [&](CTQMemFile& stream) {
            stream.Write(data.data(), uint32_t(data.size()));
            stream.Seek(at, CTQFile::SeekBegin);
        };
        CTQMemFile original(false, initial, step);
        fill(original);
        // Taken before the copy exists, for the check at the end of the round that work on the
        // copy did not change the original.
        const QByteArray before = StoredBytes(original);
        const uint32_t capacity = original.GetBufferSize();
        CTQMemFile copy(original);
        CTQMemFile twin(false, initial, step);
        fill(twin);
        for (int op = 0; op < 40; ++op) {
            const uint32_t n = some(3000);
            std::vector<unsigned char> bytes(n);
            for (unsigned char& byte : bytes)
                byte = static_cast<unsigned char>(random());
            switch (some(6)) {
            case 0:
                copy.Write(bytes.data(), n);
                twin.Write(bytes.data(), n);
                break;
            case 1: {
                // From the start, or back from the capacity's end.
                const bool fromEnd = n % 2 == 1;
                // The backward offset goes from 0 to the whole capacity, so the target is never
                // before the start. The forward offset can reach 8998, past the initial capacity,
                // so some seeks make the buffer grow.
                const int64_t offset = fromEnd ? -int64_t(some(copy.GetBufferSize() + 1)) : int64_t(n + some(6000));
                const CTQFile::ESeekDir dir = fromEnd ? CTQFile::SeekEnd : CTQFile::SeekBegin;
                copy.Seek(offset, dir);
                twin.Seek(offset, dir);
                break;
            }
            case 2: {
                // The two buffers start with different bytes, so a read that counts bytes it did
                // not deliver makes them unequal.
                std::vector<unsigned char> fromCopy(n, 0xAA), fromTwin(n, 0x55);
                const uint32_t got = copy.Read(fromCopy.data(), n);
                ASSERT_EQ(got, twin.Read(fromTwin.data(), n));
                // Only the bytes counted as read are compared; the rest still hold the different
                // fill values.
                fromCopy.resize(got);
                fromTwin.resize(got);
                int64_t p = 0;
                copy.GetFilePosition(p);
                EXPECT_EQ(fromCopy, fromTwin) << "round " << round << " op " << op << " at " << p;
                break;
            }
            case 3:
                copy.SetEndOfFile();
                twin.SetEndOfFile();
                break;
            case 4:
                copy.Rewind();
                twin.Rewind();
                break;
            default: {
                // The size can exceed the capacity, so GetBuffer is tried both with and without
                // growth. All requested bytes are compared, including the zeros behind the data.
                const uint32_t size = n + some(capacity + 2000);
                const unsigned char* a = copy.GetBuffer(size);
                const unsigned char* b = twin.GetBuffer(size);
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(a), size),
                          QByteArray(reinterpret_cast<const char*>(b), size));
                break;
            }
            }
            int64_t copyPos = 0, twinPos = 0;
            copy.GetFilePosition(copyPos);
            twin.GetFilePosition(twinPos);
            // Once the two streams differ in position or size, later steps would only repeat the
            // error, so the test stops here.
            ASSERT_EQ(copyPos, twinPos) << "round " << round << " op " << op;
            ASSERT_EQ(copy.GetFileSize(), twin.GetFileSize());
            ASSERT_EQ(copy.GetBufferSize(), twin.GetBufferSize());
        }
        EXPECT_EQ(StoredBytes(copy), StoredBytes(twin));
        EXPECT_EQ(StoredBytes(original), before);
        EXPECT_EQ(original.GetBufferSize(), capacity);
    }
}

// Bytes a shorter record left behind the data end are not copied: the copy reads zeros.
TEST(CTQMemFile, ACopyLeavesTheBytesBehindTheDataEnd) {
    CTQMemFile mem(false, 4096, 4096);
    mem.Write("LONGRECORD", 10);
    mem.Rewind();
    // The data end is now 0 but the ten letters are still in the buffer. After "AB" is written,
    // "NGRECORD" remains behind the data end of mem.
    mem.SetEndOfFile();
    mem.Write("AB", 2);
    CTQMemFile copy(mem);
    EXPECT_EQ(StoredBytes(copy), QByteArray("AB"));
    EXPECT_EQ(copy.GetBufferSize(), 4096u);
    char tail[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The copy also took over position 2, so these are the eight places where mem still holds
    // "NGRECORD".
    ASSERT_EQ(copy.Read(tail, 8), 8u);
    EXPECT_EQ(QByteArray(tail, 8), QByteArray(8, '\0'));
    copy = mem;
    EXPECT_EQ(StoredBytes(copy), QByteArray("AB"));
}

TEST(CTQMemFile, LoadingThroughSetSizeAndGetBuffer) {
    CTQMemFile mem;
    // Opens the closed stream with exactly 6 bytes; the minimum of 4096 does not apply on this
    // path.
    mem.SetSize(6);
    EXPECT_TRUE(mem.IsOpen());
    // The bytes are what the stream's own string format expects: a 4-byte length, low byte first,
    // here 2, and then "AB". They go straight into the buffer without passing through Write.
    std::memcpy(mem.GetBuffer(), "\x02\0\0\0AB", 6);
    mem.Rewind();
    std::string text;
    mem >> text;
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(mem.GetBufferSize(), 6u);

    // The capacity becomes exactly 100 with no growth step added, and the data end stays at 6. The
    // returned pointer is the one to use from here on.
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
    // Close gives up the buffer, so a pointer fetched earlier must not be used any more.
    EXPECT_EQ(mem.GetBuffer(), nullptr);
}

TEST(CTQMemFile, ManySmallWritesKeepEveryByte) {
    CTQMemFile mem(false, 0, 0);
    // 200000 values of 4 bytes make 800000 bytes, which forces the buffer to grow from 4096 with
    // the existing data carried over. Each value is its own index, so a lost or shifted block
    // shows at the first wrong one.
    for (uint32_t i = 0; i < 200000; ++i)
        mem << i;
    EXPECT_EQ(mem.GetFileSize(), 800000);
    // Only a lower bound, as the test does not fix how far the buffer grows ahead of the data.
    EXPECT_GE(mem.GetBufferSize(), 800000u);
    mem.Rewind();
    for (uint32_t i = 0; i < 200000; ++i) {
        uint32_t v = 0;
        mem >> v;
        // Stops at the first difference, because one shifted byte would make nearly all later
        // values wrong.
        ASSERT_EQ(v, i);
    }
}
