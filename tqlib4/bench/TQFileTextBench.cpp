/*
 * Times reading a UTF-8 text file into a string, the file being written once before the loop.
 */
#include "TQFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A text file of about 4 MB in UTF-8, read whole.
static void BM_ReadTextFileUtf8(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    // The accented letters take two bytes each and the plain ones one, so each part is 2 MiB.
    CTQFile::WriteTextFile(path, QString(1 << 20, QChar(u'\u00e9')) + QString(1 << 21, u'a'),
                           CTQFile::eEncodingUTF8);
    QString text;
    for (auto _ : state)
        benchmark::DoNotOptimize(CTQFile::ReadTextFile(path, text));
}
BENCHMARK(BM_ReadTextFileUtf8);
