/*
 * Lays child widgets out in one row of bands and lets the mouse resize or minimise them. A band
 * stores only its width; left edges are summed from the widths before it, so changing one width
 * moves the bands that follow unless a second width makes up for it. Widths are changed first,
 * then LayOutBands places the children. Where the tallest band may have changed, UpdateHeight
 * follows and reports a new height to the owner.
 */
#include "dbwindow/DBReBar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>

CDBReBar::CDBReBar() = default;

CDBReBar::~CDBReBar() = default;

// The width is the one asked for, or header plus hinted child width, but at least MinimumWidth.
// With a gripper, no text and a hint of 100 it is 8 + 100 = 108; a requested 5 becomes 8 + 20 =
// 28.
int CDBReBar::AddBand(QWidget* child, const QString& text, bool gripper, int width) {
    SBand band;
    band.Child = child;
    band.Text = text;
    band.Gripper = gripper;
    if (child)
        child->setParent(this);
    const int childWidth = child ? std::max(child->sizeHint().width(), MinChildWidth) : 0;
    band.Width = std::max(width > 0 ? width : HeaderWidth(band) + childWidth, MinimumWidth(band));
    band.RestoreWidth = band.Width;
    band.AddedWidth = band.Width;
    m_bands.push_back(band);
    if (child)
        child->show();
    LayOutBands();
    UpdateHeight();
    return int(m_bands.size()) - 1;
}

int CDBReBar::HeaderWidth(const SBand& band) const {
    int width = band.Gripper ? GripperWidth : 0;
    if (!band.Text.isEmpty())
        width += fontMetrics().horizontalAdvance(band.Text) + TextGap;
    return width;
}

int CDBReBar::MinimumWidth(const SBand& band) const {
    return HeaderWidth(band) + (band.Minimized ? 0 : MinChildWidth);
}

int CDBReBar::GetBandLeft(int band) const {
    if (band < 0 || band >= GetBandCount())
        return -1;
    int left = 0;
    for (int i = 0; i < band; ++i)
        left += m_bands[size_t(i)].Width + BandGap;
    return left;
}

int CDBReBar::GetBandWidth(int band) const {
    return band >= 0 && band < GetBandCount() ? m_bands[size_t(band)].Width : -1;
}

bool CDBReBar::IsBandMinimized(int band) const {
    return band >= 0 && band < GetBandCount() && m_bands[size_t(band)].Minimized;
}

CRect CDBReBar::GetGripperRect(int band) const {
    if (band < 0 || band >= GetBandCount() || !m_bands[size_t(band)].Gripper)
        return {};
    const int left = GetBandLeft(band);
    return {left, 0, left + GripperWidth, std::max(m_height, 1)};
}

void CDBReBar::MinimizeBand(int band, bool minimize) {
    if (band < 0 || band >= GetBandCount())
        return;
    SBand& b = m_bands[size_t(band)];
    // Minimising twice must stop here, or RestoreWidth would take the minimised width and the old
    // one would be lost.
    if (b.Minimized == minimize)
        return;
    if (minimize)
        b.RestoreWidth = b.Width;
    // Set before the width, since MinimumWidth leaves out the child's 20 pixels while the flag is
    // on.
    b.Minimized = minimize;
    b.Width = minimize ? HeaderWidth(b) : std::max(b.RestoreWidth, MinimumWidth(b));
    LayOutBands();
    UpdateHeight();
    update();
}

void CDBReBar::ShrinkBand(int band) {
    if (band < 0 || band >= GetBandCount() || m_bands[size_t(band)].Minimized)
        return;
    SBand& b = m_bands[size_t(band)];
    b.Width = std::max(b.AddedWidth, MinimumWidth(b));
    LayOutBands();
    update();
}

