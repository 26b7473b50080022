/*
 * Lays out and paints a row of text panes on a QStatusBar. SetIndicators builds the list that the
 * other methods address by index, and SetPaneInfo and SetPaneText alter it. Rectangles are not
 * stored: PaneRects works them out from the bar's size and the panes at each call, so painting and
 * GetItemRect agree.
 */
#include "foundation/PaneStatusBar.h"

#include "TQStringTable.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// Room around the panes and between them, and inside a pane around its text.
constexpr int Margin = 2;
constexpr int Gap = 2;
constexpr int Padding = 3;

} // namespace

CPaneStatusBar::CPaneStatusBar(QWidget* parent) : QStatusBar(parent) {}

bool CPaneStatusBar::SetIndicators(const std::vector<uint32_t>& ids) {
    // An empty list leaves the panes as they were; past this test front() below has an element.
    if (ids.empty())
        return false;
    m_panes.clear();
    for (const uint32_t id : ids) {
        // Id 0, or an id without a string, gives a text width of 0. The text is only measured
        // here: the pane itself starts out empty.
        const QString text = id != 0 ? TQStringTable::Lookup(id).value_or(QString()) : QString();
        m_panes.push_back({id, SBPS_NORMAL, fontMetrics().horizontalAdvance(text), QString()});
    }
    m_panes.front().style = SBPS_STRETCH;
    update();
    return true;
}

void CPaneStatusBar::SetPaneInfo(int index, uint32_t id, uint32_t style, int width) {
    if (!IsValid(index))
        return;
    SPane& pane = m_panes[size_t(index)];
    pane.id = id;
    pane.style = style;
    pane.width = std::max(0, width);
    update();
}

void CPaneStatusBar::GetPaneInfo(int index, uint32_t& id, uint32_t& style, int& width) const {
    // The caller's variables keep their values when the index is out of range.
    if (!IsValid(index))
        return;
    const SPane& pane = m_panes[size_t(index)];
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

uint32_t CPaneStatusBar::GetItemID(int index) const { return IsValid(index) ? m_panes[size_t(index)].id : 0; }

// When several panes carry the id, the first one wins.
int CPaneStatusBar::CommandToIndex(uint32_t id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[size_t(i)].id == id)
            return i;
    return -1;
}

QRect CPaneStatusBar::GetItemRect(int index) const {
    return IsValid(index) ? PaneRects()[size_t(index)] : QRect();
}

bool CPaneStatusBar::SetPaneText(int index, const QString& text, bool updateNow) {
    if (!IsValid(index))
        return false;
    // The same text again, as every idle pass and show operation sets it, shows nothing new.
    QString& shown = m_panes[size_t(index)].text;
    if (shown == text)
        return true;
    shown = text;
    // Without updateNow the text is stored but no repaint is asked for, which is then up to the
    // caller.
    if (updateNow)
        update(GetItemRect(index));
    return true;
}

QString CPaneStatusBar::GetPaneText(int index) const {
    return IsValid(index) ? m_panes[size_t(index)].text : QString();
}

// Fixed panes take their width and padding; the stretching ones share what is left of
// the bar (without the size grip), the first taking any odd pixel.
std::vector<QRect> CPaneStatusBar::PaneRects() const {
    const int grip = isSizeGripEnabled() ? style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this) : 0;
    // A bar 400 wide with three panes and no grip has 400 - 4 - 2 * 2 = 392 to share. Fixed panes
    // of 50 and 60 take 56 and 66 with their padding, which leaves 270 for a stretching one.
    const int available = width() - grip - 2 * Margin - Gap * std::max(0, GetCount() - 1);
    int fixed = 0;
    int stretching = 0;
    for (const SPane& pane : m_panes) {
        if (pane.style & SBPS_STRETCH)
            ++stretching;
        else
            fixed += pane.width + 2 * Padding;
    }
    // When the fixed panes need more than there is, the stretching ones shrink to 0 instead of
    // getting a negative width.
    const int spare = std::max(0, available - fixed);
    std::vector<QRect> rects;
    int x = Margin;
    bool first = true;
    for (const SPane& pane : m_panes) {
        int w = pane.width + 2 * Padding;
        if (pane.style & SBPS_STRETCH) {
            // The division is reached only for a stretching pane, so the count is at least 1. A
            // spare 271 over two panes gives 136 and 135.
            w = spare / stretching + (first ? spare % stretching : 0);
            first = false;
        }
        rects.emplace_back(x, Margin, w, std::max(0, height() - 2 * Margin));
        x += w + Gap;
    }
    return rects;
}

void CPaneStatusBar::paintEvent(QPaintEvent* event) {
    QStatusBar::paintEvent(event);
    QPainter painter(this);
    const std::vector<QRect> rects = PaneRects();
    for (int i = 0; i < GetCount(); ++i) {
        const SPane& pane = m_panes[size_t(i)];
        if (!(pane.style & SBPS_NOBORDERS)) {
            QStyleOption option;
            option.initFrom(this);
            option.rect = rects[size_t(i)];
            style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, this);
        }
        // The qualified call below bypasses overrides, so a derived DrawItem gets the owner-drawn
        // panes alone. A disabled pane keeps its frame but shows no text, unless it is
        // owner-drawn.
        if (pane.style & SBT_OWNERDRAW)
            DrawItem(painter, i, rects[size_t(i)]);
        else if (!(pane.style & SBPS_DISABLED))
            CPaneStatusBar::DrawItem(painter, i, rects[size_t(i)]);
    }
}

void CPaneStatusBar::DrawItem(QPainter& painter, int index, const QRect& rect) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect.adjusted(Padding, 0, -Padding, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     m_panes[size_t(index)].text);
}
