/*
 * Gives the cells their settings, fonts and colours whether or not an application object exists,
 * computes the area a thumbnail may fill, and passes errors to the log under one source name.
 */
#include "thumbs/TIIconSupport.h"

#include "QDLLogfile.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kSource[] = u"ThumbControlEx";
// The system icon size, the least a thumbnail area measures.
constexpr int32_t kIconSize = 32;

} // namespace

const SSettingsData& TIIconSettings() {
    static const SSettingsData defaults;
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data : defaults;
}

const CRessourceCache& TIIconResources() {
    static const CRessourceCache defaults;
    CTavoraApp* app = TavoraApp();
    return app ? app->GetResourceCache() : defaults;
}

CSize TIThumbArea(double zoom, int32_t largestWidth, int32_t largestHeight, bool iconMinimum) {
    CSize area;
    if (zoom < 0) {
        area.cx = area.cy = int32_t(std::fabs(zoom));
    } else {
        // The product is cut to whole pixels, not rounded: zoom 0.5 on a largest size of 165 x 120
        // gives 82 x 60.
        area.cx = int32_t(zoom * double(uint32_t(largestWidth)));
        area.cy = int32_t(zoom * double(uint32_t(largestHeight)));
    }
    // Raises each side by itself: zoom -20 gives 20 x 20, and 32 x 32 with the minimum.
    if (iconMinimum) {
        area.cx = std::max(area.cx, kIconSize);
        area.cy = std::max(area.cy, kIconSize);
    }
    return area;
}

void TIIconLogError(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, line, kSource);
}

void TIIconLogCaught(int line) { LogThumbException(line, kSource); }
