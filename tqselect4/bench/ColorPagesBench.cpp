// The painting grids of the sketch and area-of-interest pages: a full repaint of the 20 x 20
// colour grid and of the segment grid over a picture, beside 400 plain rectangle fills and
// 42 lines on an image of the same size; a drag of 400 moves painting the grid; and the
// area-of-interest page's reset and load over a 6000 x 4000 JPEG original, beside one
// decode and resample of that file. Each pair runs in the same process.
#include "BenchApplication.h"
#include "ImgFixtures.h"
#include "LBitmap.h"
#include "SelMask.h"
#include "TQMemFile.h"
#include "TQWinEngine.h"
#include "builder/SelDefContainer.h"
#include "controls/ColorDisplay.h"
#include "controls/SenseDisplay.h"
#include "pages/PPSelMask.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 402;
constexpr int kCell = 20;

void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Half the cells painted, in a checkerboard of two colours, half hatched.
void FillChecker(CColorDisplay& grid) {
    CColorDisplay::Cells cells{};
    for (int entry = 0; entry < CColorDisplay::CellCount; ++entry) {
        unsigned char* e = &cells[size_t(4 * entry)];
        e[0] = uint8_t(entry % 2 ? 200 : 20);
        e[2] = uint8_t(entry % 3 ? 40 : 220);
        e[3] = entry % 2 == (entry / 20) % 2 ? 255 : 0;
    }
    grid.SetCells(cells);
}

void RenderEach(benchmark::State& state, QWidget& widget) {
    QImage target(widget.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_ColorGridFullRepaint(benchmark::State& state) {
    EnsureApplication();
    CColorDisplay grid;
    grid.resize(kSide, kSide);
    grid.SetGrid(20, 20);
    FillChecker(grid);
    RenderEach(state, grid);
}
BENCHMARK(BM_ColorGridFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_SegmentGridRepaintOverPicture(benchmark::State& state) {
    EnsureApplication();
    CSenseDisplay grid;
    grid.resize(kSide, kSide);
    grid.SetGrid(20, 20);
    CTQImgBitmap picture;
    picture.Create(kSide, kSide, 24);
    picture.Fill(0x406080);
    grid.SetImage(picture);
    SSelMask mask;
    mask.Reset();
    for (size_t i = 0; i < mask.Mask.size(); i += 3)
        mask.Mask[i] = 0;
    grid.SetSegments(mask);
    RenderEach(state, grid);
}
BENCHMARK(BM_SegmentGridRepaintOverPicture)->Unit(benchmark::kMicrosecond);

void BM_FillRectsAndLinesBaseline(benchmark::State& state) {
    EnsureApplication();
    QImage target(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        for (int column = 0; column < 20; ++column)
            for (int row = 0; row < 20; ++row)
                painter.fillRect(column * kCell, row * kCell, kCell, kCell,
                                 (column + row) % 2 ? QColor(200, 0, 40) : QColor(20, 0, 220));
        painter.setPen(QColor(192, 192, 192));
        for (int line = 0; line <= 20; ++line) {
            painter.drawLine(line * kCell, 0, line * kCell, 400);
            painter.drawLine(0, line * kCell, 400, line * kCell);
        }
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FillRectsAndLinesBaseline)->Unit(benchmark::kMicrosecond);

// One iteration: a drag of 400 moves over every cell in turn, in a colour of its own, each
// move painted before the next.
void BM_ColorGridPaintDrag(benchmark::State& state) {
    EnsureApplication();
    QWidget host;
    host.resize(kSide + 20, kSide + 20);
    CColorDisplay grid(&host);
    grid.setGeometry(10, 10, kSide, kSide);
    grid.SetGrid(20, 20);
    grid.SetBrushSize(0);
    host.show();
    QApplication::processEvents();
    int pass = 0;
    for (auto _ : state) {
        grid.SetCurrentColor(pass++ % 2 ? 0x0000FF : 0x00FF00);
        Mouse(grid, QEvent::MouseButtonPress, {kCell / 2, kCell / 2}, Qt::LeftButton);
        for (int move = 0; move < 400; ++move) {
            const int row = move / 20;
            const int column = row % 2 ? 19 - move % 20 : move % 20;
            Mouse(grid, QEvent::MouseMove, {column * kCell + kCell / 2, row * kCell + kCell / 2}, Qt::LeftButton);
            QApplication::processEvents();
        }
        Mouse(grid, QEvent::MouseButtonRelease, {kCell / 2, kCell / 2}, Qt::NoButton);
    }
}
BENCHMARK(BM_ColorGridPaintDrag)->Unit(benchmark::kMillisecond);

// A 6000 x 4000 JPEG in a folder of its own, written once.
const QString& LargeOriginal() {
    static const QString path = [] {
        const QString folder = QDir::tempPath() + QStringLiteral("/tqselect4-bench-aoi");
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/original.jpg");
        if (!QFile::exists(file)) {
            QImage image(6000, 4000, QImage::Format_RGB888);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, 6000, 4000);
            gradient.setColorAt(0, QColor(220, 120, 30));
            gradient.setColorAt(1, QColor(20, 60, 200));
            painter.fillRect(image.rect(), gradient);
            painter.end();
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(fixtures::MakeJpeg(image));
        }
        return file;
    }();
    return path;
}

// One iteration: a page made for the original, then the master's reset and load.
void BM_AreaOfInterestResetAndLoad(benchmark::State& state) {
    EnsureApplication();
    CTQWinEngine engine;
    CSelDefContainer container(nullptr);
    container.SetEngine(&engine);
    SSelMask record;
    record.Reset();
    CTQMemFile feature(false, 4096, 4096);
    record.Store(&feature, true);
    int decodes = 0;
    for (auto _ : state) {
        CPPSelMask page(&container);
        page.SetOriginalImage(LargeOriginal());
        page.Reset();
        feature.Seek(0, CTQFile::SeekBegin);
        page.Load(feature);
        decodes += page.Decodes();
        benchmark::DoNotOptimize(page.Display().HasImage());
    }
    state.counters["decodes"] = benchmark::Counter(decodes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AreaOfInterestResetAndLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_OneLoadAndSizeBaseline(benchmark::State& state) {
    EnsureApplication();
    CTQWinEngine engine;
    CSelDefContainer container(nullptr);
    container.SetEngine(&engine);
    CPPSelMask page(&container);
    const QSize window = page.Display().size();
    for (auto _ : state) {
        CTQImgBitmap bitmap;
        bitmap.Load(LargeOriginal(), 24);
        bitmap.Size(window.width(), window.height(), LBitmap::SizeResample);
        benchmark::DoNotOptimize(bitmap.GetWidth());
    }
}
BENCHMARK(BM_OneLoadAndSizeBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
