#pragma once

#include "TQWinDefs.h"

#include <QImage>
#include <QWidget>
#include <functional>

// A colour spectrum (the library's picture 14012: hues from left to right, darker towards
// the top, lighter towards the bottom, over a grey strip from black to white) stretched
// over the control. A press or a drag of the left button tells the colour drawn under the
// cursor, except on the one-pixel border.
class CColorPicker : public QWidget {
public:
    static constexpr uint32_t PictureId = 14012;

    explicit CColorPicker(QWidget* parent = nullptr);
    ~CColorPicker() override;

    // Told each picked colour.
    std::function<void(COLORREF color)> ColorPicked;

    // The picture as it is drawn at the control's size.
    const QImage& Drawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PickAt(QPoint point);

    QImage m_picture;
    QImage m_drawn;
};
