#pragma once

#include "dialogs/SDListBoxDelegate.h"
#include "dialogs/SortFieldItem.h"

#include <QListWidget>
#include <QRect>
#include <cstddef>
#include <functional>
#include <vector>

// A list of sort fields drawn as coloured tiles. It owns the items in list order: entry i
// shows item i and carries i as its data. Sorted lists order their items whenever they are
// rebuilt; lists with arrows draw each item's direction and toggle it on a click there.
class CSDListBox : public QListWidget {
public:
    explicit CSDListBox(QWidget* parent = nullptr);
    ~CSDListBox() override;

    void SetOptions(bool sorted, bool arrows);
    bool IsSorted() const { return m_bSorted; }
    bool HasArrows() const { return m_bArrows; }

    std::vector<SSortFieldItem>& Items() { return m_items; }
    const std::vector<SSortFieldItem>& Items() const { return m_items; }
    const SSortFieldItem& Item(int row) const { return m_items[size_t(row)]; }

    // Empties the items and the entries.
    void Clear();
    // Sorts the items when the list is sorted and makes the entries again.
    void Rebuild();
    // Inserts the item at row (the end for a row past it) and returns its row.
    int InsertItem(int row, const SSortFieldItem& item);
    // Inserts the item where the order puts it.
    int InsertSorted(const SSortFieldItem& item);
    // Removes the entry and its item, returning the item.
    SSortFieldItem TakeItem(int row);
    // Swaps two entries with their items.
    void SwapItems(int first, int second);
    // The row of the first item with exactly this text, -1 when none has it.
    int FindText(const QString& text) const;
    // The selected row, -1 when no entry is selected.
    int SelectedRow() const;
    void SelectRow(int row);

    // The order of sorted lists: the fixed fields by type with the numeric file name
    // after the first three, fields of one type by text, image properties last.
    static bool Less(const SSortFieldItem& a, const SSortFieldItem& b);
    // The rectangle of the direction arrow of the entry at row, in viewport coordinates.
    QRect ArrowRect(int row) const;
    // The tile height: two lines of the application's font and 8 pixels.
    static int TileHeight();

    // Told the row whose direction a click on its arrow toggled, and the row of a double
    // click outside the arrow.
    std::function<void(int row)> m_onDirectionToggled;
    std::function<void(int row)> m_onDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int ArrowHit(const QPoint& point) const;
    void Renumber(int from);
    QListWidgetItem* MakeEntry(int index) const;

    std::vector<SSortFieldItem> m_items;
    CSDListBoxDelegate m_delegate{*this};
    bool m_bSorted = false;
    bool m_bArrows = false;
};
