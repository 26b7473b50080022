/*
 * Times two ways of turning one generated list of quoted paths and checksums into fields: reading
 * it line by line through the parser, and loading the whole text to split it. Both benchmarks take
 * the file from the same function, which writes it on first use and keeps it for the rest of the
 * run. Each adds up its field counts and hands the sum to the benchmark library, so that the work
 * cannot be optimised away.
 */
#include "TQFile.h"
#include "foundation/TQFileParser.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A checksum list of a catalog of a million files read through the parser against
// splitting the same text with QString::split.

namespace {

constexpr int LineCount = 1000000;

const QString& ListPath() {
    // Must stand before the path: the initialiser below writes into this folder, which then lasts
    // until the program ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("checksums.csv"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QByteArray text;
        // A row takes 73 bytes with its line break, so 80 for each leaves room to append them all
        // without the buffer growing.
        text.reserve(qsizetype(LineCount) * 80);
        for (int i = 0; i < LineCount; ++i)
            text += QString::asprintf("\"/photos/2024/day %03d/IMG_%07d.jpg\",%032x\r\n", i % 365,
                                      i, i * 2654435761u)
                        .toUtf8();
        out.write(text);
        return file;
    }();
    return path;
}

void BM_ChecksumListParser(benchmark::State& state) {
    const QString& path = ListPath();
    for (auto _ : state) {
        CTQFileParser parser;
        parser.SetFieldSeparator(u',');
        parser.SetQuoteHandling(true);
        parser.Open(path);
        QString line;
        QStringList fields;
        qsizetype count = 0;
        while (parser.ReadLine(line)) {
            parser.SplitLine(line, fields);
            count += fields.size();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_ChecksumListParser)->Unit(benchmark::kMillisecond);

// The same reading; lines and fields from QString::split, without quote handling.
void BM_ChecksumListSplit(benchmark::State& state) {
    const QString& path = ListPath();
    for (auto _ : state) {
        QString text;
        CTQFile::ReadTextFile(path, text);
        qsizetype count = 0;
        // The text ends in a line break and split keeps empty parts, so a last empty line follows
        // the million rows and adds one field to the count.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (const QString& line : lines)
            count += line.split(u',').size();
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_ChecksumListSplit)->Unit(benchmark::kMillisecond);

} // namespace
