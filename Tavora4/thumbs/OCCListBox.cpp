#include "thumbs/OCCListBox.h"

#include "KSWindowMessageEvent.h"
#include "TQDrawTextFormat.h"
#include "TQGUIWinDefs.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCListBoxDelegate.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QThread>

namespace {

constexpr uint32_t kCaptionFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

const CRessourceCache* Resources() {
    CTavoraApp* app = TavoraApp();
    return app ? &app->GetResourceCache() : nullptr;
}

} // namespace

COCCListBox::COCCListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new COCCListBoxDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    m_keyCounter = 0;
    m_items.clear();
}

void COCCListBox::Fill(const ItemList& items) {
    Clear();
    m_items = items;
    const QFontMetrics metrics(font());
    const CTQDrawTextFormat format(kCaptionFormat);
    const int width = viewport()->width();
    const QRect text(Inset, Inset, std::max(1, width - 2 * Inset), 1);
    m_keys.reserve(m_items.size());
    for (size_t n = 0; n < m_items.size(); ++n) {
        auto* row = new QListWidgetItem(m_items[n].Name, this);
        const int measured = format.Measure(metrics, text, m_items[n].Name).height();
        const auto height = uint16_t(measured + 2 * Inset + 2);
        row->setSizeHint(QSize(1, height));
        m_keys.emplace(++m_keyCounter, n);
        row->setData(Qt::UserRole, m_keyCounter);
    }
}

bool COCCListBox::FindItem(int row, const ItemList*& items, size_t& position) const {
    const QListWidgetItem* entry = item(row);
    if (!entry)
        return false;
    const auto found = m_keys.find(entry->data(Qt::UserRole).toInt());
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
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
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
    Notify(ContextMenu, event->globalPos(), under.row());
}

void COCCListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
    Notify(FocusGained, local, indexAt(local).row());
}

// Context help is the parent's: the list has no topic of its own.
bool COCCListBox::event(QEvent* event) {
    if (event->type() == QEvent::WhatsThis && parentWidget())
        return QCoreApplication::sendEvent(parentWidget(), event);
    return QListWidget::event(event);
}

void COCCListBox::Notify(ENotify code, QPoint point, int row) {
    SNotify record{point.x(), point.y(), row};
    KSWindowMessageEvent::Send(parentWidget(), NotifyMessage, code, reinterpret_cast<intptr_t>(&record));
}
