// Reading a folder tree into memory, walking it, and its archive form.
#include "Folder.h"

#include "Archive.h"
#include "TQException.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "XString.h"

#include <QChar>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unordered_set>

namespace {

// The least bytes one sub-folder takes in an archive: two empty 8-bit strings, the
// flags and the two counts.
constexpr uint32_t kMinFolderArchiveSize = 1 + 1 + 4 + 4 + 4;
// Deeper than any path the file system can name; a deeper stored tree is damaged.
constexpr int kMaxArchiveDepth = 4096;

constexpr unsigned kStatMask = STATX_BASIC_STATS | STATX_BTIME;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

char16_t Fold(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    return char16_t(QChar::toLower(char32_t(c)));
}

bool MatchesAny(QStringView name, const QStringList& masks) {
    return std::any_of(masks.begin(), masks.end(),
                       [&](const QString& mask) { return CFolder::MatchMask(name, mask); });
}

QString Folded(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[i] = QChar(Fold(text[i].unicode()));
    return folded;
}

// The masks "*.ext" as their folded extensions, so that a name costs one look-up instead
// of a match per mask (an image engine has dozens); the other masks go to others, to be
// matched as they are. A name fits "*.ext" exactly when its text after the last dot folds
// to ext.
std::unordered_set<QString> FoldedExtensions(const QStringList& masks, QStringList& others) {
    std::unordered_set<QString> extensions;
    for (const QString& mask : masks) {
        const QStringView extension = mask.startsWith(u"*.") ? QStringView(mask).sliced(2) : QStringView();
        if (!extension.isNull() && !extension.contains(u'*') && !extension.contains(u'?') &&
            !extension.contains(u'.'))
            extensions.insert(Folded(extension));
        else
            others << mask;
    }
    return extensions;
}

bool MatchesAny(QStringView name, const std::unordered_set<QString>& extensions,
                const QStringList& others) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0 && !extensions.empty() && extensions.contains(Folded(name.mid(dot + 1))))
        return true;
    return MatchesAny(name, others);
}

} // namespace

// The device and inode of a folder being read, for telling a link back up the tree.
struct CFolder::SFolderId {
    uint32_t DevMajor;
    uint32_t DevMinor;
    uint64_t Inode;

    bool operator==(const SFolderId&) const = default;
    static SFolderId Of(const struct statx& st) {
        return {st.stx_dev_major, st.stx_dev_minor, st.stx_ino};
    }
};

namespace {

// Calls visit(fd, raw, name, type) for every entry of the folder except "." and "..", in
// the file system's order: the folder's descriptor, the entry's name as the file system
// holds it and decoded, and the directory entry's type. Nothing happens when the folder
// cannot be opened.
template <class Visit>
void ForEachName(const QString& path, Visit visit) {
    DirHandle dir(::opendir(LocalPath(path).constData()));
    if (!dir)
        return;
    const int fd = ::dirfd(dir.get());
    while (const dirent* e = ::readdir(dir.get())) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        visit(fd, n, QFile::decodeName(n), e->d_type);
    }
}

// Calls visit(name, stat) for every entry of the folder, with links followed; entries
// that cannot be stat'ed (a dangling link, one removed meanwhile) are left out.
// wants(name, type) sees the directory entry's type first and skips the stat of an entry
// the caller has no use for: with a hundred thousand files a stat per entry is most of a
// listing's time.
template <class Wants, class Visit>
void ForEachEntry(const QString& path, Wants wants, Visit visit) {
    struct statx st;
    ForEachName(path, [&](int fd, const char* raw, QString&& name, unsigned char type) {
        if (wants(name, type) && ::statx(fd, raw, 0, kStatMask, &st) == 0)
            visit(std::move(name), st);
    });
}

// Whether the entry is a folder or no entry at all once links are followed; only links
// and entries of a file system that gives no types need a stat to tell.
bool IsFolderOrGone(int fd, const char* raw, unsigned char type) {
    if (type == DT_DIR)
        return true;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return false;
    struct statx st;
    return ::statx(fd, raw, 0, STATX_TYPE, &st) != 0 || S_ISDIR(st.stx_mode);
}

// Whether an entry can be a file the listing keeps or a folder it descends; links and
// entries of a file system that gives no types are known only after their stat.
bool MayBeWanted(const QString& name, unsigned char type, const QStringList* include,
                 bool folders) {
    if (type == DT_DIR)
        return folders;
    if (type == DT_REG)
        return include && MatchesAny(name, *include);
    return true;
}

} // namespace

CFolder::CFolder(const QString& path) : m_path(path), m_name(path) {}

