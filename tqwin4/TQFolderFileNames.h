#pragma once

#include "TQURI.h"

#include <QString>
#include <vector>

class CTQFileSystemAccessor;

// The names of a folder's own files that match one of the masks, for callers that build
// on the names alone: the listing reads no file's data, where the accessor's file listing
// stats every file it gives. The names come in the order that listing gives its files.
class CTQFolderFileNames {
public:
    explicit CTQFolderFileNames(const CTQFileSystemAccessor& fileSys) : m_fileSys(fileSys) {}

    // False, and no names, when the accessor finds no folder at the address; no mask
    // lists no name.
    bool List(const CTQURI& folder, const std::vector<QString>& masks, std::vector<QString>& names) const;

private:
    const CTQFileSystemAccessor& m_fileSys;
};
