#pragma once

#include "TQWnd.h"

// The plain host of the image view's controls, filled with the button face colour.
class CTQImgCtrlContainer : public CTQWnd {
public:
    CTQImgCtrlContainer();
    ~CTQImgCtrlContainer() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
