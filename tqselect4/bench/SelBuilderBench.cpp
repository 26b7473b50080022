// The builder's load and store of a selector with a feature for every page over an image
// set at the column limit, and the builder's opening to its first paint, each beside a
// baseline in the same run: the records' own load and store with a tree of as many items,
// and a plain dialog with such a tree.
#include "BenchApplication.h"
#include "TQPropDB.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "TestSelPage.h"
#include "builder/DlgSelBuilder.h"
#include "builder/SelDefMaster.h"
#include "builder/SelPageTable.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Writes the common part first and the test record after it. BM_RecordsAndTreeBaseline reads the
// two back in the same order and with the same false flag, so a change here has to be made there
// too.
CTQMemFile Feature(const STestSelRecord& record) {
    SSelCoreData common;
    common.Active = true;
    CTQMemFile file(false, 4096, 4096);
    common.Store(&file, false);
    record.Store(file);
    return file;
}

// A database whose image set has the most columns a set may have, test pages for every
// fixed criterion and every column type, and a selector with a feature for each page.
class CBuilderSet {
public:
    CBuilderSet() {
        EnsureApplication();
        CTQProfile::SetFile(m_dir.filePath(QStringLiteral("Tavora4.conf")));
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.filePath(QStringLiteral("bench.tqd4"));
        // If the database cannot be created, the constructor ends here with no columns, no page
        // makers and an empty selector.
        if (m_engine.Create(info, {}, QString()) != TQErr::Ok)
            return;
        for (uint32_t i = 0; i < CTQPropDB::MaxColumns(); ++i) {
            CTQTable::STQColumn column;
            // The number is padded to three digits, as in Column007, so that sorting by name also
            // gives the order of creation.
            column.name = QStringLiteral("Column%1").arg(i, 3, 10, QLatin1Char('0'));
            // A single type for all columns means that one property maker, set below, serves every
            // one of them.
            column.valueType = CTQProperty::eInt;
            m_engine.GetPropertyDatabase()->TableAddColumn(CTQPropDB::ImageSet, column);
        }
        for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
            const QString key = QString::fromUtf16(entry.key);
            // The key is captured by value because the maker is called long after this loop's
            // variable is gone.
            CSelPageTable::SetMaker(key, {[key](QWidget* parent) {
                                              return std::make_unique<CTestSelPage>(parent, key, key,
                                                                                    STestPageOptions());
                                          },
                                          &CTestSelPage::StoresUnchanged});
            m_selector.SetFeature(key, Feature({1, 2, key}));
        }
        // The first function makes a page with no key, the second gives it the key and title of
        // its column, and the third derives the key from the column alone. The static_cast holds
        // because the first function makes nothing but CTestSelPage. All keys come from
        // SSelPropsKey, as do those of the features stored below; a different key on either side
        // would leave a feature without its page.
        CSelPageTable::SetPropertyMaker(
            CTQProperty::eInt,
            {[](QWidget* parent) { return std::make_unique<CTestSelPage>(parent, QString(), QString(), STestPageOptions()); },
             [](CPPSelBase& page, const CTQTable&, const STQTableColumn& column, CTQWinEngine*) {
                 auto& test = static_cast<CTestSelPage&>(page);
                 test.SetKeyAndTitle(SSelPropsKey(column.name), column.name);
                 return true;
             },
             [](const CTQTable&, const STQTableColumn& column) { return SSelPropsKey(column.name); },
             [](const STQTableColumn&, CTQMemFile& feature, SSelCoreData& common) {
                 return CTestSelPage::StoresUnchanged(feature, common);
             }});
        // Names are taken from the stored table rather than from the loop above, so the features
        // and m_columns match the columns the engine reports.
        CTQTable set;
        m_engine.GetImagePropertiesTable(set);
        for (const STQTableColumn& column : set.Columns()) {
            m_columns << column.name;
            m_selector.SetFeature(SSelPropsKey(column.name), Feature({3, 4, column.name}));
        }
    }
    // Closes the database while the temporary directory still exists; the directory is declared
    // first and therefore removed last.
    ~CBuilderSet() { m_engine.Close(); }

    // For example, Column007 becomes TQSELProperties.Images.Column007.
    static QString SSelPropsKey(const QString& column) {
        return QStringLiteral("TQSELProperties.Images.") + column;
    }

    QTemporaryDir m_dir;
    CTQWinEngine m_engine;
    CTQSelector m_selector;
    QStringList m_columns;
};

