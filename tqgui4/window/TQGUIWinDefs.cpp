#include "TQGUIWinDefs.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>
#include <limits>

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * b;
    const uint64_t magnitude = uint64_t(std::llabs(product));
    const uint64_t divisor = uint64_t(std::llabs(int64_t(c)));
    const uint64_t quotient = (magnitude + divisor / 2) / divisor;
    const bool negative = (product < 0) != (c < 0);
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int32_t>::max());
    if (quotient > limit)
        return -1;
    return negative ? int32_t(-int64_t(quotient)) : int32_t(quotient);
}

namespace {

struct SysColour {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Where each system colour lives in a Qt palette.
// Captions are drawn like selections: the active one in the highlight colours, an
// inactive one in the highlight of the inactive group.
constexpr SysColour kSysColours[] = {
    {COLOR_ACTIVECAPTION, QPalette::Active, QPalette::Highlight},
    {COLOR_INACTIVECAPTION, QPalette::Inactive, QPalette::Highlight},
    {COLOR_CAPTIONTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {COLOR_WINDOW, QPalette::Active, QPalette::Base},
    {COLOR_WINDOWFRAME, QPalette::Active, QPalette::Shadow},
    {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
    {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
    {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
    {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
};

} // namespace

COLORREF GetSysColor(int index) {
    for (const SysColour& entry : kSysColours) {
        if (entry.index == index)
            return ColorRefOf(QGuiApplication::palette().color(entry.group, entry.role));
    }
    return RGB(0, 0, 0);
}
