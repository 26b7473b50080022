#pragma once

#include "KSBlob.h"
#include "KSPIP.h"
#include "KSPIPWndGadget.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>
#include <array>
#include <cstdint>

// The gadget (id 101) that shows the histograms of the view's image: luminance as a grey
// area, red, green and blue as curves over it; while the mouse moves over the image, the
// colour under it as a swatch with its values and a red marker at its luminance. Half
// transparent until the mouse is over it.
class KSPIPWndGadgetHistogram : public KSPIPWndGadget {
public:
    static constexpr uint32_t kID = 101;
    static constexpr int kMinWidth = 264;
    static constexpr int kMinHeight = 50;
    static constexpr int kShadowX = 6;
    static constexpr int kShadowY = 14;
    enum EDisplayFlags : int32_t { ShowLuminance = 1, ShowColors = 2 };
    // The order of the four histograms.
    enum EChannel { Luminance = 0, Red = 1, Green = 2, Blue = 3 };

    explicit KSPIPWndGadgetHistogram(KSPIPWnd* view, uint32_t id = kID);

    // The rectangle with room for the shadow: 14 more to the right, 16 more below.
    CRect GetRect() const override;
    void SetPosition(int x, int y) override;
    // At least 264 x 50, and never higher than half the width.
    void SetSize(int cx, int cy) override;
    // Counts the view's image again.
    void Update() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave() override;
    // Follows the pointer anywhere over the view: the colour of the image pixel under it.
    void OnMouseMove(int x, int y) override;
    void Draw(QPainter* painter) override;

    // The height of a text line: the paint manager's first font, at least 16.
    static int LineHeight();

    const CRect& Rect() const { return m_rect; }
    const CRect& PlotRect() const { return m_plot; }
    int32_t Marker() const { return m_marker; }
    COLORREF PickedColor() const { return m_pixelColor; }
    double Largest() const { return m_largest; }
    const KSBlob& Counts(EChannel channel) const { return m_counts[channel]; }

    int32_t m_displayFlags = ShowLuminance | ShowColors;
    COLORREF m_plotFrameColor = RGB(128, 0, 0);
    COLORREF m_bkColor = RGB(32, 32, 32);
    COLORREF m_textColor = RGB(220, 220, 220);
    std::array<COLORREF, 4> m_colors{RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0),
                                     RGB(0, 0, 255)};

private:
    // Everything the gadget's picture depends on: it is composed again only when this
    // changes, not on every repaint of the view.
    struct SLook {
        uint64_t counted = 0;
        bool hover = false;
        int32_t flags = 0;
        int32_t marker = -1;
        COLORREF pixel = 0;
        int width = 0;
        int height = 0;
        bool image = false;
        std::array<COLORREF, 7> colors{};
        bool operator==(const SLook&) const = default;
    };
    SLook Look() const;
    // The gadget's picture in its own coordinates, with its alpha.
    QImage Compose() const;
    void PlacePlot();
    void Invalidate();
    void DrawCurves(QPainter& painter, const CRect& plot) const;
    void DrawPixelInfo(QPainter& painter, const CRect& plot, int h) const;

    CRect m_rect{0, 0, 264, 100};
    CRect m_plot;
    std::array<KSBlob, 4> m_counts;
    double m_largest = 0.0;
    int32_t m_marker = -1;
    COLORREF m_pixelColor = 0;
    // How often the histograms were counted.
    uint64_t m_counted = 0;
    QImage m_composed;
    SLook m_composedLook;
};