CBuilderSet& Set() {
    return BenchObject<CBuilderSet>();
}

void BM_MasterLoadAndStore(benchmark::State& state) {
    CBuilderSet& set = Set();
    QWidget host;
    // The master is built once, outside the loop, so the measurement covers repeated loads and
    // stores into existing pages and not their first creation through Create.
    CSelDefMaster master(&host);
    master.SetEngine(&set.m_engine);
    master.Create();
    for (auto _ : state) {
        if (master.LoadSelector(set.m_selector) != TQErr::Ok)
            state.SkipWithError("load failed");
        CTQSelector out;
        if (master.StoreSelector(out) != TQErr::Ok)
            state.SkipWithError("store failed");
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages"] = double(master.Pages().size());
}
BENCHMARK(BM_MasterLoadAndStore)->Unit(benchmark::kMillisecond);

// The same features through the records' own load and store, and a tree of the items.
void BM_RecordsAndTreeBaseline(benchmark::State& state) {
    CBuilderSet& set = Set();
    for (auto _ : state) {
        CTQSelector out;
        CTQMemFile file(false, 4096, 4096);
        for (const auto& [key, stored] : set.m_selector.Properties().Features) {
            // Works on a copy, because reading moves the file position and the shared selector is
            // const here.
            CTQMemFile in = stored;
            in.Rewind();
            SSelCoreData common;
            STestSelRecord record;
            common.Load(&in, false);
            record.Load(in);
            file.Rewind();
            common.Store(&file, false);
            record.Store(file);
            out.SetFeature(key, file);
        }
        // The tree is made and destroyed inside the iteration, so both are timed. Releasing each
        // item hands it to the tree, which deletes its items along with itself.
        QTreeWidget tree;
        for (const QString& column : set.m_columns)
            tree.addTopLevelItem(std::make_unique<QTreeWidgetItem>(QStringList{column}).release());
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RecordsAndTreeBaseline)->Unit(benchmark::kMillisecond);

void BM_BuilderToFirstPaint(benchmark::State& state) {
    CBuilderSet& set = Set();
    const QStringList originals;
    for (auto _ : state) {
        // The dialog gets a selector of its own, so anything it writes there cannot change the
        // input of the next iteration or of the other benchmarks.
        CTQSelector selector = set.m_selector;
        CDlgSelBuilder dialog(&set.m_engine, selector, originals, true, QString(), nullptr);
        // Called explicitly and before show, so the dialog's initialisation counts towards the
        // time to first paint.
        dialog.OnInitDialog();
        dialog.show();
        // Grabbing renders the dialog at once into a pixmap, so the paint is measured without
        // running the event loop.
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(BM_BuilderToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_DialogWithTreeBaseline(benchmark::State& state) {
    CBuilderSet& set = Set();
    for (auto _ : state) {
        QDialog dialog;
        // Declared after the dialog, so it is destroyed first and removes itself from its parent.
        // The other way round, the dialog would try to delete an object on the stack.
        QTreeWidget tree(&dialog);
        for (const QString& column : set.m_columns)
            tree.addTopLevelItem(std::make_unique<QTreeWidgetItem>(QStringList{column}).release());
        // The sizes are fixed, so the tree paints just the rows that fit into its 540 pixels,
        // although an item is added for every column.
        dialog.resize(880, 590);
        tree.setGeometry(8, 8, 400, 540);
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(BM_DialogWithTreeBaseline)->Unit(benchmark::kMillisecond);

} // namespace
