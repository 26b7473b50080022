#pragma once

#include "TQImgBaseWindow.h"

#include <QPoint>
#include <QString>
#include <cstdint>

struct STQImgLWndData;

// The display window of the image editor: the edited bitmap with the mouse tools (pointer
// and pan, rectangle, circle, polygon and freehand selection, magnifier, zoom rectangle),
// the space bar holding the pointer tool, the pixel under the pointer in the status bar,
// and the wheel, progress and zoom reported to its container with "TQImgLWndMsg".
class CTQImgVovaWnd : public CTQImgBaseWindow {
public:
    // The mouse tools, as the selection commands name them.
    enum ETool : int {
        ToolPointer = 0,
        ToolRectangle = 2,
        ToolCircle = 8,
        ToolPolygon = 16,
        ToolFreehand = 32,
        ToolMagnifier = 64,
        ToolZoomRect = 128,
    };
    // The saved tool while the space bar is up.
    static constexpr int NoSavedTool = 0x7FFF;
    // The cursor ids of the tools.
    static constexpr uint32_t CursorPanDown = 170;
    static constexpr uint32_t CursorPan = 6443;
    static constexpr uint32_t CursorSelect = 10004;
    static constexpr uint32_t CursorZoomIn = 10005;
    static constexpr uint32_t CursorZoomOut = 10006;
    // The cursor is the standard arrow.
    static constexpr uint32_t CursorArrow = 0;
    // The idle text of the status bar.
    static constexpr int32_t IdleTextId = 57345;

    // "TQImgLWndMsg".
    static const uint32_t m_LWndMsg;

    CTQImgVovaWnd();
    ~CTQImgVovaWnd() override;

    void InitVova() override;
    // The display gamma of the settings (100 when none is set) and the display mode with
    // the settings' resampling choice, which every image window of the editor shows with.
    static unsigned DisplayGamma();
    static uint32_t EditorDisplayMode(uint32_t mode);
    // Stores the tool and sets the bitmap window for it; other values change nothing else.
    void SetTool(int tool);
    int GetTool() const { return m_tool; }
    using CTQImgBaseWindow::Load;
    bool Load(const LBitmap& bitmap) override;
    // Loads the file at full size and 32 bits, fitted to the window: whether it loaded.
    bool LoadFile(const QString& path);
    // Cancels and frees the selection and repaints.
    void CancelSelection();

    bool IsButtonDown() const { return m_buttonDown; }
    bool IsSpacePan() const { return m_spacePan; }
    int GetSavedTool() const { return m_savedTool; }
    // The cursor id shown last (CursorArrow for the standard arrow).
    uint32_t CursorId() const { return m_cursorId; }
    // The cursor for a viewport point, button and Ctrl state: an id, CursorArrow, or -1
    // where the tool leaves it as it is.
    int64_t CursorFor(const QPoint& at, bool buttonDown, bool ctrl) const;

protected:
    intptr_t OnImgMessage(uintptr_t code, SDrawNotify& notify) override;
    void OnToolZoom(int percent, const QPoint& centre, bool zoomOut) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    intptr_t Send(uintptr_t code, STQImgLWndData& data);
    void UpdateCursor(const QPoint& at, bool ctrl);
    void ShowCursorPosition(const QPoint& at, bool dragging);
    bool IsSelectionTool() const;

    int m_tool = ToolPointer;
    QPoint m_anchor;
    bool m_buttonDown = false;
    bool m_spacePan = false;
    int m_savedTool = NoSavedTool;
    uint32_t m_cursorId = CursorArrow;
    // Ctrl held while the zoom tool chose its zoom.
    bool m_zoomCtrl = false;
};
