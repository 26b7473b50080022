// The EXIF editor writing a relative date shift into 10,000 small JPEGs of a catalogue
// against the plain loop that loads each file, shifts its date, stores it and refreshes
// its record; and the EXIF viewer opening on a file of about 600 fields against filling a
// bare table widget with the same texts. Run by hand in a Release build.
#include "BenchCatalog.h"
#include "BenchWidgets.h"

#include "ImgExiv2.h"
#include "ImgFixtures.h"
#include "OleDateTime.h"
#include "OleDateTimeSpan.h"
#include "SQLiteTransaction.h"
#include "TQEXIF.h"
#include "TQEXIFEditor.h"
#include "editors/exif/DlgEXIFEditor.h"
#include "editors/exif/DlgEXIFEditorDateTime.h"
#include "editors/exif/EXIFDateText.h"

#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

using tqeditors::CDlgEXIFEditor;
using tqeditors::CDlgEXIFEditorDateTime;

// Both date benches handle this many files in an iteration, and both refuse to run when the
// catalogue holds another number of OIDs.
constexpr int kFiles = 10000;
// Exiv2 reads no directory of more than 256 entries: the maker note's fields come as 100
// plain ones and two arrays of 250 values, one field per value.
constexpr int kPlainMakerNoteFields = 100;
constexpr int kArrayValues = 250;

// The bytes of one JPEG, made in memory, that the catalogue copies to disk. Bytes() comes after
// writeMetadata(), which puts the EXIF fields into the image. Exif.Image.DateTime is the field the
// benches shift; its start half an hour before midnight on New Year's Eve makes the first shift
// carry through hour, day, month and year.
QByteArray DatedJpeg() {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Bench";
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.DateTime"] = "2005:12:31 23:30:00";
    exif["Exif.Photo.DateTimeOriginal"] = "2005:12:31 23:30:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

// Built at the first call, which the benches make before their timed loops, and shared by both
// until the program ends. The files are not restored between runs, so every shift adds to the ones
// before it.
CBenchCatalog& Catalog() {
    static CBenchCatalog catalog(DatedJpeg(), kFiles);
    return catalog;
}

// The viewer's run: DateTime shifted by one hour through the date editor, then OK.
void ShiftOneHourInTheViewer() {
    // Stands in for the user in the date dialog that an edit opens. The cast is to a reference, so
    // a dialog of another class throws std::bad_cast instead of being accepted unedited. result()
    // hands on what accept() left in the dialog.
    CDlgEXIFEditor::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<CDlgEXIFEditorDateTime&>(dialog);
        editor.show();
        editor.Button(CDlgEXIFEditorDateTime::IdRelative)->click();
        editor.Spin(CDlgEXIFEditorDateTime::IdHours)->setValue(1);
        editor.accept();
        return editor.result();
    });
    CTQEXIFEditor::SetViewerRunner([](CDlgEXIFEditor& viewer) {
        viewer.show();
        // The date's row is found by its tag and not by a fixed number, as its position depends on
        // which fields the viewer lists.
        for (int row = 0; row < viewer.Grid()->GetRowCount(); ++row)
            if (viewer.Grid()->GetItemData(row, 1) == CDlgEXIFEditor::TagDateTime)
                viewer.OnBeginEdit(row, 1);
        viewer.accept();
        return int(QDialog::Accepted);
    });
}

