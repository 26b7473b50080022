#pragma once

#include "TQWinDefs.h"

#include <QAbstractButton>
#include <QImage>
#include <cstdint>

namespace tqeditors {

// A small flat tool button showing one picture on a background of the dialog's choosing,
// in an etched frame; disabled it shows its second picture on the button face.
class CQLButton : public QAbstractButton {
public:
    explicit CQLButton(QWidget* parent = nullptr);

    // Loads both pictures once, their light grey RGB(192,192,192) replaced by the
    // background (enabled) or the button face (disabled); disabledId 0 takes the enabled
    // picture for both.
    void SetBitmaps(uint32_t enabledId, COLORREF background, uint32_t disabledId = 0);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawFrame(QPainter& painter, QRect rect) const;

    uint32_t m_enabledId = 0;
    uint32_t m_disabledId = 0;
    COLORREF m_background = 0;
    QImage m_enabled;
    QImage m_disabled;
};

} // namespace tqeditors
