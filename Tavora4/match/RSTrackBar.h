#pragma once

#include "match/TBTracker.h"

#include <QRubberBand>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

// The thin bar between two panes that the user drags to share the area between them. The
// bar moves nothing itself: it tracks the drag within its parent's client area less the
// margins the parent sets, then tells the parent how far it was dragged (message
// WM_USER + 1, wParam the distance, negative upwards or leftwards); a double click sends
// WM_USER + 2. A horizontal bar lies across its parent and is dragged up and down.
class CRSTrackBar : public QWidget {
public:
    enum : uint32_t { MovedMessage = 0x0400 + 1, DoubleClickMessage = 0x0400 + 2 };
    struct SMargins {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    CRSTrackBar();
    ~CRSTrackBar() override;

    // Repaints the bar when it already exists (has been shown).
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return m_bHorizontal; }
    // The margins, which the parent fills.
    SMargins* GetMargins() { return &m_margins; }
    // The number of repaints asked for by SetHorizontal.
    int OrientationRepaints() const { return m_nOrientationRepaints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateCursor();
    CTBTracker MakeTracker() const;
    void ShowTracked(const QRect& tracked);
    void EndDrag();

    SMargins m_margins;
    bool m_bHorizontal = true;
    int m_nOrientationRepaints = 0;
    std::optional<CTBTracker> m_tracker;
    QPoint m_pressAt;
    QRect m_tracked;
    std::unique_ptr<QRubberBand> m_line;
};
