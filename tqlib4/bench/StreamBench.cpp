// Writing and reading mixed records through the memory stream, beside a hand-written
// memcpy of the same bytes.

#include "TQMemFile.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

constexpr int kRecords = 1000000;

// Built once, so formatting stays out of the loops. Entry 7 is "name-0007-abcdefghij": the pattern
// gives 22 characters and is cut to 20, the length kRecordBytes counts on. The 1024 entries let a
// record number be masked with 1023.
const std::vector<QString>& Texts() {
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        for (int i = 0; i < 1024; ++i)
            t.push_back(QStringLiteral("name-%1-abcdefghijkl").arg(i, 4, 10, QChar(u'0')).left(20));
        return t;
    }();
    return texts;
}

// int32 + double + marker + length + 20 UTF-16 units.
constexpr size_t kRecordBytes = 4 + 8 + 4 + 4 + 40;

void WriteRecords(CTQMemFile& mem) {
    const auto& texts = Texts();
    // Record 1025, for example, is the integer 1025, the double 512.5 and text 1, since 1025 &
    // 1023 is 1.
    for (int i = 0; i < kRecords; ++i)
        mem << int32_t(i) << double(i) * 0.5 << texts[i & 1023];
}

void MemFileWrite(benchmark::State& state) {
    for (auto _ : state) {
        // A new stream in each round, so the growth of its buffer is part of the time.
        CTQMemFile mem(false, 0, 0);
        WriteRecords(mem);
        benchmark::DoNotOptimize(mem.GetBuffer());
    }
    // 1,000,000 records of 60 bytes make 60,000,000 bytes a round. Each benchmark here reports the
    // same figure, which keeps their rates comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * kRecordBytes);
}

// Writing again into a stream whose buffer has already grown: the encoding alone.
void MemFileRewrite(benchmark::State& state) {
    CTQMemFile mem(false, 0, 0);
    WriteRecords(mem);
    for (auto _ : state) {
        // Back to the start, so that each round overwrites the same records instead of adding to
        // them.
        mem.Rewind();
        WriteRecords(mem);
        benchmark::DoNotOptimize(mem.GetBuffer());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * kRecordBytes);
}

void MemFileRead(benchmark::State& state) {
    CTQMemFile mem(false, 0, 0);
    WriteRecords(mem);
    for (auto _ : state) {
        mem.Rewind();
        int32_t n = 0;
        double d = 0;
        QString text;
        for (int i = 0; i < kRecords; ++i) {
            // The fields must be read in the order and with the types that WriteRecords used.
            mem >> n >> d >> text;
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * kRecordBytes);
}

// The same bytes copied field by field into and out of a preallocated buffer.
void MemcpyWrite(benchmark::State& state) {
    const auto& texts = Texts();
    std::vector<unsigned char> buffer(kRecords * kRecordBytes);
    for (auto _ : state) {
        unsigned char* at = buffer.data();
        for (int i = 0; i < kRecords; ++i) {
            const int32_t n = i;
            const double d = double(i) * 0.5;
            const QString& text = texts[i & 1023];
            // The marker goes to offset 12 and the length, in UTF-16 units and not bytes, to
            // offset 16; the text follows at 20.
            const uint32_t header[2] = {0xFFFFFFFF, uint32_t(text.size())};
            std::memcpy(at, &n, 4);
            std::memcpy(at + 4, &d, 8);
            std::memcpy(at + 12, header, 8);
            std::memcpy(at + 20, text.constData(), 2 * size_t(text.size()));
            // With 20 units this advances 20 + 40 = 60 bytes, which is kRecordBytes, so the last
            // record ends exactly at the end of the buffer.
            at += 20 + 2 * text.size();
        }
        benchmark::DoNotOptimize(buffer.data());
        // Makes the compiler treat the written bytes as read, so it cannot drop the copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * kRecordBytes);
}

void MemcpyRead(benchmark::State& state) {
    CTQMemFile mem(false, 0, 0);
    WriteRecords(mem);
    // Fetched after the last write; nothing changes the stream from here on, so the pointer holds
    // for all rounds.
    const unsigned char* buffer = mem.GetBuffer();
    for (auto _ : state) {
        const unsigned char* at = buffer;
        for (int i = 0; i < kRecords; ++i) {
            int32_t n;
            double d;
            uint32_t header[2];
            std::memcpy(&n, at, 4);
            std::memcpy(&d, at + 4, 8);
            std::memcpy(header, at + 12, 8);
            // Skips filling the new string, as the copy below overwrites all of its units.
            QString text(qsizetype(header[1]), Qt::Uninitialized);
            std::memcpy(text.data(), at + 20, 2 * size_t(header[1]));
            at += 20 + 2 * header[1];
            benchmark::DoNotOptimize(text.constData());
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * kRecordBytes);
}

// One memcpy of the whole byte image: the floor for any writer.
void MemcpyWhole(benchmark::State& state) {
    CTQMemFile mem(false, 0, 0);
    WriteRecords(mem);
    // The vector is zero-filled here, before the timing starts, so the loop measures the copy
    // alone.
    std::vector<unsigned char> copy(size_t(mem.GetFileSize()));
    for (auto _ : state) {
        std::memcpy(copy.data(), mem.GetBuffer(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecords * kRecordBytes);
}

} // namespace

BENCHMARK(MemFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(MemFileRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(MemFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyRead)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyWhole)->Unit(benchmark::kMillisecond);
