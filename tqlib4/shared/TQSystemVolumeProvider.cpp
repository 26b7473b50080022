/*
 * Describes the mounted volumes from the kernel's mount table, udev, blkid, sysfs and statvfs. The
 * parsed table and the ids and traits found so far are kept under one mutex; Mounts, Ids and
 * Traits each call RefreshLocked first, which drops all three when the source reports a change.
 * Callers share a constant table, so one they still hold outlives its replacement. Space uses none
 * of this state and asks the system at each call.
 */
#include "TQSystemVolumeProvider.h"

#include "TQFileFunctions.h"
#include "TQKernelMountInfo.h"

#include <QFile>
#include <QFileInfo>
#include <blkid.h>
#include <cctype>
#include <cstdlib>
#include <libudev.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace {

// Undoes the octal escapes (\040 space, \011 tab, \012 newline, \134 backslash) the
// kernel writes into the fields of a mount table.
QString DecodeField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype k) { return field[k] >= '0' && field[k] <= '7'; };
        // The length is checked before isOctal reads ahead. "\134" gives 1 * 64 + 3 * 8 + 4 = 92,
        // a backslash; a backslash without three octal digits behind it is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) &&
            isOctal(i + 3)) {
            out.append(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0')));
            // With the loop's own step this passes the whole escape, so a decoded backslash is
            // never taken for the start of another one.
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    // Decoded only once all bytes are together, since one character of a name may span several of
    // them.
    return QFile::decodeName(out);
}

// A file that cannot be read gives an empty array, which callers see as a value that does not
// match. Trimming removes the newline at the end of a sysfs value.
QByteArray ReadSysfs(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// The block device under a mount: its device number, or the device its source names
// (file systems such as btrfs report an anonymous device number).
dev_t DeviceOf(const STQMount& mount) {
    if (mount.major != 0)
        return makedev(mount.major, mount.minor);
    struct stat st;
    // stat follows links, so a /dev/mapper name leads to its device. st_rdev is the device the
    // node stands for; st_dev would be the file system holding the node.
    if (mount.source.startsWith(u"/dev/") &&
        ::stat(LocalPath(mount.source).constData(), &st) == 0 && S_ISBLK(st.st_mode))
        return st.st_rdev;
    return 0;
}

// udev keeps labels with unsafe characters as "\x20" escapes in ID_FS_LABEL_ENC.
QString DecodeUdevText(const char* text) {
    QByteArray out;
    for (const char* p = text; *p; ++p) {
        // The tests run from left to right and stop at the closing zero, so a cut-off escape at
        // the end is not read past. "\x20" gives 32, a blank.
        if (p[0] == '\\' && p[1] == 'x' && std::isxdigit(static_cast<unsigned char>(p[2])) &&
            std::isxdigit(static_cast<unsigned char>(p[3]))) {
            out.append(
                static_cast<char>(std::strtol(QByteArray(p + 2, 2).constData(), nullptr, 16)));
            p += 3;
        } else {
            out.append(*p);
        }
    }
    return QString::fromUtf8(out);
}

// Reads udev's database and not the disk, so it needs no right to open the device. Properties that
// are not set give empty strings.
STQVolumeIds IdsFromUdev(dev_t device) {
    STQVolumeIds ids;
    const std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), udev_unref);
    if (!context)
        return ids;
    const std::unique_ptr<udev_device, decltype(&udev_device_unref)> dev(
        udev_device_new_from_devnum(context.get(), 'b', device), udev_device_unref);
    if (!dev)
        return ids;
    const auto property = [&](const char* key) {
        const char* value = udev_device_get_property_value(dev.get(), key);
        return value ? DecodeUdevText(value) : QString();
    };
    ids.label = property("ID_FS_LABEL_ENC");
    ids.uuid = property("ID_FS_UUID");
    ids.fsType = property("ID_FS_TYPE");
    return ids;
}

// Reads the superblock from the device itself, so a user who may not open it gets empty ids.
STQVolumeIds IdsFromBlkid(dev_t device) {
    STQVolumeIds ids;
    const std::unique_ptr<char, decltype(&std::free)> name(blkid_devno_to_devname(device),
                                                           std::free);
    if (!name)
        return ids;
    const std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(name.get()), blkid_free_probe);
    if (!probe)
        return ids;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(),
                                      BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    // Zero alone means one clear result; nothing found, several conflicting signatures and errors
    // all leave the ids empty.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return ids;
    // The text belongs to the probe, so it is copied into a QString while the probe still exists.
    const auto value = [&](const char* key) {
        const char* text = nullptr;
        return blkid_probe_lookup_value(probe.get(), key, &text, nullptr) == 0 && text
                   ? QString::fromUtf8(text)
                   : QString();
    };
    ids.label = value("LABEL");
    ids.uuid = value("UUID");
    ids.fsType = value("TYPE");
    return ids;
}

