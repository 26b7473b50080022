#pragma once

#include "TQWnd.h"

#include <QSize>
#include <QToolButton>
#include <array>
#include <cstdint>

// A row of four buttons beside a preview: zoom in, zoom out, fit to window and 1:1. It
// zooms nothing itself: each click goes to the parent as "TavoraZoomCtrlMessages" with
// the button's code (0 to 3), and the parent changes its preview.
class CZoomCtrl : public CTQWnd {
public:
    static constexpr uint32_t ZoomInId = 1708;
    static constexpr uint32_t ZoomOutId = 1709;
    static constexpr uint32_t FitId = 1710;
    static constexpr uint32_t OriginalSizeId = 1711;

    CZoomCtrl();

    // The registered message the parent receives: wParam the code, lParam 0.
    static uint32_t ZoomMessage();
    // Passes the click of a button to the parent; its reply, 0 without a parent or for an
    // id that is no button of the control.
    intptr_t OnCommand(uint32_t id);
    // The button of the code (0 to 3).
    QToolButton& GetButton(size_t code) { return m_buttons.at(code); }

protected:
    int OnCreate() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QToolButton, 4> m_buttons;
    QSize m_sizeButton{24, 24};
};
