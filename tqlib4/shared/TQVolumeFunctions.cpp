#include "TQVolumeFunctions.h"

#include "CCITT32.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQSystemError.h"

#include <QDir>
#include <QSet>
#include <optional>

namespace {

bool IsOneOf(const QString& value, std::initializer_list<const char16_t*> list) {
    for (const char16_t* item : list)
        if (value == QStringView(item))
            return true;
    return false;
}

bool IsRemoteType(const QString& fsType) {
    return IsOneOf(fsType, {u"nfs", u"nfs4", u"cifs", u"smb3", u"smbfs", u"ncpfs", u"afs", u"9p",
                            u"ceph", u"glusterfs", u"lustre", u"davfs", u"fuse.sshfs",
                            u"fuse.rclone", u"fuse.davfs2", u"fuse.s3fs"});
}

bool IsVirtualType(const QString& fsType) {
    return IsOneOf(fsType, {u"proc",    u"sysfs",    u"devtmpfs",  u"devpts",      u"tmpfs",
                            u"ramfs",   u"cgroup",   u"cgroup2",   u"securityfs",  u"pstore",
                            u"bpf",     u"tracefs",  u"debugfs",   u"mqueue",      u"hugetlbfs",
                            u"fusectl", u"configfs", u"autofs",    u"binfmt_misc", u"rpc_pipefs",
                            u"nsfs",    u"efivarfs", u"selinuxfs", u"squashfs"});
}

bool IsWindowsSerialType(const QString& fsType) {
    return IsOneOf(fsType, {u"vfat", u"msdos", u"fat", u"exfat", u"ntfs", u"ntfs3"});
}

bool IsCaseInsensitiveType(const QString& fsType) {
    return IsWindowsSerialType(fsType) || fsType == u"iso9660";
}

// The Windows serial in a FAT ("1A2B-3C4D") or NTFS ("0123456789ABCDEF", whose lower
// 32 bits Windows shows) UUID.
std::optional<uint32_t> WindowsSerial(const QString& uuid) {
    QString hex = uuid;
    hex.remove(u'-');
    if (hex.size() < 8 || hex.size() > 16)
        return std::nullopt;
    bool ok = false;
    const uint32_t serial = hex.right(8).toUInt(&ok, 16);
    return ok ? std::optional<uint32_t>(serial) : std::nullopt;
}

uint32_t StableHash(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                  static_cast<uint32_t>(bytes.size()));
}

// The mount whose mount point is the path or its longest folder, the later of two mounts
// on the same point being the one on top; it keeps its table alive.
std::shared_ptr<const STQMount> FindMount(CTQVolumeProvider& provider, const QString& path) {
    if (IsWindowsStylePath(path))
        return nullptr;
    const QString full = GetFullPath(path);
    auto table = provider.Mounts();
    const STQMount* mount = table ? table->Find(full) : nullptr;
    return mount ? std::shared_ptr<const STQMount>(std::move(table), mount) : nullptr;
}

std::shared_ptr<const STQMount> FindMountOrFail(CTQVolumeProvider& provider, const QString& path) {
    auto mount = FindMount(provider, path);
    if (!mount)
        TQSystemError::SetLast(TQSystemError::PathNotFound);
    return mount;
}

bool ReadSpace(const QString& path, STQVolumeSpace& space) {
    const auto provider = CTQVolumeProvider::Current();
    const auto mount = FindMountOrFail(*provider, path);
    return mount && provider->Space(*mount, space);
}

QString FileSystemName(const STQMount& mount, const STQVolumeIds& ids) {
    return ids.fsType.isEmpty() ? mount.fsType : ids.fsType;
}

} // namespace

QString MountPointOf(const QString& path) {
    const auto mount = FindMount(*CTQVolumeProvider::Current(), path);
    return mount ? mount->mountPoint : QString();
}

bool GetDriveList(QStringList& drives) {
    drives.clear();
    QSet<QString> seen;
    for (const STQMount& m : *CTQVolumeProvider::Current()->Mounts()) {
        if (m.root != u"/" || IsVirtualType(m.fsType) || seen.contains(m.mountPoint))
            continue;
        seen.insert(m.mountPoint);
        drives.append(m.mountPoint);
    }
    return true;
}

