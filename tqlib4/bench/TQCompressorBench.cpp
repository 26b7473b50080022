// Compressing the small records a scan stores for every file (a similarity record, a
// thumbnail) one after another on one thread: the compressor, which keeps its deflate
// state between buffers, against zlib's one-shot compress2, which makes and frees one for
// each buffer; both at the level the blob store uses.
#include "TQCompressor.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace {

// Bytes with the repeats of image rows: a pattern with a little noise.
std::vector<unsigned char> Record(size_t size) {
    std::vector<unsigned char> bytes(size);
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<unsigned char>(i % 97 + (x & 7));
    }
    return bytes;
}

// Compresses the record of the benchmark's size with `compress` (source, destination,
// the room in it) over and over.
template <typename Compress>
void CompressRecords(benchmark::State& state, Compress compress) {
    const std::vector<unsigned char> src = Record(size_t(state.range(0)));
    std::vector<unsigned char> dst(src.size() + 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(compress(src, dst.data(), uint32_t(dst.size())));
    state.SetItemsProcessed(state.iterations());
}

void BM_CompressBuffer(benchmark::State& state) {
    CompressRecords(state, [](const std::vector<unsigned char>& src, unsigned char* dst, uint32_t room) {
        return CTQCompressor::CompressBuffer(src.data(), uint32_t(src.size()), dst, room, 1);
    });
}
BENCHMARK(BM_CompressBuffer)->Arg(1601)->Arg(6144);

void BM_ZlibCompress2(benchmark::State& state) {
    CompressRecords(state, [](const std::vector<unsigned char>& src, unsigned char* dst, uint32_t room) {
        uLongf length = room;
        return compress2(dst, &length, src.data(), uLong(src.size()), 1);
    });
}
BENCHMARK(BM_ZlibCompress2)->Arg(1601)->Arg(6144);

} // namespace
