#pragma once

#include <QString>
#include <vector>

// Starts desktop applications on files the way a file manager does: the application the
// user's MIME associations choose for the file's type, or one the user picked among those
// that handle the type. Programs are started from their desktop entry's command line split
// into an argument vector, never through a shell, so no file name is read as a command.
class CDesktopLauncher {
public:
    struct SApplication {
        QString Name;
        // The desktop entry file.
        QString Entry;
    };

    // The MIME type of a file by its name and, for a file that can be read, its contents;
    // of an address of the network by its name alone.
    static QString MimeTypeOf(const QString& path, bool local = true);
    // False when no application is chosen for the file's type, its entry has no command
    // line that can be split, or the program cannot be started.
    static bool OpenWithDefault(const QString& path);
    // Starts the entry's program on the target (a path or an address text). False as above.
    static bool StartEntry(const QString& entry, const QString& target);
    // The applications that open the type, the default first; see CTQMimeApps.
    static std::vector<SApplication> ApplicationsFor(const QString& mimeType);
};
