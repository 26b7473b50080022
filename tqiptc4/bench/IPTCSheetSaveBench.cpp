// A multi-image save of the IPTC sheet over 10,000 small JPEGs in update-only-modified
// mode against the plain loop that reads each file's record, sets the edited dataset,
// writes it and refreshes the file's database record in one transaction; and the merge
// rules alone over 10,000 records of 50 datasets against copying the dataset vectors; the
// keyword tool adding one keyword to 10,000 JPEGs against the plain read, set, write and
// refresh loop, and the thesaurus import over 10,000 files of 20 keywords against a plain
// read loop into a set. Run by hand in a Release build.
#include "editors/iptc/PSIPTC.h"

#include "BenchCatalog.h"
#include "DlgPrompt.h"
#include "ImgExiv2.h"
#include "ImgFixtures.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

using tqeditors::CPSIPTC;

constexpr int kFiles = 10000;
constexpr uint32_t kCaption = 120;

std::unique_ptr<QApplication>& OwnApplication() {
    static std::unique_ptr<QApplication> app;
    return app;
}

// The widgets need a QApplication; another bench of this program may have made one.
bool Widgets() {
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tqiptc4_bench";
        static char* argv[] = {name, nullptr};
        OwnApplication() = std::make_unique<QApplication>(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The sheet makes the GUI library's icon and pixmap caches, which the process destroys
// before statics made earlier: the application goes first, while they still exist.
void EndApplicationFirstAtExit() {
    static const int registered = std::atexit([] { OwnApplication().reset(); });
    (void)registered;
}

CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

// 10,000 catalogued 64 x 48 JPEGs with a caption, a headline and keywords, a record over
// the shipped descriptors and a profile of the bench's own in multi-image mode.
struct SSaveCatalog : CBenchCatalog {
    explicit SSaveCatalog(int keywords) : CBenchCatalog(Jpeg(keywords), kFiles) {
        CTQProfile::WriteInt(QStringLiteral("Settings\\IPTCEdit"), QStringLiteral("AllMode"), 1);
        CDlgPrompt::SetRunner([](CDlgPrompt&) { return 1; });
        if (record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), dir.path()) != CIPTC::eOK)
            oids.clear();
    }
    static QByteArray Jpeg(int keywords) {
        Exiv2::IptcData iptc;
        std::vector<std::pair<std::string, std::string>> datasets = {
            {"Iptc.Application2.Caption", "Caption"}, {"Iptc.Application2.Headline", "Headline"}};
        for (int k = 0; k < keywords; ++k)
            datasets.emplace_back("Iptc.Application2.Keywords", "keyword " + std::to_string(k));
        for (const auto& [key, text] : datasets) {
            Exiv2::StringValue value(text);
            iptc.add(Exiv2::IptcKey(key), &value);
        }
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
        image->setIptcData(iptc);
        image->writeMetadata();
        return CImgExiv2::Bytes(*image);
    }

    CIPTC record;
};

SSaveCatalog& Catalog() {
    static SSaveCatalog catalog(2);
    return catalog;
}

SSaveCatalog& KeywordCatalog() {
    static SSaveCatalog catalog(20);
    return catalog;
}

// Runs the work inside a modal sheet over the catalogue and gives its time alone.
double TimeInSheet(SSaveCatalog& c, const std::function<void(CPSIPTC&)>& work) {
    CPSIPTC sheet(&c.record, &c.engine, c.oids, c.oids.front(), CPSIPTC::CaptionId, nullptr);
    // The plain loops give no file times back.
    sheet.SetKeepFileTime(false);
    double seconds = 0;
    QTimer::singleShot(0, &sheet, [&] {
        const auto start = std::chrono::steady_clock::now();
        work(sheet);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sheet.reject();
    });
    sheet.DoModal();
    return seconds;
}

