// Set algebra and counting on 1,000,000-bit vectors beside the same loops over plain
// uint64_t arrays.

#include "BitVector.h"

#include <benchmark/benchmark.h>
#include <bit>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kBits = 1000000;
constexpr size_t kWords = (kBits + 63) / 64;

std::vector<uint64_t> RandomWords(uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<uint64_t> words(kWords);
    for (auto& w : words)
        w = rng();
    words.back() &= (uint64_t(1) << (kBits % 64)) - 1;
    return words;
}

CBitVector AsVector(const std::vector<uint64_t>& words) {
    return CBitVector(reinterpret_cast<const char*>(words.data()), kBits / 8, kBits);
}

template <class Op> void Raw(benchmark::State& state, Op op) {
    auto a = RandomWords(1);
    const auto b = RandomWords(2);
    for (auto _ : state) {
        op(a.data(), b.data());
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}

template <class Op> void Vec(benchmark::State& state, Op op) {
    CBitVector a = AsVector(RandomWords(1));
    const CBitVector b = AsVector(RandomWords(2));
    for (auto _ : state) {
        op(a, b);
        benchmark::DoNotOptimize(a.GetList());
        benchmark::ClobberMemory();
    }
}

[[gnu::target_clones("popcnt", "default")]] uint64_t RawCount(const uint64_t* a) {
    uint64_t n = 0;
    for (size_t k = 0; k < kWords; ++k)
        n += static_cast<uint64_t>(std::popcount(a[k]));
    return n;
}

void RawAnd(benchmark::State& s) {
    Raw(s, [](uint64_t* a, const uint64_t* b) {
        for (size_t k = 0; k < kWords; ++k)
            a[k] &= b[k];
    });
}
void VecAnd(benchmark::State& s) {
    Vec(s, [](CBitVector& a, const CBitVector& b) { a &= b; });
}
void RawOr(benchmark::State& s) {
    Raw(s, [](uint64_t* a, const uint64_t* b) {
        for (size_t k = 0; k < kWords; ++k)
            a[k] |= b[k];
    });
}
void VecOr(benchmark::State& s) {
    Vec(s, [](CBitVector& a, const CBitVector& b) { a |= b; });
}
void RawNot(benchmark::State& s) {
    Raw(s, [](uint64_t* a, const uint64_t*) {
        for (size_t k = 0; k < kWords; ++k)
            a[k] = ~a[k];
        a[kWords - 1] &= (uint64_t(1) << (kBits % 64)) - 1;
    });
}
void VecNot(benchmark::State& s) {
    Vec(s, [](CBitVector& a, const CBitVector&) { ~a; });
}
void RawCountBits(benchmark::State& s) {
    Raw(s, [](uint64_t* a, const uint64_t*) { benchmark::DoNotOptimize(RawCount(a)); });
}
void VecCountBits(benchmark::State& s) {
    Vec(s, [](CBitVector& a, const CBitVector&) { benchmark::DoNotOptimize(a.Count()); });
}

} // namespace

BENCHMARK(RawAnd);
BENCHMARK(VecAnd);
BENCHMARK(RawOr);
BENCHMARK(VecOr);
BENCHMARK(RawNot);
BENCHMARK(VecNot);
BENCHMARK(RawCountBits);
BENCHMARK(VecCountBits);
