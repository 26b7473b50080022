#pragma once

#include <QStatusBar>
#include <cstdint>
#include <vector>

// Pane styles.
inline constexpr uint32_t SBPS_NORMAL = 0x0000;
inline constexpr uint32_t SBPS_NOBORDERS = 0x0100;
inline constexpr uint32_t SBPS_POPOUT = 0x0200;
inline constexpr uint32_t SBT_OWNERDRAW = 0x1000;
inline constexpr uint32_t SBPS_DISABLED = 0x04000000;
inline constexpr uint32_t SBPS_STRETCH = 0x08000000;

// A status bar of panes side by side, each with a command id, a style, a width and a
// text. Stretching panes share the room the fixed ones leave; owner-drawn panes are
// painted by DrawItem. Rectangles are in the bar's own coordinates.
class CPaneStatusBar : public QStatusBar {
public:
    explicit CPaneStatusBar(QWidget* parent = nullptr);

    // One pane per id, pane 0 stretching; a fixed pane is as wide as the text of its id
    // in the string tables. False for an empty list.
    bool SetIndicators(const std::vector<uint32_t>& ids);
    int GetCount() const { return int(m_panes.size()); }
    void SetPaneInfo(int index, uint32_t id, uint32_t style, int width);
    void GetPaneInfo(int index, uint32_t& id, uint32_t& style, int& width) const;
    uint32_t GetItemID(int index) const;
    // The index of the pane with the id, -1 when there is none.
    int CommandToIndex(uint32_t id) const;
    // Empty for an index out of range.
    QRect GetItemRect(int index) const;
    bool SetPaneText(int index, const QString& text, bool updateNow = true);
    QString GetPaneText(int index) const;

protected:
    // Paints an owner-drawn pane; the default draws its text.
    virtual void DrawItem(QPainter& painter, int index, const QRect& rect);
    void paintEvent(QPaintEvent* event) override;

private:
    struct SPane {
        uint32_t id = 0;
        uint32_t style = SBPS_NORMAL;
        int width = 0;
        QString text;
    };

    std::vector<QRect> PaneRects() const;
    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<SPane> m_panes;
};
