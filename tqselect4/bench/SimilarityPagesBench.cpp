// The similarity pages at the speed of the hand: drag moves over a value bar whose page
// writes each value into its edit, beside a plain slider driving a plain spin box; and a
// full store and load of the general matching and result set options pages, beside the
// records' own store and load. Each pair runs in the same process.
#include "BenchApplication.h"
#include "SelLimits.h"
#include "SelMatch.h"
#include "TQMemFile.h"
#include "pages/PPSelLimits.h"
#include "pages/PPSelMatch.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMoves = 10000;

void Mouse(QWidget& widget, QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A drag to and fro over the whole width, each move painted before the next.
void Drag(benchmark::State& state, QWidget& target, QPoint start) {
    Mouse(target, QEvent::MouseButtonPress, start.x(), start.y());
    int move = 0;
    for (auto _ : state) {
        const int x = (move++ * 7) % (2 * target.width());
        Mouse(target, QEvent::MouseMove, x < target.width() ? x : 2 * target.width() - x, start.y());
        QApplication::processEvents();
    }
    Mouse(target, QEvent::MouseButtonRelease, start.x(), start.y());
}

void BM_SliderBtnDragIntoItsEdit(benchmark::State& state) {
    EnsureApplication();
    QWidget host;
    CPPSelLimits page(&host);
    host.resize(page.size());
    host.show();
    for (QRadioButton* radio : page.findChildren<QRadioButton*>())
        if (radio->text().startsWith(QStringLiteral("&Minimum")))
            radio->setChecked(true);
    page.EnableControls(true);
    page.SetActive(true);
    CSliderBtn& bar = page.Bar(CPPSelLimits::MinimumBarId);
    QApplication::processEvents();
    Drag(state, bar, QPoint(0, bar.height() / 2));
    state.counters["value"] = page.Spin(CPPSelLimits::MinimumSpinId).GetPos32();
}
BENCHMARK(BM_SliderBtnDragIntoItsEdit)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

void BM_QSliderDragIntoASpinBoxBaseline(benchmark::State& state) {
    EnsureApplication();
    QWidget host;
    host.resize(440, 400);
    QSlider slider(Qt::Horizontal, &host);
    QSpinBox spin(&host);
    slider.setGeometry(297, 82, 105, 16);
    spin.setGeometry(297, 60, 105, 21);
    slider.setRange(1, 32000);
    spin.setRange(1, 32000);
    spin.setAlignment(Qt::AlignRight);
    QObject::connect(&slider, &QSlider::valueChanged, &spin, [&spin](int value) {
        spin.setValue(value);
        spin.setFocus();
    });
    host.show();
    QApplication::processEvents();
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    Drag(state, slider, handle.center());
    state.counters["value"] = spin.value();
}
BENCHMARK(BM_QSliderDragIntoASpinBoxBaseline)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

// Both pages made and switched on; shown like the master's current page, or hidden like
// every other page of the master.
struct SPages {
    QWidget host;
    CPPSelMatch match{&host};
    CPPSelLimits limits{&host};
    explicit SPages(bool shown) {
        host.resize(900, 500);
        limits.move(450, 0);
        if (shown)
            host.show();
        for (CPPSelBase* page : {static_cast<CPPSelBase*>(&match), static_cast<CPPSelBase*>(&limits)}) {
            page->EnableControls(true);
            page->SetActive(true);
        }
        QApplication::processEvents();
    }
};

void BM_PagesStoreAndLoad(benchmark::State& state) {
    EnsureApplication();
    SPages pages(state.range(0) != 0);
    CTQMemFile file(false, 4096, 4096);
    for (auto _ : state) {
        for (CPPSelBase* page : {static_cast<CPPSelBase*>(&pages.match), static_cast<CPPSelBase*>(&pages.limits)}) {
            file.SetSize(0);
            file.Seek(0, CTQFile::SeekBegin);
            page->Store(file);
            file.Seek(0, CTQFile::SeekBegin);
            page->Load(file);
        }
    }
}
BENCHMARK(BM_PagesStoreAndLoad)->ArgName("shown")->Arg(1)->Arg(0)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

void BM_RecordsStoreAndLoadBaseline(benchmark::State& state) {
    SSelMatch match;
    match.Reset();
    SSelLimits limits;
    limits.Reset();
    CTQMemFile file(false, 4096, 4096);
    for (auto _ : state) {
        for (SSelCoreData* record : {static_cast<SSelCoreData*>(&match), static_cast<SSelCoreData*>(&limits)}) {
            file.SetSize(0);
            file.Seek(0, CTQFile::SeekBegin);
            record->Store(&file, true);
            file.Seek(0, CTQFile::SeekBegin);
            record->Load(&file, true);
        }
        benchmark::DoNotOptimize(match.Algorithm);
    }
}
BENCHMARK(BM_RecordsStoreAndLoadBaseline)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

} // namespace
