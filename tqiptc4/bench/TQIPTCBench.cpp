// The IPTC record read from the benchmark's camera JPEGs against exiv2 -pi printing the
// same datasets in one run, and ten datasets written into copies of them (ours with
// fsync and rename) against exiv2 -M setting the same ten. Run by hand in a Release build.
#include "TQIPTC.h"

#include "TQBenchFiles.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using namespace benchfiles;

constexpr int kWrittenFiles = 200;

// Dataset name and text. Both write benchmarks put "Iptc.Application2." before the name, so one
// table keeps their work the same.
const char* const kDatasets[][2] = {
    {"ObjectName", "Title"}, {"Headline", "Headline"},  {"Caption", "A caption"},
    {"City", "Paris"},       {"CountryName", "France"}, {"Byline", "Photographer"},
    {"Credit", "Credit"},    {"Source", "Source"},      {"Copyright", "(c) Bench"},
    {"Keywords", "bench"},
};

// Throws instead of returning a status, so no time is reported for a record without its
// descriptors.
void Initialize(CIPTC& record, const QTemporaryDir& user) {
    if (record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), user.path()) != CIPTC::eOK)
        throw std::runtime_error("descriptor file missing");
}

// Copies of the first files, rewritten before every timed pass.
std::vector<QString> Copies(const QTemporaryDir& folder) {
    std::vector<QString> copies;
    // A folder with fewer files sets the limit: 50 JPEGs give 50 copies.
    for (int i = 0; i < kWrittenFiles && i < int(Files().size()); ++i) {
        copies.push_back(folder.filePath(QString("w%1.jpg").arg(i)));
        // QFile::copy does not overwrite, so without the removal a second pass would get the files
        // already edited by the first.
        QFile::remove(copies.back());
        QFile::copy(Files()[size_t(i)], copies.back());
    }
    return copies;
}

void BM_ReadIPTCBlob(benchmark::State& state) {
    // Fetched before the loop, so creating the JPEGs on the first call is not timed.
    const auto& paths = Files();
    const QTemporaryDir user;
    CIPTC record;
    Initialize(record, user);
    CIPTC::SIPTCFormatInfo info;
    for (auto _ : state)
        for (const QString& path : paths)
            benchmark::DoNotOptimize(record.ReadIPTCBlob(path, info));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_ReadIPTCBlob)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Exiv2PrintIptc(benchmark::State& state) {
    const auto& paths = Files();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunTool({"-pi"}, paths));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
// The work runs in a child process, whose CPU time is not counted here, so wall-clock time is the
// one to compare.
BENCHMARK(BM_Exiv2PrintIptc)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteTenDatasets(benchmark::State& state) {
    const QTemporaryDir user;
    const QTemporaryDir folder;
    CIPTC record;
    Initialize(record, user);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QString> copies = Copies(folder);
        state.ResumeTiming();
        for (const QString& path : copies) {
            // A new info for each file: the read fills it and the write below takes it, so nothing
            // passes from one file to the next.
            CIPTC::SIPTCFormatInfo info;
            record.ReadIPTCBlob(path, info);
            for (const auto& [key, text] : kDatasets) {
                // The key turns the name into the dataset number that SetField takes, for example
                // ObjectName into 5.
                const Exiv2::IptcKey iptcKey(std::string("Iptc.Application2.") + key);
                CTQProperty value;
                value.SetString(QString::fromLatin1(text));
                record.SetField(iptcKey.tag(), value, true);
            }
            benchmark::DoNotOptimize(record.WriteIPTCBlob(path, info));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWrittenFiles);
}
// Waiting for the disk uses almost no CPU time, so only real time shows the cost of the sync.
BENCHMARK(BM_WriteTenDatasets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Exiv2ModifyTen(benchmark::State& state) {
    const QTemporaryDir folder;
    std::vector<std::string> arguments;
    // Each command is a single argument and no shell splits it, so a text with a blank such as "A
    // caption" needs no quotes. The first one reads "-Mset Iptc.Application2.ObjectName String
    // Title".
    for (const auto& [key, text] : kDatasets)
        arguments.push_back(std::string("-Mset Iptc.Application2.") + key + " String " + text);
    // The modify action has to follow the options and precede the file names, which RunTool()
    // appends.
    arguments.push_back("mo");
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QString> copies = Copies(folder);
        state.ResumeTiming();
        // Starting the process is timed too, once per pass for all the copies.
        benchmark::DoNotOptimize(RunTool(arguments, copies));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWrittenFiles);
}
BENCHMARK(BM_Exiv2ModifyTen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
