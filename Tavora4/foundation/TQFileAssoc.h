#pragma once

#include "TQBase.h"

#include <QString>

// What the desktop opens files of one type with.
struct SFileAssocInfo {
    QString extension;          // lower case, with its leading point
    QString programDescription; // the application's name
    QString programPath;        // full path of the application's executable
    QString displayName;        // the extension as asked for
    QString typeName;           // the type's description ("JPEG image")
    int shellInfo = 0;          // 1 when the type is known (names filled), else 0
};

// The default application of a file type: the MIME type of the extension and the
// application the user's MIME associations choose for it.
class CTQFileAssoc : public CTQBase {
public:
    // The extension may come with or without its point, or as a path ending in it.
    // False when no application opens the type or its program is not on PATH.
    static bool GetAssociation(const QString& extension, SFileAssocInfo& info);
    // The desktop entry file of the default application for the MIME type ("text/html"),
    // empty when there is none.
    static QString GetDefaultDesktopEntry(const QString& mimeType);
};

// Puts a shortcut to the application into the folder, named after the application
// ("/" made "-", so the name stays inside the folder); a shortcut of that name is
// never overwritten. True when it was written or exists already.
bool CreateShortcut(const QString& folder, const SFileAssocInfo& info);
