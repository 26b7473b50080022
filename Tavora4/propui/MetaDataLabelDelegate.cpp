#include "propui/MetaDataLabelDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

CMetaDataLabelDelegate::CMetaDataLabelDelegate(int maxLength, CanEdit canEdit, OnEnd onEnd)
    : m_maxLength(maxLength), m_canEdit(std::move(canEdit)), m_onEnd(std::move(onEnd)) {
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] { m_editing = false; });
}

CMetaDataLabelDelegate::~CMetaDataLabelDelegate() = default;

QWidget* CMetaDataLabelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const {
    if (!m_canEdit(index))
        return nullptr;
    auto editor = std::make_unique<QLineEdit>(parent);
    editor->setMaxLength(m_maxLength);
    editor->setFrame(false);
    m_editing = true;
    // The view owns its editors and deletes them when the edit ends.
    return editor.release();
}

// The page writes the name and sets the item's text itself when the database took it.
void CMetaDataLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && !line->text().isEmpty())
        m_onEnd(index, line->text());
}

// Enter and Escape are the edit's own: they end it here and never reach the sheet, whose
// default button would otherwise close it.
bool CMetaDataLabelDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    }
    if (editor && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
