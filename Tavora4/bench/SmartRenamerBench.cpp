/*
 * Times the building of 100,000 new file names, once through the renamer with a numbered mask,
 * once with a user variable in the mask, and once with a bare format call per name. Both mask runs
 * go through one helper, which first makes sure the shared application and its variable exist. The
 * plain run needs no application and sets the floor to compare with.
 */
#include "BenchApplication.h"
#include "foundation/SmartRenamer.h"
#include "shell/GlobalVarSources.h"
#include "shell/TavoraApp.h"
#include "variables/TQVar.h"
#include "variables/TQVarTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

// Names for a large rename through the renamer's mask against plain formatting of the
// same names.

namespace {

constexpr int EntryCount = 100000;

std::vector<SRenameEntry> Entries() {
    std::vector<SRenameEntry> entries;
    entries.reserve(EntryCount);
    for (int i = 0; i < EntryCount; ++i) {
        const QString name = QString::asprintf("DSC_%06d.jpg", i);
        entries.push_back({name, uint32_t(i + 1), 1, name, 0, false});
    }
    return entries;
}

// The application with its variable parser and a user variable, in folders of its own.
struct SBenchApp {
    SBenchApp() {
        BenchApplication();
        // Set before the application is constructed, so that a lookup of these folders from its
        // constructor on lands in the temporary directory.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        app = std::make_unique<CTavoraApp>();
        SGlobalVarSources sources;
        sources.programFile = dir.filePath(QStringLiteral("Tavora4"));
        app->LoadGlobalVariables(sources);
        CTQProperty value;
        value.SetString(QStringLiteral("Holiday"));
        app->GetUserVarTable()->SetVar(std::make_unique<CTQVar>(QStringLiteral("User.T"), value));
    }
    // Declared before the application, so destroyed after it: the folders outlast their user.
    QTemporaryDir dir;
    std::unique_ptr<CTavoraApp> app;
};

SBenchApp& App() {
    static SBenchApp app;
    return app;
}

void RenameAll(benchmark::State& state, const QString& mask) {
    // Called for its effect: the first call creates User.T, which the second mask names.
    App();
    CSmartRenamer renamer(nullptr);
    renamer.SetItems(Entries());
    renamer.SetMask(mask);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            renamer.BuildNewNames(1, 1, CSmartRenamer::KeepNumbers, false, false));
    state.SetItemsProcessed(state.iterations() * EntryCount);
}

void BM_RenameNumberedMask(benchmark::State& state) {
    RenameAll(state, QStringLiteral("img_####_*"));
}
BENCHMARK(BM_RenameNumberedMask)->Unit(benchmark::kMillisecond);

void BM_RenameUserVariableMask(benchmark::State& state) {
    RenameAll(state, QStringLiteral("{User.T}_*"));
}
BENCHMARK(BM_RenameUserVariableMask)->Unit(benchmark::kMillisecond);

// The same names as the numbered mask, made with one format call each.
void BM_RenamePlainFormat(benchmark::State& state) {
    std::vector<SRenameEntry> entries = Entries();
    for (auto _ : state) {
        // Restarts with each pass, and only NewName is written, so every iteration does equal
        // work.
        uint32_t number = 1;
        for (SRenameEntry& entry : entries) {
            const qsizetype dot = entry.OldName.lastIndexOf(u'.');
            const QString base = entry.OldName.left(dot);
            const QString extension = entry.OldName.mid(dot);
            // DSC_000000.jpg becomes img_0001_DSC_000000.jpg; four digits are a minimum, so the
            // 10,000th entry gets img_10000_.
            entry.NewName = QString::asprintf("img_%04u_%ls%ls", number++, qUtf16Printable(base),
                                              qUtf16Printable(extension));
        }
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * EntryCount);
}
BENCHMARK(BM_RenamePlainFormat)->Unit(benchmark::kMillisecond);

} // namespace
