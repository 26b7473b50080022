// Reading folder trees from disk for the folder scan: the tree of sub-folders, and the
// files of a folder (and those below it) that match the scan's masks.
#include "TQFileSystemAccessor.h"

#include "FileSysPaths.h"
#include "Folder.h"
#include "TQWinExceptionCode.h"
#include "TQWinEngine.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr QStringView kSource = u"TQFileSystemAccessor";

// Sub-folders by name, case-folded, then exact: the order Windows lists an NTFS folder
// in, so every scan walks a tree the same way.
void SortByName(std::vector<CFolder>& folders) {
    std::sort(folders.begin(), folders.end(), [](const CFolder& a, const CFolder& b) {
        const int folded = a.Name().compare(b.Name(), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.Name() < b.Name();
    });
}

void CopyTree(CFolder& listing, CTQFileSystemAccessor::FSAFolder& node) {
    node.URI = CTQURI(listing.Path(), true);
    SortByName(listing.SubFolders());
    for (CFolder& sub : listing.SubFolders())
        CopyTree(sub, *node.SubFolders.emplace_back(
                          std::make_unique<CTQFileSystemAccessor::FSAFolder>()));
}

void CollectFiles(CFolder& listing, std::vector<CTQFileSystemAccessor::FSAFileInfo>& files) {
    for (const CFileInfo& file : listing.Files())
        files.push_back(file.FindData());
    SortByName(listing.SubFolders());
    for (CFolder& sub : listing.SubFolders())
        CollectFiles(sub, files);
}

} // namespace

bool CTQFileSystemAccessor::ListFolder(const CTQURI& folder, const std::vector<QString>* masks,
                                       bool recursive, CFolder& listing) const {
    if (!FolderExists(folder))
        return false;
    const QStringList include = masks ? QStringList(masks->begin(), masks->end()) : QStringList();
    return listing.Read(FileSysPaths::Stripped(folder), &include, nullptr, recursive, nullptr,
                        nullptr);
}

bool CTQFileSystemAccessor::ScanFolder(const CTQURI& folder, FSAFolder& tree, bool recursive,
                                       QObject*) const {
    SetLastError(0);
    tree.SubFolders.clear();
    try {
        CFolder listing;
        if (!ListFolder(folder, nullptr, recursive, listing))
            return false;
        CopyTree(listing, tree);
        return true;
    } catch (...) {
        tree.SubFolders.clear();
        TQWinExceptionCode(Log(), __LINE__, kSource, 0);
        return false;
    }
}

bool CTQFileSystemAccessor::GetFolderFiles(const CTQURI& folder,
                                           const std::vector<QString>& masks,
                                           std::vector<FSAFileInfo>& files,
                                           bool recursive) const {
    SetLastError(0);
    files.clear();
    try {
        CFolder listing;
        if (!ListFolder(folder, &masks, recursive, listing))
            return false;
        CollectFiles(listing, files);
        return true;
    } catch (...) {
        files.clear();
        TQWinExceptionCode(Log(), __LINE__, kSource, 0);
        return false;
    }
}
