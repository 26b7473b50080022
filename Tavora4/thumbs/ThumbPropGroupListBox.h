#pragma once

#include <QListWidget>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CBitVector;
class CCmdUI;
class CQDLLogfile;
class CTQWinEngine;
class QMenu;

// The categories page of the thumbnail property window: the categories the selected
// files are assigned to by hand, each by its full name in the category tree's order,
// grey where only some of the files are in it. From here the user opens the assignment
// dialog (the main window's command), or asks the thumbnail window to take the files out
// of a category or to show it; those two requests are posted, carrying the category OID.
class CThumbPropGroupListBox : public QListWidget {
public:
    static constexpr uint32_t ControlId = 102;
    static constexpr uint32_t EditCategoriesCommand = 32794;
    static constexpr uint32_t UnassignCommand = 34297;
    static constexpr uint32_t GotoCategoryCommand = 34298;
    static constexpr uint32_t HintText = 1039;
    static constexpr uint32_t PageTitle = 6253;
    static constexpr uint32_t AccelTable = 733;

    explicit CThumbPropGroupListBox(QWidget* parent = nullptr);
    ~CThumbPropGroupListBox() override;

    void AttachEngine(CTQWinEngine* engine) { m_engine = engine; }
    // Rebuilds the list for the files, keeping the selected row where it can.
    void Fill(const std::vector<uint32_t>& files);
    // Empties the list and the partial flags.
    void Clear();
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    // Whether the row lists a category; partial tells whether only some of the files are
    // in it.
    bool IsPartial(int row, bool& partial) const;
    // The category of the row, 0 for the hint row or no row.
    uint32_t GetCategory(int row) const;
    // The width the names take, which the list scrolls across.
    int HorizontalExtent() const { return m_extent; }
    // The height of every row.
    int ItemHeight() const;

    // The commands of the context menu that the list carries out itself.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

protected:
    // The engine's categories of the files, in the form for their number; a seam for
    // tests.
    virtual uint32_t GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups);
    // Shows the menu at the screen point; the chosen command, 0 for none.
    virtual uint32_t TrackPopupMenu(QMenu& menu, const QPoint& screen);

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A listed category, whether only some of the files are in it, and its full name.
    struct SRow {
        uint32_t Category = 0;
        bool Partial = false;
        QString Name;
    };
    // A measured name's width.
    struct SWidth {
        QString Name;
        int Width = 0;
    };
    // The categories to list, each with its partial flag; the result of the engine's read.
    uint32_t CollectGroups(const std::vector<uint32_t>& files, std::vector<SRow>& rows);
    static bool HoldsAll(const CBitVector& set, const CBitVector& selection, uint32_t selected);
    bool SortRows(std::vector<SRow>& rows);
    void AddRows(std::vector<SRow>& rows, bool named);
    // The category's name's width in the list's font.
    int NameWidth(uint32_t category, const QString& name);
    void RestoreSelection(int row);
    uint32_t SelectedCategory() const;
    // Posts a request about the selected category to the host; beeps without a category.
    void PostRequest(uintptr_t code);
    void UpdateMenu(QMenu& menu);
    CQDLLogfile* Log() const;

    CTQWinEngine* m_engine = nullptr;
    // The categories of the rows in their order; none for the hint row.
    std::vector<SRow> m_rows;
    // The widths of categories' names measured in the current font; emptied when it holds
    // the most.
    static constexpr size_t MaxKeptWidths = 100000;
    std::unordered_map<uint32_t, SWidth> m_widths;
    int m_extent = 0;
    bool m_readOnly = false;
};
