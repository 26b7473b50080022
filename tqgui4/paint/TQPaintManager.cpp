/*
 * Keeps one set of fonts with their metrics for the whole application, and uses them to measure
 * and draw text; it also fills gradients and does arithmetic on COLORREF values. CreateFonts fills
 * the font map, and the getters, GetTextWidth and DrawText read it. The instance is made on first
 * use and freed by a Qt post routine. Text layout is left to CTQDrawTextFormat.
 */
#include "TQPaintManager.h"

#include "TQDrawTextFormat.h"
#include "TQGUIWinDefs.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A plain pointer, not an owning static: an application object that is itself a static
// goes at exit after every static made later, and its post routine must still find this.
CTQPaintManager* g_instance = nullptr;

// Fonts belong to the application object: the instance must go before it does.
void FreeInstance() {
    // The global is cleared before the object is deleted, so it never points at a destroyed
    // manager.
    std::unique_ptr<CTQPaintManager>(std::exchange(g_instance, nullptr)).reset();
}

// Starts from the system's general font; only FontLargeBold replaces the family and size, while
// FontBold just adds weight.
QFont FontOfKind(CTQPaintManager::EFontType kind) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (kind == CTQPaintManager::FontLargeBold) {
        font.setFamily(QStringLiteral("Arial"));
        font.setPointSize(12);
    }
    if (kind != CTQPaintManager::FontNormal)
        font.setBold(true);
    return font;
}

} // namespace

CTQPaintManager& CTQPaintManager::Instance() {
    if (!g_instance) {
        // The constructor is protected: only this function makes the instance.
        struct Made : CTQPaintManager {};
        g_instance = std::make_unique<Made>().release();
        qAddPostRoutine(FreeInstance);
    }
    return *g_instance;
}

CTQPaintManager::CTQPaintManager() {
    RefreshMetrics();
}

CTQPaintManager::~CTQPaintManager() = default;

void CTQPaintManager::RefreshMetrics() {
    CreateFonts();
}

// The records own the fonts and metrics, so pointers from GetFont and GetFontMetrics end here.
// After RefreshMetrics, ask for them again.
void CTQPaintManager::DestroyFonts() {
    m_fonts.clear();
}

bool CTQPaintManager::CreateFonts() {
    DestroyFonts();
    for (const EFontType kind : {FontNormal, FontBold, FontLargeBold}) {
        QFont font = FontOfKind(kind);
        const QFontMetrics metrics(font);
        m_fonts.emplace(kind, std::make_unique<FontRecord>(FontRecord{font, metrics}));
    }
    return true;
}

// Null for a kind without a record; GetTextWidth and DrawText then fall back on the painter's
// font.
const CTQPaintManager::FontRecord* CTQPaintManager::Record(EFontType kind) const {
    const auto found = m_fonts.find(kind);
    return found == m_fonts.end() ? nullptr : found->second.get();
}

QFont* CTQPaintManager::GetFont(EFontType kind) {
    return const_cast<QFont*>(std::as_const(*this).GetFont(kind));
}

const QFont* CTQPaintManager::GetFont(EFontType kind) const {
    const FontRecord* record = Record(kind);
    return record ? &record->font : nullptr;
}

QFontMetrics* CTQPaintManager::GetFontMetrics(EFontType kind) {
    return const_cast<QFontMetrics*>(std::as_const(*this).GetFontMetrics(kind));
}

const QFontMetrics* CTQPaintManager::GetFontMetrics(EFontType kind) const {
    const FontRecord* record = Record(kind);
    return record ? &record->metrics : nullptr;
}

CSize CTQPaintManager::GetTextWidth(const QString& text, EFontType kind, uint32_t format,
                                    QPainter* painter) const {
    const QFont* own = GetFont(kind);
    const QFont font = own ? *own : painter ? painter->font() : QFont();
    // Metrics depend on the device's resolution, so a painter's own device is used when there is
    // one.
    const QFontMetrics metrics = painter && painter->device()
                                     ? QFontMetrics(font, painter->device())
                                     : QFontMetrics(font);
    const QRect measured = CTQDrawTextFormat(format).Measure(metrics, QRect(0, 0, 0, 0), text);
    return CSize{measured.width(), measured.height()};
}

void CTQPaintManager::DrawText(QPainter* painter, EFontType kind, const CRect& rect,
                               const QString& text, COLORREF colour, uint32_t format) const {
    if (!painter)
        return;
    // Font, background mode and pen are changed below; save and restore give the caller its
    // painter back as it was.
    painter->save();
    if (const QFont* font = GetFont(kind))
        painter->setFont(*font);
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setPen(QColorOf(colour));
    CTQDrawTextFormat(format).Draw(*painter, rect.ToQRect(), text);
    painter->restore();
}

void CTQPaintManager::GradientFill(QPainter* painter, const CRect& rect, COLORREF first,
                                   COLORREF second, bool horizontal) const {
    if (!painter)
        return;
    const QRect area = rect.ToQRect();
    if (first == second) {
        painter->fillRect(area, QColorOf(first));
        return;
    }
    // From the centre of the first pixel row (column) to that of the last, so both ends
    // carry their colours exactly.
    const QPointF start(area.left() + 0.5, area.top() + 0.5);
    // A vertical fill of an area with top 0 and height 100 runs from y = 0.5 to 99.5; x stays the
    // same, so the colour bands are level.
    const QPointF end = horizontal ? QPointF(area.left() + area.width() - 0.5, start.y())
                                   : QPointF(start.x(), area.top() + area.height() - 0.5);
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, QColorOf(first));
    gradient.setColorAt(1, QColorOf(second));
    painter->fillRect(area, gradient);
}

// The lightened colour comes first, at the top or left, and the darkened one last.
void CTQPaintManager::GradientFill(QPainter* painter, const CRect& rect, COLORREF colour,
                                   int32_t factor, bool horizontal) const {
    GradientFill(painter, rect, LightenColor(colour, factor), DarkenColor(colour, factor),
                 horizontal);
}

// Scales each channel towards 0: factor 0 changes nothing, 255 gives black. Channel 200 with
// factor 64 becomes 200 * 191 / 255, rounded to 150. Keep the factor within 0 to 255, or channels
// leave their range.
COLORREF CTQPaintManager::DarkenColor(COLORREF colour, int32_t factor) {
    const auto darken = [factor](int x) { return MulDiv(x, 255 - factor, 255); };
    return RGB(darken(GetRValue(colour)), darken(GetGValue(colour)), darken(GetBValue(colour)));
}

// Moves each channel towards 255 by factor / 255 of the remaining distance: 200 with factor 64
// gains 55 * 64 / 255, rounded to 14, and becomes 214.
COLORREF CTQPaintManager::LightenColor(COLORREF colour, int32_t factor) {
    const auto lighten = [factor](int x) { return x + MulDiv(255 - x, factor, 255); };
    return RGB(lighten(GetRValue(colour)), lighten(GetGValue(colour)),
               lighten(GetBValue(colour)));
}

// Ranges from 0 for equal colours to 765 between black and white.
int CTQPaintManager::ColorDifference(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// Signed, unlike ColorDifference: positive when b is the brighter. From black to pure green it is
// 587 * 255 / 1000 = 149, and -149 the other way round.
int CTQPaintManager::BrightnessDifference(COLORREF a, COLORREF b) {
    const auto brightness = [](COLORREF c) {
        return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
    };
    return brightness(b) - brightness(a);
}

bool CTQPaintManager::FontExists(const QString& face) const {
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&](const QString& family) {
        return family.compare(face, Qt::CaseInsensitive) == 0;
    });
}
