#pragma once

#include <chrono>

class CLocale;
class CThumbCache;
class CThumbItem;
class CTIIconTextCache;
class CTQGUIHTMLRenderer;
class CTQImgVarTable;
class CTQWinEngine;
struct STIStatusBitmaps;

// What a database thumbnail cell reads of the grid that owns it: the engine and the
// thumbnail cache of the shown database, the cache of laid-out texts, the status bitmaps,
// the number format, the zoom, the renderer and variables of the custom panels, and
// whether the grid has the keyboard focus and shows the cell. The database thumbnail grid
// is the host.
class CTIIconHost {
public:
    virtual ~CTIIconHost() = default;

    // Null while no database is attached.
    virtual CTQWinEngine* GetEngine() const = 0;
    virtual CThumbCache& GetThumbCache() = 0;
    // The laid-out text lines of the grid's cells.
    virtual CTIIconTextCache& GetTextCache() = 0;
    virtual const STIStatusBitmaps& GetStatusBitmaps() const = 0;
    virtual const CLocale& GetLocale() const = 0;
    // Positive: the factor on the set's largest thumbnail; negative: minus a size in pixels.
    virtual double GetZoom() const = 0;
    // Null when the grid paints no custom panels.
    virtual CTQGUIHTMLRenderer* GetHTMLRenderer() = 0;
    virtual CTQImgVarTable* GetImgVarTable() = 0;
    // Which of the settings' custom panels the cells show.
    virtual int GetDisplaySettingsIndex() = 0;
    virtual bool HasKeyboardFocus() const = 0;
    // Whether the cell lies in the rows the grid shows now.
    virtual bool IsItemShown(const CThumbItem* item) const = 0;
    // The clock the cells age their on-line answers by.
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }
};