uint32_t DriveTypeOf(const STQMount& mount, const STQDeviceTraits& traits) {
    if (IsRemoteType(mount.fsType))
        return TQDriveType::Remote;
    if (mount.fsType == u"tmpfs" || mount.fsType == u"ramfs")
        return TQDriveType::RamDisk;
    if (traits.optical || mount.fsType == u"iso9660" || mount.fsType == u"udf")
        return TQDriveType::CdRom;
    return traits.removable ? TQDriveType::Removable : TQDriveType::Fixed;
}

uint32_t GetDriveTypeOfPath(const QString& path) {
    QString drive;
    SplitPathEx(path, &drive, nullptr, nullptr, nullptr);
    const auto provider = CTQVolumeProvider::Current();
    const auto mount = FindMount(*provider, drive);
    return mount ? DriveTypeOf(*mount, provider->Traits(*mount)) : TQDriveType::NoRootDir;
}

bool GetDriveMediaType(const QString& path, int& mediaType) {
    mediaType = TQMediaType::Unknown;
    const auto provider = CTQVolumeProvider::Current();
    const auto mount = FindMountOrFail(*provider, path);
    if (!mount)
        return false;
    const STQDeviceTraits traits = provider->Traits(*mount);
    if (!traits.blockDevice) {
        TQSystemError::SetLast(TQSystemError::FileNotFound);
        return false;
    }
    const bool removable = traits.removable || traits.optical;
    mediaType = removable ? TQMediaType::RemovableMedia : TQMediaType::FixedMedia;
    return true;
}

uint32_t VolumeSerialOf(const STQMount& mount, const STQVolumeIds& ids) {
    if (IsWindowsSerialType(FileSystemName(mount, ids)))
        if (const auto serial = WindowsSerial(ids.uuid))
            return *serial;
    if (!ids.uuid.isEmpty())
        return StableHash(ids.uuid.toLower());
    // No UUID: a network share is named by its source; memory and overlay file systems
    // share their source names, so their mount point tells them apart.
    return StableHash(IsRemoteType(mount.fsType) ? mount.source
                                                 : mount.source + u'\n' + mount.mountPoint);
}

bool GetVolumeInfo(const QString& path, SVolumeInfo& info) {
    info = SVolumeInfo();
    QString folder = path;
    AddTrailingSlash(folder);
    const auto provider = CTQVolumeProvider::Current();
    const auto mount = FindMountOrFail(*provider, folder);
    STQVolumeSpace space;
    if (!mount || !provider->Space(*mount, space))
        return false;
    const STQVolumeIds ids = provider->Ids(*mount);
    info.volumeLabel = ids.label;
    info.serialNumber = VolumeSerialOf(*mount, ids);
    info.maxComponentLength = space.maxNameLength;
    info.fileSystemName = FileSystemName(*mount, ids);
    info.fileSystemFlags = TQFsFlags::CasePreservedNames | TQFsFlags::UnicodeOnDisk;
    if (!IsCaseInsensitiveType(info.fileSystemName))
        info.fileSystemFlags |= TQFsFlags::CaseSensitiveSearch;
    if (space.readOnly)
        info.fileSystemFlags |= TQFsFlags::ReadOnlyVolume;
    return true;
}

bool GetFolderVolumeSerial(const QString& folder, uint32_t& serial) {
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (files.isEmpty())
        return false;
    const auto provider = CTQVolumeProvider::Current();
    const auto mount = FindMount(*provider, dir.absoluteFilePath(files.front()));
    if (!mount)
        return false;
    serial = VolumeSerialOf(*mount, provider->Ids(*mount));
    return true;
}

bool GetFreeDiskSpace(const QString& path, uint64_t& bytes) {
    STQVolumeSpace space;
    if (!ReadSpace(path, space))
        return false;
    bytes = space.freeBytes;
    return true;
}

bool GetDiskCapacity(const QString& path, uint64_t& bytes) {
    STQVolumeSpace space;
    if (!ReadSpace(path, space))
        return false;
    bytes = space.totalBytes;
    return true;
}
