#pragma once

#include "TQVolumeProvider.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Volumes and drives. The mount point holding a path plays the part of its drive; the
// facts come from CTQVolumeProvider::Current(). Stored Windows-style paths name no local
// volume: the functions fail for them (drive type "no root folder").

struct SVolumeInfo {
    QString volumeLabel;
    uint32_t serialNumber = 0;
    uint32_t maxComponentLength = 0;
    uint32_t fileSystemFlags = 0;
    QString fileSystemName;
};

// Drive types as the system stores and shows them.
namespace TQDriveType {
constexpr uint32_t Unknown = 0;
constexpr uint32_t NoRootDir = 1;
constexpr uint32_t Removable = 2;
constexpr uint32_t Fixed = 3;
constexpr uint32_t Remote = 4;
constexpr uint32_t CdRom = 5;
constexpr uint32_t RamDisk = 6;
} // namespace TQDriveType

namespace TQMediaType {
constexpr int Unknown = 0;
constexpr int RemovableMedia = 11;
constexpr int FixedMedia = 12;
} // namespace TQMediaType

// File-system flags of SVolumeInfo.
namespace TQFsFlags {
constexpr uint32_t CaseSensitiveSearch = 0x1;
constexpr uint32_t CasePreservedNames = 0x2;
constexpr uint32_t UnicodeOnDisk = 0x4;
constexpr uint32_t ReadOnlyVolume = 0x80000;
} // namespace TQFsFlags

// The mount point of the file system that holds the full path (the longest mount point
// that is the path or one of its folders), without a closing '/' unless it is "/";
// empty for a path that is not a local absolute path.
QString MountPointOf(const QString& path);

// The mount points of real file systems (whole file systems, no kernel or memory ones).
bool GetDriveList(QStringList& drives);
uint32_t GetDriveTypeOfPath(const QString& path);
// RemovableMedia or FixedMedia; true when a block device lies under the path's volume.
bool GetDriveMediaType(const QString& path, int& mediaType);
bool GetVolumeInfo(const QString& path, SVolumeInfo& info);
// The serial of the volume holding the first file (not folder) in the folder.
bool GetFolderVolumeSerial(const QString& folder, uint32_t& serial);
// Free bytes available to the caller, and the total size, of the volume holding the path
// (a drive as SplitPathEx gives it, any path on the volume, or one not yet created).
bool GetFreeDiskSpace(const QString& path, uint64_t& bytes);
bool GetDiskCapacity(const QString& path, uint64_t& bytes);

// The 32-bit serial of a volume: the FAT, exFAT or NTFS serial that Windows shows for
// those ("1A2B-3C4D" gives 0x1A2B3C4D); for other file systems a stable value derived
// from the UUID, or from the mount's source where there is no UUID.
uint32_t VolumeSerialOf(const STQMount& mount, const STQVolumeIds& ids);
uint32_t DriveTypeOf(const STQMount& mount, const STQDeviceTraits& traits);
