#pragma once

#include <QString>
#include <QStringList>

// The application the freedesktop MIME association lists choose for a type, read from the
// lists each time it is asked. GIO reads the list folders once per process, so a default
// chosen or a folder set after its first answer would go unseen until the program restarts.
class CTQMimeApps {
public:
    // The desktop entry file of the type's default application, or empty. The defaults of
    // the lists come first (the user's before the system's, the current desktop's own list
    // before the common one), then the added associations, then the applications that name
    // the type; a type's parent types are asked after it. An entry is chosen only when it
    // can be loaded (not hidden, its TryExec found).
    static QString DefaultDesktopEntry(const QString& mimeType);
    // Every usable desktop entry file that opens the type, each once: the default first,
    // then the added associations and the applications that name the type or one of its
    // parents; an association a list removed is left out.
    static QStringList DesktopEntriesFor(const QString& mimeType);
};
