#include "thumbs/OCCScriptFiles.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// Folder times come from a clock that may lag the system's by a tick, and some file
// systems keep them in whole seconds: a folder changed within this much before its
// listing may change again without getting a new time, so its listing is not kept.
constexpr long long kSettleNs = 2'000'000'000LL;

long long Nanoseconds(const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; }

long long Now() {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool IdentityOf(const QByteArray& path, COCCScriptFiles::SIdentity& identity) {
    struct stat st {};
    if (stat(path.constData(), &st) != 0)
        return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.modified = Nanoseconds(st.st_mtim);
    return true;
}

struct SDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Sorts the folder's entries into regular files and links; entries whose kind the file
// system does not tell are asked for it without following links.
void ReadEntries(const QByteArray& path, COCCScriptFiles::SListing& listing) {
    const std::unique_ptr<DIR, SDirCloser> dir(opendir(path.constData()));
    if (!dir)
        return;
    const int fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        if (type == DT_REG)
            listing.files.insert(QFile::decodeName(entry->d_name));
        else if (type == DT_LNK)
            listing.links.insert(QFile::decodeName(entry->d_name));
    }
}

std::shared_ptr<COCCScriptFiles::SListing> ListNow(const QString& folder, const QByteArray& path,
                                                   const COCCScriptFiles::SIdentity& identity) {
    auto listing = std::make_shared<COCCScriptFiles::SListing>();
    listing->folder = folder;
    listing->identity = identity;
    const long long started = Now();
    ReadEntries(path, *listing);
    listing->settled = identity.modified < started - kSettleNs;
    return listing;
}

} // namespace

std::shared_ptr<const COCCScriptFiles::SListing> COCCScriptFiles::Listing(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    SIdentity identity;
    if (!IdentityOf(path, identity))
        return std::make_shared<const SListing>();
    {
        const std::lock_guard lock(m_lock);
        const auto kept = m_folders.find(folder);
        if (kept != m_folders.end() && kept->second->identity == identity)
            return kept->second;
    }
    std::shared_ptr<const SListing> listing = ListNow(folder, path, identity);
    const std::lock_guard lock(m_lock);
    if (listing->settled)
        m_folders.insert_or_assign(folder, listing);
    else
        m_folders.erase(folder);
    return listing;
}

bool COCCScriptFiles::Contains(const SListing& listing, QStringView name) {
    if (listing.files.contains(name))
        return true;
    if (!listing.links.contains(name))
        return false;
    struct stat st {};
    const QByteArray path = QFile::encodeName(listing.folder + name.toString());
    return stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

COCCScriptFiles& COCCScriptFiles::Shared() {
    static COCCScriptFiles files;
    return files;
}
