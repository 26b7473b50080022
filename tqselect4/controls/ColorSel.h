#pragma once

#include "TQWinDefs.h"

#include <QWidget>

// A swatch of one colour in a raised frame; disabled, the face colour in a sunken frame.
class CColorSel : public QWidget {
public:
    explicit CColorSel(QWidget* parent = nullptr);
    ~CColorSel() override;

    void SetColor(COLORREF color);
    COLORREF Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    COLORREF m_color = RGB(255, 255, 255);
};
