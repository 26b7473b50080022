// The HTML window's SetText (substitution of its dictionary, the page read in the
// system's dialect, laid out) against Qt's browser given the substituted page; and a tip
// shown (asked, laid out, sized and placed) against laying out its HTML with Qt's text
// document alone.
#include "BenchApplication.h"
#include "QhtmWnd.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "TQToolTip.h"
#include "TQWnd.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

constexpr int kKeys = 20;
// Counted in QString characters, so 204,800 UTF-16 units, which take about twice that many bytes
// in memory.
constexpr qsizetype kPageSize = 200 * 1024;

// The number is padded to two digits: Key(7) gives "{Var07}".
QString Key(int i) {
    return QStringLiteral("{Var%1}").arg(i, 2, 10, QChar(u'0'));
}

// About 200 KB of paragraphs, each naming a few of the keys.
QString Template() {
    QString page = QStringLiteral("<html><body bgcolor=\"#ffffff\">");
    // The size is tested before each paragraph is added, so the page ends at most one paragraph
    // past kPageSize, plus the closing tags. Since 7 and 3 share no factor with 20, each column
    // goes through all the keys every 20 rows; row 3 names keys 3, 1 and 9.
    for (int row = 0; page.size() < kPageSize; ++row)
        page += QStringLiteral("<p><b>%1</b> row %2: %3 and <i>%4</i></p>\n")
                    .arg(Key(row % kKeys))
                    .arg(row)
                    .arg(Key((row * 7) % kKeys))
                    .arg(Key((row * 3) % kKeys));
    return page + QStringLiteral("</body></html>");
}

void FillDictionary(CHTMLDictionary& dictionary) {
    for (int i = 0; i < kKeys; ++i)
        dictionary.Set(Key(i), QStringLiteral("value %1").arg(i));
}

// The dictionary is filled once, but SetText gets the raw template on each pass, so the
// substitution is part of the time measured.
void BM_HTMLWndSetText(benchmark::State& state) {
    EnsureApplication();
    CTQGUIHTMLWnd wnd;
    wnd.Create(WS_VISIBLE, CRect{0, 0, 600, 400}, nullptr, 1);
    FillDictionary(wnd.HTMLDict());
    const QString page = Template();
    for (auto _ : state) {
        wnd.SetText(page, false);
        // Asking for the document's size makes Qt finish a layout it may have left partly done, so
        // the whole page is counted.
        benchmark::DoNotOptimize(wnd.HtmlControl().document()->documentLayout()->documentSize());
    }
}

void BM_QTextBrowserSetHtml(benchmark::State& state) {
    EnsureApplication();
    CHTMLDictionary dictionary;
    FillDictionary(dictionary);
    QString page = Template();
    // Done before the timed loop, so the browser's figure holds no substitution. The values
    // contain no braces, so the order of the replacements doesn't matter.
    for (const auto& [key, value] : dictionary.Dict())
        page.replace(key, value);
    QTextBrowser browser;
    browser.setGeometry(0, 0, 600, 400);
    browser.show();
    for (auto _ : state) {
        browser.setHtml(page);
        benchmark::DoNotOptimize(browser.document()->documentLayout()->documentSize());
    }
}

// An owner answering every tip request with a new text of a few rows.
class TipOwner : public CTQWnd {
public:
    uint64_t serial = 0;

    // Static, so that the text document benchmark builds the same tips without an owner. With
    // serial 3, row 2 reads "Label 2: value 14 of image 3.jpg".
    static QString Tip(uint64_t serial) {
        QString tip;
        for (int row = 0; row < 6; ++row)
            tip += QStringLiteral("<b>Label %1:</b> value %2 of image %3.jpg<br>")
                       .arg(row)
                       .arg(row * 7)
                       .arg(serial);
        return tip;
    }

protected:
    // lParam is read as an SMsg only once the message is known to be the tip request; 1 reports it
    // answered, 0 leaves any other message unhandled.
    intptr_t WindowProc(uint32_t message, uintptr_t, intptr_t lParam) override {
        if (message != CTQGUIMessages::Tooltip())
            return 0;
        reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(lParam)->Text = Tip(serial++);
        return 1;
    }
};

void BM_ToolTipShow(benchmark::State& state) {
    EnsureApplication();
    // Declared before the tip that is given its address, so it is destroyed after it.
    TipOwner owner;
    owner.setGeometry(0, 0, 400, 300);
    CTQToolTip tip;
    tip.CreateInstance(0, &owner);
    tip.SetTiming(0, 0, 0);
    for (auto _ : state) {
        tip.Activate(true, true);
        // No event loop runs here, so the show timer's handler is called directly.
        tip.OnTimer(CTQToolTip::kShowTimer);
        benchmark::DoNotOptimize(tip.Window()->size());
        // Hiding is timed too; it lets the next pass start from an inactive tip.
        tip.Activate(false, false);
    }
}

void BM_QTextDocumentTipLayout(benchmark::State& state) {
    EnsureApplication();
    const QFont font = *CTQPaintManager::Instance().GetFont(CTQPaintManager::FontNormal);
    uint64_t serial = 0;
    for (auto _ : state) {
        // A new document per pass, so making and destroying it count, as does building the text.
        QTextDocument document;
        document.setDefaultFont(font);
        document.setTextWidth(340);
        document.setHtml(TipOwner::Tip(serial++));
        benchmark::DoNotOptimize(document.size());
    }
}

} // namespace

BENCHMARK(BM_HTMLWndSetText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextBrowserSetHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolTipShow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTextDocumentTipLayout)->Unit(benchmark::kMicrosecond);
