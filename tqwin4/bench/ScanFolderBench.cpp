// The import rate: a tree of photographs scanned into a new database with one worker and
// with one per core, a re-scan of the unchanged tree against a plain stat walk, and the
// system's own decoders over the same files (djpeg's 1/8 scaled decode, vipsthumbnail's
// 200-pixel thumbnail) with one and with sixteen processes.
//
// The photographs come from TAVORA_SCAN_PHOTOS (default: the GNOME backgrounds), each
// turned baseline losslessly with jpegtran and repeated into 20 folders until there are
// TAVORA_SCAN_FILES of them (default 2000).
//
// The mixed shape is a collection as it comes off cameras and scanners: 84 photographs
// made from the same sources at 0.1 to 24 megapixels, every fourth progressive, hard-linked
// into 12 folders of 58 to 100 files (958 files), scanned with one worker and with 16
// beside 16 djpeg processes; each scan gives its peak resident memory.
#include "TQMallocPolicy.h"
#include "TQEngine.h"
#include "TQProfile.h"
#include "TQImgEngine.h"
#include "TQWinEngine.h"
#include "ScanPhotoTree.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <QImageReader>
#include <cmath>
#include <deque>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using scanbench::STree;
using scanbench::Tree;

// The allocator works as in the program.
const bool g_mallocPolicy = (TQSetMallocPolicy(), true);

struct SDatabase {
    QTemporaryDir dir;
    QString root; // the photographs' tree when empty
    CTQImgEngine images;
    CTQWinEngine engine;
    SDatabase() {
        CTQProfile::SetFile(dir.filePath(u"Tavora4.conf"_qs));
        engine.SetImageEngine(&images);
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(u"bench.tqd4"_qs);
        engine.Create(info, {}, QString());
    }
    uint32_t Scan() {
        return engine.ScanFolder(root.isEmpty() ? Tree().dir.filePath(u"tree"_qs) : root,
                                 {u"*.jpg"_qs}, {},
                                 CTQWinEngine::ScanSubFolders, nullptr, 0);
    }
};

constexpr int MixedImages = 84;
constexpr int MixedFolderSizes[] = {58, 100, 72, 91, 64, 85, 77, 96, 60, 88, 69, 98};

