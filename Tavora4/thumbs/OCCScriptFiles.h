#pragma once

#include <QString>
#include <QStringView>
#include <QHashFunctions>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

// The regular files of the folders that Script buttons name, each folder listed once and
// its listing kept while the folder itself is unchanged: a load of a configuration asks
// for a thousand scripts, and listing the folder again for every load cost more than
// reading the record. Links are kept by name and followed at each question, as their
// targets may change without the folder changing.
class COCCScriptFiles {
public:
    struct SHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    using Names = std::unordered_set<QString, SHash, std::equal_to<>>;

    // What tells a changed folder: its device, inode and modification time (nanoseconds);
    // adding, removing or renaming an entry sets the time.
    struct SIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long modified = 0;
        bool operator==(const SIdentity&) const = default;
    };

    // One folder as it was when listed; a folder that cannot be read lists nothing.
    struct SListing {
        QString folder;
        SIdentity identity;
        // Kept for later loads: the folder had not changed for a while when it was
        // listed, so a change after the listing gives it new times.
        bool settled = false;
        Names files;
        Names links;
    };

    // The listing of folder as it is now: the kept one when the folder is unchanged since,
    // else a new one. Never null.
    std::shared_ptr<const SListing> Listing(const QString& folder);

    // Whether name is a regular file of the listed folder, or a link to one now.
    static bool Contains(const SListing& listing, QStringView name);

    // The process's one cache, shared by every configuration's load.
    static COCCScriptFiles& Shared();

private:
    std::mutex m_lock;
    std::unordered_map<QString, std::shared_ptr<const SListing>, SHash, std::equal_to<>> m_folders;
};
