#pragma once

#include <QString>

class CTQURI;

// The folders of the quick copy and move pop-ups and of copy and move again: an entry's
// menu text, the shown folder's location as the histories store it, and whether an entry
// is that folder. A local POSIX path is told apart by its case; an address written on
// Windows (a drive letter, a network name) is not.
class CQuickFolders {
public:
    // An "&" of a folder's name is no mnemonic.
    static QString MenuText(QString folder);
    // The string form of an address that is no file-system path, else its path, without a
    // trailing separator.
    static QString Location(const CTQURI& folder);
    // False for an empty location.
    static bool IsShownFolder(const QString& entry, const QString& location);
};
