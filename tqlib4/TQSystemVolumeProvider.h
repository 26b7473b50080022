#pragma once

#include "TQUniqueFd.h"
#include "TQVolumeProvider.h"

#include <QByteArray>
#include <map>
#include <mutex>

// The volume facts of this machine: the kernel's mount table (/proc/self/mountinfo,
// read again only when the kernel reports a change), labels and UUIDs from the udev
// database or, failing that, from blkid probing the device, device traits from sysfs
// and sizes from statvfs.
class CTQSystemVolumeProvider : public CTQVolumeProvider {
public:
    CTQSystemVolumeProvider();

    std::shared_ptr<const std::vector<STQMount>> Mounts() override;
    STQVolumeIds Ids(const STQMount& mount) override;
    STQDeviceTraits Traits(const STQMount& mount) override;
    bool Space(const STQMount& mount, STQVolumeSpace& space) override;

    // The mounts listed in the text of a mountinfo file, octal escapes ("\040") decoded.
    static std::vector<STQMount> ParseMountInfo(const QByteArray& text);

private:
    // Reads the mount table again when it changed; call with the mutex held.
    void RefreshLocked();
    // Opens the mount table of the process's present mount namespace when it left the one
    // the open table shows; true when it did.
    bool FollowNamespaceLocked();

    std::mutex m_mutex;
    CTQUniqueFd m_mountInfo;
    uint64_t m_namespace = 0; // the inode of the mount namespace m_mountInfo shows
    std::shared_ptr<const std::vector<STQMount>> m_mounts;
    std::map<QString, STQVolumeIds> m_ids; // by mount point, dropped when mounts change
};
