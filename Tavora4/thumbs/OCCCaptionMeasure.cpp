#include "thumbs/OCCCaptionMeasure.h"

#include <QFont>
#include <algorithm>

namespace {

constexpr qreal kUnknown = -1;
constexpr qreal kNotTaken = -2;

// Control characters and the soft hyphen change how a line breaks.
bool BreaksLines(char16_t c) { return (c >= 0x7F && c <= 0xA0) || c == 0xAD; }

} // namespace

COCCCaptionMeasure::COCCCaptionMeasure(const QFont& font, int width)
    : m_metrics(font), m_exact(font), m_format(Format), m_room(0, 0, std::max(1, width), 1) {
    m_advances.fill(kUnknown);
    const QString sample = QStringLiteral("X");
    m_oneLine = m_format.Measure(m_metrics, m_room, sample).height();
    if (!m_metrics.inFont(sample.front()))
        return;
    // A glyph may reach past its advance on the right by the font's largest overhang; a
    // fifth of the rest is left for kerning, which may widen a pair of letters.
    const qreal overhang = std::max<qreal>(0, -m_exact.minRightBearing());
    m_budget = (m_room.width() - overhang) * 4 / 5;
}

int COCCCaptionMeasure::Height(const QString& caption) {
    if (FitsOnOneLine(caption))
        return m_oneLine;
    return m_format.Measure(m_metrics, m_room, caption).height();
}

bool COCCCaptionMeasure::FitsOnOneLine(const QString& caption) {
    if (m_budget < 0)
        return false;
    qreal total = 0;
    for (const QChar c : caption) {
        const qreal advance = Advance(c.unicode());
        if (advance < 0)
            return false;
        total += advance;
        if (total > m_budget)
            return false;
    }
    return true;
}

qreal COCCCaptionMeasure::Advance(char16_t c) {
    if (c < First || c >= End)
        return kNotTaken;
    qreal& known = m_advances[c - First];
    if (known == kUnknown)
        known = BreaksLines(c) || !m_metrics.inFont(QChar(c)) ? kNotTaken : m_exact.horizontalAdvance(QChar(c));
    return known;
}