void BM_EXIFEditorRelativeShift(benchmark::State& state) {
    // The order of the test matters: the application is created first, and without widgets the
    // catalogue of 10,000 files is not built at all.
    if (!WidgetsAvailable() || Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    CBenchCatalog& c = Catalog();
    ShiftOneHourInTheViewer();
    for (auto _ : state) {
        // The editor and its result list are new in each iteration, so setting the editor up is
        // timed too, and written.size() counts this iteration's files alone.
        CTQEXIFEditor editor(&c.engine);
        std::vector<uint32_t> written;
        benchmark::DoNotOptimize(editor.ShowEditor(c.oids, c.oids.front(), written, 0, nullptr));
        // A run that left files out would look fast; it is reported as an error instead of a time.
        if (written.size() != size_t(kFiles))
            state.SkipWithError("not every file was written");
    }
    // The runners were set through static functions and do not go away with the editor, so they
    // are cleared here before another bench opens a viewer.
    CTQEXIFEditor::SetViewerRunner({});
    CDlgEXIFEditor::SetDialogRunner({});
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
// A repetition is one pass over all files, so three repetitions move the dates by three hours.
// Real time is used because waiting for the disk belongs to the cost and CPU time would leave it
// out.
BENCHMARK(BM_EXIFEditorRelativeShift)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline does the same shift by hand: loading and storing go by path, the refresh by OID,
// and the common index i keeps the two on the same file.
void BM_PlainLoadSetStoreRefresh(benchmark::State& state) {
    if (Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    CBenchCatalog& c = Catalog();
    const COleDateTimeSpan hour(0, 1, 0, 0);
    for (auto _ : state) {
        CTQEXIF exif;
        // One transaction spans the whole pass, so the baseline does not pay for one per file. It
        // is created and destroyed inside the iteration, which puts its beginning and end into the
        // measured time.
        CSQLiteTransaction transaction(c.engine.DB(), true);
        transaction.BeginTrans();
        for (int i = 0; i < kFiles; ++i) {
            exif.LoadFile(c.paths[size_t(i)]);
            // The field is read first and has its value alone replaced, so whatever else it holds
            // goes back unchanged.
            CTQEXIF::SField field;
            exif.GetField(CDlgEXIFEditor::TagDateTime, field);
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
            const QByteArray text = field.GetValue().String().toLatin1();
            // EXIF separates the date with colons as well: "2005:12:31 23:30:00" gives 2005, 12,
            // 31, 23, 30 and 0, and with the hour added the time becomes 00:30:00 on 1 January
            // 2006.
            std::sscanf(text.constData(), "%d:%d:%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
            CTQProperty moved;
            moved.SetString(tqeditors::CEXIFDateText::Format(COleDateTime(y, mo, d, h, mi, s) + hour));
            field.SetValue(moved);
            exif.SetField(CDlgEXIFEditor::TagDateTime, field);
            exif.StoreFile(c.paths[size_t(i)]);
            c.engine.RefreshFile(c.oids[size_t(i)], true, true, true);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_PlainLoadSetStoreRefresh)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// A camera file whose maker note holds about 600 fields besides the standard ones.
struct SManyFields {
    // Writes the file, loads it into exif for the viewer and keeps name and text of its fields in
    // rows for the bare table, so both benches show the same data.
    SManyFields() {
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
        Exiv2::ExifData& data = image->exifData();
        data["Exif.Image.Make"] = "Canon";
        data["Exif.Image.Model"] = "Canon Bench";
        data["Exif.Photo.DateTimeOriginal"] = "2005:12:31 23:30:00";
        // A known field of the maker note makes the writer write the note at all.
        data["Exif.Canon.OwnerName"] = "Bench";
        for (int i = 0; i < kPlainMakerNoteFields; ++i) {
            Exiv2::UShortValue value;
            value.read(std::to_string(i));
            // add() appends under a key made from the tag number; the loop uses 0x2000 to 0x2063,
            // one tag for each plain field.
            data.add(Exiv2::ExifKey(uint16_t(0x2000 + i), "Canon"), &value);
        }
        // The camera settings and the shot information, each led by its length in bytes.
        for (const uint16_t array : {uint16_t(0x0001), uint16_t(0x0004)}) {
            // The length counts itself: 250 values of two bytes make 500, followed by the 249
            // numbers 1 to 249 taken modulo 7.
            std::string numbers = std::to_string(kArrayValues * 2);
            for (int i = 1; i < kArrayValues; ++i)
                numbers += ' ' + std::to_string(i % 7);
            Exiv2::UShortValue value;
            value.read(numbers);
            data.add(Exiv2::ExifKey(array, "Canon"), &value);
        }
        image->writeMetadata();
        path = dir.filePath(QStringLiteral("many.jpg"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(CImgExiv2::Bytes(*image));
        file.close();
        exif.LoadFile(path);
        // Fields the file does not have are passed over, so rows.size(), which both benches report
        // as "fields", counts the present ones.
        for (qsizetype i = 0; i < exif.Fields().size(); ++i) {
            if (!exif.Fields()[i].present)
                continue;
            QString text;
            exif.GetFormattedFieldAt(i, text);
            rows.emplace_back(exif.Fields()[i].name, text);
        }
    }
    QTemporaryDir dir;
    QString path;
    CTQEXIF exif;
    std::vector<std::pair<QString, QString>> rows;
};

SManyFields& ManyFields() {
    static SManyFields fields;
    return fields;
}

void BM_ViewerOpensOnManyFields(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no widgets");
    SManyFields& m = ManyFields();
    for (auto _ : state) {
        // Building, showing and destroying the viewer all fall into the iteration; loading the
        // file does not, as the viewer is given the shared, already loaded exif.
        CDlgEXIFEditor viewer(&m.exif, false, nullptr);
        viewer.show();
        benchmark::DoNotOptimize(viewer.Grid()->GetRowCount());
    }
    state.counters["fields"] = double(m.rows.size());
}
BENCHMARK(BM_ViewerOpensOnManyFields)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The texts come ready formatted from rows, so this time holds no field reading or formatting,
// just the items and the table.
void BM_BareTableWidgetOfTheSameTexts(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no widgets");
    SManyFields& m = ManyFields();
    for (auto _ : state) {
        QTableWidget table(int(m.rows.size()), 2);
        for (size_t row = 0; row < m.rows.size(); ++row) {
            // The table takes ownership of an item passed to setItem and deletes it, hence
            // release().
            table.setItem(int(row), 0, std::make_unique<QTableWidgetItem>(m.rows[row].first).release());
            table.setItem(int(row), 1, std::make_unique<QTableWidgetItem>(m.rows[row].second).release());
        }
        table.show();
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.counters["fields"] = double(m.rows.size());
}
BENCHMARK(BM_BareTableWidgetOfTheSameTexts)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
