#pragma once

#include <QTreeWidget>
#include <functional>

namespace tqeditors {

// The synonym tree: terms at the top, their synonyms below. F2, Insert and Delete become
// the dialog's Edit, Add and Delete after the tree's own handling of the key; typing letters
// only searches, never starts an edit. A label edit that would leave an empty label keeps
// the old one.
class CSynTreeCtrl : public QTreeWidget {
public:
    // The key codes handed to the dialog.
    enum EKeyCommand { KeyEdit = 0, KeyAdd = 1, KeyDelete = 2 };
    using KeyHandler = std::function<void(int code)>;
    // Told when a label edit ends; accepted when a non-empty text replaced the label.
    using EditHandler = std::function<void(bool accepted)>;

    explicit CSynTreeCtrl(QWidget* parent = nullptr);

    void SetKeyHandler(KeyHandler handler) { m_onKey = std::move(handler); }
    void SetEditHandler(EditHandler handler) { m_onEdit = std::move(handler); }
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends a running label edit, keeping or discarding the typed text.
    void EndLabelEdit(bool keep);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    KeyHandler m_onKey;
    EditHandler m_onEdit;
    bool m_accepted = false;
};

} // namespace tqeditors
