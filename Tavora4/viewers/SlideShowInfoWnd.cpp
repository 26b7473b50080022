/*
 * Prepares what the slide-show information strip shows: its configuration, the next toolbar choice
 * and the colour marks of a file's categories. The marks are collected through two reader
 * callbacks, sorted by name and then painted by DrawColorCodes in the order given. One overload
 * supplies readers backed by the engine, so the selection logic itself needs no engine.
 */
#include "viewers/SlideShowInfoWnd.h"

#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "viewers/SlideShowSettings.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <string_view>

namespace {

// The view points into the string's own buffer, so it must not outlive text or a change to it.
std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

} // namespace

bool CSlideShowInfoWnd::SColorCode::operator<(const SColorCode& other) const {
    return Units(Name) < Units(other.Name);
}

CSlideShowInfoWnd::SConfig CSlideShowInfoWnd::MakeConfig(const SSlideShowSettings& options,
                                                        CTQWinEngine* engine, CTavoraDoc* document) {
    SConfig config;
    config.BackColor = options.infoBackgroundColor;
    config.TextColor = options.textColor;
    config.Engine = engine;
    config.Document = document;
    config.InfoTemplate = options.infoTemplate;
    config.Toolbar = options.toolbarMode;
    return config;
}

int32_t CSlideShowInfoWnd::NextToolbarChoice(int32_t choice) {
    return choice == 0 || choice == 1 ? choice + 1 : 0;
}

CSlideShowInfoWnd::ColorCodes CSlideShowInfoWnd::CollectColorCodes(int32_t showColorCoding, uint32_t file,
                                                                   const FileGroupsReader& fileGroups,
                                                                   const GroupReader& group) {
    ColorCodes codes;
    if (showColorCoding == 0)
        return codes;
    std::vector<uint32_t> ids;
    // Failure to read the groups gives the same empty result as switched-off colour coding, so the
    // caller can't tell them apart.
    if (fileGroups(file, ids) != TQErr::Ok)
        return codes;
    for (uint32_t id : ids) {
        CTQGroup category;
        // A category gets a mark only when it was read and its colour coding bit is set; the
        // others are skipped without ending the walk.
        if (group(id, category) == TQErr::Ok && (category.Flags() & ColorCodingFlag))
            codes.emplace_back(id, category.Color(), category.Name());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

CSlideShowInfoWnd::ColorCodes CSlideShowInfoWnd::CollectColorCodes(int32_t showColorCoding, uint32_t file,
                                                                   const CTQWinEngine& engine) {
    // The lambdas hold the engine by reference, which is enough because they are used only during
    // this call.
    return CollectColorCodes(
        showColorCoding, file,
        [&engine](uint32_t id, std::vector<uint32_t>& groups) { return engine.GetFileGroups(id, groups, false); },
        [&engine](uint32_t id, CTQGroup& category) { return engine.GetGroup(id, category); });
}

size_t CSlideShowInfoWnd::DrawColorCodes(QPainter& painter, const ColorCodes& codes, const QRect& row,
                                         const QPalette& palette) {
    // Whole marks only: a row 30 pixels wide fits 30 / 8 = 3. A negative width is raised to 0
    // first, as it would become a huge number when converted to size_t.
    const size_t fits = size_t(std::max(0, row.width() / SwatchWidth));
    const size_t count = std::min(codes.size(), fits);
    for (size_t i = 0; i < count; ++i) {
        const QRect swatch(row.left() + int(i) * SwatchWidth, row.top(), SwatchWidth, row.height());
        painter.fillRect(swatch, QColorOf(codes[i].Color));
        painter.fillRect(QRect(swatch.topLeft(), QSize(swatch.width(), 1)), palette.light());
        painter.fillRect(QRect(swatch.topLeft(), QSize(1, swatch.height())), palette.light());
        // The dark edges are painted after the light ones and so take the two shared corners, top
        // right and bottom left.
        painter.fillRect(QRect(swatch.left(), swatch.bottom(), swatch.width(), 1), palette.dark());
        painter.fillRect(QRect(swatch.right(), swatch.top(), 1, swatch.height()), palette.dark());
    }
    return count;
}
