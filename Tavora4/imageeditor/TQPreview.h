#pragma once

#include "LBitmap.h"
#include "imageeditor/TQPreviewWnd.h"

#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cstdint>

// The before-and-after preview of the editor's dialogs: a scaled copy of the source in the
// unchanged pane and, in the result pane, the same copy after the owner applied its
// operation to it. The owner (the parent) is asked with "Tavora_ImgPreviewMsg": wParam 0
// and lParam the result bitmap to change within its region, which is the part the pane
// shows; wParam 1 and the percent of a running operation, whose reply 0 stops it.
class CTQPreview : public QWidget {
public:
    // Layout flags: panes side by side (unchanged left), the result pane alone; neither
    // stacks them (unchanged above).
    enum : uint32_t { LayoutStacked = 0, LayoutSideBySide = 1, LayoutResultOnly = 4 };
    enum : int32_t { ZoomIn = 0, ZoomOut = 1, ZoomFit = 2, ZoomOwnSize = 3 };
    enum : uintptr_t { FillResult = 0, Progress = 1 };
    // The gap between two panes, in pixels.
    static constexpr int Gap = 4;
    // The delay of a requested rebuild, in milliseconds.
    static constexpr int UpdateDelay = 500;
    static constexpr double ZoomStep = 1.3;

    CTQPreview();
    ~CTQPreview() override;

    static uint32_t PreviewMessage();

    // The bitmap to preview; the preview never changes it.
    void SetSource(const LBitmap& source) { m_source = source; }
    // Stores the flags; once made, arranges the panes and rebuilds at the fitting size.
    void SetLayout(uint32_t flags);
    uint32_t GetLayout() const { return m_nLayout; }
    // Makes the panes in parent at rect and builds them at the fitting size. False
    // without a parent or a source.
    bool Create(QWidget* parent, const QRect& rect, uint32_t id, const QString& name);
    // 0 larger by 1.3, 1 smaller by 1.3, 2 fit into the pane without enlarging, 3 the
    // source's own size; the panes are rebuilt at once (other codes only rebuild).
    void Zoom(int32_t code);
    // Rebuilds the result once, after the delay; each request starts the delay again.
    void RequestUpdate();
    // Preview width over source width; 1.0 without a source.
    double GetScale() const;
    QSize GetPreviewSize() const { return m_previewSize; }
    bool IsBusy() const { return m_busy; }

    CTQPreviewWnd& GetSourcePane() { return m_sourcePane; }
    CTQPreviewWnd& GetResultPane() { return m_resultPane; }
    const CTQPreviewWnd& GetResultPane() const { return m_resultPane; }
    QTimer& GetUpdateTimer() { return m_timer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool IsResultOnly() const { return (m_nLayout & LayoutResultOnly) != 0; }
    bool IsSideBySide() const { return !IsResultOnly() && (m_nLayout & LayoutSideBySide) != 0; }
    void LayoutPanes();
    QSize FitSize() const;
    // The source at the preview size; empty when there is none.
    LBitmap Scaled() const;
    // Both panes made again at the preview size, at zoom 100.
    void Rebuild();
    // The delayed rebuild of the result only, keeping the panes' zoom and place.
    void OnTimer();
    // The owner changes the result within the part its pane shows.
    void ApplyToResult();
    void Sharpen(LBitmap& bitmap) const;
    intptr_t OnPaneMessage(CTQPreviewWnd& pane, uintptr_t type, CTQImgBaseWindow::SDrawNotify& notify);

    LBitmap m_source;
    LBitmap m_result;
    uint32_t m_nLayout = LayoutSideBySide;
    QSize m_previewSize;
    bool m_busy = false;
    bool m_created = false;
    CTQPreviewWnd m_sourcePane;
    CTQPreviewWnd m_resultPane;
    QTimer m_timer;
};
