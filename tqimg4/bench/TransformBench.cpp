// The image engine's lossless quarter turn of a 24-megapixel JPEG in place against the
// JPEG library's own command-line transform of the same file in the same run.
#include "ImgFixtures.h"
#include "TQImgEngine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// `original` is written once and stays as it is, `work` is the copy a turn starts from, and
// `turned` receives the tool's output. All three lie in `folder` and vanish with it.
struct STransformFiles {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tqimg4_transform_XXXXXX")};
    QString original;
    QString work;
    QString turned;
};

const STransformFiles& Files() {
    static const STransformFiles files = [] {
        STransformFiles made;
        made.original = made.folder.filePath(QStringLiteral("photo.jpg"));
        made.work = made.folder.filePath(QStringLiteral("work.jpg"));
        made.turned = made.folder.filePath(QStringLiteral("turned.jpg"));
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(1);
        QFile file(made.original);
        if (file.open(QIODevice::WriteOnly))
            file.write(fixtures::MakeJpeg(fixtures::Pattern(6000, 4000), options));
        return made;
    }();
    return files;
}

void Restore(const STransformFiles& files) {
    // QFile::copy refuses to overwrite, so the old work file has to go first. On the first call
    // there is nothing to remove, which does no harm.
    QFile::remove(files.work);
    QFile::copy(files.original, files.work);
}

void BM_EngineTransform24MP(benchmark::State& state) {
    const STransformFiles& files = Files();
    const CTQImgEngine engine;
    for (auto _ : state) {
        // The engine turns the file in place, so without a new copy the second iteration would
        // turn an already turned photo. The copying is kept off the clock.
        state.PauseTiming();
        Restore(files);
        state.ResumeTiming();
        // Any result other than 10001 ends the benchmark with an error instead of a time.
        if (engine.Transform(files.work, CTQImgEngine::Rotate90, 0, false) != 10001) {
            state.SkipWithError("transform failed");
            break;
        }
    }
}
BENCHMARK(BM_EngineTransform24MP)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// The same turn by the command-line tool, every marker copied, into a file beside it.
void BM_JpegtranRotate24MP(benchmark::State& state) {
    const STransformFiles& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(files);
        QFile::remove(files.turned);
        state.ResumeTiming();
        // Waits for the tool to end, so starting the process is part of the time. A tool that is
        // not installed gives a negative code and ends in the error below.
        const int code = QProcess::execute(QStringLiteral("jpegtran"),
                                           {QStringLiteral("-rotate"), QStringLiteral("90"),
                                            QStringLiteral("-copy"), QStringLiteral("all"),
                                            QStringLiteral("-outfile"), files.turned, files.work});
        if (code != 0) {
            state.SkipWithError("jpegtran failed");
            break;
        }
    }
}
BENCHMARK(BM_JpegtranRotate24MP)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

} // namespace
