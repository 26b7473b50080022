#pragma once

#include "TQWnd.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

// The band bar of the database window's panes: bands in one row, each a child widget with
// an optional text before it and an optional gripper at its left edge. Dragging a gripper
// moves the boundary between the band and the one before it; a double click on a gripper
// minimises the band to its gripper and text, or restores it. The bar is as high as its
// tallest shown band and tells its owner each time that height changes, so the owner lays
// itself out again.
class CDBReBar : public CTQWnd {
public:
    static constexpr int GripperWidth = 8;
    static constexpr int BandGap = 4;
    static constexpr int TextGap = 4;
    static constexpr int Margin = 2;
    // The least width a band's child keeps while the band is not minimised.
    static constexpr int MinChildWidth = 20;

    using HeightChanged = std::function<void(int height)>;

    CDBReBar();
    ~CDBReBar() override;

    // Adds a band at the end; the bar takes the child into its row. width 0 takes the
    // child's size hint. The band's index.
    int AddBand(QWidget* child, const QString& text, bool gripper, int width = 0);
    int GetBandCount() const { return int(m_bands.size()); }
    // The band's left edge and width in the bar; -1 for a wrong index.
    int GetBandLeft(int band) const;
    int GetBandWidth(int band) const;
    bool IsBandMinimized(int band) const;
    void MinimizeBand(int band, bool minimize);
    // Narrows the band to the width it was added with, as far as its neighbours keep room;
    // unlike minimising, its child stays shown.
    void ShrinkBand(int band);
    // Moves the left edge of the band (its gripper) to x, within what the neighbours keep.
    void MoveBandEdge(int band, int x);
    // The gripper's rectangle, empty for a band without one.
    CRect GetGripperRect(int band) const;

    // The height the bands need.
    int GetBarHeight() const { return m_height; }
    void SetHeightChanged(HeightChanged report) { m_heightChanged = std::move(report); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct SBand {
        QWidget* Child = nullptr;
        QString Text;
        bool Gripper = false;
        int Width = 0;
        int RestoreWidth = 0;
        int AddedWidth = 0;
        bool Minimized = false;
    };

    int HeaderWidth(const SBand& band) const;
    int MinimumWidth(const SBand& band) const;
    int GripperAt(const QPoint& point) const;
    void LayOutBands();
    void UpdateHeight();

    std::vector<SBand> m_bands;
    int m_height = 0;
    // The band whose gripper the left button holds, and where the press was.
    int m_dragBand = -1;
    int m_dragOffset = 0;
    HeightChanged m_heightChanged;
};
