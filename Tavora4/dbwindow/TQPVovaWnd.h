#pragma once

#include "foundation/VovaWindow.h"

class CImgPreview;
class QMouseEvent;
class QWheelEvent;

// The image window of the preview pane: the wheel steps the pane's zoom list, the pointer
// marks the colour under it in the pane's histogram, and the tip is the shown file's
// information text while the settings ask for info tips.
class CTQPVovaWnd : public CVovaWindow {
public:
    explicit CTQPVovaWnd(CImgPreview& preview);
    ~CTQPVovaWnd() override;

    bool GetTipText(QString& text) override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CImgPreview& m_preview;
};
