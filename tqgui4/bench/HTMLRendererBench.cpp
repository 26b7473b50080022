// Tool-tip texts measured and painted by the renderer against Qt's own text document
// doing the same (set the HTML, take its size, draw it).
#include "BenchApplication.h"
#include "TQGUIHTMLRenderer.h"
#include "TQPaintManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr int kWidth = 340;

// A tip of bold labels and their values; the serial makes every tip a new text, as every
// tip shown is.
QString Tip(int rows, uint64_t serial) {
    QString tip;
    for (int row = 0; row < rows; ++row)
        tip += QStringLiteral("<b>Label %1:</b> value %2 of image %3.jpg<br>")
                   .arg(row)
                   .arg(row * 7)
                   .arg(serial);
    return tip;
}

void BM_RendererTip(benchmark::State& state) {
    EnsureApplication();
    CTQGUIHTMLRenderer renderer;
    QImage image(kWidth, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    uint64_t serial = 0;
    for (auto _ : state) {
        const QString tip = Tip(int(state.range(0)), serial++);
        unsigned height = 0;
        renderer.CalculateTextHeight(&painter, tip, kWidth, height);
        const CRect rect{0, 0, kWidth, int(height)};
        renderer.RenderText(&painter, tip, &rect, nullptr);
        benchmark::DoNotOptimize(height);
    }
}

void BM_QTextDocumentTip(benchmark::State& state) {
    EnsureApplication();
    QImage image(kWidth, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QFont font = *CTQPaintManager::Instance().GetFont(CTQPaintManager::FontNormal);
    uint64_t serial = 0;
    for (auto _ : state) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(Tip(int(state.range(0)), serial++));
        document.setTextWidth(kWidth);
        const QSizeF size = document.size();
        document.drawContents(&painter, QRectF(0, 0, kWidth, size.height()));
        benchmark::DoNotOptimize(size);
    }
}

} // namespace

BENCHMARK(BM_RendererTip)->Arg(4)->Arg(8)->Arg(12);
BENCHMARK(BM_QTextDocumentTip)->Arg(4)->Arg(8)->Arg(12);
