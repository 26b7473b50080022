// The frame's progress display against the bare control: a million SetProgress calls over
// a range of a million on a shown frame, against a plain loop that gives a QProgressBar
// each percentage.
#include "BenchApplication.h"
#include "TQProfile.h"
#include "shell/MainFrame.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int32_t Range = 1000000;

void BM_MainFrameSetProgress(benchmark::State& state) {
    BenchApplication();
    QTemporaryDir profile;
    CTQProfile::SetFile(profile.filePath(QStringLiteral("Tavora4.conf")));
    {
        CMainFrame frame;
        frame.LoadFrame();
        frame.CreateProgressBar();
        frame.show();
        for (auto _ : state) {
            frame.BeginProgress(0, Range);
            for (int32_t position = 0; position < Range; ++position)
                frame.SetProgress(position);
            frame.EndProgress();
        }
        state.SetItemsProcessed(state.iterations() * Range);
    }
    CTQProfile::SetFile(QString());
}
BENCHMARK(BM_MainFrameSetProgress)->Unit(benchmark::kMillisecond);

void BM_PlainProgressBarSetValue(benchmark::State& state) {
    BenchApplication();
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.resize(120, 18);
    bar.show();
    for (auto _ : state) {
        for (int32_t position = 0; position < Range; ++position)
            bar.setValue(int(int64_t(position) * 100 / Range));
        bar.reset();
    }
    state.SetItemsProcessed(state.iterations() * Range);
}
BENCHMARK(BM_PlainProgressBarSetValue)->Unit(benchmark::kMillisecond);

} // namespace
