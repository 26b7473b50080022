#pragma once

#include "LBitmap.h"
#include "controls/CellGrid.h"

#include <QWidget>
#include <array>

struct SSelMask;

// The area-of-interest grid: segments the left button includes and the right button
// excludes, around the hit segment by the brush radius (by 1 while CTRL is held), over a
// picture of the original when one is given. The segment of row r and column c is number
// r x 20 + c.
class CSenseDisplay : public QWidget {
public:
    static constexpr int SegmentCount = CCellGrid::MaxCount * CCellGrid::MaxCount;

    explicit CSenseDisplay(QWidget* parent = nullptr);
    ~CSenseDisplay() override;

    // Lays the segments out over the window, every one included, and repaints; false for
    // counts outside 1..20.
    bool SetGrid(int columns, int rows);
    // A copy of the picture at 24 bits per pixel, resampled to the window's size; a
    // window without area keeps it unsized until it is laid out.
    void SetImage(const CTQImgBitmap& picture);
    // No picture under the segments.
    void ClearImage();
    bool HasImage() const { return m_hasImage; }
    const CTQImgBitmap& Picture() const { return m_picture; }
    // Every segment of the grid included.
    void ClearSegments();
    void GetSegments(SSelMask& mask) const;
    void SetSegments(const SSelMask& mask);
    void SetBrushRadius(int radius) { m_radius = radius; }
    int BrushRadius() const { return m_radius; }

    const CCellGrid& Grid() const { return m_grid; }
    bool IsIncluded(int column, int row) const { return m_segments[Index(column, row)] != 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static size_t Index(int column, int row) { return size_t(row * CCellGrid::MaxCount + column); }
    void PaintAt(QPoint point, Qt::KeyboardModifiers modifiers, unsigned char state);
    // The picture at the window's size; false, unsized, while the window has no area.
    bool SizePicture();

    CCellGrid m_grid;
    int m_radius = 1;
    bool m_hasImage = false;
    bool m_sized = false;
    CTQImgBitmap m_picture;
    // The sized picture in the painter's own format, converted once.
    QImage m_shown;
    std::array<unsigned char, SegmentCount> m_segments{};
};
