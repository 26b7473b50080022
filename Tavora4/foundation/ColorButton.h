#pragma once

#include "TQWinDefs.h"

#include <QFont>
#include <QPushButton>

// A push button whose face shows a colour swatch left of its caption. The owning dialog
// opens its own colour chooser on a click, stores the chosen colour in m_clrColor and
// repaints the button.
class CColorButton : public QPushButton {
public:
    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    // The colour shown; pure blue until the dialog sets one.
    COLORREF m_clrColor = 0xFF0000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The frame and the raised or pressed edge; the rectangle inside the frame.
    QRect DrawFrame(QPainter& painter, bool pressed) const;
    void DrawSwatch(QPainter& painter, const QRect& frame, bool pressed);
    void DrawCaption(QPainter& painter, bool pressed) const;

    int m_nSwatchWidth = 0;
    QFont m_font;
};
