#pragma once

#include <QModelIndex>
#include <QStyledItemDelegate>

class CVSFlexGrid;

// The cell editor of a grid: it raises the grid's edit events while a cell is typed in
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
};
