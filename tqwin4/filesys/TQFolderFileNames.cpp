#include "TQFolderFileNames.h"

#include "FileSysPaths.h"
#include "Folder.h"
#include "TQFileSystemAccessor.h"

#include <QStringList>

bool CTQFolderFileNames::List(const CTQURI& folder, const std::vector<QString>& masks,
                              std::vector<QString>& names) const {
    names.clear();
    try {
        if (!m_fileSys.FolderExists(folder))
            return false;
        const CFolder listing(GetFullPath(FileSysPaths::Stripped(folder)));
        listing.ReadFileNames(QStringList(masks.begin(), masks.end()), names);
        return true;
    } catch (...) {
        names.clear();
        return false;
    }
}