STQDeviceTraits TraitsFromSysfs(const STQMount& mount) {
    STQDeviceTraits traits;
    const dev_t device = DeviceOf(mount);
    if (device == 0)
        return traits;
    const QFileInfo node(
        QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device)));
    // Follows the link to the device's real folder, whose parent is the disk in the case of a
    // partition: for 8:1 this may end in "sda/sda1". Empty if sysfs does not know the number.
    const QString sysPath = node.canonicalFilePath();
    if (sysPath.isEmpty())
        return traits;
    traits.blockDevice = true;
    // A partition's traits are those of the disk holding it.
    const QString disk =
        QFileInfo::exists(sysPath + u"/partition"_qs) ? QFileInfo(sysPath).path() : sysPath;
    traits.removable = ReadSysfs(disk + u"/removable"_qs) == "1";
    traits.optical =
        QFileInfo(disk).fileName().startsWith(u"sr") || ReadSysfs(disk + u"/device/type"_qs) == "5";
    return traits;
}

} // namespace

CTQSystemVolumeProvider::CTQSystemVolumeProvider()
    : CTQSystemVolumeProvider(std::make_unique<CTQKernelMountInfo>()) {}

CTQSystemVolumeProvider::CTQSystemVolumeProvider(std::unique_ptr<CTQMountInfoSource> source)
    : m_source(std::move(source)) {}

// The caller must hold m_mutex. The table is first read here, not in the constructor.
void CTQSystemVolumeProvider::RefreshLocked() {
    // Asked first, so that a change made while the text is read is seen at the next call.
    const bool changed = m_source->Changed();
    if (m_mounts && !changed)
        return;
    m_mounts = std::make_shared<const CTQMountTable>(ParseMountInfo(m_source->Read()));
    // After a change a mount point may hold another volume and a device number may belong to
    // another disk, so neither cache can be kept.
    m_ids.clear();
    m_traits.clear();
}

std::shared_ptr<const CTQMountTable> CTQSystemVolumeProvider::Mounts() {
    const std::lock_guard lock(m_mutex);
    RefreshLocked();
    return m_mounts;
}

STQVolumeIds CTQSystemVolumeProvider::Ids(const STQMount& mount) {
    const std::lock_guard lock(m_mutex);
    RefreshLocked();
    if (const auto it = m_ids.find(mount.mountPoint); it != m_ids.end())
        return it->second;
    STQVolumeIds ids;
    if (const dev_t device = DeviceOf(mount); device != 0) {
        ids = IdsFromUdev(device);
        // The probe opens the device, so it is used only where udev knows neither a uuid nor a
        // label.
        if (ids.uuid.isEmpty() && ids.label.isEmpty())
            ids = IdsFromBlkid(device);
    }
    // Empty ids are stored too, so a volume without any is not probed again until the mount table
    // changes.
    m_ids.emplace(mount.mountPoint, ids);
    return ids;
}

STQDeviceTraits CTQSystemVolumeProvider::Traits(const STQMount& mount) {
    const std::lock_guard lock(m_mutex);
    // The source belongs in the key because DeviceOf goes by it when the major number is 0.
    RefreshLocked();
    // The traits follow from the device alone, which these name.
    auto key = std::make_tuple(mount.major, mount.minor, mount.source);
    if (const auto it = m_traits.find(key); it != m_traits.end())
        return it->second;
    const STQDeviceTraits traits = TraitsFromSysfs(mount);
    m_traits.emplace(std::move(key), traits);
    return traits;
}

bool CTQSystemVolumeProvider::Space(const STQMount& mount, STQVolumeSpace& space) {
    struct statvfs st;
    if (::statvfs(LocalPath(mount.mountPoint).constData(), &st) != 0)
        return false;
    // f_bavail leaves out the blocks reserved for root. The cast comes before the product, which
    // may need more than 32 bits: 2,000,000 blocks of 4096 bytes are 8,192,000,000.
    space.freeBytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    space.totalBytes = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
    space.maxNameLength = static_cast<uint32_t>(st.f_namemax);
    space.readOnly = (st.f_flag & ST_RDONLY) != 0;
    return true;
}

// Keeps the order of the lines, on which CTQMountTable relies: of two mounts at one point, the
// later one counts. Lines are split before DecodeField runs, as a decoded blank would look like a
// field's end.
std::vector<STQMount> CTQSystemVolumeProvider::ParseMountInfo(const QByteArray& text) {
    std::vector<STQMount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // Six fixed fields precede the optional ones, so the dash is at index 6 or later. In "36
        // 35 8:1 / /data rw shared:1 - ext4 /dev/sda1 rw" it is at 7, the type at 8 and the source
        // at 9. The empty piece after the last newline is skipped here as well.
        if (fields.size() < 5 || dash < 6 || dash + 2 >= fields.size())
            continue;
        STQMount m;
        const QList<QByteArray> device = fields[2].split(':');
        if (device.size() == 2) {
            m.major = device[0].toUInt();
            m.minor = device[1].toUInt();
        }
        m.root = DecodeField(fields[3]);
        m.mountPoint = DecodeField(fields[4]);
        m.fsType = DecodeField(fields[dash + 1]);
        m.source = DecodeField(fields[dash + 2]);
        mounts.push_back(std::move(m));
    }
    return mounts;
}
