/*
 * Paints the indicator panes of the main window's status bar and keeps their state. SetBusy
 * switches the busy picture on, and a single-shot timer that rearms itself while busy lasts
 * switches it off again. Painting the memory pane also triggers the measurement, so the load is
 * only as fresh as the last paint. Each bar has its own busy and blink state, while the memory
 * source and the last load are shared through one static record.
 */
#include "shell/TQStatusBar.h"

#include <QPainter>
#include <QPainterPath>
#include <chrono>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// The pane ids (string resources of the framework's indicators) and widths.
struct SPaneSpec {
    uint32_t id;
    uint32_t style;
    int width;
};
// The entries stand in the order of the Pane enum, because CreatePanes uses the enum's value as
// the index into this table. A new pane needs its place in both.
constexpr SPaneSpec Panes[] = {
    {0, SBPS_STRETCH, 0},        {59142, SBPS_NORMAL, 120},  {59144, SBPS_NORMAL, 10},
    {59143, SBT_OWNERDRAW, 15}, {59145, SBT_OWNERDRAW, 24}, {59146, SBT_OWNERDRAW, 20},
};

// The process's one memory measurement, taken on the GUI thread while painting.
struct SMemoryLoad {
    CTQStatusBar::MemorySource source = &CTQMemoryStatus::Current;
    int load = 0;
    Clock::time_point measured{};
};

SMemoryLoad& MemoryLoad() {
    static SMemoryLoad memory;
    return memory;
}

int MeasureLoad() {
    SMemoryLoad& memory = MemoryLoad();
    const Clock::time_point now = Clock::now();
    // A load of 0 stands for "not measured yet", so a true load below 1 % is measured again at
    // every paint.
    if (memory.load == 0 || now - memory.measured > std::chrono::milliseconds(CTQStatusBar::MemoryMs)) {
        const CTQMemoryStatus status = memory.source();
        // A source that reports no total must not cause a division by zero, and one that reports
        // more available than total counts as nothing used.
        const uint64_t total = status.totalPhys != 0 ? status.totalPhys : 1;
        const uint64_t used = status.totalPhys > status.availPhys ? status.totalPhys - status.availPhys : 0;
        // The wide type keeps the multiplication by 100 from overflowing. The division cuts off:
        // 12 of 16 units used give 75, and 70.9 % gives 70, which is still without colour.
        memory.load = int(static_cast<unsigned __int128>(used) * 100 / total);
        memory.measured = now;
    }
    return memory.load;
}

// The colour over the used part of the gauge; none up to 70 %.
std::optional<QColor> LoadColour(int load) {
    // Tested from the highest limit down, each limit exclusive: 71 to 80 is dark red, 81 to 90
    // red, and 91 upwards blue.
    if (load > 90)
        return QColor(30, 90, 255);
    if (load > 80)
        return QColor(255, 0, 0);
    if (load > 70)
        return QColor(128, 0, 0);
    return std::nullopt;
}

// The indicators are drawn here rather than shipped as bitmaps: a disc for the idle and
// busy states, a triangle for the running script in two shades that alternate.
QPixmap Disc(const QColor& fill) {
    QPixmap picture(11, 11);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1, 1, 9, 9));
    return picture;
}

QPixmap Triangle(const QColor& fill) {
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(2, 1);
    path.lineTo(11, 6);
    path.lineTo(2, 11);
    path.closeSubpath();
    painter.setPen(QColor(0, 64, 0));
    painter.setBrush(fill);
    painter.drawPath(path);
    return picture;
}

} // namespace

