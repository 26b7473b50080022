/*
 * Passes text through the application's variable parser; without an application there is no
 * parser, and the text returns unchanged.
 */
#include "imageeditor/ExpandedAppText.h"

#include "shell/TavoraApp.h"
#include "variables/TQVarParser.h"

QString ExpandedAppText(const QString& text) {
    CTavoraApp* app = TavoraApp();
    CTQVarParser* parser = app ? app->GetVarParser() : nullptr;
    if (!parser || text.isEmpty())
        return text;
    QString result;
    parser->Parse(text, result, false);
    return result;
}
