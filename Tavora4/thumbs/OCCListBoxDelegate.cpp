/*
 * Each row is drawn from what the list already holds: the item's colours and caption, the pressed
 * state and the height found by Fill. Format, font and insets match those used for measuring, so a
 * change to one of them here needs the same change in the list. No state is kept between paints,
 * so repainting a row is enough to show a new press state.
 */
#include "thumbs/OCCListBoxDelegate.h"

#include "TQDrawTextFormat.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCCaptionMeasure.h"
#include "thumbs/OCCListBox.h"

#include <QPainter>

namespace {

// Gradients count as on while there is no application or no settings.
bool GradientPanels() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data.GradientPanels : true;
}

// Top and left edges in the first colour, bottom and right in the second.
void Draw3dRect(QPainter& painter, const QRect& r, COLORREF topLeft, COLORREF bottomRight) {
    const QColor light = QColorOf(topLeft);
    const QColor dark = QColorOf(bottomRight);
    // The light edges stop one pixel short, so the dark ones own the shared corners: in a 10 by 10
    // square, light covers 0 to 8 and dark takes 9.
    painter.fillRect(r.x(), r.y(), r.width() - 1, 1, light);
    painter.fillRect(r.x(), r.y(), 1, r.height() - 1, light);
    painter.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), dark);
    painter.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, dark);
}

} // namespace

// The list is also the QObject parent and deletes the delegate, so m_list needs no null check.
COCCListBoxDelegate::COCCListBoxDelegate(COCCListBox* list) : QStyledItemDelegate(list), m_list(list) {}

void COCCListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const SOCCItem* item = index.row() >= 0 ? m_list->ItemOfRow(index.row()) : nullptr;
    if (!item)
        return;
    painter->save();
    const bool pressed = m_list->IsDrawnPressed(index.row());
    const COLORREF b = item->Background;
    const int32_t factor = GradientPanels() ? (pressed ? 40 : 20) : 0;
    // A raised button runs from lighter to darker by 20; a pressed one runs the other way by 40.
    const COLORREF first = pressed ? CTQPaintManager::DarkenColor(b, factor) : CTQPaintManager::LightenColor(b, factor);
    const COLORREF second = pressed ? CTQPaintManager::LightenColor(b, factor) : CTQPaintManager::DarkenColor(b, factor);
    const QRect row = option.rect;
    CTQPaintManager::Instance().GradientFill(painter, CRect::FromQRect(row), first, second, false);
    Draw3dRect(*painter, row, CTQPaintManager::LightenColor(b, 100), CTQPaintManager::DarkenColor(b, 100));
    QRect caption = row.adjusted(COCCListBox::Inset, COCCListBox::Inset, -COCCListBox::Inset, -COCCListBox::Inset);
    if (pressed)
        caption.translate(1, 1);
    painter->setFont(m_list->font());
    painter->setPen(QColorOf(item->TextColor));
    CTQDrawTextFormat(COCCCaptionMeasure::Format).Draw(*painter, caption, item->Name);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(QColorOf(item->TextColor), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // QPainter draws a rectangle one pixel wider and higher than its size, so -3 leaves the
        // same two-pixel margin as the 2 at the top left.
        painter->drawRect(row.adjusted(2, 2, -3, -3));
    }
    painter->restore();
}

QSize COCCListBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int height = m_list->RowHeight(index.row());
    if (height >= 0)
        return {1, height};
    return {option.rect.width(), m_list->LineHeight() + 2 * COCCListBox::Inset};
}
