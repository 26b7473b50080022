#pragma once

#include "TQGUIWinDefs.h"

#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;

// A grid of text cells with fixed heading rows and columns (drawn in their own colours,
// never edited), per-cell item data and DrawText formats, per-row heights, and a handler
// asked when an in-place edit ends: it sees the editor's text and keeps the edit (0) or
// rejects it (-1). Rows and columns count the fixed ones, as the cells' numbers do.
class CGridCtrl : public QTableWidget {
public:
    static constexpr int KeepEdit = 0;
    static constexpr int RejectEdit = -1;
    // The editor's text, or null when the editor is already gone.
    using EndEditHandler = std::function<int(int row, int column, const QString* text)>;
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

    // The colours of the fixed cells.
    void SetFixedBkColor(COLORREF colour);
    void SetFixedTextColor(COLORREF colour);
    COLORREF GetFixedBkColor() const { return m_fixedBack; }
    COLORREF GetFixedTextColor() const { return m_fixedText; }

    // The column as wide as its widest text.
    bool AutoSizeColumn(int column);
    // Widens the columns until they fill the grid, the fixed ones too when asked.
    void ExpandColumnsToFit(bool expandFixed = true);
    void EnableTitleTips(bool enable) { m_bTitleTips = enable; }
    bool GetTitleTips() const { return m_bTitleTips; }

    void SetEndEditHandler(EndEditHandler handler) { m_endEdit = std::move(handler); }
    // Opens the in-place editor on a cell that is not fixed.
    bool EditCell(int row, int column);
    // The open in-place editor, or null.
    QLineEdit* InPlaceEditor() const;
    // Ends the open edit as Enter does: the handler decides whether the text stays.
    void EndEditing();

private:
    class CCellDelegate;
    friend class CCellDelegate;

    QTableWidgetItem* Cell(int row, int column, bool make);
    void StyleCell(int row, int column);
    void RestyleAll();
    int DefaultRowHeight() const;
    // Asks the handler; true when the editor's text goes into the cell.
    bool KeepEditedText(int row, int column, const QString* text) const;

    int m_nFixedRows = 0;
    int m_nFixedColumns = 0;
    COLORREF m_fixedBack;
    COLORREF m_fixedText;
    bool m_bTitleTips = true;
    EndEditHandler m_endEdit;
    QModelIndex m_editing;
    std::unique_ptr<CCellDelegate> m_delegate;
};
