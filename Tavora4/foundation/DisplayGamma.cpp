/*
 * Takes the gamma from the settings, raising anything below 1 to 1, so callers never get zero.
 */
#include "foundation/DisplayGamma.h"

#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <algorithm>

unsigned DisplayGamma() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? unsigned(std::max(1, settings->Data.MonitorGamma)) : 100;
}
