#pragma once

#include "TQWnd.h"
#include "imageeditor/TQImgSettings.h"
#include "imageeditor/TQImgVovaWnd.h"

#include <QSize>
#include <cstdint>

class CCmdUI;
class CMainFrame;
class ITQImgZoomHost;
struct STQImgLWndData;

// The image editor's command window inside an image view: it holds the display window
// (child id 100) and the editor settings, carries out the selection and tool commands,
// and answers the display window's "TQImgLWndMsg" reports by asking the view through its
// zoom host and the main frame's progress.
class CTQImgContainer : public CTQWnd {
public:
    static constexpr uint32_t DisplayWindowId = 100;
    // The style the display window is made with: a visible child with a border.
    static constexpr uint32_t DisplayWindowStyle = 0x50000010;

    // The tool and selection commands.
    enum ECommand : uint32_t {
        CmdPointer = 33034,
        CmdRectangle = 33035,
        CmdCircle = 33061,
        CmdPolygon = 33062,
        CmdFreehand = 33063,
        CmdMagnifier = 34265,
        CmdZoomRect = 34304,
        CmdInvertSelection = 33071,
        CmdCancelSelection = 33072,
        CmdCopySelection = 33074,
    };

    CTQImgContainer();
    // Stores the settings.
    ~CTQImgContainer() override;

    // The view that answers the display window's zoom and status reports; not owned.
    void SetZoomHost(ITQImgZoomHost* host) { m_host = host; }
    CTQImgVovaWnd& GetVovaWnd() { return m_vova; }
    const CTQImgVovaWnd& GetVovaWnd() const { return m_vova; }
    CTQImgSettings& GetSettings() { return m_settings; }
    // Editing steps begun and not yet committed.
    int& PendingSteps() { return m_pendingSteps; }

    // The image's size at the zoom, unless the window fits it or shows none.
    bool GetZoomedImageSize(QSize& size) const;
    // The idle text in the status bar when the display window has the focus and the
    // pointer has left it.
    void UpdateStatusOnLeave();

    // The display window's tool for a tool command; -1 for other commands.
    static int ToolOf(uint32_t command);

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool OnCommand(uint32_t id);
    bool OnUpdate(uint32_t id, CCmdUI& ui) const;
    void OnCopySelection();
    void OnDisplayReport(uintptr_t code, const STQImgLWndData& data);
    void OnZoomReport(const STQImgLWndData& data);
    static void OnProgressReport(int percent);

    CTQImgVovaWnd m_vova;
    CTQImgSettings m_settings;
    int m_pendingSteps = 0;
    ITQImgZoomHost* m_host = nullptr;
    // A zoom report is being answered; another one arriving meanwhile is dropped.
    bool m_inZoomReport = false;
};
