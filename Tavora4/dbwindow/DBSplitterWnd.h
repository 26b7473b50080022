#pragma once

#include <QPointer>
#include <QSplitter>
#include <array>
#include <cstdint>

class CCmdUI;
class TQView;

// The two columns of the database window: the left pane keeps its ideal width when the
// frame changes size and the right pane takes the rest. One column can fill the frame
// until the columns are restored to the widths they had. Commands go to the active pane
// first, then to the other.
class CDBSplitterWnd : public QSplitter {
public:
    CDBSplitterWnd();
    ~CDBSplitterWnd() override;

    // The pane of the column (0 left, 1 right), null before it was added.
    TQView* GetPane(int column) const;
    void SetPane(int column, TQView* view);
    void SetActivePane(TQView* view) { m_active = view; }
    TQView* GetActivePane() const { return m_active; }
    // The pane that is the widget or holds it; null for none.
    TQView* PaneOf(const QWidget* widget) const;
    // Makes the column's pane the active one and gives it the focus; the pane, null
    // before it was added.
    TQView* ActivateColumn(int column);

    // The ideal width of a column and the least it is meant to have; column 1 takes what column 0
    // leaves while it is not maximised.
    void GetColumnInfo(int column, int32_t& ideal, int32_t& minimum) const;
    void SetColumnInfo(int column, int32_t ideal, int32_t minimum);
    // Applies the column widths to the panes.
    void RecalcLayout();

    // Saves both columns and gives column all the width; nothing while maximised.
    void MaximizeColumn(int column);
    // Brings back the saved columns; nothing unless maximised.
    void RestoreColumns();
    bool IsColumnMaximized() const { return m_bMaximized; }

    // The active pane, then the other; false when neither handled the command.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SColumn {
        int32_t Ideal = 0;
        int32_t Minimum = 0;
    };
    void OnSplitterMoved();
    // The width the two panes share (the client width without the bar between them).
    int PaneSpace() const;

    std::array<QPointer<TQView>, 2> m_panes;
    QPointer<TQView> m_active;
    std::array<SColumn, 2> m_columns;
    std::array<SColumn, 2> m_saved;
    bool m_bMaximized = false;
    int m_nMaximized = 0;
    bool m_bLayingOut = false;
};
