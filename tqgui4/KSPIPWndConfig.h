#pragma once

#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QString>
#include <cstdint>

class CTQFile;

// Every setting of an image view in one plain record, kept and stored by the host. The
// stored form is fixed: version 1 and the fields in declaration order at their own widths.
class KSPIPWndConfig {
public:
    KSPIPWndConfig() { Reset(); }

    // Back to the settings of a new view.
    void Reset();
    // Write and read the stored form. False when an item could not be transferred; the
    // fields read before it keep their new values. The version is not checked.
    bool Store(CTQFile* file) const;
    bool Load(CTQFile* file);

    // The same record with the values a view can work with: the loupe and the grid held
    // to the ranges their setters allow, so a damaged stored record cannot make the view
    // divide by zero or overflow.
    KSPIPWndConfig Sanitized() const;

    // The text-overlay expression the hosts offer as default.
    static QString GetDefaultTextOverlayExpression();

    bool ShowNavigator() const { return NavigatorPosition != 0; }
    bool ShowHistogram() const { return HistogramPosition != 0; }

    // The ranges of the loupe's and the grid's setters.
    static int32_t ClampLoupeSize(int32_t size);
    static double ClampLoupeScale(double scale);
    static int32_t ClampGridCell(int32_t cell);

    int32_t NavigatorPosition;
    int32_t HistogramPosition;
    bool ShowTransparency;
    COLORREF BkColor;
    COLORREF CropOverlayColor;
    uint8_t CropOverlayOpacity;
    int32_t Reserved1;
    bool PreviewFirst;
    bool UseLowResImage;
    bool Reserved2;
    CSize MinThumbnailSize;
    int32_t Transition;
    uint32_t Reserved3;
    int32_t Tool;
    bool LinkedWindows;
    bool ShowLoupe;
    int32_t LoupeShape;
    int32_t LoupeSize;
    double LoupeScale;
    QString TextOverlayExpr;
    bool ShowTextOverlay;
    CRect TextOverlayMargins;
    COLORREF TextOverlayColor;
    COLORREF TextOverlayBkColor;
    uint8_t TextOverlayBkOpacity;
    uint8_t TextOverlayOpacity;
    bool ColorManagement;
    bool UseNikonSDK;
    bool NikonThumbnails;
    bool ShowGrid;
    CSize GridSize;
    COLORREF GridColor;
    bool ClippingWarning;
    bool Grayscale;
    bool AutoEnhance;
    bool DisplaySharpening;
    int32_t SharpeningFactor;
};
