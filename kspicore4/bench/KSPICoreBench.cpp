// The loader against direct loads, many loaders against one, and how fast a cancel
// reaches a large running load.
#include "ImgFixtures.h"
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "KSPIP.h"
#include "KSPlugInManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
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

// The owner's side: receives the loader's events on the thread that made it, as a window
// would, and waits in its event loop for each Finished.
class FinishWaiter : public QObject {
public:
    FinishWaiter() {
        static int argc = 1;
        static char name[] = "kspicore4-bench";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        // An event loop gives a thread not made by Qt its event dispatcher.
        m_loop = std::make_unique<QEventLoop>();
    }

    bool event(QEvent* e) override {
        if (e->type() != KSPILoaderEvent::EventType())
            return QObject::event(e);
        if (static_cast<KSPILoaderEvent*>(e)->Message() == KSPILoaderDelegate::Finished)
            ++m_finished;
        return true;
    }

    // Queues the file and waits until the loader is done with it.
    void LoadThrough(KSPILoaderDelegate& loader, const QString& file) {
        const int target = m_finished + 1;
        loader.EnqueueFile(file, 0, 0);
        while (m_finished < target)
            m_loop->processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    std::unique_ptr<QEventLoop> m_loop;
    int m_finished = 0;
};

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
    FinishWaiter waiter;
    KSPILoaderDelegate loader(&info, &waiter);
    loader.BeginInvoke(KSDelegate::PriorityNormal);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            waiter.LoadThrough(loader, file);
    }
    loader.KillAndWait(60000);
}
BENCHMARK(BM_LoaderLoad500)->Unit(benchmark::kMillisecond);

// Loaders side by side, each loading its share of 64 files of 1600 x 1200.
void BM_ParallelLoaders(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(1600, 1200);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    const int count = int(state.range(0));
    FinishWaiter application; // the application object, before any owner thread runs
    constexpr int kFiles = 64;
    for (auto _ : state) {
        std::vector<std::thread> owners;
        for (int n = 0; n < count; ++n)
            owners.emplace_back([&info, &file, count] {
                FinishWaiter waiter;
                KSPILoaderDelegate loader(&info, &waiter);
                loader.BeginInvoke(KSDelegate::PriorityNormal);
                for (int i = 0; i < kFiles / count; ++i)
                    waiter.LoadThrough(loader, file);
                loader.KillAndWait(60000);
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
