// The window's frame: the rebar with its tool bar, the layout, the painted grip and the
// height drag.
#include "thumbs/ThumbPropWnd.h"

#include "CommandIcons.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace {

// Undo changes, previous and next image, customise (a check button), copy.
const CTQToolBarResource::Registrar Buttons(u"Tavora4"_qs, CThumbPropWnd::ToolBarId, CSize{16, 15},
                                            {CThumbPropWnd::UndoChangesCommand,
                                             CThumbPropWnd::PreviousImageCommand,
                                             CThumbPropWnd::NextImageCommand,
                                             CThumbPropWnd::CustomizeCommand, CThumbPropWnd::CopyCommand});

constexpr int Margin = 4;
constexpr int Top = 9;
constexpr int HeightLoss = 13;
constexpr int TabGap = 14;
constexpr int HostReserve = 100;

} // namespace

// Without a bar the window goes on: the tabs take its place.
void CThumbPropWnd::CreateToolBar() {
    // Both objects stay local until everything has worked. The early return destroys the bar
    // before the rebar that holds it and leaves m_toolBar null, which is what LayOut tests.
    auto rebar = std::make_unique<QFrame>(this);
    rebar->setFrameShape(QFrame::NoFrame);
    CTQWnd::SetDlgCtrlID(rebar.get(), RebarId);
    auto bar = std::make_unique<CTQToolBar>();
    if (!bar->CreateEx(rebar.get(), TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{0, 0, 0, 0},
                       ToolBarId) ||
        !bar->LoadToolBar(ToolBarId))
        return;
    bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar->setOrientation(Qt::Vertical);
    bar->setIconSize(QSize(16, 15));
    CCommandIcons::Apply(bar.get(), "TQCtrlId");
    const int customize = bar->CommandToIndex(CustomizeCommand);
    // The check box bit is added to the style the button already has, so its other style bits
    // survive.
    bar->SetButtonStyle(customize, bar->GetButtonStyle(customize) | TBBS_CHECKBOX);
    // The bar sits inside the rebar, but this window is named as its owner because the commands
    // are answered here.
    bar->SetOwner(this);
    rebar->show();
    bar->show();
    m_rebar = std::move(rebar);
    m_toolBar = std::move(bar);
}

// HeightLoss equals Top plus Margin, so a window 200 high gives children 187 high that end at 196.
// With a width of 400 and buttons 24 wide, the rebar covers 4 to 30, and the tabs start at 38 and
// are 358 wide. Without a bar the tabs start at Margin.
void CThumbPropWnd::LayOut() {
    const int height = this->height() - HeightLoss;
    int x = Margin;
    if (m_toolBar) {
        const int w = m_toolBar->GetButtonSize().cx;
        m_rebar->setGeometry(Margin, Top, w + 2, height);
        m_toolBar->setGeometry(0, 0, w + 2, height);
        x = w + TabGap;
    }
    m_tabs.setGeometry(x, Top, width() - x - Margin, height);
    // The painted grip and its black line span the whole width, so the frame is drawn again after
    // each layout.
    update();
}

void CThumbPropWnd::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    LayOut();
}

void CThumbPropWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    // The grip strip as a raised edge, closed by a black line below it.
    const QRect grip(0, 0, width(), GripHeight);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(grip.topLeft(), grip.topRight());
    painter.drawLine(grip.topLeft(), grip.bottomLeft());
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(grip.bottomLeft(), grip.bottomRight());
    painter.drawLine(grip.topRight(), grip.bottomRight());
    painter.setPen(Qt::black);
    painter.drawLine(0, GripHeight, width() - 1, GripHeight);
}

void CThumbPropWnd::mousePressEvent(QMouseEvent* event) {
    const int y = int(event->position().y());
    // Only a left press in the rows 0 to 4 starts a drag; the black line at row 5 is no longer
    // part of the grip.
    if (event->button() != Qt::LeftButton || y < 0 || y >= GripHeight) {
        CTQWnd::mousePressEvent(event);
        return;
    }
    m_tracker.emplace(CRect::FromQRect(rect()));
    QWidget* host = Host();
    // The limit keeps HostReserve pixels of the host free: in a host 600 high the panel can be
    // dragged to 500 at most.
    m_tracker->SetMaxHeight((host ? host->height() : height()) - HostReserve);
    // Moves are measured from the pressed row, so the edge does not jump to the pointer. A press
    // at 3 followed by a move to -47 tracks by -50.
    m_pressY = y;
    // The band belongs to the host because a growing panel reaches above this window, where a
    // child of this window would be cut off.
    m_band = std::make_unique<QRubberBand>(QRubberBand::Rectangle, host ? host : this);
    ShowBand();
}

// The tracked rectangle drawn over the host, in which it stays.
void CThumbPropWnd::ShowBand() {
    QWidget* over = m_band->parentWidget();
    const QRect tracked = m_tracker->Tracked().ToQRect();
    // The tracker works in this window's coordinates and the band in those of its parent, hence
    // the mapping. The mapping needs that parent to be this window or one of its ancestors.
    m_band->setGeometry(QRect(mapTo(over, tracked.topLeft()), tracked.size()).intersected(over->rect()));
    m_band->show();
}

void CThumbPropWnd::mouseMoveEvent(QMouseEvent* event) {
    const int y = int(event->position().y());
    if (!m_tracker) {
        // With no drag running, a move only chooses the cursor; during a drag the cursor is left
        // as it is.
        setCursor(y >= 0 && y < GripHeight ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    m_tracker->TrackTo(y - m_pressY);
    ShowBand();
}

void CThumbPropWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracker || event->button() != Qt::LeftButton) {
        CTQWnd::mouseReleaseEvent(event);
        return;
    }
    // The result is copied out before the tracker goes. Tracker and band are cleared before the
    // host is told, so a layout it makes in response finds no drag in progress. The host gets a
    // pointer to this local rectangle and must not keep it after the call.
    CRect tracked = m_tracker->TrackTo(int(event->position().y()) - m_pressY);
    m_tracker.reset();
    m_band.reset();
    SendHost(CodeTracked, reinterpret_cast<intptr_t>(&tracked));
}

void CThumbPropWnd::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event keeps it from travelling on to the parent window, so a right click on
    // the frame opens no menu of the host.
    event->accept();
}
