#pragma once

#include "TQMountTable.h"

#include <QString>
#include <cstdint>
#include <memory>

// What the device database knows of a file system: label, UUID (as blkid prints it,
// "1A2B-3C4D" for FAT) and type; empty when unknown.
struct STQVolumeIds {
    QString label;
    QString uuid;
    QString fsType;
};

// What sysfs tells of the block device under a file system.
struct STQDeviceTraits {
    bool blockDevice = false; // a real block device lies under the file system
    bool removable = false;   // its disk reports removable media
    bool optical = false;     // it is an optical drive
};

// Sizes of a mounted file system (statvfs).
struct STQVolumeSpace {
    uint64_t freeBytes = 0; // available to the caller
    uint64_t totalBytes = 0;
    uint32_t maxNameLength = 0;
    bool readOnly = false;
};

// Where the volume functions learn about mounts and devices. The system provider reads
// the kernel's mount table, udev, blkid, sysfs and statvfs; tests install a fake.
class CTQVolumeProvider {
public:
    virtual ~CTQVolumeProvider() = default;

    // The current mount table, in the kernel's order. Asked at every path lookup: a
    // provider keeps its table and gives the same one until the mounts change.
    virtual std::shared_ptr<const CTQMountTable> Mounts() = 0;
    virtual STQVolumeIds Ids(const STQMount& mount) = 0;
    virtual STQDeviceTraits Traits(const STQMount& mount) = 0;
    // False with errno set when the sizes cannot be read.
    virtual bool Space(const STQMount& mount, STQVolumeSpace& space) = 0;

    // The provider the volume functions use: the system provider unless one was installed.
    static std::shared_ptr<CTQVolumeProvider> Current();
    // Installs a provider (null restores the system provider).
    static void Install(std::shared_ptr<CTQVolumeProvider> provider);
};
