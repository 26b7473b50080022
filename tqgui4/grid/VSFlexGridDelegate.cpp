/*
 * Builds, fills, places and empties a grid's cell editor and paints body cells with their outline
 * indent. createEditor records the editor and its grid cell; eventFilter then reports keys against
 * that cell, and destroyEditor forgets the editor. Views count from the first body cell, while the
 * grid's rows and columns include the fixed ones, so the fixed counts are added wherever a grid
 * position is needed. On commit, setModelData leaves the chosen entry and text in the grid before
 * the model stores the text.
 */
#include "VSFlexGridDelegate.h"

#include "TQMessageTranslator.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

// The grid is used without a null check, so it must be valid whenever a view calls the delegate.
CVSFlexGridDelegate::CVSFlexGridDelegate(CVSFlexGrid* grid) : m_grid(grid) {}

QWidget* CVSFlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = nullptr;
    if (m_grid->m_comboEntries.empty()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    } else {
        // The view owns its editors through their parent and deletes them when they close.
        auto* combo = new QComboBox(parent);
        combo->setEditable(m_grid->m_comboEditable);
        // A typed text is the cell's value, never a new entry of the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const CVSFlexGrid::SComboEntry& entry : m_grid->m_comboEntries)
            combo->addItem(entry.text);
        editor = combo;
    }
    // With one fixed row, body row 0 is grid row 1. eventFilter passes these numbers to the key
    // events, so they are set before a key can reach the editor.
    m_row = index.row() + m_grid->FixedRows();
    m_col = index.column() + m_grid->FixedCols();
    m_editor = editor;
    // textEdited fires for the user's typing but not for setText, so filling the editor raises no
    // change event.
    if (QLineEdit* line = m_grid->EditLine())
        connect(line, &QLineEdit::textEdited, this, [this] { m_grid->Sink()->ChangeEditFG(); });
    return editor;
}

void CVSFlexGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
    } else {
        const QString text = index.data(Qt::EditRole).toString();
        // A text missing from the list gives -1, which deselects every entry.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        // Must follow setCurrentIndex, which itself rewrites the edit text and would wipe a value
        // that is not in the list.
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

void CVSFlexGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        // -1 records that no list entry was chosen, so an index from an earlier list edit does not
        // linger.
        m_grid->m_comboIndex = -1;
        m_grid->m_committedText = m_grid->EditText();
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = combo->currentText();
    int chosen = combo->currentIndex();
    // Typing can leave currentIndex on the entry picked earlier. With entries A and B, A current
    // and B typed, the texts differ and the search gives 1; typing X gives -1, and X is still
    // stored if the list is editable.
    if (chosen < 0 || combo->itemText(chosen) != text)
        chosen = combo->findText(text, Qt::MatchExactly);
    if (chosen < 0 && !combo->isEditable())
        return;
    // Both are set before setData, because the grid model runs its validator and edited handler
    // inside that call.
    m_grid->m_comboIndex = chosen;
    m_grid->m_committedText = text;
    model->setData(index, text, Qt::EditRole);
}

void CVSFlexGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Another editor may already be recorded, so only the matching one is cleared. The base class
    // deletes with deleteLater, so without this the pointer would stay set until the event loop
    // runs.
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CVSFlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int indent = m_grid->OutlineIndent(index);
    if (indent == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The indent takes the cell's background; the text and picture move right of it.
    if (const QVariant back = index.data(Qt::BackgroundRole); back.isValid())
        painter->fillRect(option.rect, back.value<QColor>());
    QStyleOptionViewItem shifted = option;
    // setLeft keeps the right edge, so the cell narrows: left 10, width 100 and indent 16 become
    // left 26, width 84.
    shifted.rect.setLeft(option.rect.left() + indent);
    QStyledItemDelegate::paint(painter, shifted, index);
    if (!m_grid->HasMarker(index))
        return;
    // Takes the unshifted rectangle, since the marker lies in the indent and not in the text area.
    const QRect marker = m_grid->MarkerRect(index, option.rect);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->fillRect(marker, option.palette.color(QPalette::Base));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so a 9
    // by 9 marker needs an 8 by 8 rectangle.
    painter->drawRect(marker.adjusted(0, 0, -1, -1));
    const QPoint centre = marker.center();
    painter->drawLine(marker.left() + 2, centre.y(), marker.right() - 2, centre.y());
    const int32_t row = index.row() + m_grid->FixedRows();
    // The upright stroke turns the minus into a plus for any state other than expanded.
    if (m_grid->IsCollapsed(row) != CVSFlexGrid::flexOutlineExpanded)
        painter->drawLine(centre.x(), marker.top() + 2, centre.x(), marker.bottom() - 2);
    painter->restore();
}

// Widens the hint by the indent, so a column sized to its contents has room for the text that
// paint moves right.
QSize CVSFlexGridDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(m_grid->OutlineIndent(index), 0);
}

// Applies the same shift as paint, so the editor covers the text and leaves the outline visible.
void CVSFlexGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    QStyleOptionViewItem shifted = option;
    shifted.rect.setLeft(option.rect.left() + m_grid->OutlineIndent(index));
    QStyledItemDelegate::updateEditorGeometry(editor, shifted, index);
}

bool CVSFlexGridDelegate::eventFilter(QObject* editor, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QStyledItemDelegate::eventFilter(editor, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const auto original = int16_t(CTQMessageTranslator::VirtualKey(
        key->key(), bool(key->modifiers() & Qt::KeypadModifier)));
    // A handler may overwrite this copy; the original is kept to tell a cancelled key from one
    // that had no code to begin with.
    int16_t keyCode = original;
    const int16_t shift = CVSFlexGrid::ShiftState(key->modifiers());
    CVSFlexGridEvents* sink = m_grid->Sink();
    if (type == QEvent::KeyRelease) {
        sink->KeyUpEditFG(m_row, m_col, &keyCode, shift);
        return QStyledItemDelegate::eventFilter(editor, event);
    }
    sink->KeyDownEditFG(m_row, m_col, &keyCode, shift);
    // A key that maps to 0 is not taken as cancelled and still goes on to the character event.
    if (original != 0 && keyCode == 0)
        return true;
    // Keys without text, such as the arrows, raise no character event and go straight to the base
    // filter, which handles the closing keys such as Tab, Enter and Escape.
    if (key->text().size() == 1) {
        auto keyAscii = int16_t(key->text().at(0).unicode());
        sink->KeyPressEditFG(m_row, m_col, &keyAscii);
        if (keyAscii == 0)
            return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
