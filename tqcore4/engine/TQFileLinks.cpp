// The buddy-file rules and the questions answered from them.
#include "TQFileLinks.h"

#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "XString.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kXmp = QStringLiteral(".XMP");
constexpr qsizetype kMaxRuleText = 8192;
constexpr qsizetype kMaxRuleLine = 1023;

// A path split lexically, as the path splitter does for full paths, but without asking
// the file system: bare names of the view filter come here for every pair of files.
struct SSplit {
    QStringView Folder; // up to and with the last separator
    QStringView Name;   // the base name
    QString Extension;  // from the last full stop of the file name, upper-cased
};

bool IsLocal(QStringView text) {
    return text.startsWith(u'/');
}

qsizetype NameStart(QStringView path) {
    qsizetype sep = path.lastIndexOf(u'/');
    if (!IsLocal(path) && path.contains(u'\\') && IsWindowsStylePath(path.toString()))
        sep = std::max(sep, path.lastIndexOf(u'\\'));
    return sep + 1;
}

SSplit Split(QStringView path) {
    const qsizetype start = NameStart(path);
    const QStringView file = path.mid(start);
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot < 0)
        return {path.left(start), file, QString()};
    return {path.left(start), file.left(dot), file.mid(dot).toString().toUpper()};
}

// Base names: exactly for local paths, else without regard to case.
bool SameName(QStringView a, QStringView b, bool exact) {
    return exact ? a == b : xstring_comparenocase(a, b) == 0;
}

bool FirstCharactersDiffer(QStringView a, QStringView b) {
    return !a.isEmpty() && !b.isEmpty() && a.front() != b.front();
}

QString FolderOf(const SSplit& s) {
    QString folder = s.Folder.toString();
    AddTrailingSlash(folder);
    return folder;
}

// Whether name is base followed by a full stop and more.
bool HasBaseName(QStringView name, QStringView base, bool exact) {
    return name.size() > base.size() && name[base.size()] == u'.' &&
           SameName(name.left(base.size()), base, exact);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The files of the folder whose names begin with base followed by a full stop, in the
// file system's order.
QStringList FilesNamed(const QString& folder, QStringView base, bool exact) {
    QStringList found;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(LocalPath(folder).constData()));
    if (!dir)
        return found;
    while (const dirent* e = ::readdir(dir.get())) {
        const QString name = QFile::decodeName(e->d_name);
        if (!HasBaseName(name, base, exact))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir.get()), e->d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode))
            found << name;
    }
    return found;
}

} // namespace

CTQFileLinks::CTQFileLinks() {
    Setup(m_links);
}

CTQFileLinks::~CTQFileLinks() = default;

void CTQFileLinks::Setup(LinkMap& links) {
    links.clear();
    const std::vector<SBuddy> canon{{u".THM"_qs, 0}, {u".JPG"_qs, 0}, {u".JPEG"_qs, 0}};
    links[u".CRW"_qs] = canon;
    links[u".CR2"_qs] = canon;
    links[u".NEF"_qs] = {{u".JPG"_qs, 1}, {u".JPEG"_qs, 1}, {u".WAV"_qs, 1}};
    for (const char16_t* master : {u".PSD", u".TIF", u".TIFF", u".JPG", u".JPEG", u".JP2"})
        links[QString::fromUtf16(master)];
}

void CTQFileLinks::Postprocess(LinkMap& links) {
    for (auto& [master, buddies] : links)
        if (std::none_of(buddies.begin(), buddies.end(),
                         [](const SBuddy& b) { return b.Extension == kXmp; }))
            buddies.push_back({kXmp, 0});
}

