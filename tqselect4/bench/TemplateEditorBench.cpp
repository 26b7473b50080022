// The XMP data page's field list opened for the first time over 10,000 full-text tags,
// beside reading the tags and adding their names to a plain combo box; and the template
// editor loading a template with a feature for every page and saving it unchanged, beside
// reading the template twice and comparing the two. Each pair runs in the same process.
#include "BenchApplication.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "builder/PPSelBase.h"
#include "builder/SelDefMaster.h"
#include "builder/SelDefWnd.h"
#include "pages/PPSelXMP.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kTags = 10000;

// A database whose full-text index uses 10,000 tags, a template with every page's
// feature, and an editor window over the database.
class CTemplateSet {
public:
    CTemplateSet() {
        TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
        CTQProfile::SetFile(m_dir.filePath(QStringLiteral("Tavora4.conf")));
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.filePath(QStringLiteral("bench.tqd4"));
        m_ok = m_engine.Create(info, {}, QString()) == TQErr::Ok;
        for (int i = 0; m_ok && i < kTags; ++i) {
            const QString tag = QStringLiteral("http://ns.example.com/bench/1.0/b:field%1").arg(i, 5, 10, QLatin1Char('0'));
            m_ok = m_engine.SetXMPFTI(uint32_t(1 + i % 100), tag, QStringLiteral("v"), QStringLiteral("v")) == TQErr::Ok;
        }
        m_window.SetEngine(&m_engine);
        m_host.resize(900, 600);
        m_ok = m_ok && m_window.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &m_host, 1);
        m_host.show();
        m_ok = m_ok && MakeTemplate();
    }
    ~CTemplateSet() {
        TQMessageBox::SetHandler({});
        m_engine.Close();
    }

    CPPSelXMP* XMPPage() {
        for (CPPSelBase* page : m_window.Master().Pages())
            if (auto* xmp = dynamic_cast<CPPSelXMP*>(page))
                return xmp;
        return nullptr;
    }

    // The application exists before the first widget member.
    struct SApplication {
        SApplication() {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            EnsureApplication();
        }
    } m_application;
    QTemporaryDir m_dir;
    CTQWinEngine m_engine;
    QWidget m_host;
    CSelDefWnd m_window;
    uint32_t m_template = 0;
    size_t m_features = 0;
    bool m_ok = false;

private:
    // Every page switched on with its defaults; the second store holds what the first one
    // filled into refused pages.
    bool MakeTemplate() {
        CSelDefMaster& master = m_window.Master();
        if (master.LoadSelector(CTQSelector()) != TQErr::Ok)
            return false;
        for (CPPSelBase* page : master.Pages())
            page->SetActive(true);
        CTQSelector selector;
        master.StoreSelector(selector);
        if (master.StoreSelector(selector) != TQErr::Ok)
            return false;
        selector.Properties().Name = QStringLiteral("Every page");
        if (m_engine.AddSelectionTemplate(selector) != TQErr::Ok)
            return false;
        m_template = selector.Oid();
        m_features = master.Pages().size();
        return true;
    }
};

CTemplateSet& Set() {
    return BenchObject<CTemplateSet>();
}

void BM_XMPFieldListFirstOpening(benchmark::State& state) {
    CTemplateSet& set = Set();
    CPPSelXMP* page = set.XMPPage();
    if (!set.m_ok || !page) {
        state.SkipWithError("no database");
        return;
    }
    auto* fields = page->findChild<QComboBox*>();
    for (QComboBox* list : page->findChildren<QComboBox*>())
        fields = CTQWnd::GetDlgCtrlID(list) == CPPSelXMP::FieldId ? list : fields;
    for (auto _ : state) {
        state.PauseTiming();
        fields->clear();
        state.ResumeTiming();
        page->OnFieldDropDown();
        benchmark::DoNotOptimize(fields->count());
    }
    state.counters["entries"] = double(fields->count());
}
BENCHMARK(BM_XMPFieldListFirstOpening)->Unit(benchmark::kMillisecond);

void BM_TagsIntoAComboBoxBaseline(benchmark::State& state) {
    CTemplateSet& set = Set();
    QComboBox list;
    list.setEditable(true);
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
        std::vector<SFTITag> tags;
        set.m_engine.GetXMPFTITags(tags, true);
        QStringList names;
        names.reserve(qsizetype(tags.size()));
        for (const SFTITag& tag : tags)
            names.push_back(tag.tag);
        list.addItems(names);
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["entries"] = double(list.count());
}
BENCHMARK(BM_TagsIntoAComboBoxBaseline)->Unit(benchmark::kMillisecond);

void BM_EditorLoadsAndSavesAnUnchangedTemplate(benchmark::State& state) {
    CTemplateSet& set = Set();
    if (!set.m_ok) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            set.m_window.SetSelector(set.m_template);
            if (set.m_window.Save() != TQErr::Ok)
                state.SkipWithError("save failed");
        }
    }
    state.counters["features"] = double(set.m_features);
}
BENCHMARK(BM_EditorLoadsAndSavesAnUnchangedTemplate)->Unit(benchmark::kMillisecond);

void BM_TemplateReadTwiceAndComparedBaseline(benchmark::State& state) {
    CTemplateSet& set = Set();
    size_t same = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            CTQSelector first;
            CTQSelector second;
            set.m_engine.GetSelectionTemplate(set.m_template, first);
            set.m_engine.GetSelectionTemplate(set.m_template, second);
            same += first == second ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(same);
    state.counters["features"] = double(set.m_features);
}
BENCHMARK(BM_TemplateReadTwiceAndComparedBaseline)->Unit(benchmark::kMillisecond);

} // namespace
