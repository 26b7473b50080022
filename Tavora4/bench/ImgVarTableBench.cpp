// A caption made for every file of a database of 1,000,000 files: the image variable
// table set to each file and a typical text expanded by the parser, against reading the
// same records through the document engine and formatting the same text with QString.
// The table must not read any metadata for such a text.
#include "BenchTarget.h"
#include "BigWinCatalog.h"
#include "ImgVarDocument.h"
#include "TQCatFile.h"
#include "TQWinEngine.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t Files = Folders * FilesPerFolder;
constexpr char16_t Caption[] = u"{Image.Name} {Image.Width}x{Image.Height} {Image.Size}";

struct SBigDatabase {
    QTemporaryDir dir;
    CTQWinEngine engine;

    SBigDatabase() {
        App();
        OpenBigCatalog(dir, engine, Folders, FilesPerFolder);
    }
};

SBigDatabase& Big() {
    static SBigDatabase big;
    return big;
}

void BM_ImgVarTableCaption(benchmark::State& state) {
    SBigDatabase& big = Big();
    ImgVarDocument document(&big.engine);
    CTQImgVarTable table(&document);
    table.DefineVariables();
    CTQVarParser parser;
    parser.AddTable(&table);
    QString text;
    uint32_t oid = 0;
    for (auto _ : state) {
        oid = oid % Files + 1;
        if (table.SetImage(oid, false) != 10001) {
            state.SkipWithError("SetImage failed");
            break;
        }
        parser.Parse(Caption, text, false);
        benchmark::DoNotOptimize(text.data());
    }
    parser.RemoveTable(u"Image"_qs);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ImgVarTableCaption)->Iterations(Files)->Unit(benchmark::kMillisecond);

void BM_GetFileAndQStringCaption(benchmark::State& state) {
    SBigDatabase& big = Big();
    QString text;
    uint32_t oid = 0;
    for (auto _ : state) {
        oid = oid % Files + 1;
        CTQCatFile file;
        if (big.engine.GetFile(oid, file) != 10001) {
            state.SkipWithError("GetFile failed");
            break;
        }
        const CTQCatFile::SData& data = file.Properties();
        text = QStringLiteral("%1 %2x%3 %4")
                   .arg(data.Name)
                   .arg(data.Width)
                   .arg(data.Height)
                   .arg(data.FileSize);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GetFileAndQStringCaption)->Iterations(Files)->Unit(benchmark::kMillisecond);

} // namespace
