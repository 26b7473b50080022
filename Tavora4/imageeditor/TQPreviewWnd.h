#pragma once

#include "TQImgBaseWindow.h"

#include <cstdint>
#include <functional>

// One pane of the before-and-after preview: the bitmap at a fixed zoom on the editor's
// background pattern, panned with the mouse, keeping the wheel to itself (a preview never
// zooms by the wheel).
class CTQPreviewWnd : public CTQImgBaseWindow {
public:
    // The cursor ids of the pane: the hand while a button is down, else the open hand.
    static constexpr uint32_t CursorPanDown = 170;
    static constexpr uint32_t CursorPan = 6443;

    CTQPreviewWnd();
    ~CTQPreviewWnd() override;

    void InitVova() override;
    // Who answers the pane's notifications in place of its parent (the preview, which
    // needs to know which pane spoke).
    using NotifyHandler = std::function<intptr_t(uintptr_t type, SDrawNotify& notify)>;
    void SetNotifyHandler(NotifyHandler handler) { m_handler = std::move(handler); }
    // The cursor id shown last (0 for the standard arrow).
    uint32_t CursorId() const { return m_cursorId; }

protected:
    intptr_t OnImgMessage(uintptr_t code, SDrawNotify& notify) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ShowCursor(const QPoint& at, bool buttonDown);

    uint32_t m_cursorId = 0;
    NotifyHandler m_handler;
};
