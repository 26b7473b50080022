#include "VSFlexGridDelegate.h"

#include "TQMessageTranslator.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"

#include <QKeyEvent>
#include <QLineEdit>

CVSFlexGridDelegate::CVSFlexGridDelegate(CVSFlexGrid* grid) : m_grid(grid) {}

QWidget* CVSFlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_row = index.row() + m_grid->FixedRows();
    m_col = index.column() + m_grid->FixedCols();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textEdited, this, [this] { m_grid->Sink()->ChangeEditFG(); });
    return editor;
}

bool CVSFlexGridDelegate::eventFilter(QObject* editor, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QStyledItemDelegate::eventFilter(editor, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const auto original = int16_t(CTQMessageTranslator::VirtualKey(
        key->key(), bool(key->modifiers() & Qt::KeypadModifier)));
    int16_t keyCode = original;
    const int16_t shift = CVSFlexGrid::ShiftState(key->modifiers());
    CVSFlexGridEvents* sink = m_grid->Sink();
    if (type == QEvent::KeyRelease) {
        sink->KeyUpEditFG(m_row, m_col, &keyCode, shift);
        return QStyledItemDelegate::eventFilter(editor, event);
    }
    sink->KeyDownEditFG(m_row, m_col, &keyCode, shift);
    if (original != 0 && keyCode == 0)
        return true;
    if (key->text().size() == 1) {
        auto keyAscii = int16_t(key->text().at(0).unicode());
        sink->KeyPressEditFG(m_row, m_col, &keyAscii);
        if (keyAscii == 0)
            return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
