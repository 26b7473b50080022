#pragma once

#include "TQWinDefs.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CTQGroup;
class CTQWinEngine;
class CTavoraDoc;
class QPainter;
class QPalette;
struct SSlideShowSettings;

// The strip under the slide-show image: information text, position, status icons, the
// colour marks of the shown file's categories and the slide-show toolbar. These are the
// records the slide-show window configures it with and the colour marks it paints.
class CSlideShowInfoWnd {
public:
    // What the slide-show window hands the strip. Owns only its string.
    struct SConfig {
        COLORREF BackColor = 0;
        COLORREF TextColor = 0;
        // Asked for the shown file's categories, bookmark and on-line state; not owned.
        CTQWinEngine* Engine = nullptr;
        // The strip makes its image variable table for the first document it is given
        // and keeps that table; not owned.
        CTavoraDoc* Document = nullptr;
        // HTML with variables, expanded for the shown file.
        QString InfoTemplate;
        // 0 no toolbar, 1 buttons of 32 x 32 pixels, 2 buttons of 24 x 24 pixels.
        int32_t Toolbar = 0;
    };

    // One colour mark: a category of the shown file whose colour coding is on.
    struct SColorCode {
        SColorCode(uint32_t id, COLORREF color, const QString& name) : Id(id), Color(color), Name(name) {}

        // Orders by name, UTF-16 code unit by code unit, case-sensitive: "Zebra" before
        // "apple", a prefix before the longer name. Id and colour play no part.
        bool operator<(const SColorCode& other) const;

        uint32_t Id;
        COLORREF Color;
        QString Name;
    };
    using ColorCodes = std::vector<SColorCode>;

    // Bit of a category's flags that switches its colour mark on.
    static constexpr uint32_t ColorCodingFlag = 0x1;
    // Width of one colour mark in pixels.
    static constexpr int SwatchWidth = 8;

    // The strip's configuration from the slide-show options: information area background,
    // text colour, information template and toolbar choice.
    static SConfig MakeConfig(const SSlideShowSettings& options, CTQWinEngine* engine, CTavoraDoc* document);
    // The toolbar choice after the toolbar command: 0 -> 1 -> 2 -> 0; anything else -> 0.
    static int32_t NextToolbarChoice(int32_t choice);

    // How the marks are read: the categories of a file, and one category (10001 success).
    using FileGroupsReader = std::function<uint32_t(uint32_t file, std::vector<uint32_t>& groups)>;
    using GroupReader = std::function<uint32_t(uint32_t id, CTQGroup& group)>;
    // The colour marks of file in name order; none when showColorCoding is 0 or the file's
    // categories cannot be read. A category that cannot be read is left out.
    static ColorCodes CollectColorCodes(int32_t showColorCoding, uint32_t file,
                                        const FileGroupsReader& fileGroups, const GroupReader& group);
    static ColorCodes CollectColorCodes(int32_t showColorCoding, uint32_t file, const CTQWinEngine& engine);

    // Paints the marks side by side from the left of row, as many as end before its
    // right edge, each filled with its colour and framed light top and left, dark bottom
    // and right. Returns how many were painted.
    static size_t DrawColorCodes(QPainter& painter, const ColorCodes& codes, const QRect& row,
                                 const QPalette& palette);
};