CTQStatusBar::CTQStatusBar(QWidget* parent)
    : CPaneStatusBar(parent), m_idle(Picture(154)), m_busy(Picture(155)), m_script(Picture(2630)),
      m_scriptAlternate(Picture(2629)) {
    // One tick per start: OnTimer starts the timer again while the bar is busy, so the ticking
    // ends by itself afterwards.
    m_timer.setSingleShot(true);
    m_timer.setInterval(BlinkMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

QPixmap CTQStatusBar::Picture(uint32_t id) {
    switch (id) {
    case 154:
        return Disc(QColor(0, 170, 0));
    case 155:
        return Disc(QColor(230, 0, 0));
    case 2629:
        return Triangle(QColor(160, 230, 160));
    case 2630:
        return Triangle(QColor(0, 160, 0));
    default:
        return QPixmap();
    }
}

bool CTQStatusBar::CreatePanes() {
    std::vector<uint32_t> ids;
    for (const SPaneSpec& pane : Panes)
        ids.push_back(pane.id);
    if (!SetIndicators(ids))
        return false;
    for (int i = 0; i < PaneCount; ++i)
        SetPaneInfo(i, Panes[i].id, Panes[i].style, Panes[i].width);
    // The stretching message pane 0 is left out; the other panes start with a blank.
    for (int i = 1; i < PaneCount; ++i)
        SetPaneText(i, QStringLiteral(" "), false);
    return true;
}

// Ending busy changes only the flag. The busy picture stays until the pending tick, at most
// BlinkMs later, so short busy periods in quick succession show one steady picture. Another call
// with busy true restarts the interval.
void CTQStatusBar::SetBusy(bool busy, bool immediate) {
    m_bBusy = busy;
    if (busy) {
        m_nBusyPicture = 1;
        m_timer.start();
    }
    if (immediate)
        RepaintIndicators();
}

void CTQStatusBar::OnTimer() {
    if (m_bBusy) {
        // While busy, each tick asks for a repaint of the memory pane, which keeps the gauge
        // current; MeasureLoad still limits how often the source is really asked.
        update(GetItemRect(Memory));
        m_timer.start();
        return;
    }
    m_nBusyPicture = 0;
    RepaintIndicators();
}

void CTQStatusBar::RepaintIndicators() {
    // Painted at once through repaint rather than queued through update, so the change shows even
    // when the caller goes on working without returning to the event loop.
    repaint(GetItemRect(Busy));
    repaint(GetItemRect(Memory));
}

void CTQStatusBar::SetMemorySource(MemorySource source) {
    // The fresh record has load 0, which makes the next paint measure, and the default source,
    // which stays in place when source is empty.
    MemoryLoad() = SMemoryLoad{};
    if (source)
        MemoryLoad().source = std::move(source);
}

int CTQStatusBar::LastMemoryLoad() { return MemoryLoad().load; }

void CTQStatusBar::DrawItem(QPainter& painter, int index, const QRect& rect) {
    switch (index) {
    case Busy:
        DrawCentred(painter, rect, m_nBusyPicture ? m_busy : m_idle);
        break;
    case Memory:
        DrawMemory(painter, rect);
        break;
    case Script:
        if (m_scriptState) {
            const auto [available, running] = m_scriptState();
            // Without a script engine the pane stays empty, as it does when no state function was
            // set.
            if (!available)
                break;
            // The shade flips once per paint, not by a clock, so the pace of the blinking follows
            // the repaints. When the script stops, the shade last shown remains.
            if (running)
                m_nBlink ^= 1;
            DrawCentred(painter, rect, m_nBlink == 0 ? m_script : m_scriptAlternate);
        }
        break;
    default:
        CPaneStatusBar::DrawItem(painter, index, rect);
        break;
    }
}

void CTQStatusBar::DrawCentred(QPainter& painter, const QRect& rect, const QPixmap& picture) {
    const QSize size = picture.deviceIndependentSize().toSize();
    // A rect starting at 0 and 15 wide has its centre at 7; a picture 11 wide then starts at 7 - 5
    // + 1 = 3.
    painter.drawPixmap(rect.center().x() - size.width() / 2 + 1, rect.center().y() - size.height() / 2 + 1,
                       picture);
}

void CTQStatusBar::DrawMemory(QPainter& painter, const QRect& rect) {
    const int load = MeasureLoad();
    const QRect gauge = rect.adjusted(2, 2, -2, -2);
    painter.fillRect(gauge, QColor(128, 170, 245));
    // The light ground shows the whole gauge, and the colour covers the used share from the left:
    // a rect 24 wide leaves a gauge of 20, of which a load of 75 colours 15 pixels.
    if (const std::optional<QColor> colour = LoadColour(load))
        painter.fillRect(QRect(gauge.left(), gauge.top(), gauge.width() * load / 100, gauge.height()), *colour);
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Dark));
    // Dark lines at the top and left with light ones at the bottom and right make the gauge look
    // sunken.
    painter.drawLine(gauge.topLeft(), gauge.topRight());
    painter.drawLine(gauge.topLeft(), gauge.bottomLeft());
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(gauge.bottomLeft(), gauge.bottomRight());
    painter.drawLine(gauge.topRight(), gauge.bottomRight());
}
