/*
 * Holds the settings of an image view: their defaults, their stored form and the limits on some of
 * them. Store and Load share one untagged sequence of values behind a version number, so position
 * alone tells a value's meaning, and a change to the sequence has to be made in both. Load takes
 * values as they come; Sanitized returns a copy with the loupe and grid values held in range, and
 * is the step to run before using a loaded record.
 */
#include "KSPIPWndConfig.h"

#include "KSRPReader.h"
#include "TQFile.h"

#include <algorithm>
#include <cmath>

// The loupe defaults of 300 and 1.0 and the grid of 100 by 100 lie within the limits, so Sanitized
// leaves them as they are.
void KSPIPWndConfig::Reset() {
    NavigatorPosition = 4;
    HistogramPosition = 3;
    ShowTransparency = true;
    BkColor = RGB(48, 48, 48);
    CropOverlayColor = RGB(255, 0, 0);
    CropOverlayOpacity = 128;
    Reserved1 = 0;
    PreviewFirst = true;
    UseLowResImage = true;
    Reserved2 = false;
    MinThumbnailSize = {40, 40};
    Transition = 1;
    Reserved3 = 0;
    Tool = 1;
    LinkedWindows = false;
    ShowLoupe = false;
    LoupeShape = 1;
    LoupeSize = 300;
    LoupeScale = 1.0;
    TextOverlayExpr.clear();
    ShowTextOverlay = false;
    TextOverlayMargins = {};
    TextOverlayColor = RGB(255, 255, 255);
    TextOverlayBkColor = RGB(0, 0, 0);
    TextOverlayBkOpacity = 64;
    TextOverlayOpacity = 128;
    ColorManagement = false;
    UseNikonSDK = false;
    NikonThumbnails = false;
    ShowGrid = false;
    GridSize = {100, 100};
    GridColor = RGB(192, 128, 192);
    ClippingWarning = false;
    Grayscale = false;
    AutoEnhance = false;
    DisplaySharpening = false;
    SharpeningFactor = 4;
}

// A null file or any exception gives false. What was written before the exception is not taken
// back.
bool KSPIPWndConfig::Store(CTQFile* file) const {
    if (!file)
        return false;
    try {
        CTQFile& f = *file;
        // The leading 1 is the version that Load reads first. The two sizes are written whole but
        // read back as cx and then cy, so their stored form has to keep that order.
        f << uint16_t(1) << NavigatorPosition << HistogramPosition << ShowTransparency << BkColor
          << CropOverlayColor << CropOverlayOpacity << Reserved1 << PreviewFirst << UseLowResImage
          << Reserved2 << MinThumbnailSize << Transition << Reserved3 << Tool << LinkedWindows
          << ShowLoupe << LoupeShape << LoupeSize << LoupeScale << TextOverlayExpr
          << ShowTextOverlay << TextOverlayMargins << TextOverlayColor << TextOverlayBkColor
          << TextOverlayBkOpacity << TextOverlayOpacity << ColorManagement << UseNikonSDK
          << NikonThumbnails << ShowGrid << GridSize << GridColor << ClippingWarning << Grayscale
          << AutoEnhance << DisplaySharpening << SharpeningFactor;
        return true;
    } catch (...) {
        return false;
    }
}

// Members are filled as they are read. When the stream fails halfway, those before the break hold
// new values and the others keep their old ones; a null file changes nothing.
bool KSPIPWndConfig::Load(CTQFile* file) {
    if (!file)
        return false;
    try {
        // Each item is checked against what the stream still holds: a memory stream
        // reads zeros past its end, which would let a short record pass as complete.
        KSRPReader in(*file);
        uint16_t version = 0;
        in >> version >> NavigatorPosition >> HistogramPosition >> ShowTransparency >> BkColor
            >> CropOverlayColor >> CropOverlayOpacity >> Reserved1 >> PreviewFirst
            >> UseLowResImage >> Reserved2 >> MinThumbnailSize.cx >> MinThumbnailSize.cy
            >> Transition >> Reserved3 >> Tool >> LinkedWindows >> ShowLoupe >> LoupeShape
            >> LoupeSize >> LoupeScale >> TextOverlayExpr >> ShowTextOverlay
            >> TextOverlayMargins >> TextOverlayColor >> TextOverlayBkColor
            >> TextOverlayBkOpacity >> TextOverlayOpacity >> ColorManagement >> UseNikonSDK
            >> NikonThumbnails >> ShowGrid >> GridSize.cx >> GridSize.cy >> GridColor
            >> ClippingWarning >> Grayscale >> AutoEnhance >> DisplaySharpening
            >> SharpeningFactor;
        return true;
    } catch (...) {
        return false;
    }
}

// A size of 50 becomes 100 and one of 900 becomes 800.
int32_t KSPIPWndConfig::ClampLoupeSize(int32_t size) {
    return std::clamp(size, 100, 800);
}

double KSPIPWndConfig::ClampLoupeScale(double scale) {
    // The test for NaN comes first because comparisons with NaN are false, so std::clamp would
    // hand it back unchanged. An infinite scale is still clamped, to 1.0 or 5.0 by its sign.
    return std::isnan(scale) ? 1.0 : std::clamp(scale, 1.0, 5.0);
}

// The lower limit rules out a grid step of zero or less.
int32_t KSPIPWndConfig::ClampGridCell(int32_t cell) {
    return std::clamp(cell, 1, 65535);
}

// Works on a copy and leaves the object itself alone. A loupe size of 20 and a grid of 0 by 70000
// come out as 100 and 1 by 65535; fields other than the loupe size, loupe scale and grid size pass
// through untouched.
KSPIPWndConfig KSPIPWndConfig::Sanitized() const {
    KSPIPWndConfig held = *this;
    held.LoupeSize = ClampLoupeSize(LoupeSize);
    held.LoupeScale = ClampLoupeScale(LoupeScale);
    held.GridSize = {ClampGridCell(GridSize.cx), ClampGridCell(GridSize.cy)};
    return held;
}

// Builds a table with one row for each label and value. The expressions in braces are returned as
// text and are not evaluated here.
QString KSPIPWndConfig::GetDefaultTextOverlayExpression() {
    static const struct {
        const char16_t* label;
        const char16_t* value;
    } rows[] = {
        {u"Created", u"{Image.XMP.http://ns.adobe.com/exif/1.0/exif:DateTimeOriginal}"},
        {u"Shutter Speed",
         u"{^Image.XMP.http://ns.adobe.com/exif/1.0/exif:ExposureTime} at "
         u"{^Image.XMP.http://ns.adobe.com/exif/1.0/exif:ISOSpeedRatings[1]} ISO"},
        {u"F Stops", u"{^Image.XMP.http://ns.adobe.com/exif/1.0/exif:FNumber}"},
        {u"Focal Length", u"{^Image.XMP.http://ns.adobe.com/exif/1.0/exif:FocalLength}"},
    };
    QString html = u"<html><body><table align=\"left\" border=\"0\" cellpadding=\"2\" "
                   u"cellspacing=\"2\">"_qs;
    // Both texts go in through a single arg call, so a percent mark inside one of them is not
    // taken for a place to fill.
    for (const auto& row : rows)
        html += u"<tr><td><b>%1</b></td><td>%2</td></tr>"_qs.arg(QStringView(row.label),
                                                                  QStringView(row.value));
    return html + u"</table></body></html>"_qs;
}