bool CFolder::MatchMask(QStringView name, QStringView mask) {
    if (mask == u"*.*")
        return true;
    // Greedy matching that returns to the last star only: each star gives up one more
    // character at a time, so no run of stars can make the work grow beyond n * m.
    qsizetype n = 0, m = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() &&
                   (mask[m] == u'?' || Fold(mask[m].unicode()) == Fold(name[n].unicode()))) {
            ++m;
            ++n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool CFolder::Read(const QString& path, const QStringList* include, const QStringList* exclude,
                   bool recurse, ReadCallback callback, void* user) {
    try {
        m_path = GetFullPath(path);
        m_name = m_path;
        struct statx st {};
        if (::statx(AT_FDCWD, LocalPath(m_path).constData(), 0, kStatMask, &st) != 0 ||
            !S_ISDIR(st.stx_mode))
            return false;
        std::vector<SFolderId> ancestors{SFolderId::Of(st)};
        return ReadTree(include, exclude, recurse, callback, user, ancestors);
    } catch (...) {
        return false;
    }
}

bool CFolder::ReadTree(const QStringList* include, const QStringList* exclude, bool recurse,
                       ReadCallback callback, void* user, std::vector<SFolderId>& ancestors) {
    m_subFolders.clear();
    m_files.clear();
    if (callback && !callback(m_path, user))
        return false;
    // One pass over the entries lists the files and notes the sub-folders to descend.
    std::vector<std::pair<QString, SFolderId>> subs;
    const auto wants = [&](const QString& name, unsigned char type) {
        return MayBeWanted(name, type, include, recurse);
    };
    ForEachEntry(m_path, wants, [&](QString&& name, const struct statx& st) {
        if (!S_ISDIR(st.stx_mode))
            AddIfMatching(std::move(name), st, include);
        else if (recurse)
            subs.emplace_back(std::move(name), SFolderId::Of(st));
    });
    FilterFiles(exclude);
    QString prefix = m_path;
    AddTrailingSlash(prefix);
    for (auto& [name, id] : subs) {
        if (std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end())
            continue;
        CFolder sub(prefix + name);
        ancestors.push_back(id);
        const bool read = sub.ReadTree(include, exclude, recurse, callback, user, ancestors);
        ancestors.pop_back();
        if (read) {
            sub.m_name = std::move(name);
            m_subFolders.push_back(std::move(sub));
        }
    }
    return true;
}

void CFolder::AddIfMatching(QString&& name, const struct statx& st, const QStringList* include) {
    if (include && MatchesAny(name, *include))
        CFileInfo::FillFindData(name, st, m_files.emplace_back().FindData());
}

void CFolder::ReadFiles(const QStringList* include) {
    m_files.clear();
    if (!include || include->isEmpty())
        return;
    const auto wants = [&](const QString& name, unsigned char type) {
        return MayBeWanted(name, type, include, false);
    };
    ForEachEntry(m_path, wants, [&](QString&& name, const struct statx& st) {
        if (!S_ISDIR(st.stx_mode))
            AddIfMatching(std::move(name), st, include);
    });
}

void CFolder::ReadFileNames(const QStringList& include, std::vector<QString>& names) const {
    names.clear();
    if (include.isEmpty())
        return;
    QStringList others;
    const std::unordered_set<QString> extensions = FoldedExtensions(include, others);
    ForEachName(m_path, [&](int fd, const char* raw, QString&& name, unsigned char type) {
        if (MatchesAny(name, extensions, others) && !IsFolderOrGone(fd, raw, type))
            names.push_back(std::move(name));
    });
}

void CFolder::FilterFiles(const QStringList* exclude) {
    if (!exclude || exclude->isEmpty() || m_files.empty())
        return;
    std::erase_if(m_files,
                  [&](const CFileInfo& file) { return MatchesAny(file.FileName(), *exclude); });
}

void CFolder::SortFiles(bool recursive) {
    std::stable_sort(m_files.begin(), m_files.end());
    if (recursive)
        for (CFolder& sub : m_subFolders)
            sub.SortFiles(true);
}

void CFolder::SortFolders(bool recursive) {
    std::stable_sort(m_subFolders.begin(), m_subFolders.end(),
                     [](const CFolder& a, const CFolder& b) {
                         return xstring_comparenocase(a.m_path, b.m_path) < 0;
                     });
    if (recursive)
        for (CFolder& sub : m_subFolders)
            sub.SortFolders(true);
}

void CFolder::EnumFolders(FolderCallback callback, bool recurse, void* user) {
    if (!callback(*this, user) || !recurse)
        return;
    for (CFolder& sub : m_subFolders)
        sub.EnumFolders(callback, recurse, user);
}

void CFolder::EnumFiles(FileCallback callback, void* user, bool recurse) {
    for (CFileInfo& file : m_files)
        if (!callback(file, user))
            return;
    if (recurse)
        for (CFolder& sub : m_subFolders)
            sub.EnumFiles(callback, user, recurse);
}

void CFolder::Serialize(CArchive& archive) {
    Serialize(archive, 0);
}

void CFolder::Serialize(CArchive& archive, int depth) {
    if (archive.IsStoring()) {
        archive << m_path << m_name << m_flags << uint32_t(m_files.size());
        for (CFileInfo& file : m_files)
            file.Serialize(archive);
        archive << uint32_t(m_subFolders.size());
        for (CFolder& sub : m_subFolders)
            sub.Serialize(archive, depth + 1);
        return;
    }
    if (depth > kMaxArchiveDepth)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    archive >> m_path >> m_name >> m_flags;
    m_files.clear();
    for (uint32_t n = archive.ReadCount(CFileInfo::ArchiveSize); n > 0; --n)
        m_files.emplace_back().Serialize(archive);
    m_subFolders.clear();
    for (uint32_t n = archive.ReadCount(kMinFolderArchiveSize); n > 0; --n)
        m_subFolders.emplace_back().Serialize(archive, depth + 1);
}
