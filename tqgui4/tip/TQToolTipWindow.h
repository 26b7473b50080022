#pragma once

#include "QhtmWnd.h"
#include "TQWinDefs.h"

#include <QWidget>

// The window of a tool tip: a tip window that never takes activation, painting a gradient
// from its first colour at the top to its second at the bottom inside a one-pixel black
// frame, with a transparent HTML control 4 pixels inside its edges.
class CTQToolTipWindow : public QWidget {
public:
    CTQToolTipWindow();

    CQhtmWnd& Control() { return m_control; }
    void SetColors(COLORREF first, COLORREF second, bool innerFrame);
    // Resizes the window and places the control at once, also while the window is hidden
    // (when Qt would hold the resize event back until it shows).
    void SetSize(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void PlaceControl();

    CQhtmWnd m_control;
    COLORREF m_first = 0;
    COLORREF m_second = 0;
    bool m_innerFrame = false;
};
