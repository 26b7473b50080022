/*
 * Asks the application for its parser anew on each call.
 */
#include "variables/AppVarParser.h"

#include "shell/TavoraApp.h"

CTQVarParser* AppVarParser() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetVarParser() : nullptr;
}
