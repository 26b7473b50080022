/*
 * Tells its owner, through two handlers, about three keys and about the end of a label edit.
 * commitData notes in m_accepted that a text was taken, and closeEditor then reports that note and
 * clears it, so a commit has to come before the close.
 */
#include "SynTreeCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tqeditors {

CSynTreeCtrl::CSynTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    // Edits start only through the dialog, which refuses those of terms with synonyms.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

void CSynTreeCtrl::keyPressEvent(QKeyEvent* event) {
    QTreeWidget::keyPressEvent(event);
    int code = -1;
    switch (event->key()) {
    case Qt::Key_F2: code = KeyEdit; break;
    case Qt::Key_Insert: code = KeyAdd; break;
    case Qt::Key_Delete: code = KeyDelete; break;
    default: return;
    }
    if (m_onKey)
        m_onKey(code);
}

void CSynTreeCtrl::commitData(QWidget* editor) {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    // Returning before the base call leaves the model untouched and m_accepted false, so the edit
    // ends as not accepted.
    if (!line || line->text().isEmpty())
        return;
    m_accepted = true;
    QTreeWidget::commitData(editor);
}

void CSynTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool wasEditing = IsEditing();
    QTreeWidget::closeEditor(editor, hint);
    // The flag is reset as it is read; otherwise a later discarded edit would be reported as
    // accepted.
    if (wasEditing && !IsEditing() && m_onEdit)
        m_onEdit(std::exchange(m_accepted, false));
}

void CSynTreeCtrl::EndLabelEdit(bool keep) {
    QWidget* editor = indexWidget(currentIndex());
    if (!IsEditing() || !editor)
        return;
    if (keep)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace tqeditors
