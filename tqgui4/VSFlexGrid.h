#pragma once

#include "TQWinDefs.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class CVSFlexGridDelegate;
class CVSFlexGridEvents;
class CVSFlexGridModel;
class CVSFlexGridSelection;
class CVSFlexGridView;
class QDrag;
class QItemSelection;
class QLineEdit;
class QModelIndex;

// A grid of text cells over a table view: row 0 is the horizontal header when the grid
// has a fixed row, column 0 the vertical header when it has a fixed column, and the body
// follows. Rows and columns are counted from 0 with the fixed ones. Cells hold texts and
// back and fore colours, bold and italic and a picture, rows a row-data value and a place
// in an outline: a level and, for nodes, a state the user changes by a click on the node's
// marker in the first body column or by Left and Right there; the rows below a collapsed
// node are hidden. Its events go to one sink (SetEventSink).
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

    // Outline states of a node (IsCollapsed); every state but expanded hides the rows below.
    enum EOutline { flexOutlineExpanded = 0, flexOutlineSubtotals = 1, flexOutlineCollapsed = 2 };
    // Which node GetNodeRow answers.
    enum ENodeType { flexNTRoot = 0, flexNTParent = 1 };
    // What AutoSize fits: column widths or row heights.
    enum EAutoSizeMode { flexAutoSizeColWidth = 0, flexAutoSizeRowHeight = 1 };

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

    // Bold and italic of a cell or of the range between two cells.
    bool CellFontBold(int32_t row, int32_t col) const;
    void SetCellFontBold(int32_t row, int32_t col, bool bold);
    void SetCellFontBold(int32_t row1, int32_t col1, int32_t row2, int32_t col2, bool bold);
    bool CellFontItalic(int32_t row, int32_t col) const;
    void SetCellFontItalic(int32_t row, int32_t col, bool italic);
    void SetCellFontItalic(int32_t row1, int32_t col1, int32_t row2, int32_t col2, bool italic);
    // A picture shown before a cell's text; a null image removes it.
    QImage CellPicture(int32_t row, int32_t col) const;
    void SetCellPicture(int32_t row, int32_t col, const QImage& picture);

    // The outline. A row's level (0 the top) and whether it is a node.
    int16_t RowOutlineLevel(int32_t row) const;
    void SetRowOutlineLevel(int32_t row, int16_t level);
    bool IsSubtotal(int32_t row) const;
    void SetIsSubtotal(int32_t row, bool node);
    // A node's state (EOutline); set by code it raises no collapse events.
    int32_t IsCollapsed(int32_t row) const;
    void SetIsCollapsed(int32_t row, int32_t state);
    // Expands the nodes above level and collapses the others; -1 expands every node.
    void Outline(int16_t level);
    // The parent node of a row or its topmost ancestor node; 0 for a row with none.
    int32_t GetNodeRow(int32_t row, int32_t which) const;
    // Whether a collapsed node above hides the row.
    bool RowHidden(int32_t row) const;
    // What a click on the node's marker does: the events, then the new state unless
    // BeforeCollapse cancels.
    void ToggleNode(int32_t row);

    // The first body row shown at the top.
    int32_t TopRow() const;
    void SetTopRow(int32_t row);
    // Makes (row, col) current and selects from it to (rowSel, colSel).
    void Select(int32_t row, int32_t col, int32_t rowSel, int32_t colSel);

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
    // Fits the columns from col1 to col2 to their texts, each at most ColWidthMax wide, or,
    // in flexAutoSizeRowHeight mode, the rows' heights to those columns' texts and pictures.
    void AutoSize(int32_t col1, int32_t col2);
    int32_t AutoSizeMode() const { return m_autoSizeMode; }
    void SetAutoSizeMode(int32_t mode) { m_autoSizeMode = mode; }
    // The widest column AutoSize makes, in twips; 0 for no bound.
    int32_t ColWidthMax() const { return m_colWidthMax; }
    void SetColWidthMax(int32_t twips) { m_colWidthMax = std::max(twips, 0); }
    int32_t RowHeight(int32_t row) const;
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

    // The drop-down list of the editors opened from now on: entries split at "|", an entry
    // "#n;text" shows text and stands for n, and a leading "|" lets the user type as well as
    // choose. Empty: a plain text editor.
    const QString& ComboList() const { return m_comboList; }
    void SetComboList(const QString& list);
    int32_t ComboCount() const { return int32_t(m_comboEntries.size()); }
    QString ComboItem(int32_t index) const;
    // What an entry stands for: its n for "#n;text", a null text for an entry without one.
    QString ComboData(int32_t index) const;
    // The entry chosen in the last committed edit, -1 when its text was typed or it had no list.
    int32_t ComboIndex() const { return m_comboIndex; }
    // Opens the editor on the current cell as F2 does; StartEdit may refuse.
    void EditCell();
    // Whether a cell editor is open.
    bool IsEditing() const;
    // The open editor's text and selection; without one, EditText is the text the last edit
    // committed, and a selection start set now applies to the next editor (StartEdit sets it
    // before the editor opens). Starts and lengths past the text stop at its end.
    QString EditText() const;
    void SetEditText(const QString& text);
    int32_t EditSelStart() const;
    void SetEditSelStart(int32_t start);
    int32_t EditSelLength() const;
    void SetEditSelLength(int32_t length);
    // Puts the editor's selected text on the clipboard; nothing without an editor.
    void EditCopy() const;
    // Whether any cell of a body row is selected; fixed rows never are.
    bool IsSelected(int32_t row) const;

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
    void SetFonts(int32_t row1, int32_t col1, int32_t row2, int32_t col2, uint8_t style, bool on);
    // Gives the view the hidden rows of the store from first up to end.
    void ShowOutlineRows(int32_t first, int32_t end);
    void ChangeNode(int32_t row, int32_t state);
    void AutoSizeRows(int32_t col1, int32_t col2);
    void AutoSizeCols(int32_t col1, int32_t col2);
    // The outline's indent of a body cell in pixels (0 outside the first body column and
    // for rows outside the outline) and the rectangle of a node's marker in the cell.
    int OutlineIndent(const QModelIndex& index) const;
    QRect MarkerRect(const QModelIndex& index, const QRect& cell) const;
    bool HasMarker(const QModelIndex& index) const;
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

    struct SComboEntry {
        QString text;
        QString data;
    };
    // The editor's text line: the line edit or an editable list's; null for a fixed list.
    QLineEdit* EditLine() const;
    // Gives a new editor the selection start set while none was open.
    void ApplyPendingSelection();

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
    int32_t m_autoSizeMode = flexAutoSizeColWidth;
    int32_t m_colWidthMax = 0;
    // The scroll bars' values at the last scroll the grid allowed.
    QPoint m_scrolled;
    bool m_reverting = false;
    bool m_settingWidths = false;
    QString m_comboList;
    std::vector<SComboEntry> m_comboEntries;
    bool m_comboEditable = false;
    int32_t m_comboIndex = -1;
    QString m_committedText;
    int32_t m_pendingSelStart = -1;
};
