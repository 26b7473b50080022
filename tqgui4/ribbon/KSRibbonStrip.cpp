/*
 * Builds one image holding four versions of a row of pictures, stacked vertically, from which a
 * ribbon cuts its cells. Build makes each band, then copies its colours into one image and its
 * alpha mask into another at the same offset. The two are joined only at the end, before alpha is
 * premultiplied, and Image turns the result into a QImage.
 */
#include "KSRibbonStrip.h"

#include "KSPIPDC.h"
#include "TQPaintManager.h"

#include <QPainter>

namespace {

// Opacity (of 255) of the pictures on black in the disabled band.
constexpr int kDisabledOpacity = 96;

QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

KSPIP KSRibbonStrip::Build(KSPIP& pictures, CSize cell, COLORREF topColor,
                           COLORREF bottomColor) {
    const int width = pictures.Width();
    const int height = pictures.Height();
    KSPIP mask;
    pictures.GetAlphaMask(mask);
    KSPIP hot(pictures);
    hot.IncreaseBPP(24);
    KSPIP bands[] = {
        GreyBand(pictures), hot, DisabledBand(pictures, mask),
        PressedBand(pictures, mask, cell, CTQPaintManager::LightenColor(topColor, 64),
                    CTQPaintManager::DarkenColor(bottomColor, 64)),
    };
    KSPIP strip;
    // Pictures 24 high give a strip 96 high, with band 2 starting at y = 48.
    strip.Create(width, 4 * height, 24, 0);
    KSPIP stripMask;
    stripMask.Create(width, 4 * height, 24, 0);
    for (int band = 0; band < 4; ++band) {
        QPoint at(0, band * height);
        strip.Copy(bands[band], at);
        KSPIP bandMask;
        bands[band].GetAlphaMask(bandMask);
        bandMask.IncreaseBPP(24);
        // Set again so that the mask lands exactly where the colours went, even if the first Copy
        // changed the point.
        at = QPoint(0, band * height);
        stripMask.Copy(bandMask, at);
    }
    stripMask.GrayScale();
    strip.SetAlphaMask(stripMask);
    strip.SetPreMultiplyAlpha(true);
    return strip;
}

KSPIP KSRibbonStrip::GreyBand(const KSPIP& pictures) {
    KSPIP band(pictures);
    band.GrayScale();
    band.IncreaseBPP(24);
    return band;
}

// A white opaque pixel becomes 96 on black. The pictures' own mask is put back afterwards, so
// their transparent parts do not turn into black boxes.
KSPIP KSRibbonStrip::DisabledBand(KSPIP& pictures, KSPIP& mask) {
    KSPIP band;
    band.Create(pictures.Width(), pictures.Height(), 24, 0);
    {
        KSPIPDC dc(&band, true);
        pictures.AlphaBlend(dc.Painter(), 0, 0, kDisabledOpacity, true);
        dc.Update();
    }
    band.GrayScale();
    band.IncreaseBPP(24);
    band.SetAlphaMask(mask);
    return band;
}

KSPIP KSRibbonStrip::PressedBand(const KSPIP& pictures, KSPIP& mask, CSize cell, COLORREF light,
                                 COLORREF dark) {
    KSPIP band(pictures);
    // Saturation is lowered before the frames are drawn, so the frames keep their exact colours.
    // Dark goes to the top and left and light to the bottom and right, which makes the cell look
    // sunken.
    band.AdjustHSV(0, -25, 0);
    band.IncreaseBPP(24);
    DrawFrames(band, cell, dark, light);
    // The frames are opaque: they are drawn white into the band's mask too.
    KSPIP frameMask(mask);
    frameMask.IncreaseBPP(24);
    DrawFrames(frameMask, cell, RGB(255, 255, 255), RGB(255, 255, 255));
    frameMask.GrayScale();
    band.SetAlphaMask(frameMask);
    return band;
}

void KSRibbonStrip::DrawFrames(KSPIP& image, CSize cell, COLORREF topLeft, COLORREF bottomRight) {
    // The width is divided by cell.cx below, so an empty cell size must stop here.
    if (cell.cx <= 0 || cell.cy <= 0)
        return;
    KSPIPDC dc(&image, true);
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const int height = image.Height();
    for (int c = 0; c < image.Width() / cell.cx; ++c) {
        const int x = c * cell.cx;
        // In a 24 by 24 cell the top edge covers columns 0 to 22 and the left edge rows 0 to 22;
        // the top right and bottom left corners belong to the second colour.
        painter->fillRect(x, 0, cell.cx - 1, 1, ToQColor(topLeft));
        painter->fillRect(x, 0, 1, height - 1, ToQColor(topLeft));
        painter->fillRect(x + cell.cx - 1, 0, 1, height, ToQColor(bottomRight));
        painter->fillRect(x, height - 1, cell.cx, 1, ToQColor(bottomRight));
    }
    dc.Update();
}

QImage KSRibbonStrip::Image(KSPIP& strip) {
    if (!strip.HasImage())
        return {};
    return strip.GetDisplayView().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
