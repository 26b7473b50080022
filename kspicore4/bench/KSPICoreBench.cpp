// The loader against direct loads, many loaders against one, and how fast a cancel
// reaches a large running load.
#include "ImgFixtures.h"
#include "KSPILoaderDelegate.h"
#include "KSPIP.h"
#include "KSPlugInManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A plug-in folder whose configuration sends .jpg to the built-in image plug-in, and the
// JPEG files of the benchmarks.
class BenchFolder {
public:
    static BenchFolder& Instance() {
        static BenchFolder folder;
        return folder;
    }

    QString Photo(int width, int height) {
        const QString path = m_dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(width).arg(height));
        if (!QFile::exists(path)) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(fixtures::MakeJpeg(fixtures::Pattern(width, height)));
        }
        return path;
    }

private:
    BenchFolder() {
        QFile config(m_dir.filePath(QStringLiteral("kspiconfig.xml")));
        config.open(QIODevice::WriteOnly);
        config.write("<kspiconfig><formats><format id=\"JPEG\" name=\"JPEG\"><extensions>"
                     "<ext>.jpg</ext></extensions><capabilities><c>read</c></capabilities>"
                     "</format></formats></kspiconfig>");
        config.close();
        KSPlugInManager::Instance().Startup(nullptr, m_dir.path());
    }

    QTemporaryDir m_dir;
};

KSPIFileFormat::SLoadInfo FullLoad() {
    KSPIFileFormat::SLoadInfo info;
    info.Thumbnail = false;
    return info;
}

// Queues the file and waits until the loader is done with it.
void LoadThrough(KSPILoaderDelegate& loader, const QString& file) {
    loader.EnqueueFile(file, 0, 0);
    while (loader.IsProcessing())
        std::this_thread::yield();
}

void BM_DirectLoad500(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(320, 240);
    KSPIP image;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(image.Load(file));
    }
}
BENCHMARK(BM_DirectLoad500)->Unit(benchmark::kMillisecond);

void BM_LoaderLoad500(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(320, 240);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    KSPILoaderDelegate loader(&info);
    loader.BeginInvoke(KSDelegate::PriorityNormal);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            LoadThrough(loader, file);
    }
    loader.KillAndWait(60000);
}
BENCHMARK(BM_LoaderLoad500)->Unit(benchmark::kMillisecond);

// Loaders side by side, each loading its share of 64 files of 1600 x 1200.
void BM_ParallelLoaders(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(1600, 1200);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<KSPILoaderDelegate>> loaders;
    for (int i = 0; i < count; ++i) {
        loaders.push_back(std::make_unique<KSPILoaderDelegate>(&info));
        loaders.back()->BeginInvoke(KSDelegate::PriorityNormal);
    }
    constexpr int kFiles = 64;
    for (auto _ : state) {
        std::vector<std::thread> owners;
        for (auto& loader : loaders)
            owners.emplace_back([&loader, &file, count] {
                for (int i = 0; i < kFiles / count; ++i)
                    LoadThrough(*loader, file);
            });
        for (auto& owner : owners)
            owner.join();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ParallelLoaders)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time from Cancel to the end of a running full load of a 24 MP JPEG.
void BM_CancelLarge(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(6000, 4000);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    KSPILoaderDelegate loader(&info);
    loader.BeginInvoke(KSDelegate::PriorityNormal);
    for (auto _ : state) {
        loader.EnqueueFile(file, 0, 0);
        while (loader.State() != KSPILoaderDelegate::Loading)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = std::chrono::steady_clock::now();
        loader.Cancel();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        loader.ChangeStateMT(KSPILoaderDelegate::Idle);
    }
}
BENCHMARK(BM_CancelLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
