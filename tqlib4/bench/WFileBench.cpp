#include "WFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Opening and closing one small file as a reader that denies writing (the share bookkeeping
// included), beside the bare system calls, to show what the bookkeeping costs per file.
void BM_WFileOpenClose(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    QFile(path).open(QIODevice::WriteOnly);
    for (auto _ : state) {
        CWFile f;
        benchmark::DoNotOptimize(f.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        f.Close();
    }
}

void BM_PosixOpenClose(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    QFile(path).open(QIODevice::WriteOnly);
    const QByteArray native = QFile::encodeName(path);
    for (auto _ : state) {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(fd);
        ::close(fd);
    }
}

} // namespace

BENCHMARK(BM_WFileOpenClose);
BENCHMARK(BM_PosixOpenClose);
