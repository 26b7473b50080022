/*
 * Paints the caption bar above the matches and keeps the texts and totals it shows. The setters
 * store a value and request a repaint, and those that change the right-hand text also measure it
 * again through CalcInfoWidth. Fonts and colours are fetched from the shared icon resources at
 * each paint instead of being stored.
 */
#include "match/RSCaption.h"

#include "Locale.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "shell/RessourceCache.h"
#include "shell/SettingsData.h"
#include "thumbs/TIIconSupport.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int TextMargin = 8;
constexpr int InfoGap = 24;
// Twice TextMargin: PaintTexts takes 8 pixels off the top and bottom, which leaves exactly the
// font's height. Change the two together.
constexpr int HeightBeyondFont = 16;
constexpr int32_t Lighten = 50;
constexpr int32_t Darken = 20;

} // namespace

CRSCaption::CRSCaption() {
    // Qt does not erase the background of such a widget, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CRSCaption::~CRSCaption() = default;

// The height is 0 until this has run. A bold font 15 pixels high gives 31.
int CRSCaption::OnCreate() {
    m_nHeight = QFontMetrics(TIIconResources().BoldFont).height() + HeightBeyondFont;
    return 0;
}

void CRSCaption::SetTitle(const QString& title) {
    m_strTitle = title;
    update();
}

void CRSCaption::SetInfoText(const QString& text) {
    m_strInfo = text;
    CalcInfoWidth();
    update();
}

void CRSCaption::SetSelectionTotals(uint32_t count, uint32_t sizeLow, uint32_t sizeHigh) {
    m_nSelCount = count;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. A
    // high half of 1 and a low half of 0 give 4,294,967,296 bytes.
    m_nSelSize = uint64_t(sizeHigh) << 32 | sizeLow;
    CalcInfoWidth();
    update();
}

void CRSCaption::SetFiltered(bool filtered) {
    m_bFiltered = filtered;
    update();
}

QString CRSCaption::FormatSelectionTotals() const {
    if (m_nSelSize == 0)
        return QString();
    const CLocale locale;
    const QString count = locale.FormatNumber(m_nSelCount);
    // The limit itself still counts as KB: 1,048,576 bytes give 1024 KB, while 1,572,864 bytes
    // give 1.5 MB.
    if (m_nSelSize <= OneMegabyte)
        return u"  (%1 / %2 KB)"_qs.arg(count, locale.FormatNumber(double(m_nSelSize) / 1024.0));
    return u"  (%1 / %2 MB)"_qs.arg(count, locale.FormatNumber(double(m_nSelSize) / double(OneMegabyte)));
}

void CRSCaption::CalcInfoWidth() {
    const QFontMetrics metrics(TIIconResources().GUIFont);
    m_nInfoWidth = std::max(metrics.horizontalAdvance(m_strInfo),
                            metrics.horizontalAdvance(FormatSelectionTotals())) +
                   InfoGap;
}

void CRSCaption::changeEvent(QEvent* event) {
    CTQWnd::changeEvent(event);
    // The edge colours are read from the palette while painting, so a repaint is all a new palette
    // or style needs.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

void CRSCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const COLORREF base = TIIconResources().CaptionColor;
    const bool gradient = TIIconSettings().GradientUI;
    const CRect client = CRect::FromQRect(rect());
    painter.fillRect(rect(), QColorOf(base));
    // Without the gradient setting both amounts are 0, so one call serves both looks.
    CTQPaintManager::Instance().GradientFill(
        &painter, client, CTQPaintManager::LightenColor(base, gradient ? Lighten : 0),
        CTQPaintManager::DarkenColor(base, gradient ? Darken : 0), true);
    PaintTexts(painter);
    const QPalette& colours = palette();
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    // The dark lines come last and therefore win the two corners they share with the light ones.
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

void CRSCaption::PaintTexts(QPainter& painter) const {
    const CRessourceCache& resources = TIIconResources();
    const QRect area = rect().adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
    // A bar no larger than its margins has no room for text.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter.setPen(QColorOf(m_bFiltered ? resources.CaptionFilteredTextColor : resources.CaptionTextColor));
    constexpr int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(resources.BoldFont);
    // The title gives up the width reserved for the information: a bar 200 wide has an area of
    // 184, and an information width of 80 leaves 104. The result can be negative in a narrow bar,
    // hence the lower limit of 0 when the title is shortened.
    const QRect titleArea = area.adjusted(0, 0, -m_nInfoWidth, 0);
    painter.drawText(titleArea, Qt::AlignLeft | flags,
                     QFontMetrics(resources.BoldFont).elidedText(m_strTitle, Qt::ElideRight, std::max(titleArea.width(), 0)));
    painter.setFont(resources.GUIFont);
    // No separator is added here, because the totals begin with two spaces of their own.
    painter.drawText(area, Qt::AlignRight | flags,
                     QFontMetrics(resources.GUIFont).elidedText(m_strInfo + FormatSelectionTotals(), Qt::ElideRight, area.width()));
}
