// The editor's load against the document engine's load of the same files in the same run,
// and the stored-resolution query against a bare header read of Qt's image reader.
#include "ImgFixtures.h"
#include "TQImgEngine.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 200;
// Distinct photos behind the 200 names (hard links), so the set stays a few hundred MB.
constexpr int kDistinct = 4;
// Split over 1000 folders of 1000 names, half of them PNG and half JPEG, since the small originals
// alternate between the two types.
constexpr int kEntries = 1000000;
// Copies of each small fixture, so 32 originals with a link count of their own. In a folder of
// 1000 names an original is used 31 or 32 times, which makes at most 32000 links over the 1000
// folders, below the limit; with the two fixtures alone it would be 500000 each.
constexpr int kSmallCopies = 16;

// The lists hold paths inside `folder`, which QTemporaryDir deletes together with its content when
// it is destroyed. The paths are therefore good only as long as this record lives.
struct SBenchFiles {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tqimg4_bench_XXXXXX")};
    std::vector<QString> jpegs;
    std::vector<QString> tiffs;
    std::vector<QString> entries;
};

QImage Photo(int seed) {
    // Each seed writes its own value at its own byte offset into every seventh row, so seed 2 puts
    // 80 at byte 6. The offset stays far inside a row for the few seeds in use.
    QImage image = fixtures::Pattern(6000, 4000);
    for (int y = 0; y < image.height(); y += 7)
        image.scanLine(y)[seed * 3] = uchar(seed * 40);
    return image;
}

// `count` names in `folder`, hard links cycling over the originals.
std::vector<QString> Linked(const QString& folder, const std::vector<QString>& originals, int count) {
    QDir().mkpath(folder);
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) {
        // `originals` must not be empty, as its size is the divisor here. With 4 originals and 200
        // names each original gets 50 links. Links cannot cross file systems, so `folder` has to
        // lie on the same one as the originals.
        const QString& original = originals[size_t(i) % originals.size()];
        const QString name = QStringLiteral("%1/%2.%3").arg(folder).arg(i).arg(QFileInfo(original).suffix());
        // A name whose link fails is left out, so the result can be shorter than `count` but holds
        // no path without a file behind it.
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(name).constData()) == 0)
            names.push_back(name);
    }
    return names;
}

