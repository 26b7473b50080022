#pragma once

#include "TQMountInfoSource.h"
#include "TQVolumeProvider.h"

#include <QByteArray>
#include <map>
#include <mutex>
#include <tuple>

// The volume facts of this machine: the kernel's mount table (/proc/self/mountinfo,
// read again only when the kernel reports a change), labels and UUIDs from the udev
// database or, failing that, from blkid probing the device, device traits from sysfs
// and sizes from statvfs. Labels, UUIDs and traits are kept until the mounts change.
// Safe across threads.
class CTQSystemVolumeProvider : public CTQVolumeProvider {
public:
    CTQSystemVolumeProvider();
    // Reads the mount table from the given source instead of the kernel's.
    explicit CTQSystemVolumeProvider(std::unique_ptr<CTQMountInfoSource> source);

    std::shared_ptr<const CTQMountTable> Mounts() override;
    STQVolumeIds Ids(const STQMount& mount) override;
    STQDeviceTraits Traits(const STQMount& mount) override;
    bool Space(const STQMount& mount, STQVolumeSpace& space) override;

    // The mounts listed in the text of a mountinfo file, octal escapes ("\040") decoded.
    static std::vector<STQMount> ParseMountInfo(const QByteArray& text);

private:
    // Reads the mount table again when it changed; call with the mutex held.
    void RefreshLocked();

    std::mutex m_mutex;
    std::unique_ptr<CTQMountInfoSource> m_source;
    std::shared_ptr<const CTQMountTable> m_mounts;
    // Dropped when the mounts change: the ids by mount point, the traits by device.
    std::map<QString, STQVolumeIds> m_ids;
    std::map<std::tuple<uint32_t, uint32_t, QString>, STQDeviceTraits> m_traits;
};
