#pragma once

#include "TQGUIWinDefs.h"

#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;

// A grid of text cells with fixed heading rows and columns (drawn in their own colours,
// never edited), per-cell item data, DrawText formats, colours and a read-only state,
// per-row heights, a handler asked before an in-place edit opens (allow with 0 or more,
// cancel with a negative answer) and one asked when it ends: it sees the editor's text
// and keeps the edit (0) or rejects it (-1). Rows and columns count the fixed ones, as
// the cells' numbers do. In list mode a click selects whole rows.
class CGridCtrl : public QTableWidget {
public:
    static constexpr int KeepEdit = 0;
    static constexpr int RejectEdit = -1;
    // The editor's text, or null when the editor is already gone.
    using EndEditHandler = std::function<int(int row, int column, const QString* text)>;
    // Asked on every edit trigger of a cell that is not fixed, read-only ones too, so that
    // the owner can answer a double-click itself; a read-only cell never opens its editor.
    using BeginEditHandler = std::function<int(int row, int column)>;
    // The colour of a cell that takes the grid's own.
    static constexpr COLORREF DefaultColour = 0xFF000000;
    // The rows and columns of a selection; invalid (all -1) without one.
    struct SCellRange {
        int minRow = -1;
        int minColumn = -1;
        int maxRow = -1;
        int maxColumn = -1;
        bool IsValid() const { return minRow >= 0 && minColumn >= 0 && maxRow >= minRow && maxColumn >= minColumn; }
    };
    static constexpr uint32_t DefaultFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    bool SetRowCount(int rows);
    bool SetColumnCount(int columns);
    bool SetFixedRowCount(int rows);
    bool SetFixedColumnCount(int columns);
    int GetRowCount() const { return rowCount(); }
    int GetColumnCount() const { return columnCount(); }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedColumns; }
    // A row at the end with its heading in column 0; its number.
    int InsertRow(const QString& heading);

    bool SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    bool IsValid(int row, int column) const;
    bool IsCellFixed(int row, int column) const;

    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    bool SetItemData(int row, int column, intptr_t data);
    intptr_t GetItemData(int row, int column) const;
    bool SetItemFormat(int row, int column, uint32_t format);
    uint32_t GetItemFormat(int row, int column) const;

    // A cell's own colours, DefaultColour for the grid's.
    bool SetItemBkColour(int row, int column, COLORREF colour);
    bool SetItemFgColour(int row, int column, COLORREF colour);
    COLORREF GetItemBkColour(int row, int column) const;
    COLORREF GetItemFgColour(int row, int column) const;
    // A read-only cell keeps its text whatever the edit handlers answer.
    bool SetItemReadOnly(int row, int column, bool readOnly);
    bool IsItemReadOnly(int row, int column) const;

    // A click selects the whole row, several with Shift and Ctrl.
    void SetListMode(bool on);
    bool GetListMode() const { return m_bListMode; }
    void SetHeaderSort(bool on);
    bool GetHeaderSort() const { return isSortingEnabled(); }
    void EnableDragAndDrop(bool on);
    // The smallest range holding every selected cell.
    SCellRange GetSelectedCellRange() const;

    // The colours of the fixed cells.
    void SetFixedBkColor(COLORREF colour);
    void SetFixedTextColor(COLORREF colour);
    COLORREF GetFixedBkColor() const { return m_fixedBack; }
    COLORREF GetFixedTextColor() const { return m_fixedText; }

    // The column as wide as its widest text.
    bool AutoSizeColumn(int column);
    // Widens the columns until they fill the grid, the fixed ones too when asked.
    void ExpandColumnsToFit(bool expandFixed = true);
    // Off, cell changes are not announced one by one; back on, the grid shows them all at
    // once. A fill of many cells runs between the two.
    void SetRedraw(bool redraw);
    // Shares the width the fixed columns leave among the others, narrowing them too.
    void SpreadNonFixedColumns();
    void EnableTitleTips(bool enable) { m_bTitleTips = enable; }
    bool GetTitleTips() const { return m_bTitleTips; }

    void SetEndEditHandler(EndEditHandler handler) { m_endEdit = std::move(handler); }
    void SetBeginEditHandler(BeginEditHandler handler) { m_beginEdit = std::move(handler); }
    // Opens the in-place editor on a cell that is not fixed.
    bool EditCell(int row, int column);
    // The open in-place editor, or null.
    QLineEdit* InPlaceEditor() const;
    // Ends the open edit as Enter does: the handler decides whether the text stays.
    void EndEditing();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    class CCellDelegate;
    friend class CCellDelegate;

    QTableWidgetItem* Cell(int row, int column, bool make);
    void StyleCell(int row, int column);
    void RestyleAll();
    int DefaultRowHeight() const;
    bool SetCellColour(int row, int column, int role, COLORREF colour);
    COLORREF GetCellColour(int row, int column, int role) const;
    // Asks the handler; true when the editor's text goes into the cell.
    bool KeepEditedText(int row, int column, const QString* text) const;

    int m_nFixedRows = 0;
    int m_nFixedColumns = 0;
    COLORREF m_fixedBack;
    COLORREF m_fixedText;
    bool m_bTitleTips = true;
    bool m_bListMode = false;
    bool m_bRedraw = true;
    EndEditHandler m_endEdit;
    BeginEditHandler m_beginEdit;
    QModelIndex m_editing;
    std::unique_ptr<CCellDelegate> m_delegate;
};
