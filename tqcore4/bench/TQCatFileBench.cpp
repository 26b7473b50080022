// The catalog loads and stores every file record through a memory stream; a database of
// 1,000,000 files must do that in well under a second and keep the records small.

#include "TQCatFile.h"
#include "TQMemFile.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

constexpr uint32_t kRecords = 1'000'000;

std::vector<CTQCatFile> MakeRecords() {
    std::vector<CTQCatFile> records;
    records.reserve(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i) {
        records.emplace_back(i + 1, QStringLiteral("IMG_%1.JPG").arg(i, 7, 10, QChar(u'0')),
                             i / 500 + 1);
        auto& d = records.back().Properties();
        d.Width = 6000;
        d.Height = 4000;
        d.FileSize = 8'000'000 + i;
        d.CRC = i * 2654435761u;
    }
    return records;
}

const std::vector<CTQCatFile>& Records() {
    static const std::vector<CTQCatFile> records = MakeRecords();
    return records;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Writes every record into one memory stream and reads them all back.
void BM_FileRecordsThroughMemFile(benchmark::State& state) {
    const auto& records = Records();
    std::vector<CTQCatFile> read(kRecords);
    uint64_t bytes = 0;
    for (auto _ : state) {
        CTQMemFile file(false, 128u << 20, 1u << 20);
        for (const auto& r : records)
            file << r;
        bytes = uint64_t(file.GetFileSize());
        file.Rewind();
        for (auto& r : read)
            file >> r;
        benchmark::DoNotOptimize(read.back().Properties().CRC);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
    state.counters["stored_bytes_per_record"] = double(bytes) / kRecords;
}

// The floor: the same stored bytes of each record copied out and back with memcpy.
void BM_FileRecordsMemcpy(benchmark::State& state) {
    CTQMemFile stored(false, 128u << 20, 1u << 20);
    std::vector<uint32_t> sizes;
    for (const auto& r : Records()) {
        const int64_t before = stored.GetFileSize();
        stored << r;
        sizes.push_back(uint32_t(stored.GetFileSize() - before));
    }
    const unsigned char* source = stored.GetBuffer();
    std::vector<unsigned char> buffer(size_t(stored.GetFileSize()));
    std::vector<std::array<unsigned char, 128>> back(kRecords);
    for (auto _ : state) {
        size_t at = 0;
        for (uint32_t i = 0; i < kRecords; ++i) {
            std::memcpy(buffer.data() + at, source + at, sizes[i]);
            at += sizes[i];
        }
        at = 0;
        for (uint32_t i = 0; i < kRecords; ++i) {
            std::memcpy(back[i].data(), buffer.data() + at, sizes[i]);
            at += sizes[i];
        }
        benchmark::DoNotOptimize(back.back()[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

// The memory one file record takes in memory: the object and its name, loaded as the
// catalog loads it.
void BM_FileRecordMemory(benchmark::State& state) {
    CTQMemFile file(false, 128u << 20, 1u << 20);
    for (const auto& r : Records())
        file << r;
    double perRecord = 0;
    for (auto _ : state) {
        std::vector<CTQCatFile> loaded(kRecords);
        file.Rewind();
        const size_t before = HeapInUse();
        for (auto& r : loaded)
            file >> r;
        perRecord = sizeof(CTQCatFile) + double(HeapInUse() - before) / kRecords;
        benchmark::DoNotOptimize(loaded.data());
    }
    state.counters["object_bytes"] = sizeof(CTQCatFile);
    state.counters["bytes_per_record"] = perRecord;
}

} // namespace

BENCHMARK(BM_FileRecordsThroughMemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRecordsMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRecordMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
