#include "TQChunkCompressor.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Chunk = CTQChunkCompressor::ChunkBytes;

// A record as a folder's is laid out: a head of text, a list of ascending 32-bit OIDs
// and a short tail.
struct SRecord {
    std::string Head = "head of the record";
    std::vector<uint32_t> List;
    std::string Tail = "tail";

    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> bytes(Head.begin(), Head.end());
        const size_t at = bytes.size();
        bytes.resize(at + List.size() * 4);
        if (!List.empty())
            std::memcpy(bytes.data() + at, List.data(), List.size() * 4);
        bytes.insert(bytes.end(), Tail.begin(), Tail.end());
        return bytes;
    }
    uint32_t RunBegin() const { return uint32_t(Head.size()); }
    uint32_t RunEnd() const { return uint32_t(Head.size() + List.size() * 4); }
    void Grow(size_t count) {
        for (size_t i = 0; i < count; ++i)
            List.push_back(1000 + uint32_t(List.size()));
    }
};

std::vector<unsigned char> Inflate(const std::vector<unsigned char>& stream, size_t size) {
    std::vector<unsigned char> out(size + 1);
    uint32_t length = uint32_t(out.size());
    EXPECT_EQ(CTQCompressor::UnCompressBuffer(stream.data(), uint32_t(stream.size()), out.data(), length),
              CTQCompressor::Ok);
    out.resize(length);
    return out;
}

// Compresses with the kept compressor and with a new one: the stream inflates to the
// record, and equals the new compressor's, so a kept chunk never stands for other bytes.
void ExpectCompresses(CTQChunkCompressor& kept, const std::vector<unsigned char>& bytes,
                      uint32_t runBegin, uint32_t runEnd, int level = 1) {
    std::vector<unsigned char> stream;
    ASSERT_EQ(kept.Compress(bytes.data(), uint32_t(bytes.size()), runBegin, runEnd, level, stream),
              CTQCompressor::Ok);
    EXPECT_EQ(Inflate(stream, bytes.size()), bytes);
    std::vector<unsigned char> fresh;
    ASSERT_EQ(CTQChunkCompressor().Compress(bytes.data(), uint32_t(bytes.size()), runBegin, runEnd,
                                            level, fresh),
              CTQCompressor::Ok);
    EXPECT_EQ(stream, fresh);
}

} // namespace

// A list grown past one chunk, several and in between, each stored again as a scan's
// commits store a folder; then changed where chunks were kept.
TEST(CTQChunkCompressor, AGrowingListInflatesToEachRecordAndKeptChunksFollowChanges) {
    CTQChunkCompressor kept;
    SRecord record;
    const struct {
        const char* what;
        std::function<void(SRecord&)> change;
    } steps[] = {
        {"one chunk less one OID", [](SRecord& r) { r.Grow(Chunk / 4 - 1); }},
        {"exactly one chunk", [](SRecord& r) { r.Grow(1); }},
        {"one OID more", [](SRecord& r) { r.Grow(1); }},
        {"three chunks and a half", [](SRecord& r) { r.Grow(Chunk / 8 * 5 - 1); }},
        {"fifty more", [](SRecord& r) { r.Grow(50); }},
        {"the head changes", [](SRecord& r) { r.Head = "another, longer head of the record"; }},
        {"the tail changes", [](SRecord& r) { r.Tail = "a longer tail than before"; }},
        {"an OID in the first chunk changes", [](SRecord& r) { r.List[10] = 7; }},
        {"an OID in the second chunk goes", [](SRecord& r) { r.List.erase(r.List.begin() + Chunk / 4 + 3); }},
        {"the list shrinks below two chunks", [](SRecord& r) { r.List.resize(Chunk / 4 + 100); }},
        {"the list grows again", [](SRecord& r) { r.Grow(Chunk / 2); }},
        {"the list is emptied", [](SRecord& r) { r.List.clear(); }},
        {"the list grows from nothing", [](SRecord& r) { r.Grow(Chunk); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(record);
        ExpectCompresses(kept, record.Bytes(), record.RunBegin(), record.RunEnd());
    }
}

TEST(CTQChunkCompressor, ChunkedStreamsInflateAtEveryLevel) {
    CTQChunkCompressor kept;
    SRecord record;
    std::mt19937 random(7);
    for (int i = 0; i < 3 * int(Chunk / 4); ++i)
        record.List.push_back(random());
    for (int level : {1, 0, 6, 9, 1}) {
        SCOPED_TRACE(level);
        ExpectCompresses(kept, record.Bytes(), record.RunBegin(), record.RunEnd(), level);
    }
}

// Below one chunk of run, or with a run that does not lie in the record, the record is
// compressed whole: the same stream as the plain compressor's.
TEST(CTQChunkCompressor, ShortOrMisplacedRunsCompressWhole) {
    SRecord record;
    record.Grow(2 * Chunk / 4);
    const std::vector<unsigned char> bytes = record.Bytes();
    const uint32_t size = uint32_t(bytes.size());
    std::vector<unsigned char> plain(size + 1024);
    uint32_t plainLength = uint32_t(plain.size());
    ASSERT_EQ(CTQCompressor::CompressBuffer(bytes.data(), size, plain.data(), plainLength, 1), CTQCompressor::Ok);
    plain.resize(plainLength);
    const struct {
        uint32_t begin, end;
    } runs[] = {{0, Chunk - 1}, {100, 100}, {size, size + Chunk}, {Chunk + 10, 10}, {0, size + 1}};
    for (const auto& run : runs) {
        SCOPED_TRACE(std::to_string(run.begin) + ".." + std::to_string(run.end));
        std::vector<unsigned char> stream;
        CTQChunkCompressor compressor;
        ASSERT_EQ(compressor.Compress(bytes.data(), size, run.begin, run.end, 1, stream), CTQCompressor::Ok);
        EXPECT_EQ(stream, plain);
    }
    std::vector<unsigned char> whole;
    ASSERT_EQ(CTQChunkCompressor().Compress(bytes.data(), size, 0, size, 1, whole), CTQCompressor::Ok);
    EXPECT_EQ(Inflate(whole, size), bytes);
}