// The boundary moves; the right edge of the band keeps its place, so the bands after it
// stay where they are.
void CDBReBar::MoveBandEdge(int band, int x) {
    if (band <= 0 || band >= GetBandCount())
        return;
    SBand& before = m_bands[size_t(band - 1)];
    SBand& moved = m_bands[size_t(band)];
    // With the band before at 0 and 100 wide, the moved one from 104 to 164 and a minimum of 28
    // each, the edge may lie from 0 + 28 + 4 = 32 to 164 - 28 = 136. An x of 120 makes the widths
    // 116 and 44, which still add up to 160.
    const int left = GetBandLeft(band - 1);
    const int right = GetBandLeft(band) + moved.Width;
    const int lowest = left + MinimumWidth(before) + BandGap;
    const int highest = right - MinimumWidth(moved);
    // std::clamp is undefined when its upper bound lies below the lower one, so a pair without
    // room leaves here.
    if (before.Minimized || moved.Minimized || highest < lowest)
        return;
    const int edge = std::clamp(x, lowest, highest);
    before.Width = edge - BandGap - left;
    moved.Width = right - edge;
    LayOutBands();
    update();
}

void CDBReBar::LayOutBands() {
    int left = 0;
    for (const SBand& band : m_bands) {
        if (band.Child) {
            const int header = HeaderWidth(band);
            band.Child->setVisible(!band.Minimized);
            // For the first band m_height is still 0 and the child gets no height; UpdateHeight
            // lays it out again once the height is known.
            const int childHeight = std::min(band.Child->sizeHint().height(), std::max(m_height - 2 * Margin, 0));
            band.Child->setGeometry(left + header, Margin, std::max(band.Width - header, 0), childHeight);
        }
        left += band.Width + BandGap;
    }
}

// Only a real change is told: the owner lays itself out at each report.
void CDBReBar::UpdateHeight() {
    int height = 0;
    for (const SBand& band : m_bands) {
        const int text = band.Text.isEmpty() ? 0 : fontMetrics().height();
        const int child = band.Child && !band.Minimized ? band.Child->sizeHint().height() : 0;
        height = std::max({height, text, child});
    }
    height = m_bands.empty() ? 0 : height + 2 * Margin;
    if (height == m_height)
        return;
    m_height = height;
    // Needs m_height stored already, as the children are cut to it. The report comes last, so the
    // owner finds the bar laid out.
    LayOutBands();
    updateGeometry();
    if (m_heightChanged)
        m_heightChanged(m_height);
}

QSize CDBReBar::sizeHint() const {
    const int last = GetBandCount() - 1;
    return {last < 0 ? 0 : GetBandLeft(last) + m_bands.back().Width, m_height};
}

int CDBReBar::GripperAt(const QPoint& point) const {
    for (int i = 0; i < GetBandCount(); ++i)
        if (GetGripperRect(i).ToQRect().contains(point))
            return i;
    return -1;
}

void CDBReBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 0; i < GetBandCount(); ++i) {
        const SBand& band = m_bands[size_t(i)];
        int x = GetBandLeft(i);
        if (band.Gripper) {
            painter.setPen(palette().color(QPalette::Mid));
            for (int line = 2; line < GripperWidth - 2; line += 3)
                painter.drawLine(x + line, Margin + 1, x + line, m_height - Margin - 2);
            x += GripperWidth;
        }
        if (!band.Text.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(band.Text), m_height),
                             Qt::AlignVCenter | Qt::AlignLeft, band.Text);
        }
    }
}

void CDBReBar::resizeEvent(QResizeEvent*) {
    LayOutBands();
}

void CDBReBar::mousePressEvent(QMouseEvent* event) {
    m_dragBand = event->button() == Qt::LeftButton ? GripperAt(event->position().toPoint()) : -1;
    // Keeps the gripper under the pointer: a press at 107 on a band at 104 stores 3, and a move to
    // 123 then puts the edge at 120.
    if (m_dragBand >= 0)
        m_dragOffset = event->position().toPoint().x() - GetBandLeft(m_dragBand);
}

void CDBReBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragBand > 0 && (event->buttons() & Qt::LeftButton))
        MoveBandEdge(m_dragBand, event->position().toPoint().x() - m_dragOffset);
}

void CDBReBar::mouseReleaseEvent(QMouseEvent*) {
    m_dragBand = -1;
}

void CDBReBar::mouseDoubleClickEvent(QMouseEvent* event) {
    const int band = GripperAt(event->position().toPoint());
    // Qt sends a double click in place of the second press; clearing the drag keeps a move with
    // the button still down from shifting the edge.
    m_dragBand = -1;
    if (band >= 0)
        MinimizeBand(band, !IsBandMinimized(band));
}
