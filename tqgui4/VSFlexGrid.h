#pragma once

#include "TQWinDefs.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class CVSFlexGridDelegate;
class CVSFlexGridEvents;
class CVSFlexGridModel;
class CVSFlexGridSelection;
class CVSFlexGridView;
class QDrag;
class QItemSelection;
class QModelIndex;

// A grid of text cells over a table view: row 0 is the horizontal header when the grid
// has a fixed row, column 0 the vertical header when it has a fixed column, and the body
// follows. Rows and columns are counted from 0 with the fixed ones. Cells hold texts and
// back and fore colours, rows a row-data value. Its events go to one sink (SetEventSink).
// A row or column outside the grid throws CTQException 10020, "subscript out of range",
// which callers catch as they catch the grid's other errors.
class CVSFlexGrid : public QWidget {
public:
    // Editable: no editing, editing by keys, editing by keys and mouse.
    enum EEditable { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
    // OLEDragMode and OLEDropMode.
    enum EOLEDragMode { flexOLEDragManual = 0, flexOLEDragAutomatic = 1 };
    enum EOLEDropMode { flexOLEDropNone = 0, flexOLEDropManual = 1 };
    // Sort orders.
    enum ESort { flexSortNone = 0, flexSortGenericAscending = 1, flexSortGenericDescending = 2 };

    static constexpr uint32_t kSubscriptOutOfRange = 10020;

    explicit CVSFlexGrid(QWidget* parent = nullptr);
    ~CVSFlexGrid() override;

    // The sink of the grid's events, null for none; it must outlive the grid or be reset.
    void SetEventSink(CVSFlexGridEvents* sink) { m_sink = sink; }

    int32_t Rows() const;
    void SetRows(int32_t rows);
    int32_t Cols() const;
    void SetCols(int32_t cols);
    // 0 or 1.
    int32_t FixedRows() const;
    void SetFixedRows(int32_t rows);
    int32_t FixedCols() const;
    void SetFixedCols(int32_t cols);

    // The current cell (-1 when there is none).
    int32_t Row() const { return m_row; }
    void SetRow(int32_t row);
    int32_t Col() const { return m_col; }
    void SetCol(int32_t col);
    // The cell under the mouse at its last move or press, -1 outside the cells.
    int32_t MouseRow() const { return m_mouseRow; }
    int32_t MouseCol() const { return m_mouseCol; }

    QString TextMatrix(int32_t row, int32_t col) const;
    void SetTextMatrix(int32_t row, int32_t col, const QString& text);
    int64_t RowData(int32_t row) const;
    void SetRowData(int32_t row, int64_t data);
    // Colours of a cell, or of the range between two cells; 0 restores the default.
    COLORREF CellBackColor(int32_t row, int32_t col) const;
    COLORREF CellForeColor(int32_t row, int32_t col) const;
    void SetCellBackColor(int32_t row, int32_t col, COLORREF colour);
    void SetCellBackColor(int32_t row1, int32_t col1, int32_t row2, int32_t col2, COLORREF colour);
    void SetCellForeColor(int32_t row, int32_t col, COLORREF colour);
    void SetCellForeColor(int32_t row1, int32_t col1, int32_t row2, int32_t col2, COLORREF colour);

    // Column widths in twips; SetColWidth with col -1 sets every column.
    int32_t ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, int32_t twips);

    // Adds a row whose cells are the tab-separated parts of item, before row (at the end
    // with -1).
    void AddItem(const QString& item, int32_t row = -1);
    void RemoveItem(int32_t row);
    // Empties the texts and colours of the body; the fixed row and column keep theirs.
    void Clear();
    // Scrolls the cell into view.
    void ShowCell(int32_t row, int32_t col);
    // Fits the columns from col1 to col2 to their texts.
    void AutoSize(int32_t col1, int32_t col2);
    // Sorts the body rows by the current column (ESort), raising BeforeSort and AfterSort.
    void SetSort(int16_t order);

    // Off, changes are stored without drawing or telling the view, and the grid shows
    // them all when it is switched on again.
    bool Redraw() const;
    void SetRedraw(bool on);
    // "MS Shell Dlg 2" gives the system's general font.
    QString FontName() const;
    void SetFontName(const QString& name);
    int32_t Editable() const { return m_editable; }
    void SetEditable(int32_t editable);
    int32_t OLEDragMode() const { return m_dragMode; }
    void SetOLEDragMode(int32_t mode);
    int32_t OLEDropMode() const { return m_dropMode; }
    void SetOLEDropMode(int32_t mode);
    // Starts a drag of the selected cells, as an automatic drag does.
    void OLEDrag();

    // Twips per pixel of the grid's screen, horizontally and vertically.
    int TwipsPerPixelX() const;
    int TwipsPerPixelY() const;

    // How a drag is carried out; tests replace the modal loop. An empty function goes
    // back to QDrag::exec.
    using DragRunner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)>;
    static void SetDragRunner(DragRunner runner);

    // The table view that shows the cells.
    QWidget* View() const;
    // The shift state of the events: 1 Shift, 2 Ctrl, 4 Alt.
    static int16_t ShiftState(Qt::KeyboardModifiers modifiers);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CVSFlexGridDelegate;
    friend class CVSFlexGridView;

    void CheckRow(int32_t row) const;
    void CheckCol(int32_t col) const;
    // Keeps the current cell inside the grid after rows or columns went.
    void ClampCurrent();
    void SetColors(int32_t row1, int32_t col1, int32_t row2, int32_t col2, COLORREF colour,
                   bool back);
    CVSFlexGridEvents* Sink() const;
    void HookView();
    void OnCurrentChanged(int row, int col);
    void OnSelectionChanged();
    void OnScrolled();
    void OnUserResize(int row, int col, int oldSize);
    bool AllowCurrent(const QModelIndex& current);
    bool AllowSelection(const QItemSelection& selection);
    // The selection's corner (x column, y row) that RowSel and ColSel name.
    QPoint SelectionCorner(const QItemSelection& selection) const;
    bool OnBeforeEdit(int row, int col);
    bool OnValidateEdit(int row, int col);
    void OnAfterEdit(int row, int col);
    void UpdateMousePosition(QPoint inView);
    float TwipsX(int pixels) const { return float(pixels * TwipsPerPixelX()); }
    float TwipsY(int pixels) const { return float(pixels * TwipsPerPixelY()); }

    std::unique_ptr<CVSFlexGridModel> m_model;
    std::unique_ptr<CVSFlexGridSelection> m_selection;
    std::unique_ptr<CVSFlexGridDelegate> m_delegate;
    std::unique_ptr<CVSFlexGridView> m_view;
    CVSFlexGridEvents* m_sink = nullptr;
    int32_t m_row = -1;
    int32_t m_col = -1;
    int32_t m_rowSel = -1;
    int32_t m_colSel = -1;
    int32_t m_mouseRow = -1;
    int32_t m_mouseCol = -1;
    int32_t m_editable = flexEDNone;
    int32_t m_dragMode = flexOLEDragManual;
    int32_t m_dropMode = flexOLEDropNone;
    // The scroll bars' values at the last scroll the grid allowed.
    QPoint m_scrolled;
    bool m_reverting = false;
    bool m_settingWidths = false;
};
