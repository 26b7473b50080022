#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <unordered_map>
#include <vector>

// One mounted file system, as the mount table lists it.
struct STQMount {
    QString mountPoint; // "/", "/media/u/My Card" (escapes decoded)
    QString root;       // the folder of the file system mounted there ("/" for all of it)
    QString fsType;     // "ext4", "vfat", "nfs4", "fuse.sshfs"
    QString source;     // "/dev/sdb1", "server:/export", "tmpfs"
    uint32_t major = 0; // device number of the file system
    uint32_t minor = 0;
};

// A mount table as it stood when it was read, with its mount points indexed: the mount
// holding a path is found by looking its folders up, longest first, so a lookup costs
// the depth of the path whatever the number of mounts.
class CTQMountTable {
public:
    CTQMountTable() = default;
    explicit CTQMountTable(std::vector<STQMount> mounts);

    // The mounts in the kernel's order.
    const std::vector<STQMount>& Mounts() const { return m_mounts; }
    std::vector<STQMount>::const_iterator begin() const { return m_mounts.begin(); }
    std::vector<STQMount>::const_iterator end() const { return m_mounts.end(); }
    size_t size() const { return m_mounts.size(); }

    // The mount whose mount point is the absolute path or its longest folder ("/" holds
    // every absolute path); of two mounts on one point the later, which lies on top.
    // Null when none holds the path.
    const STQMount* Find(QStringView fullPath) const;

private:
    struct SHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    const STQMount* At(QStringView mountPoint) const;

    std::vector<STQMount> m_mounts;
    // Each mount point with the index of the mount on top of it.
    std::unordered_map<QString, size_t, SHash, std::equal_to<>> m_top;
};
