// A one-click configuration of 5 x 1,000 buttons in the 1,000,000-file catalog: its save
// and its load (with the check that each button's folder, category, splasher or script
// still exists) against writing and reading the same bytes with a plain memory-file loop
// and one store call; and the button list's fill of 1,000 rows against a plain list
// widget's addItems of the captions.
#include "BenchApplication.h"
#include "BigCategoryCatalog.h"
#include "BigThumbDatabase.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQWinEngine.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCConfig.h"
#include "thumbs/OCCListBox.h"
#include "thumbs/OCCTab.h"
#include "thumbs/ThumbOCContainer.h"
#include "shell/DocHint.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr uint32_t ItemsPerKind = 1000;
constexpr size_t BarItemsPerKind = 200;

struct SOneClickCatalog {
    QTemporaryDir dir;
    QTemporaryDir scripts;
    CTQWinEngine engine;
    COCCConfig config{&engine};
    uint32_t oid = 0;

    SOneClickCatalog() {
        bigthumbs::Application();
        const SBigCategoryTree tree = bigcategories::Open(dir, engine);
        TavoraApp()->GetSettings()->Data.ScriptFolder = scripts.path() + u'/';
        std::vector<CTQWinEngine::SGroupSplasher> splashers(ItemsPerKind);
        for (uint32_t i = 0; i < ItemsPerKind; ++i) {
            const QString n = QString::number(i);
            splashers[i].Name = u"Splasher "_qs + n;
            QFile script(scripts.filePath(u"script"_qs + n + u".bas"_qs));
            script.open(QIODevice::WriteOnly);
            Add(EOCCKind::Copy, u"Copy to "_qs + n, i + 1, {});
            Add(EOCCKind::Move, u"Move to "_qs + n, ItemsPerKind - i, {});
            Add(EOCCKind::Assign, u"Assign "_qs + n, tree.ids[i * 7 % tree.ids.size()], {});
            Add(EOCCKind::Splash, u"Splash "_qs + n, 0, splashers[i].Name);
            Add(EOCCKind::Script, u"Run "_qs + n, 0, u"script"_qs + n + u".bas"_qs);
        }
        engine.SetGroupSplashers(splashers);
        // A scripts folder as the program meets it, unchanged for a while: a folder changed
        // within the last seconds is listed again at every load.
        const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        utimensat(AT_FDCWD, QFile::encodeName(scripts.path()).constData(), anHourAgo, 0);
        config.Name = u"Bench"_qs;
        config.Save(oid);
    }
    void Add(EOCCKind kind, const QString& name, uint32_t id, const QString& target) {
        config.Items(kind).emplace_back(name, id, target);
    }
};

SOneClickCatalog& Catalog() {
    static SOneClickCatalog catalog;
    return catalog;
}

void BM_OneClickSave(benchmark::State& state) {
    SOneClickCatalog& c = Catalog();
    for (auto _ : state) {
        uint32_t oid = c.oid;
        benchmark::DoNotOptimize(c.config.Save(oid));
    }
}
BENCHMARK(BM_OneClickSave)->Unit(benchmark::kMillisecond);

void BM_OneClickLoad(benchmark::State& state) {
    SOneClickCatalog& c = Catalog();
    COCCConfig loaded(&c.engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.Load(c.oid));
    // The buttons kept by the check, per kind: every one of them names something that exists.
    const char* const kinds[OCCKindCount] = {"copy", "move", "assign", "splash", "script"};
    for (int k = 0; k < OCCKindCount; ++k)
        state.counters[kinds[k]] = double(loaded.Items(EOCCKind(k)).size());
}
BENCHMARK(BM_OneClickLoad)->Unit(benchmark::kMillisecond);

// The baselines: the same record's bytes written item by item into a memory file and
// stored with one call; read back with one call and a plain loop over the items.
void WriteItems(CTQMemFile& file, const COCCConfig& config) {
    file << SOCCItem::CurrentVersion << config.Name << config.Remark;
    for (int k = 0; k < OCCKindCount; ++k) {
        const COCCConfig::ItemList& items = config.Items(EOCCKind(k));
        file << uint32_t(items.size());
        for (const SOCCItem& item : items)
            file << item.Name << item.Id << uint32_t(item.Background) << uint32_t(item.TextColor)
                 << item.Target;
    }
}

void BM_PlainRecordWrite(benchmark::State& state) {
    SOneClickCatalog& c = Catalog();
    CTQBlobStore* store = c.engine.GetOCC();
    for (auto _ : state) {
        CTQMemFile file(false, 4096, 4096);
        WriteItems(file, c.config);
        benchmark::DoNotOptimize(store->Set(c.oid, file, true));
    }
}
BENCHMARK(BM_PlainRecordWrite)->Unit(benchmark::kMillisecond);

