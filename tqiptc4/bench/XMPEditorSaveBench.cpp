// The XMP editor saving an edited keyword into 10,000 small JPEGs of a catalogue: in write
// mode 0 against the plain loop that copies the data into each file and refreshes its
// record in one transaction, in write mode 1 against the plain copies into the database
// alone. Run by hand in a Release build.
#include "BenchCatalog.h"
#include "BenchWidgets.h"

#include "ImgExiv2.h"
#include "ImgFixtures.h"
#include "SQLiteTransaction.h"
#include "TQXMP.h"
#include "TQXMPEditor.h"
#include "editors/xmp/DlgXMPEditor.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using tqeditors::CDlgXMPEditor;

// Also the count that the benchmarks check the catalogue and the written files against; a partial
// result is reported as an error and not as a faster time.
constexpr int kFiles = 10000;
const std::string kDC = "http://purl.org/dc/elements/1.1/";

// Makes a small JPEG in memory that already carries one keyword, so the benchmarks append to an
// existing bag.
QByteArray KeywordJpeg() {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
    image->xmpData()["Xmp.dc.subject"] = "bench";
    // Puts the changed XMP into the image's bytes; without this step Bytes would return the
    // picture without the keyword.
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

// Creates the catalogue on the first call and keeps it for the rest of the run, so the benchmarks
// share its files and keywords added by one are there for the next.
CBenchCatalog& Catalog() {
    static CBenchCatalog catalog(KeywordJpeg(), kFiles);
    // A static initialised by a lambda, so the setting is written once, before a caller can open
    // an editor.
    static const bool quiet = [] {
        // The coach messages would wait for a click.
        CTQProfile::WriteInt(QStringLiteral("Settings\\DlgPrompt"), QStringLiteral("Disabled"), 1);
        return true;
    }();
    (void)quiet;
    return catalog;
}

// Appends without looking for an equal keyword, so each call makes the bag one item longer.
void AddKeyword(SXMPMeta& meta, int64_t round) {
    const std::string keyword = "round " + std::to_string(round);
    meta.AppendArrayItem(kDC.c_str(), "subject", kXMP_PropValueIsArray, keyword.c_str());
}

void SaveThroughTheEditor(benchmark::State& state, int writeMode) {
    // The widget check comes first so that the catalogue is not built when there is no application
    // to show the editor in.
    if (!WidgetsAvailable() || Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    CBenchCatalog& c = Catalog();
    int64_t round = 0;
    // Stands in for the user: it adds a keyword and accepts the dialog without waiting for input.
    // It holds a reference to the local round counter, so it must not outlive this function.
    CTQXMPEditor::SetDialogRunner([&round](CDlgXMPEditor& dialog) {
        dialog.show();
        AddKeyword(dialog.Grid()->XMP()->XMPMeta(), ++round);
        // The keyword goes straight into the packet, past the grid's own editing, so the change
        // has to be flagged by hand.
        dialog.Grid()->ModifiedFlag() = true;
        dialog.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    for (auto _ : state) {
        CTQXMPEditor editor(&c.engine, QStringLiteral(TQIPTC_TAGS_FOLDER), c.dir.path(), c.dir.path(), writeMode);
        std::vector<uint32_t> written;
        benchmark::DoNotOptimize(editor.ShowEditor(c.oids, c.oids.front(), written, 0, 0, 0, nullptr));
        if (written.size() != size_t(kFiles))
            state.SkipWithError("not every file was written");
    }
    // Clears the runner before the counter it refers to goes out of scope.
    CTQXMPEditor::SetDialogRunner({});
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}

void PlainCopies(benchmark::State& state, int writeMode) {
    if (Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    CBenchCatalog& c = Catalog();
    // Starts far above the editor's counter, so the two loops add different keywords: "round 1"
    // there, "round 1000001" here.
    int64_t round = 1000000;
    for (auto _ : state) {
        CTQXMP xmp;
        xmp.SetEngine(&c.engine);
        xmp.WriteMode = writeMode == 0 ? CTQXMP::eWriteToFile : CTQXMP::eWriteToCache;
        const uint32_t current = c.oids.front();
        // The first file supplies the data: it is loaded and given the new keyword, and then
        // stored before the copies that name it as their source.
        xmp.LoadFile(current, nullptr, nullptr);
        AddKeyword(xmp.XMPMeta(), ++round);
        CSQLiteTransaction transaction(c.engine.DB(), true);
        transaction.BeginTrans();
        xmp.StoreFile(current);
        for (const uint32_t oid : c.oids) {
            // The source has just been stored, which leaves 9,999 copies; its record is still
            // refreshed with the others.
            if (oid != current)
                xmp.CopyToFile(current, oid);
            // Only mode 0 writes into the files, so only then do their records need a refresh from
            // disk.
            if (writeMode == 0)
                c.engine.RefreshFile(oid, true, true, true);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}

void BM_XMPEditorSaveIntoFiles(benchmark::State& state) {
    SaveThroughTheEditor(state, 0);
}
// One iteration already covers 10,000 files, so a single one per repetition is enough, and the
// three repetitions show the spread.
BENCHMARK(BM_XMPEditorSaveIntoFiles)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainCopyAndRefresh(benchmark::State& state) {
    PlainCopies(state, 0);
}
BENCHMARK(BM_PlainCopyAndRefresh)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_XMPEditorSaveIntoTheCache(benchmark::State& state) {
    SaveThroughTheEditor(state, 1);
}
BENCHMARK(BM_XMPEditorSaveIntoTheCache)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainCopyIntoTheCache(benchmark::State& state) {
    PlainCopies(state, 1);
}
BENCHMARK(BM_PlainCopyIntoTheCache)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
