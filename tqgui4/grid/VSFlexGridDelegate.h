#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class CVSFlexGrid;

// The cell editor of a grid, a line edit or, while the grid has a drop-down list, a list
// (typed into when the grid's list allows it). It raises the grid's edit events while a cell is typed in
// (KeyDownEdit, KeyPressEdit, KeyUpEdit, ChangeEdit); a handler that sets the key to 0
// keeps it from the editor. In the first body column it draws the outline: the indent of
// the row's level and the marker of a node with rows below it.
class CVSFlexGridDelegate : public QStyledItemDelegate {
public:
    explicit CVSFlexGridDelegate(CVSFlexGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Stores the editor's text and tells the grid which list entry was chosen; a fixed list
    // with nothing chosen stores nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // The open editor, null when none is.
    QWidget* Editor() const { return m_editor; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    CVSFlexGrid* m_grid;
    // The grid cell of the open editor.
    mutable int m_row = -1;
    mutable int m_col = -1;
    mutable QPointer<QWidget> m_editor;
};