void BM_PlainRecordRead(benchmark::State& state) {
    SOneClickCatalog& c = Catalog();
    CTQBlobStore* store = c.engine.GetOCC();
    for (auto _ : state) {
        CTQMemFile file;
        store->Get(c.oid, file, nullptr);
        uint16_t version = 0;
        QString name, remark;
        file >> version >> name >> remark;
        std::vector<SOCCItem> items;
        items.reserve(ItemsPerKind);
        for (int k = 0; k < OCCKindCount; ++k) {
            uint32_t count = 0;
            file >> count;
            items.clear();
            for (uint32_t n = 0; n < count; ++n) {
                SOCCItem item;
                uint32_t back = 0, text = 0;
                file >> item.Name >> item.Id >> back >> text >> item.Target;
                items.push_back(std::move(item));
            }
        }
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_PlainRecordRead)->Unit(benchmark::kMillisecond);

void BM_OneClickListFill(benchmark::State& state) {
    const COCCConfig::ItemList& items = Catalog().config.Items(EOCCKind::Copy);
    COCCListBox list;
    list.resize(160, 600);
    list.Setup();
    for (auto _ : state)
        list.Fill(items);
    state.counters["rows"] = double(list.count());
}
BENCHMARK(BM_OneClickListFill)->Unit(benchmark::kMillisecond);

void BM_PlainListAddItems(benchmark::State& state) {
    QStringList captions;
    for (const SOCCItem& item : Catalog().config.Items(EOCCKind::Copy))
        captions.append(item.Name);
    QListWidget list;
    list.resize(160, 600);
    for (auto _ : state) {
        list.clear();
        list.addItems(captions);
    }
}
BENCHMARK(BM_PlainListAddItems)->Unit(benchmark::kMillisecond);

} // namespace

// The bar over a configuration of 5 x 200 of the catalog's buttons: a thousand notices of
// changed categories in one turn of the event loop against one load of the configuration
// and one reload of the bar (the load and the five fills).
struct SOneClickBar {
    // The catalog comes first: it makes the application the widgets need.
    SOneClickCatalog& catalog = Catalog();
    // The bar's host, which lets its reports go.
    QWidget host;
    std::unique_ptr<CThumbOCContainer> bar;
    uint32_t oid = 0;

    SOneClickBar() {
        SOneClickCatalog& c = catalog;
        COCCConfig small = c.config;
        for (int k = 0; k < OCCKindCount; ++k)
            small.Items(EOCCKind(k)).resize(BarItemsPerKind);
        small.Save(oid);
        c.engine.SetActiveOCC(oid);
        host.resize(300, 800);
        bar = std::make_unique<CThumbOCContainer>(&c.engine, nullptr);
        bar->Create(&host, 1749);
        bar->setGeometry(100, 0, 200, 800);
        // Shown, as in the program: a hidden bar never lays out its lists, which then keep
        // the width of a new widget and wrap every caption.
        host.show();
        QCoreApplication::processEvents();
    }
};

// Ended by the benchmarks' main while the application still lives: the bar saves its
// configuration under a wait cursor when it goes, and a cursor needs the application.
SOneClickBar& Bar() {
    return BenchObject<SOneClickBar>();
}

void BM_OneClickBarThousandNotices(benchmark::State& state) {
    SOneClickBar& b = Bar();
    CDocHint hint;
    hint.Class = COCCTab::EngineClass;
    hint.Code = CTQWinEngine::CBGroupChanged;
    for (auto _ : state) {
        for (int n = 0; n < 1000; ++n)
            b.bar->OnDocumentUpdate(nullptr, COCCTab::EngineHint, &hint);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(b.bar->Tab()->List(0).count());
}
BENCHMARK(BM_OneClickBarThousandNotices)->Unit(benchmark::kMillisecond);

void BM_OneClickBarOneLoad(benchmark::State& state) {
    SOneClickBar& b = Bar();
    COCCConfig loaded(&Catalog().engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.Load(b.oid));
}
BENCHMARK(BM_OneClickBarOneLoad)->Unit(benchmark::kMillisecond);

void BM_OneClickBarOneReload(benchmark::State& state) {
    SOneClickBar& b = Bar();
    for (auto _ : state)
        b.bar->Tab()->LoadConfiguration(b.oid);
}
BENCHMARK(BM_OneClickBarOneReload)->Unit(benchmark::kMillisecond);

// A reload after which one list's buttons differ, as when a category of the Assign buttons
// is removed: that list alone is filled again.
void BM_OneClickBarReloadOneListChanged(benchmark::State& state) {
    SOneClickBar& b = Bar();
    COCCListBox& assign = b.bar->Tab()->List(int(EOCCKind::Assign));
    for (auto _ : state) {
        assign.Clear();
        b.bar->Tab()->LoadConfiguration(b.oid);
    }
    state.counters["rows"] = double(assign.count());
}
BENCHMARK(BM_OneClickBarReloadOneListChanged)->Unit(benchmark::kMillisecond);
