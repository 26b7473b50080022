// Label editing in the selection tree: templates and persistent results are renamed in the
// engine; history entries can be edited, but their new text is never taken.
#include "dbwindow/SelTree.h"

#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "dbwindow/SelTreeHost.h"
#include "res/Tavora4Strings.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// An edit starts in EditLabel, directly or through Qt's edit(), and ends in EndLabelEdit, which
// the event filter calls on Return, Enter, Escape or loss of focus. In between, the item is
// remembered by its parent and data value rather than by pointer. AcceptLabel compares the new
// text with the siblings and has the engine store it; the tree shows it only once the engine has
// answered Ok. Accelerators stay off while the editor is open, so closing it has to go through
// EndLabelEdit.
enum EText : uint32_t { TemplateNameTaken = 5050, ResultNameTaken = 5052 };

} // namespace

void CSelTree::EditLabel(QTreeWidgetItem* item) {
    const EKind kind = KindOf(item);
    // An open editor refuses a second one, so m_pEditParent and m_nEditData belong to a single
    // edit.
    if (m_pLabelEdit || !MayChange() || (kind != KindTemplate && kind != KindPersistent && kind != KindHistory))
        return;
    scrollToItem(item);
    m_pLabelEdit = std::make_unique<QLineEdit>(viewport());
    m_pLabelEdit->setObjectName(u"labelEdit"_qs);
    m_pLabelEdit->setText(item->text(0));
    m_pLabelEdit->selectAll();
    QRect place = visualItemRect(item);
    // The editor starts one icon width further right, which leaves the item's picture visible.
    place.setLeft(place.left() + iconSize().width());
    m_pLabelEdit->setGeometry(place);
    m_pLabelEdit->installEventFilter(this);
    m_pEditParent = item->parent();
    m_nEditData = DataOf(item);
    // Keys such as Del and Return belong to the editor while it is open.
    m_host.EnableAccelerators(false);
    m_pLabelEdit->show();
    m_pLabelEdit->setFocus();
}

bool CSelTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent*) {
    if (trigger == SelectedClicked || trigger == EditKeyPressed)
        EditLabel(itemFromIndex(index));
    // False tells the view that no delegate editor was opened; the line editor lives outside Qt's
    // own editing state.
    return false;
}

bool CSelTree::eventFilter(QObject* watched, QEvent* event) {
    if (m_pLabelEdit && watched == m_pLabelEdit.get() && LabelEditFilter(event))
        return true;
    return QTreeWidget::eventFilter(watched, event);
}

bool CSelTree::LabelEditFilter(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // The edit ends before the focus moves: focusInEvent returns early while m_pLabelEdit
            // is set and would not show the current item.
            EndLabelEdit(key == Qt::Key_Escape);
            setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut)
        EndLabelEdit(false);
    return false;
}

void CSelTree::EndLabelEdit(bool cancelled) {
    if (!m_pLabelEdit)
        return;
    const QString text = m_pLabelEdit->text();
    // The editor may be in the middle of its own event; it goes once that is over.
    m_pLabelEdit->removeEventFilter(this);
    // Hiding a focused editor sends it FocusOut. With the filter already removed, that cannot
    // enter EndLabelEdit again.
    m_pLabelEdit->hide();
    m_pLabelEdit.release()->deleteLater();
    m_host.EnableAccelerators(true);
    QTreeWidgetItem* parent = m_pEditParent;
    const uint32_t data = m_nEditData;
    // The locals carry this edit from here on, so the members are free before AcceptLabel shows a
    // message or calls the engine.
    m_pEditParent = nullptr;
    m_nEditData = 0;
    // The item may have been removed while its label was edited; the text is then dropped.
    QTreeWidgetItem* item = FindChildByData(parent, data);
    if (cancelled || !item)
        return;
    const QString trimmed = text.trimmed();
    // Typing "  Daily " over "Daily" trims to the same name, so the engine is not called.
    if (trimmed.isEmpty() || trimmed == item->text(0) || !AcceptLabel(item, trimmed))
        return;
    // The store's notification may have renewed the items: the edited one is found again.
    if (QTreeWidgetItem* renamed = FindChildByData(parent, data)) {
        renamed->setText(0, trimmed);
        setCurrentItem(renamed);
        PostSortChildren(parent);
    }
}

bool CSelTree::AcceptLabel(QTreeWidgetItem* item, const QString& text) {
    switch (KindOf(item)) {
    case KindTemplate:
        if (IsNameTaken(m_pTemplates, item, text)) {
            TQMessageBox::Show(LoadTavora4String(TemplateNameTaken), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        return RenameTemplate(DataOf(item), text);
    case KindPersistent:
        if (IsNameTaken(m_pPersistent, item, text)) {
            TQMessageBox::Show(LoadTavora4String(ResultNameTaken), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        return RenamePersistent(DataOf(item), text);
    default:
        return false;
    }
}

// Names differ even where only their letter case does.
bool CSelTree::IsNameTaken(const QTreeWidgetItem* parent, const QTreeWidgetItem* item, const QString& text) const {
    // The item itself is skipped by pointer. Without a parent the name counts as free.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i) != item && parent->child(i)->text(0) == text)
            return true;
    return false;
}

bool CSelTree::RenameTemplate(uint32_t oid, const QString& text) {
    CTQWinEngine* engine = m_host.Engine();
    CTQSelector selector;
    // A missing engine is treated as NotFound and takes the same error path as a failed read.
    uint32_t code = engine ? engine->GetSelectionTemplate(oid, selector) : TQErr::NotFound;
    if (code == TQErr::Ok) {
        // The selector is the only argument of the store call, so the oid must be in it. Reading
        // it first keeps its other properties when the name changes.
        selector.Oid() = oid;
        selector.Properties().Name = text;
        code = engine->SetSelectionTemplate(selector);
    }
    if (code != TQErr::Ok)
        ShowError(code);
    return code == TQErr::Ok;
}

bool CSelTree::RenamePersistent(uint32_t oid, const QString& text) {
    CTQWinEngine* engine = m_host.Engine();
    CTQPersistantSelection selection(oid);
    uint32_t code = engine ? engine->GetPersSel(selection) : TQErr::NotFound;
    if (code == TQErr::Ok) {
        selection.Properties().Name = text;
        code = engine->UpdatePersSel(selection);
    }
    if (code != TQErr::Ok)
        ShowError(code);
    return code == TQErr::Ok;
}
