/*
 * Finds a line by its key in a hash map whose values point into a list ordered by use, and lays it
 * out only when it is new or its text or width changed. A returned reference holds until a later
 * call remakes or evicts that line or clears the cache.
 */
#include "thumbs/TIIconTextCache.h"

#include <QFontMetrics>
#include <algorithm>

CTIIconTextCache::CTIIconTextCache(size_t capacity) : m_capacity(std::max<size_t>(capacity, 1)) {}

CTIIconTextCache::~CTIIconTextCache() = default;

const CTIIconTextCache::SLine& CTIIconTextCache::Line(uint64_t serial, uint8_t slot, const QString& text, int width,
                                                      const QFont& font) {
    if (!(font == m_font)) {
        Clear();
        m_font = font;
    }
    const uint64_t key = KeyOf(serial, slot);
    if (const auto found = m_index.find(key); found != m_index.end()) {
        // Moving the node within the list keeps its iterator valid, so the index needs no update.
        m_lines.splice(m_lines.begin(), m_lines, found->second);
        SLine& line = found->second->Line;
        if (line.Width != width || line.Source != text)
            Make(line, text, width);
        return line;
    }
    if (m_lines.size() >= m_capacity) {
        // The index entry goes first, because its key is read from the node that pop_back
        // destroys.
        m_index.erase(m_lines.back().Key);
        m_lines.pop_back();
    }
    m_lines.push_front({key, {}});
    m_index.emplace(key, m_lines.begin());
    Make(m_lines.front().Line, text, width);
    return m_lines.front().Line;
}

// The layout itself is made at the first draw, in the painter's font: a font of another
// resolution would lay the text out again at every draw.
void CTIIconTextCache::Make(SLine& line, const QString& text, int width) {
    const QFontMetrics metrics(m_font);
    line.Source = text;
    line.Width = width;
    line.Advance = metrics.horizontalAdvance(text);
    QString drawn = text;
    if (line.Advance > width) {
        drawn = metrics.elidedText(text, Qt::ElideRight, width);
        // Measured again after the cut, since DrawTexts centres by the drawn width.
        line.Advance = metrics.horizontalAdvance(drawn);
    }
    line.Text = QStaticText(drawn);
    line.Text.setTextFormat(Qt::PlainText);
    line.Text.setPerformanceHint(QStaticText::AggressiveCaching);
    ++m_layouts;
}

void CTIIconTextCache::Clear() {
    m_index.clear();
    m_lines.clear();
}
