// The status text of one file: the one-line file information, or the user's template
// expanded with the file's image variables.
#include "shell/MainFrame.h"

#include "document/TQDatabaseDocument.h"
#include "shell/FileInfoText.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QScopeGuard>

void CMainFrame::ShowFileStatusText(TQDatabaseDocument* document, uint32_t fileOid) {
    CTavoraApp* app = TavoraApp();
    if (app == nullptr || app->GetSettings() == nullptr || document == nullptr)
        return;
    const QString pattern = app->GetSettings()->Data.MainTitleTemplate;
    if (pattern.isEmpty()) {
        QString text;
        if (const CTQWinEngine* engine = document->GetWinEngine();
            engine && FormatFileInfoText(*engine, text, fileOid, false, QString(), true))
            SetStatusText(text);
        return;
    }
    CTQVarParser* parser = app->GetVarParser();
    if (parser == nullptr)
        return;
    CTQImgVarTable table(document);
    table.DefineVariables();
    parser->AddTable(&table);
    // The table lives on this stack: it must leave the parser whatever the expansion does.
    const auto leave = qScopeGuard([parser, &table] { parser->RemoveTable(table.GetName()); });
    try {
        table.SetImage(fileOid, false);
        QString text;
        parser->Parse(pattern, text, false);
        SetStatusText(text);
    } catch (...) {
        // A failed expansion leaves the status text as it was.
    }
}
