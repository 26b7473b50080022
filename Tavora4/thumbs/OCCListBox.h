#pragma once

#include "thumbs/OCCItem.h"

#include <QFont>
#include <QListWidget>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The buttons of one kind of the active one-click configuration as a column of coloured
// push buttons with wrapped, centred captions. A click counts only when the left button
// is released over the row it went down on. Clicks, context-menu requests and focus
// changes go to the parent as the private message NotifyMessage.
class COCCListBox : public QListWidget {
public:
    using ItemList = std::vector<SOCCItem>;

    static constexpr uint32_t NotifyMessage = 0x401;
    enum ENotify : uint32_t { Clicked = 0, ContextMenu = 1, FocusGained = 2 };
    // The message's lParam points at this record.
    struct SNotify {
        int32_t x = 0;
        int32_t y = 0;
        int32_t row = -1;
    };
    static constexpr int32_t Inset = 4;

    explicit COCCListBox(QWidget* parent = nullptr);
    ~COCCListBox() override;

    // Takes the program's GUI font and measures the line height.
    void Setup();
    // Replaces the rows by the items, each row as high as its wrapped caption.
    void Fill(const ItemList& items);
    // Whether the rows are those Fill would give for the items now: the same items,
    // measured at the present caption width in the present font.
    bool IsFilledWith(const ItemList& items);
    void Clear();
    // The list's own copy of the row's item; false for a row without one.
    bool FindItem(int row, const ItemList*& items, size_t& position) const;
    const SOCCItem* ItemOfRow(int row) const;
    // The row's height, found when it was filled in; -1 for no such row.
    int RowHeight(int row) const;
    // The pane background colour of the program's trees.
    void UpdateBackground();

    // How long a press waits so that the pressed look shows even for a quick click.
    void SetPressPause(std::chrono::milliseconds pause) { m_pressPause = pause; }
    int32_t LineHeight() const { return m_lineHeight; }
    // Whether the row is drawn pressed: the left button went down in this list and the
    // cursor is over the caret row, which is this row.
    bool IsDrawnPressed(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the captions wrap in.
    int CaptionWidth();
    QRect CaretRect() const;
    void RepaintCaretRow();
    void Notify(ENotify code, QPoint point, int row);

    // Each row's key and height, in row order; the key leads to the row's item.
    struct SRow {
        int key = 0;
        uint16_t height = 0;
    };
    std::vector<SRow> m_rows;
    std::unordered_map<int, size_t> m_keys;
    int m_keyCounter = 0;
    bool m_pressed = false;
    int32_t m_lineHeight = 0;
    // Where the mouse was at its last event over the list, in viewport coordinates.
    QPoint m_cursor{-1, -1};
    ItemList m_items;
    // What the rows were measured with at the last Fill; -1 after Clear.
    int m_filledWidth = -1;
    QFont m_filledFont;
    std::chrono::milliseconds m_pressPause{50};
};