QStringList MixedSources() {
    const QString folder = qEnvironmentVariable("TAVORA_SCAN_PHOTOS", u"/usr/share/backgrounds"_qs);
    QStringList found;
    QDirIterator it(folder, {u"*.jpg"_qs, u"*.jpeg"_qs, u"*.png"_qs}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

// The i-th image: its size spread evenly on a log scale from 0.1 to 24 megapixels.
bool MakeMixedImage(const QString& source, int i, const QString& out) {
    const QSize size = QImageReader(source).size();
    if (size.isEmpty())
        return false;
    const double megapixels = 0.1 * std::pow(240.0, double(i) / (MixedImages - 1));
    const double scale = std::sqrt(megapixels * 1e6 / (double(size.width()) * size.height()));
    const QString options = i % 4 == 0 ? u"[Q=90,optimize_coding,interlace]"_qs : u"[Q=90,optimize_coding]"_qs;
    return QProcess::execute(u"vips"_qs, {u"resize"_qs, source, out + options,
                                          QString::number(scale, 'f', 6)}) == 0;
}

const STree& MixedTree() {
    static STree tree;
    static const bool made = [] {
        const QStringList sources = MixedSources();
        QStringList images;
        for (int i = 0; i < MixedImages && !sources.isEmpty(); ++i) {
            const QString out = tree.dir.filePath(QStringLiteral("image%1.jpg").arg(i));
            if (MakeMixedImage(sources[i % sources.size()], i, out))
                images << out;
        }
        if (images.isEmpty())
            return false;
        int next = 0;
        for (int f = 0; f < int(std::size(MixedFolderSizes)); ++f) {
            const QString folder = QStringLiteral("mixed/%1").arg(f, 2, 10, QChar(u'0'));
            QDir(tree.dir.path()).mkpath(folder);
            for (int i = 0; i < MixedFolderSizes[f]; ++i, ++next) {
                const QString path = tree.dir.filePath(folder + QStringLiteral("/P%1.jpg").arg(next, 4, 10, QChar(u'0')));
                if (::link(QFile::encodeName(images[next % images.size()]).constData(),
                           QFile::encodeName(path).constData()) == 0)
                    tree.files << path;
            }
        }
        return true;
    }();
    return made ? tree : (static_cast<void>(tree.files.clear()), tree);
}

// A resident-memory figure of /proc/self/status ("VmHWM:" the peak since the last reset,
// "VmRSS:" now), in bytes.
int64_t Resident(const char* field = "VmHWM:") {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ScanNewDatabase(benchmark::State& state) {
    if (Tree().files.isEmpty())
        return state.SkipWithError("no photographs");
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<SDatabase>();
        db->engine.SetScanWorkers(unsigned(state.range(0)));
        state.ResumeTiming();
        if (db->Scan() != 10001)
            return state.SkipWithError("scan failed");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Tree().files.size());
}
BENCHMARK(BM_ScanNewDatabase)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The mixed shape into a new database, with the peak memory of the scan.
void BM_ScanMixedFolders(benchmark::State& state) {
    if (MixedTree().files.isEmpty())
        return state.SkipWithError("no photographs");
    int64_t peak = 0;
    int64_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<SDatabase>();
        db->root = MixedTree().dir.filePath(u"mixed"_qs);
        db->engine.SetScanWorkers(unsigned(state.range(0)));
        ResetPeakResident();
        before = std::max(before, Resident("VmRSS:"));
        state.ResumeTiming();
        if (db->Scan() != 10001)
            return state.SkipWithError("scan failed");
        state.PauseTiming();
        peak = std::max(peak, Resident());
        db.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = double(peak) / (1 << 20);
    // What the process held when the scan began (the fixture's images among it).
    state.counters["start_rss_MB"] = double(before) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * MixedTree().files.size());
}
BENCHMARK(BM_ScanMixedFolders)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_RescanUnchanged(benchmark::State& state) {
    if (Tree().files.isEmpty())
        return state.SkipWithError("no photographs");
    // Scanned whole once, however often the benchmark runs this.
    static SDatabase db;
    static const uint32_t first = db.Scan();
    if (first != 10001)
        return state.SkipWithError("scan failed");
    for (auto _ : state)
        db.Scan();
    state.SetItemsProcessed(state.iterations() * Tree().files.size());
}
BENCHMARK(BM_RescanUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatWalk(benchmark::State& state) {
    for (auto _ : state) {
        QDirIterator it(Tree().dir.filePath(u"tree"_qs), {u"*.jpg"_qs}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            struct stat data {};
            ::stat(QFile::encodeName(it.next()).constData(), &data);
            benchmark::DoNotOptimize(data.st_mtime);
        }
    }
    state.SetItemsProcessed(state.iterations() * Tree().files.size());
}
BENCHMARK(BM_StatWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every file through the tool, with up to `processes` running at once.
void RunTool(benchmark::State& state, const QString& program,
             const std::function<QStringList(const QString&)>& arguments,
             const QStringList& files = Tree().files) {
    if (files.isEmpty())
        return state.SkipWithError("no photographs");
    for (auto _ : state) {
        std::deque<std::unique_ptr<QProcess>> running;
        for (const QString& file : files) {
            if (running.size() >= size_t(state.range(0))) {
                running.front()->waitForFinished(60000);
                running.pop_front();
            }
            auto process = std::make_unique<QProcess>();
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start(program, arguments(file));
            running.push_back(std::move(process));
        }
        for (auto& process : running)
            process->waitForFinished(60000);
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}

void BM_DjpegScaleEighth(benchmark::State& state) {
    RunTool(state, u"djpeg"_qs, [](const QString& file) {
        return QStringList{u"-scale"_qs, u"1/8"_qs, file};
    });
}
BENCHMARK(BM_DjpegScaleEighth)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DjpegScaleEighthMixed(benchmark::State& state) {
    RunTool(
        state, u"djpeg"_qs,
        [](const QString& file) { return QStringList{u"-scale"_qs, u"1/8"_qs, file}; },
        MixedTree().files);
}
BENCHMARK(BM_DjpegScaleEighthMixed)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_VipsThumbnail200(benchmark::State& state) {
    static QTemporaryDir out;
    RunTool(state, u"vipsthumbnail"_qs, [](const QString& file) {
        return QStringList{file, u"-s"_qs, u"200"_qs, u"-o"_qs,
                           out.filePath(QFileInfo(file).baseName() + u"_%s.jpg"_qs)};
    });
}
BENCHMARK(BM_VipsThumbnail200)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
