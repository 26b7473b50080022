#pragma once

#include "TQURI.h"

#include <QStringView>

// Parts of a file address read in place from its text, for the loops of the file
// processor that meet hundreds of thousands of addresses: each gives what the CTQURI
// function of the same name gives, without building a text.
class CFPUriView {
public:
    // CTQURI::FileName().
    static QStringView FileName(const CTQURI& uri);
    // CTQURI::NamePart() and ExtPart().
    static QStringView NamePart(const CTQURI& uri);
    static QStringView ExtPart(const CTQURI& uri);
    // CTQURI::URIPath() of a POSIX file address with its protocol in lower case, as every
    // address made from a path has it; a null view for any other address, whose folder
    // part is built by the rules of its kind. Path() follows from this part alone: files
    // with the same part have the same Path().
    static QStringView PosixFolder(const CTQURI& uri);

private:
    static QStringView LastElement(QStringView text);
};
