#pragma once

#include <QListWidget>

// A list that can be scrolled sideways over a width of its own choosing, wider than its
// lines when the caller wants room for names it has not measured: the horizontal scroll
// range covers at least the extent, as a list box's horizontal extent does.
class CExtentListWidget : public QListWidget {
public:
    explicit CExtentListWidget(QWidget* parent = nullptr);

    // The width in pixels the list scrolls over; 0 leaves the range to the lines.
    void SetHorizontalExtent(int pixels);
    int GetHorizontalExtent() const { return m_extent; }

protected:
    void updateGeometries() override;

private:
    int m_extent = 0;
};
