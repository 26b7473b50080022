#pragma once

#include "foundation/ShellLinkInfo.h"

class QObject;

// A shortcut stored as a desktop entry (".desktop"): a "[Desktop Entry]" group of type
// "Application" whose "Exec" holds the program and its arguments, "Path" the working
// folder, "Comment" (else "Name") the description, "Icon" the icon; icon index, hot key
// and show command travel in keys of our own.
class CShellLink : public CShellLinkInfo {
public:
    // Fills the record from the entry; false for a file that is no desktop entry with
    // a command line. A key the entry lacks leaves the record's value as it was.
    bool Load(const QString& linkFile);
    // Writes the entry in one step: a reader sees the old file or the new one.
    bool Save(const QString& linkFile) const;
    // True when the program can be started: an executable file, or a name found on
    // PATH, which then becomes the full path. The entry itself is never rewritten.
    bool Resolve(QObject* owner, uint32_t flags);

    static constexpr char Group[] = "Desktop Entry";
    static constexpr char IconIndexKey[] = "X-Tavora-IconIndex";
    static constexpr char HotKeyKey[] = "X-Tavora-HotKey";
    static constexpr char ShowCommandKey[] = "X-Tavora-ShowCommand";
    // Larger files are no shortcuts; reading them whole would only cost memory.
    static constexpr qint64 MaxFileSize = 1 << 20;
};
