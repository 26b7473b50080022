/*
 * Decides how rows and value cells are coloured. A namespace URI is looked up in a fixed table of
 * pale backgrounds with black text, and a URI that is not listed gets the palette's window
 * colours. Lighten is a separate step that moves a colour towards white, one channel at a time in
 * integer arithmetic. FormatValueCell works on a single cell: it writes the value text and then
 * greys the cell when the record's path is one of a few technical ones.
 */
#include "editors/xmp/XMPWnd.h"

#include "TQXMP.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <string_view>

namespace tqeditors {

namespace {

struct SNamespaceColor {
    std::string_view uri;
    // A COLORREF holds red in its lowest byte, so 0xE0FFFF is red 255, green 255, blue 224: a pale
    // yellow, not a pale cyan.
    COLORREF back;
};

// Searched in this order; every known schema has black text.
constexpr std::array<SNamespaceColor, 15> kNamespaceColors = {{
    {"http://purl.org/dc/elements/1.1/", 0xE0FFFF},
    {"http://ns.adobe.com/xap/1.0/", 0xFCF8FF},
    {"http://ns.adobe.com/xap/1.0/rights/", 0xFCF8FF},
    {"http://ns.adobe.com/xap/1.0/mm/", 0xFAE6E6},
    {"http://ns.adobe.com/xap/1.0/bj/", 0xFAE6E6},
    {"http://ns.adobe.com/xap/1.0/t/pg/", 0xFAE6E6},
    {"http://ns.adobe.com/pdf/1.3/", 0xD2FAFA},
    {"http://ns.adobe.com/photoshop/1.0/", 0xE0FFFF},
    {"http://ns.adobe.com/tiff/1.0/", 0xF0FAFF},
    {"http://ns.adobe.com/exif/1.0/", 0xFAFFF5},
    {"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", 0xEEF5FF},
    {"http://ns.adobe.com/camera-raw-settings/1.0/", 0xF0ECDC},
    {"http://ns.adobe.com/lightroom/1.0/", 0xB4D7E6},
    {"http://ns.adobe.com/StockPhoto/1.0/", 0xBED7E6},
    {"http://ns.adobe.com/album/1.0/", 0xC8D7E6},
}};

constexpr std::string_view kXmpBasic = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kExif = "http://ns.adobe.com/exif/1.0/";

COLORREF FromColor(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

// The system's window colours, read once.
std::pair<COLORREF, COLORREF> WindowColors() {
    // The palette is read at the first lookup of an unlisted namespace; a later change of palette
    // does not alter these colours.
    static const std::pair<COLORREF, COLORREF> colours = {
        FromColor(QApplication::palette().color(QPalette::Base)),
        FromColor(QApplication::palette().color(QPalette::Text))};
    return colours;
}

// a * b / c rounded to the nearest, as the system's MulDiv does for positive numbers.
int MulDiv(int a, int b, int c) {
    return int((int64_t(a) * b + c / 2) / c);
}

// For n from 0 to 255 the result stays between channel and 255: 0 changes nothing, 255 gives
// white. With channel 224 and n 128, (31 * 128 + 127) / 255 is 16, so the result is 240.
int LightenChannel(int channel, int n) {
    return channel + MulDiv(255 - channel, n, 255);
}

} // namespace

COLORREF CXMPWnd::Lighten(COLORREF colour, int n) {
    return RGB(LightenChannel(GetRValue(colour), n), LightenChannel(GetGValue(colour), n),
               LightenChannel(GetBValue(colour), n));
}

std::pair<COLORREF, COLORREF> CXMPWnd::NamespaceColors(const std::string& uri) {
    for (const SNamespaceColor& known : kNamespaceColors) {
        // The whole URI must match, so the shorter xap/1.0/ entry does not catch the longer URIs
        // that begin with it.
        if (known.uri == uri)
            return {known.back, 0x000000};
    }
    return WindowColors();
}

void CXMPWnd::FormatValueCell(int32_t row, const SXMPGridRow& record, const QString& formatted) {
    SetTextMatrix(row, 1, formatted);
    const std::string_view path = record.path;
    // The names are searched for anywhere in the path, so nodes below a matching property match
    // too. The first two tests hold in every schema, the last two only in their own.
    const bool technical =
        path.find("NativeDigest") != std::string_view::npos ||
        path.find("MakerNote") != std::string_view::npos ||
        (record.schema == kXmpBasic && path.find("xapGImg:image") != std::string_view::npos) ||
        (record.schema == kExif && path.find("Flash") != std::string_view::npos);
    if (!technical)
        return;
    // Only the value cell turns grey; the name in column 0 keeps the colours it has.
    SetCellForeColor(row, 1, m_greyText);
    SetCellBackColor(row, 1, m_greyBack);
}

} // namespace tqeditors
