#pragma once

#include "propui/PropDBGridModel.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

// The grid of the property database windows: a table that keeps no cells and asks a
// callback for the text of every cell it shows. Row 0 and column 0 are the fixed row and
// column (the column names and the row numbers), shown as the two headers. A click
// selects a whole row; columns have widths of their own or are sized to their contents.
class CPropDBGrid : public QTableView {
public:
    using CellText = CPropDBGridModel::CellText;
    using CellEdit = CPropDBGridModel::CellEdit;
    // A data row (1 and up) the user chose by a click or a key.
    using RowChosen = std::function<void(int row)>;
    // An in-place edit widget the grid just made for the cell.
    using EditorCreated = std::function<void(QWidget* editor, int row, int column)>;
    // Asked before the grid opens its own edit widget on a cell; false keeps it closed
    // (the owner may have edited the cell another way).
    using EditBegin = std::function<bool(int row, int column)>;

    // The widths a column may take, whatever is stored.
    static constexpr int MinColumnWidth = 4;
    static constexpr int MaxColumnWidth = 4096;

    explicit CPropDBGrid(QWidget* parent = nullptr);
    ~CPropDBGrid() override;

    void SetCellText(CellText cellText) { m_model.SetCellText(std::move(cellText)); }
    void SetCellEdit(CellEdit cellEdit) { m_model.SetCellEdit(std::move(cellEdit)); }
    void SetRowChosen(RowChosen rowChosen) { m_rowChosen = std::move(rowChosen); }
    void SetEditorCreated(EditorCreated created) { m_delegate.created = std::move(created); }
    void SetEditBegin(EditBegin begin) { m_editBegin = std::move(begin); }
    void SetEditable(bool editable);
    bool IsEditable() const { return m_model.IsEditable(); }
    // Whether a cell's edit widget is open.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Whether a cell's text wraps onto more lines.
    void SetWordWrap(bool wrap);

    // Counts with the fixed row and column.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetRowCount() const { return m_model.GridRows(); }
    int GetColumnCount() const { return m_model.GridColumns(); }
    // Column 0 is the fixed column. The width is clamped to the widths a column may take.
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // Every column and the fixed column as wide as their header and shown cells need.
    void AutoSizeColumns();
    QString GetCellText(int row, int column) const { return m_model.Text(row, column); }
    // Asks every shown text again.
    void Refresh() { m_model.Refresh(); }
    // The rectangle of a grid cell (row and column 1 and up) in viewport coordinates.
    QRect CellRect(int row, int column) const;
    using QTableView::edit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    class CDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
        EditorCreated created;
    };

    void Choose(const QModelIndex& index);

    CPropDBGridModel m_model;
    CDelegate m_delegate;
    RowChosen m_rowChosen;
    EditBegin m_editBegin;
};
