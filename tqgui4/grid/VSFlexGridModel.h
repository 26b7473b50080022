#pragma once

#include "VSFlexGridStore.h"

#include <QAbstractTableModel>
#include <functional>

// Shows a grid's cells to its table view: the body cells as the view's rows and columns,
// the fixed row and column (when the grid has them) as its headers. While drawing is
// suspended the view keeps the shape it last saw and cells change without notice; the
// grid resumes with one reset, so a million appended rows cost no per-row signals.
class CVSFlexGridModel : public QAbstractTableModel {
public:
    // Asked before an edited text is stored (grid row and column): false keeps the cell.
    using Validator = std::function<bool(int row, int col)>;
    // Told after an edited text was stored.
    using EditedHandler = std::function<void(int row, int col)>;

    CVSFlexGridModel(Validator validate, EditedHandler edited);

    CVSFlexGridStore& Store() { return m_store; }
    const CVSFlexGridStore& Store() const { return m_store; }

    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixed(int rows, int cols);
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);
    void SetEditable(bool on) { m_editable = on; }

    // Whether the view has the store's rows and columns (it lags while drawing is off).
    bool InStep() const { return !m_stale; }
    // Brings the view to the store's shape now, drawing on or off: sizing needs the rows.
    void Sync();

    // What changed in the store, for the view.
    void ShapeChanged();
    void RowInserted(int row);
    void RowRemoved(int row);
    void CellsChanged(int row1, int col1, int row2, int col2);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant Cell(int row, int col, int role) const;
    bool InStore(int row, int col) const;

    CVSFlexGridStore m_store;
    Validator m_validate;
    EditedHandler m_edited;
    // The shape the view was last told of.
    int m_shownRows = 0;
    int m_shownCols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    bool m_redraw = true;
    bool m_stale = false;
    bool m_editable = false;
};
