#pragma once

#include "LBitmap.h"
#include "TQImgBaseWindow.h"

#include <QWidget>
#include <cstdint>

// The image editor's two-pane preview: the unchanged source in one pane and the result in
// the other, side by side with the unchanged pane at the left (layout 1). Once made it asks
// its owner to fill the result with "Tavora_ImgPreviewMsg", wParam 0 and lParam the
// result bitmap.
class CTQPreview : public QWidget {
public:
    enum : uint32_t { LayoutSideBySide = 1 };
    enum : int32_t { ZoomOwnSize = 3 };
    enum : uintptr_t { FillResult = 0 };

    CTQPreview();
    ~CTQPreview() override;

    static uint32_t PreviewMessage();

    void SetSource(const LBitmap& source) { m_source = source; }
    void SetLayout(uint32_t flags) { m_nLayout = flags; }
    // Makes the panes in parent at rect; the owner fills the result pane. False without a
    // parent or a source.
    bool Create(QWidget* parent, const QRect& rect, uint32_t id, const QString& name);
    // Zoom 3: each pane shows its image at its own size.
    void Zoom(int32_t code);

    CTQImgBaseWindow& GetSourcePane() { return m_sourcePane; }
    CTQImgBaseWindow& GetResultPane() { return m_resultPane; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutPanes();

    LBitmap m_source;
    LBitmap m_result;
    uint32_t m_nLayout = LayoutSideBySide;
    CTQImgBaseWindow m_sourcePane;
    CTQImgBaseWindow m_resultPane;
};
