#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>

// The cells of a property grid without their texts: it knows how many rows and columns
// the grid has (the fixed row 0 and column 0 included) and asks a callback for the text of
// every cell a view shows. The fixed row and column are the view's headers, so the model's
// row r is the grid's row r + 1, and likewise for columns.
class CPropDBGridModel : public QAbstractTableModel {
public:
    using CellText = std::function<QString(int row, int column)>;
    // Stores what the user typed into an editable cell; false refuses it.
    using CellEdit = std::function<bool(int row, int column, const QString& text)>;

    explicit CPropDBGridModel(QObject* parent = nullptr);

    void SetCellText(CellText cellText);
    void SetCellEdit(CellEdit cellEdit) { m_cellEdit = std::move(cellEdit); }
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    // Counts with the fixed row and column; 0 rows is no fixed row either.
    void SetGridSize(int rows, int columns);
    int GridRows() const { return m_rows; }
    int GridColumns() const { return m_columns; }
    QString Text(int row, int column) const;
    // Every shown text asked again.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    CellText m_cellText;
    CellEdit m_cellEdit;
    bool m_editable = false;
    int m_rows = 0;
    int m_columns = 0;
};
