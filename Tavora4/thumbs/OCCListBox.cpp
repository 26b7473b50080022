/*
 * Fill keeps a copy of the items and measures each wrapped caption once, so the delegate can read
 * a row's item, height and pressed state back while the view lays out and paints. The mouse
 * handlers record the last cursor position and whether the left button is down; IsDrawnPressed
 * derives the look from these and the current row. Clicks, menu requests and focus gains all leave
 * through Notify. A font change after Fill makes IsFilledWith answer false, so Setup belongs
 * before the first Fill.
 */
#include "thumbs/OCCListBox.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCCaptionMeasure.h"
#include "thumbs/OCCListBoxDelegate.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QThread>

namespace {

const CRessourceCache* Resources() {
    CTavoraApp* app = TavoraApp();
    return app ? &app->GetResourceCache() : nullptr;
}

} // namespace

COCCListBox::COCCListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new COCCListBoxDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Always on, so that the caption width does not depend on the number of rows; a bar appearing
    // during a fill would narrow the viewport and spoil heights already measured.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    UpdateBackground();
}

COCCListBox::~COCCListBox() = default;

void COCCListBox::Setup() {
    if (const CRessourceCache* resources = Resources())
        setFont(resources->GUIFont);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_lineHeight = fontMetrics().height();
}

void COCCListBox::Clear() {
    clear();
    m_keys.clear();
    m_rows.clear();
    m_keyCounter = 0;
    m_items.clear();
    // Makes IsFilledWith answer false until the next Fill, even for an empty item list.
    m_filledWidth = -1;
}

void COCCListBox::Fill(const ItemList& items) {
    // The items passed in must not be the list's own copy, as FindItem hands it out, because Clear
    // empties that first.
    Clear();
    m_items = items;
    m_filledWidth = CaptionWidth();
    m_filledFont = font();
    COCCCaptionMeasure measure(m_filledFont, m_filledWidth);
    QStringList captions;
    captions.reserve(qsizetype(m_items.size()));
    m_rows.reserve(m_items.size());
    m_keys.reserve(m_items.size());
    for (size_t n = 0; n < m_items.size(); ++n) {
        captions.append(m_items[n].Name);
        // Keys start at 1 after Clear and positions at 0: the third item gets key 3 and position
        // 2.
        m_keys.emplace(++m_keyCounter, n);
        // A text 30 pixels high gives 30 + 2 * 4 + 2 = 40. The delegate takes off the insets and
        // has 32 left, two more than the text needs. The rows must be complete before addItems,
        // since the view may ask for their heights from then on.
        m_rows.push_back({m_keyCounter, uint16_t(measure.Height(m_items[n].Name) + 2 * Inset + 2)});
    }
    // One insertion of every row: adding them one by one costs the view a round per row.
    addItems(captions);
}

bool COCCListBox::IsFilledWith(const ItemList& items) {
    return m_filledWidth >= 0 && m_filledWidth == CaptionWidth() && m_filledFont == font() &&
           m_items == items;
}

// A hidden list lays out its viewport only when it is shown: the bar fills the lists of
// every tab, and rows measured at the viewport's old width would keep the wrong heights.
// Setting the margins again lays the viewport out at the list's present size.
int COCCListBox::CaptionWidth() {
    setViewportMargins(viewportMargins());
    return viewport()->width() - 2 * Inset;
}

int COCCListBox::RowHeight(int row) const {
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].height : -1;
}

// The outputs are written only on success. They refer to m_items, so a position holds only until
// the next Fill or Clear.
bool COCCListBox::FindItem(int row, const ItemList*& items, size_t& position) const {
    if (row < 0 || size_t(row) >= m_rows.size() || row >= count())
        return false;
    const auto found = m_keys.find(m_rows[size_t(row)].key);
    if (found == m_keys.end())
        return false;
    items = &m_items;
    position = found->second;
    return true;
}

const SOCCItem* COCCListBox::ItemOfRow(int row) const {
    const ItemList* items = nullptr;
    size_t position = 0;
    return FindItem(row, items, position) ? &(*items)[position] : nullptr;
}

void COCCListBox::UpdateBackground() {
    QPalette colours = palette();
    if (const CRessourceCache* resources = Resources())
        colours.setColor(QPalette::Base, QColorOf(resources->TreeBkColor));
    setPalette(colours);
    viewport()->update();
}

bool COCCListBox::IsDrawnPressed(int row) const {
    return m_pressed && row == currentRow() && CaretRect().contains(m_cursor);
}

QRect COCCListBox::CaretRect() const { return visualRect(currentIndex()); }

void COCCListBox::RepaintCaretRow() { viewport()->update(CaretRect()); }

void COCCListBox::mousePressEvent(QMouseEvent* event) {
    m_cursor = event->position().toPoint();
    // The base class makes the row under the cursor current, so it has to run before CaretRect is
    // used.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // This paints at once. A queued update would wait for the event loop, which the sleep below
    // blocks, and the pressed look would miss its pause.
    viewport()->repaint(CaretRect());
    if (m_pressPause.count() > 0)
        QThread::msleep(static_cast<unsigned long>(m_pressPause.count()));
}

void COCCListBox::mouseMoveEvent(QMouseEvent* event) {
    m_cursor = event->position().toPoint();
    QListWidget::mouseMoveEvent(event);
    if (m_pressed)
        RepaintCaretRow();
}

void COCCListBox::mouseReleaseEvent(QMouseEvent* event) {
    m_cursor = event->position().toPoint();
    if (m_pressed && event->button() == Qt::LeftButton) {
        // Cleared before Notify, so that a handler running its own event loop finds the row drawn
        // raised.
        m_pressed = false;
        RepaintCaretRow();
        if (CaretRect().contains(m_cursor))
            Notify(Clicked, m_cursor, currentRow());
    }
    QListWidget::mouseReleaseEvent(event);
    viewport()->update();
}

void COCCListBox::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint local = viewport()->mapFromGlobal(event->globalPos());
    const QModelIndex under = indexAt(local);
    if (!under.isValid())
        return;
    setCurrentIndex(under);
    // The point is in screen coordinates here, while Clicked and FocusGained send viewport
    // coordinates.
    Notify(ContextMenu, event->globalPos(), under.row());
}

void COCCListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
    // The row is -1 when the cursor is over no row, as can happen when the focus comes by
    // keyboard.
    Notify(FocusGained, local, indexAt(local).row());
}

// Context help is the parent's: the list has no topic of its own.
bool COCCListBox::event(QEvent* event) {
    if (event->type() == QEvent::WhatsThis && parentWidget())
        return QCoreApplication::sendEvent(parentWidget(), event);
    return QListWidget::event(event);
}

void COCCListBox::Notify(ENotify code, QPoint point, int row) {
    // The record lives on the stack, so the receiver must copy what it needs before Send returns.
    SNotify record{point.x(), point.y(), row};
    KSWindowMessageEvent::Send(parentWidget(), NotifyMessage, code, reinterpret_cast<intptr_t>(&record));
}
