#pragma once

#include "TQWnd.h"

#include <QImage>
#include <cstdint>

// A scrolling bar history: every new value enters as a thin bar at the right edge while
// the older bars move left, over a dark blue hatched background. Nothing is drawn before
// the first SetRange.
class CHistogramCtrl : public CTQWnd {
public:
    CHistogramCtrl();
    ~CHistogramCtrl() override;

    // Stores the bounds and makes the picture; upper must lie above lower, an empty range
    // draws no bars.
    void SetRange(uint32_t lower, uint32_t upper);
    // Clamps the value to the bounds, draws its bar and gives the previous value.
    uint32_t SetPos(uint32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void InitBuffer();
    void DrawStep();

    uint32_t m_nLower = 0;
    uint32_t m_nUpper = 100;
    uint32_t m_nPos = 0;
    QImage m_buffer; // null until the first SetRange
};
