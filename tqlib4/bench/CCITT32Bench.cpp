/*
 * Measures CRC-32 throughput over one pseudo-random 64 MiB buffer, once through CCCITT32 and once
 * through zlib. Both benchmarks fetch the same buffer before their timed loops, so building it is
 * not counted and the two rates compare directly.
 */
#include "CCITT32.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace {

constexpr uint32_t kBufferSize = 64u << 20;

const std::vector<unsigned char>& Buffer() {
    static const std::vector<unsigned char> buffer = [] {
        std::vector<unsigned char> b(kBufferSize);
        uint32_t x = 2463534242u;
        for (auto& byte : b) {
            // One xorshift step per byte. The state must not start at zero, which would yield
            // nothing but zeros; the fixed seed gives the same bytes in every run.
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            byte = static_cast<unsigned char>(x);
        }
        return b;
    }();
    return buffer;
}

// The CRC of a 64 MiB buffer through the system's calculator ...
void BM_CalcBlockCRC(benchmark::State& state) {
    const auto& data = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(CCCITT32::CalcBlockCRC(data.data(), 0, kBufferSize));
    state.SetBytesProcessed(int64_t(state.iterations()) * kBufferSize);
}

// ... and through zlib's own routine, the reference it must keep pace with.
void BM_ZlibCrc32(benchmark::State& state) {
    const auto& data = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), kBufferSize));
    state.SetBytesProcessed(int64_t(state.iterations()) * kBufferSize);
}

} // namespace

BENCHMARK(BM_CalcBlockCRC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);
