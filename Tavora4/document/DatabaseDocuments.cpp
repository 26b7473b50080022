/*
 * Searches the application's open documents in their order; the cast passes over documents of
 * other kinds and pointers whose document is gone.
 */
#include "document/DatabaseDocuments.h"

#include "document/TQDatabaseDocument.h"
#include "shell/TavoraApp.h"

TQDatabaseDocument* FirstDatabaseDocument() {
    if (const CTavoraApp* app = TavoraApp())
        for (const QPointer<TQDocument>& document : app->GetAllDocuments())
            if (auto* database = dynamic_cast<TQDatabaseDocument*>(document.data()))
                return database;
    return nullptr;
}