const SBenchFiles& Files() {
    // Built by the first call and kept until the program ends, which also keeps the temporary
    // folder on disk for all the benchmarks here.
    static const SBenchFiles files = [] {
        SBenchFiles made;
        const QString root = made.folder.path();
        std::vector<QString> jpegs, tiffs;
        for (int i = 0; i < kDistinct; ++i) {
            LBitmap bitmap;
            bitmap.SetImage(Photo(i));
            CTQImgEngine::SSaveFileInfo info;
            info.BitsPerPixel = 24;
            info.SaveFlags = CTQImgEngine::SaveOverwrite;
            // The engine's own table maps JPEG to kit format 10 and TIFF to 17. The TIFF save
            // below reuses the record and changes this one field.
            info.FileFormat = 10;
            info.QualityFactor = 25;
            jpegs.push_back(QStringLiteral("%1/photo%2.jpg").arg(root).arg(i));
            CTQImgEngine::SaveImage(bitmap, jpegs.back(), info);
            info.FileFormat = 17;
            tiffs.push_back(QStringLiteral("%1/photo%2.tif").arg(root).arg(i));
            CTQImgEngine::SaveImage(bitmap, tiffs.back(), info);
        }
        made.jpegs = Linked(root + QStringLiteral("/jpeg"), jpegs, kFiles);
        made.tiffs = Linked(root + QStringLiteral("/tiff"), tiffs, kFiles);
        // Small fixtures for the header reads, of types Qt's reader knows without plug-ins.
        const QString smallPng = root + QStringLiteral("/small.png");
        fixtures::Pattern(64, 48).save(smallPng, "PNG");
        const QString smallJpeg = root + QStringLiteral("/small.jpg");
        QFile jpeg(smallJpeg);
        jpeg.open(QIODevice::WriteOnly);
        jpeg.write(fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
        // Closing writes out what is still buffered; the copies made below would otherwise miss
        // bytes.
        jpeg.close();
        // A file takes at most 65000 links on ext4: copies share the entries out.
        std::vector<QString> small;
        for (int copy = 0; copy < kSmallCopies; ++copy)
            for (const QString& original : {smallPng, smallJpeg}) {
                // The suffix is carried over from the original, and Linked() carries it on to the
                // links, so each name still tells its type.
                small.push_back(QStringLiteral("%1/small%2.%3").arg(root).arg(copy).arg(QFileInfo(original).suffix()));
                QFile::copy(original, small.back());
            }
        for (int d = 0; d < kEntries / 1000; ++d) {
            const std::vector<QString> names =
                Linked(QStringLiteral("%1/entries/%2").arg(root).arg(d), small, 1000);
            made.entries.insert(made.entries.end(), names.begin(), names.end());
        }
        return made;
    }();
    return files;
}

const std::vector<QString>& Set(int64_t which) { return which == 0 ? Files().jpegs : Files().tiffs; }

// Arguments: 0 JPEG / 1 TIFF, and the reduction (0 full size, else a box of 1600 x 1200).
void BM_LoadImageForProcessing(benchmark::State& state) {
    const CTQImgEngine engine;
    // The engine uses this one number for both sides of the box, so a reduced run asks for 1600 x
    // 1600 here, while BM_LoadImageW passes 1600 and 1200.
    const int size = state.range(1) ? 1600 : 0;
    for (auto _ : state) {
        for (const QString& path : Set(state.range(0))) {
            CTQImgBitmap bitmap;
            STQImgFileInfo info;
            int pages = 0;
            // No checksum is asked for and the embedded preview is off, so the file's own pixels
            // are decoded.
            benchmark::DoNotOptimize(engine.LoadImageForProcessing(path, bitmap, info, pages, nullptr, size, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_LoadImageW(benchmark::State& state) {
    CTQImgEngine engine;
    // UseRequestedSize makes the engine take the 1600 x 1200 passed with each load as its box.
    // With 0 the box is empty, those two numbers are ignored and the image comes at full size.
    engine.SetLoadResolution(state.range(1) ? CTQImgEngine::UseRequestedSize : 0);
    const CTQImgEngine::SLoadFileInfo load;
    for (auto _ : state) {
        for (const QString& path : Set(state.range(0))) {
            CTQImgBitmap bitmap;
            STQImgFileInfo info;
            benchmark::DoNotOptimize(engine.LoadImageW(path, bitmap, info, load, 24, 1, 1600, 1200));
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// One iteration already walks the whole set of files, so the count is fixed at 1 and the spread
// shows in the three repetitions, which are printed one by one.
void LoadArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"tiff", "reduced"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);
}
BENCHMARK(BM_LoadImageForProcessing)->Apply(LoadArguments);
BENCHMARK(BM_LoadImageW)->Apply(LoadArguments);

void BM_GetLoadResolutions(benchmark::State& state) {
    for (auto _ : state) {
        for (const QString& path : Files().entries) {
            std::vector<CTQImgEngine::SResolution> resolutions;
            int pages = 0;
            benchmark::DoNotOptimize(CTQImgEngine::GetLoadResolutions(path, resolutions, pages));
        }
    }
    // Counts the names that were really linked, not kEntries, so the rate holds even if some links
    // failed.
    state.SetItemsProcessed(state.iterations() * int64_t(Files().entries.size()));
}
BENCHMARK(BM_GetLoadResolutions)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_QImageReaderSize(benchmark::State& state) {
    for (auto _ : state) {
        for (const QString& path : Files().entries) {
            // A new reader for each path puts opening the file into the measured time, as the
            // engine's query does by taking a path.
            QImageReader reader(path);
            benchmark::DoNotOptimize(reader.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Files().entries.size()));
}
BENCHMARK(BM_QImageReaderSize)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