void CTQFileLinks::ParseRule(QStringView text, LinkMap& links) {
    const QList<QStringView> parts = text.split(u';', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return;
    std::vector<QString> tokens;
    tokens.reserve(size_t(parts.size()));
    for (QStringView part : parts) {
        QString token = part.toString().toUpper().trimmed();
        token.remove(u'*');
        token.remove(u'?');
        tokens.push_back(std::move(token));
    }
    auto [at, added] = links.try_emplace(tokens.front());
    if (!added)
        return;
    for (auto t = tokens.begin() + 1; t != tokens.end(); ++t)
        at->second.push_back({std::move(*t), 0});
}

void CTQFileLinks::Merge(LinkMap& from, LinkMap& into) {
    for (auto& [master, buddies] : from)
        into[master] = std::move(buddies);
}

void CTQFileLinks::Load(const QStringList& rules) {
    try {
        m_links.clear();
        LinkMap parsed;
        for (const QString& rule : rules)
            ParseRule(QStringView(rule).left(kMaxRuleText), parsed);
        Merge(parsed, m_links);
        Postprocess(m_links);
    } catch (...) {
        // A failed load ends where it failed; the rules merged so far stay.
    }
}

void CTQFileLinks::Load(const QString& path, bool append) {
    try {
        if (!append)
            Setup(m_links);
        QString text;
        if (FileExists(path) && CTQFile::ReadTextFile(path, text)) {
            LinkMap parsed;
            for (QStringView line : QStringView(text).split(u'\n')) {
                if (line.endsWith(u'\r'))
                    line.chop(1);
                line = line.left(kMaxRuleLine);
                if (!line.isEmpty() && line.front() != u';')
                    ParseRule(line, parsed);
            }
            Merge(parsed, m_links);
        }
        Postprocess(m_links);
    } catch (...) {
        // A failed load ends where it failed; the rules merged so far stay.
    }
}

void CTQFileLinks::Store(const QString&) const {}

bool CTQFileLinks::GetBuddies(QStringView extension, std::vector<SBuddy>& buddies) const {
    buddies.clear();
    const QString upper = extension.toString().toUpper();
    if (const auto rule = m_links.find(upper); rule != m_links.end())
        buddies = rule->second;
    const auto xmp = std::find_if(buddies.begin(), buddies.end(),
                                  [](const SBuddy& b) { return b.Extension == kXmp; });
    if (upper == kXmp) {
        if (xmp != buddies.end())
            buddies.erase(xmp);
    } else if (xmp == buddies.end()) {
        buddies.push_back({kXmp, 0});
    }
    return true;
}

bool CTQFileLinks::HasBuddy(const QString& masterExtension, const QString& extension) const {
    std::vector<SBuddy> buddies;
    GetBuddies(masterExtension, buddies);
    return std::any_of(buddies.begin(), buddies.end(),
                       [&](const SBuddy& b) { return b.Extension == extension; });
}

bool CTQFileLinks::IsBuddy(QStringView master, QStringView candidate) const {
    const bool exact = IsLocal(master) || IsLocal(candidate);
    const SSplit m = Split(master);
    const SSplit c = Split(candidate);
    if (c.Extension == kXmp)
        return SameName(m.Name, c.Name, exact);
    if (FirstCharactersDiffer(master, candidate))
        return false;
    // A buddy's extension runs from the first full stop of its name (DSC_1.CRW.JPG is a
    // buddy ".CRW.JPG" of DSC_1). A local path is split in its file name; other texts are
    // split whole, as bare names are.
    const QStringView file = IsLocal(candidate) ? candidate.mid(NameStart(candidate)) : candidate;
    const qsizetype dot = file.indexOf(u'.');
    const QStringView name = dot < 0 ? c.Name : file.left(dot);
    const QString extension = dot < 0 ? c.Extension : file.mid(dot).toString().toUpper();
    return HasBuddy(m.Extension, extension) && SameName(m.Name, name, exact);
}

bool CTQFileLinks::GetMasters(const QString& path, QStringList& masters, bool check) const {
    RuleMasters(path, masters);
    if (!check)
        return true;
    masters.removeIf([](const QString& m) { return !FileExists(m); });
    const SSplit s = Split(path);
    if (s.Extension == kXmp)
        AddNamedMasters(path, FilesNamed(FolderOf(s), s.Name, IsLocal(path)), masters);
    return true;
}

bool CTQFileLinks::GetMasters(const QString& path, const QStringList& named, QStringList& masters) const {
    RuleMasters(path, masters);
    const SSplit s = Split(path);
    if (s.Extension != kXmp) {
        masters.removeIf([](const QString& m) { return !FileExists(m); });
        return true;
    }
    const bool exact = IsLocal(path);
    const QString folder = FolderOf(s);
    QStringList present;
    for (const QString& name : named)
        if (HasBaseName(name, s.Name, exact) && FileExists(folder + name))
            present << name;
    // The rules name a sidecar's master for every master extension they know, and each
    // is a file of the sidecar's base name: only those among the names present can exist,
    // so the others are not looked up one by one on the disk.
    masters.removeIf([&](const QString& m) {
        const QStringView name = QStringView(m).mid(NameStart(m));
        const bool listed = std::any_of(present.begin(), present.end(),
                                        [&](const QString& p) { return SameName(p, name, exact); });
        return !listed || (!exact && !FileExists(m));
    });
    AddNamedMasters(path, present, masters);
    return true;
}

// The masters the rules allow for the buddy's extension, whether they exist or not.
void CTQFileLinks::RuleMasters(const QString& path, QStringList& masters) const {
    masters.clear();
    const SSplit s = Split(path);
    const QString base = FolderOf(s) + s.Name.toString();
    for (const auto& [master, buddies] : m_links)
        for (const SBuddy& buddy : buddies)
            if (buddy.Extension == s.Extension)
                masters << base + master;
}

// A sidecar belongs to every other file of its base name: the named files of its folder
// that are neither the sidecar nor a master already found.
void CTQFileLinks::AddNamedMasters(const QString& path, const QStringList& named, QStringList& masters) {
    const bool exact = IsLocal(path);
    const QString folder = FolderOf(Split(path));
    const auto known = [&](const QString& candidate) {
        return SameName(candidate, path, exact) ||
               std::any_of(masters.begin(), masters.end(),
                           [&](const QString& m) { return SameName(candidate, m, exact); });
    };
    for (const QString& name : named) {
        const QString candidate = folder + name;
        if (!known(candidate))
            masters << candidate;
    }
}

CTQFileLinks::ELinkRelation CTQFileLinks::IsRelated(QStringView first, QStringView second) const {
    if (FirstCharactersDiffer(first, second))
        return RelNone;
    const SSplit a = Split(first);
    if (a.Extension == kXmp)
        return RelBuddy;
    const SSplit b = Split(second);
    const bool exact = IsLocal(first) || IsLocal(second);
    if (!SameName(a.Name, b.Name, exact))
        return RelNone;
    if (HasBuddy(a.Extension, b.Extension))
        return RelMaster;
    if (HasBuddy(b.Extension, a.Extension))
        return RelBuddy;
    return RelNone;
}