void BM_SheetMultiImageSave(benchmark::State& state) {
    if (!Widgets() || Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    SSaveCatalog& c = Catalog();
    int pass = 0;
    for (auto _ : state) {
        CPSIPTC sheet(&c.record, &c.engine, c.oids, c.oids.front(), CPSIPTC::CaptionId, nullptr);
        double seconds = 0;
        const QString caption = QStringLiteral("Edited %1").arg(pass++);
        QTimer::singleShot(0, &sheet, [&] {
            sheet.SetWriteMode(CPSIPTC::WriteModified);
            sheet.SetFieldText(kCaption, caption);
            sheet.SetModified(true);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(sheet.SaveFiles());
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            sheet.reject();
        });
        sheet.DoModal();
        state.SetIterationTime(seconds);
    }
    EndApplicationFirstAtExit();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_SheetMultiImageSave)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainReadSetWriteRefresh(benchmark::State& state) {
    if (Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    SSaveCatalog& c = Catalog();
    int pass = 0;
    for (auto _ : state) {
        const QList<CTQProperty> caption = {Text(QStringLiteral("Plain %1").arg(pass++))};
        CSQLiteTransaction transaction(c.engine.DB(), true);
        transaction.BeginTrans();
        for (int i = 0; i < kFiles; ++i) {
            CIPTC::SIPTCFormatInfo info;
            c.record.ReadIPTCBlob(c.paths[size_t(i)], info);
            c.record.SetField(kCaption, caption);
            c.record.WriteIPTCBlob(c.paths[size_t(i)], info);
            c.engine.RefreshFile(c.oids[size_t(i)], true, true, true);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_PlainReadSetWriteRefresh)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// 10,000 work records of 50 datasets with one to three values; the editor's data and the
// data as loaded differ in every fifth dataset, keywords included.
struct SMergeData {
    SMergeData() {
        for (uint32_t d = 0; d < 50; ++d) {
            CIPTC::SIPTCItem item{d * 5 + 5, {}};
            for (uint32_t v = 0; v <= d % 3; ++v)
                item.values.append(Text(QStringLiteral("value %1 %2").arg(d).arg(v)));
            loaded.push_back(item);
            if (d % 5 == 0)
                item.values.append(Text(QStringLiteral("edited")));
            editor.push_back(item);
        }
        for (int r = 0; r < kFiles; ++r) {
            std::vector<CIPTC::SIPTCItem> own = loaded;
            own[size_t(r % 50)].values = {Text(QStringLiteral("own %1").arg(r))};
            work.push_back(std::move(own));
        }
    }
    std::vector<CIPTC::SIPTCItem> editor, loaded;
    std::vector<std::vector<CIPTC::SIPTCItem>> work;
};

SMergeData& Merge() {
    static SMergeData data;
    return data;
}

void BM_MergeRules(benchmark::State& state) {
    SMergeData& m = Merge();
    CIPTC target;
    CPSIPTC::SMergeOptions options;
    options.writeMode = int(state.range(0));
    options.combineMode = CPSIPTC::CombineAdd;
    for (auto _ : state)
        for (const auto& own : m.work) {
            target.Fields() = own;
            CPSIPTC::MergeDatasets(m.editor, m.loaded, target, options);
            benchmark::DoNotOptimize(target.Fields().data());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_MergeRules)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CopyDatasetVectors(benchmark::State& state) {
    SMergeData& m = Merge();
    CIPTC target;
    for (auto _ : state)
        for (const auto& own : m.work) {
            target.Fields() = own;
            target.Fields() = m.editor;
            benchmark::DoNotOptimize(target.Fields().data());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_CopyDatasetVectors)->Unit(benchmark::kMillisecond);

void BM_KeywordToolAdd(benchmark::State& state) {
    if (!Widgets() || Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    // Each repetition is a call of its own: the keyword differs from every earlier one.
    static int pass = 0;
    for (auto _ : state) {
        const std::vector<CTQProperty> keyword = {Text(QStringLiteral("tool %1").arg(pass++))};
        state.SetIterationTime(TimeInSheet(Catalog(), [&](CPSIPTC& sheet) {
            sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, keyword, false);
        }));
        // A pass that added nothing would measure nothing.
        CIPTC::SIPTCFormatInfo info;
        Catalog().record.ReadIPTCBlob(Catalog().paths.back(), info);
        QList<CTQProperty> keywords;
        Catalog().record.GetField(CPSIPTC::DsKeywords, keywords);
        if (!keywords.contains(keyword.front()))
            return state.SkipWithError("the tool wrote nothing");
    }
    EndApplicationFirstAtExit();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_KeywordToolAdd)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainKeywordAddLoop(benchmark::State& state) {
    if (Catalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    SSaveCatalog& c = Catalog();
    int pass = 0;
    for (auto _ : state) {
        const CTQProperty keyword = Text(QStringLiteral("plain %1").arg(pass++));
        CSQLiteTransaction transaction(c.engine.DB(), true);
        transaction.BeginTrans();
        for (int i = 0; i < kFiles; ++i) {
            CIPTC::SIPTCFormatInfo info;
            c.record.ReadIPTCBlob(c.paths[size_t(i)], info);
            QList<CTQProperty> keywords;
            c.record.GetField(CPSIPTC::DsKeywords, keywords);
            keywords.append(keyword);
            c.record.SetField(CPSIPTC::DsKeywords, keywords);
            c.record.WriteIPTCBlob(c.paths[size_t(i)], info);
            c.engine.RefreshFile(c.oids[size_t(i)], true, true, true);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_PlainKeywordAddLoop)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ThesaurusImport(benchmark::State& state) {
    if (!Widgets() || KeywordCatalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    for (auto _ : state)
        state.SetIterationTime(
            TimeInSheet(KeywordCatalog(), [](CPSIPTC& sheet) { sheet.ImportKeywordsToThesaurus(); }));
    EndApplicationFirstAtExit();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_ThesaurusImport)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainKeywordReadIntoSet(benchmark::State& state) {
    if (KeywordCatalog().oids.size() != size_t(kFiles))
        return state.SkipWithError("no catalogue");
    SSaveCatalog& c = KeywordCatalog();
    for (auto _ : state) {
        std::set<QString> texts;
        for (int i = 0; i < kFiles; ++i) {
            CIPTC::SIPTCFormatInfo info;
            c.record.ReadIPTCBlob(c.paths[size_t(i)], info);
            QList<CTQProperty> keywords;
            c.record.GetField(CPSIPTC::DsKeywords, keywords);
            for (const CTQProperty& value : keywords)
                texts.insert(value.String());
        }
        benchmark::DoNotOptimize(texts.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}
BENCHMARK(BM_PlainKeywordReadIntoSet)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
