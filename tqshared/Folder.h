#pragma once

#include "FileInfo.h"
#include "TQBase.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

class CArchive;

// A folder tree read into memory: the folder's files that pass the name masks and,
// optionally, its sub-folders with theirs. Scans and pickers list with it, and a listing
// can be kept in an archive and restored. Reading writes nothing to the file system.
class CFolder : public CTQBase {
public:
    // Sees every folder's full path before it is read; 0 leaves the folder (and all
    // below it) out.
    using ReadCallback = int (*)(const QString& path, void* user);
    using FolderCallback = int (*)(CFolder& folder, void* user);
    using FileCallback = int (*)(CFileInfo& file, void* user);

    CFolder() = default;
    // Path and Name both become path.
    explicit CFolder(const QString& path);
    CFolder(const CFolder&) = default;
    CFolder& operator=(const CFolder&) = default;
    CFolder(CFolder&&) noexcept = default;
    CFolder& operator=(CFolder&&) noexcept = default;
    ~CFolder() override = default;

    // Reads the folder at the full form of path: with recurse its sub-folders first, then
    // the files matching an include mask (none without masks) and no exclude mask. Path
    // and Name become the full path first. False when the folder does not exist (the lists
    // stay as they were) or the callback refuses it (the lists are empty). A symbolic link to a folder is read as that folder, unless it leads back to the
    // folder being read or one of its ancestors: such a link is left out, so a tree with a
    // link to its own root ends.
    bool Read(const QString& path, const QStringList* include, const QStringList* exclude,
              bool recurse, ReadCallback callback, void* user);
    // Files becomes the files of Path matching one of the masks (none without masks).
    void ReadFiles(const QStringList* include);
    // The names of the entries of Path that match one of the masks and are not folders,
    // as ReadFiles would list them but without reading each file's data: only links and
    // entries of a file system that gives no entry types are stat'ed.
    void ReadFileNames(const QStringList& include, std::vector<QString>& names) const;
    // Drops the files that match one of the masks.
    void FilterFiles(const QStringList* exclude);
    // Stable sorts by name (files) or path (folders), without regard to case.
    void SortFiles(bool recursive);
    void SortFolders(bool recursive);
    // Calls back with this folder, then, while the answer is not 0 and recurse is set,
    // with each sub-folder's tree: a 0 stops the descent below that folder only.
    void EnumFolders(FolderCallback callback, bool recurse, void* user);
    // Calls back with each file, then with recurse each sub-folder's files; a 0 skips
    // this folder's remaining files and its sub-folders, and the caller's walk goes on.
    void EnumFiles(FileCallback callback, void* user, bool recurse);

    void Serialize(CArchive& archive);

    // The listing's wildcard rule, without regard to case: "?" is any one character, "*"
    // any run of characters; "*.*" fits every name, with or without a dot. Runs in time
    // proportional to the name's length times the mask's, however many stars.
    static bool MatchMask(QStringView name, QStringView mask);

    const QString& Path() const { return m_path; }
    QString& Path() { return m_path; }
    const QString& Name() const { return m_name; }
    QString& Name() { return m_name; }
    const std::vector<CFileInfo>& Files() const { return m_files; }
    std::vector<CFileInfo>& Files() { return m_files; }
    const std::vector<CFolder>& SubFolders() const { return m_subFolders; }
    std::vector<CFolder>& SubFolders() { return m_subFolders; }
    uint32_t Flags() const { return m_flags; }
    uint32_t& Flags() { return m_flags; }

private:
    struct SFolderId;

    bool ReadTree(const QStringList* include, const QStringList* exclude, bool recurse,
                  ReadCallback callback, void* user, std::vector<SFolderId>& ancestors);
    void AddIfMatching(QString&& name, const struct statx& st, const QStringList* include);
    void Serialize(CArchive& archive, int depth);

    QString m_path;
    QString m_name;
    std::vector<CFileInfo> m_files;
    std::vector<CFolder> m_subFolders;
    uint32_t m_flags = 0;
};
