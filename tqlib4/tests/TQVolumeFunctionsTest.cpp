/*
 * Tests the functions that tell which volume a path lies on and what that volume is like: type,
 * serial, label, size and free space. The TQVolumeFunctions tests install a fixed list of fake
 * volumes through a scoped guard, so their answers do not depend on the machine. The
 * CTQSystemVolumeProvider tests parse a sample mount table or ask the running system, and compare
 * with statvfs or with a second query. Paths are matched to a volume by mount point in both
 * groups.
 */
#include "TQVolumeFunctions.h"
#include "FakeVolumeProvider.h"
#include "TQFileSystem.h"
#include "TQPathFunctions.h"
#include "TQSystemError.h"
#include "SmallDisk.h"
#include "TQSystemVolumeProvider.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace {

using Volume = FakeVolumeProvider::Volume;

// One volume for each kind the functions tell apart, added to the disk and card that DiskAndCard
// supplies. The order matters: the drive list test expects the mount points in the order they are
// pushed here.
std::vector<Volume> EveryKindOfDrive() {
    auto volumes = FakeVolumeProvider::DiskAndCard();
    volumes.push_back(
        FakeVolumeProvider::Make({u"/mnt/nas"_qs, u"/"_qs, u"nfs4"_qs, u"nas:/photos"_qs, 0, 51}));
    volumes.push_back(FakeVolumeProvider::Make(
        {u"/media/u/DVD"_qs, u"/"_qs, u"iso9660"_qs, u"/dev/sr0"_qs, 11, 0},
        {u"DVD"_qs, u"2011-03-04-05-06-07-00"_qs, u"iso9660"_qs}, {true, true, true}));
    volumes.push_back(
        FakeVolumeProvider::Make({u"/mnt/usbdisk"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sdc1"_qs, 8, 33},
                                 {}, {true, true, false}));
    volumes.push_back(
        FakeVolumeProvider::Make({u"/run"_qs, u"/"_qs, u"tmpfs"_qs, u"tmpfs"_qs, 0, 24}));
    volumes.push_back(
        FakeVolumeProvider::Make({u"/proc"_qs, u"/"_qs, u"proc"_qs, u"proc"_qs, 0, 21}));
    volumes.push_back(FakeVolumeProvider::Make(
        {u"/mnt/win"_qs, u"/"_qs, u"fuseblk"_qs, u"/dev/sda3"_qs, 8, 3},
        {u"Windows"_qs, u"0123456789ABCDEF"_qs, u"ntfs"_qs}, {true, false, false}));
    // A folder of the disk mounted a second time elsewhere: not a drive of its own.
    volumes.push_back(FakeVolumeProvider::Make(
        {u"/srv/photos"_qs, u"/home/u/photos"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1}));
    return volumes;
}

} // namespace

TEST(TQVolumeFunctions, DriveTypesFromTheProvider) {
    // The guard has a name so that it lives to the end of the test; an unnamed one would be
    // destroyed at the end of this statement.
    const auto guard = FakeVolumeProvider::Scoped(EveryKindOfDrive());
    const struct {
        const char16_t* path;
        uint32_t type;
    } cases[] = {
        {u"/home/u/a.jpg", TQDriveType::Fixed},
        {u"/media/u/CARD/DCIM/a.jpg", TQDriveType::Removable},
        {u"/mnt/nas/2020/a.jpg", TQDriveType::Remote},
        {u"/media/u/DVD/a.jpg", TQDriveType::CdRom},
        {u"/mnt/usbdisk/a.jpg", TQDriveType::Removable},
        {u"/run/a", TQDriveType::RamDisk},
        {u"C:\\a.jpg", TQDriveType::NoRootDir},
        {u"\\\\srv\\share\\a.jpg", TQDriveType::NoRootDir},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDriveTypeOfPath(QString::fromUtf16(c.path)), c.type)
            << QString::fromUtf16(c.path).toStdString();

    // Starting at -1 shows that each call really writes its output. On failure the output is set
    // to Unknown instead of keeping the FixedMedia of the call before.
    int media = -1;
    EXPECT_TRUE(GetDriveMediaType(u"/media/u/CARD/x"_qs, media));
    EXPECT_EQ(media, TQMediaType::RemovableMedia);
    EXPECT_TRUE(GetDriveMediaType(u"/home/u"_qs, media));
    EXPECT_EQ(media, TQMediaType::FixedMedia);
    EXPECT_FALSE(GetDriveMediaType(u"/mnt/nas/x"_qs, media));
    EXPECT_EQ(media, TQMediaType::Unknown);
}

TEST(TQVolumeFunctions, SerialsMatchWindowsForFatAndNtfsAndAreStableElsewhere) {
    const auto guard = FakeVolumeProvider::Scoped(EveryKindOfDrive());
    SVolumeInfo info;
    ASSERT_TRUE(GetVolumeInfo(u"/media/u/CARD/DCIM"_qs, info));
    EXPECT_EQ(info.serialNumber, 0x1A2B3C4Du);
    EXPECT_EQ(info.volumeLabel, u"CARD"_qs);
    EXPECT_EQ(info.fileSystemName, u"vfat"_qs);
    EXPECT_EQ(info.maxComponentLength, 255u);
    // The case flag is clear for vfat and must be set for the ext4 system disk further down.
    EXPECT_EQ(info.fileSystemFlags & TQFsFlags::CaseSensitiveSearch, 0u);

    ASSERT_TRUE(GetVolumeInfo(u"/mnt/win/Users"_qs, info));
    // The serial of an NTFS volume is the low 32 bits of its 64-bit identifier: 0123456789ABCDEF
    // gives 89ABCDEF.
    EXPECT_EQ(info.serialNumber, 0x89ABCDEFu);
    EXPECT_EQ(info.fileSystemName, u"ntfs"_qs);

    ASSERT_TRUE(GetVolumeInfo(u"/home/u"_qs, info));
    EXPECT_EQ(info.volumeLabel, u"system"_qs);
    EXPECT_NE(info.fileSystemFlags & TQFsFlags::CaseSensitiveSearch, 0u);
    // Kept in a variable to be compared with the serial of a second mount below.
    const uint32_t rootSerial = info.serialNumber;
    EXPECT_NE(rootSerial, 0u);

    // Derived from the UUID alone: the same however the UUID is spelt or where mounted.
    STQMount elsewhere{u"/mnt/other"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sdz9"_qs, 8, 99};
    EXPECT_EQ(VolumeSerialOf(elsewhere,
                             {QString(), u"3F2C0D4E-81A7-4F55-9B1E-0C6A1D2E3F40"_qs, u"ext4"_qs}),
              rootSerial);
    // No UUID: a share is known by its source, other file systems also by their mount point.
    const STQMount nas{u"/mnt/nas"_qs, u"/"_qs, u"nfs4"_qs, u"nas:/photos"_qs, 0, 51};
    // Only the mount point differs between the two, so equal serials show that it plays no part
    // for a share.
    STQMount nasAgain = nas;
    nasAgain.mountPoint = u"/media/nas"_qs;
    EXPECT_EQ(VolumeSerialOf(nas, {}), VolumeSerialOf(nasAgain, {}));
    const STQMount tmpA{u"/run"_qs, u"/"_qs, u"tmpfs"_qs, u"tmpfs"_qs, 0, 24};
    STQMount tmpB = tmpA;
    tmpB.mountPoint = u"/dev/shm"_qs;
    // Every tmpfs here has the same source text, "tmpfs", so without the mount point /run and
    // /dev/shm would get the same serial.
    EXPECT_NE(VolumeSerialOf(tmpA, {}), VolumeSerialOf(tmpB, {}));
}

TEST(TQVolumeFunctions, DriveListHoldsTheMountPointsOfRealFileSystems) {
    const auto guard = FakeVolumeProvider::Scoped(EveryKindOfDrive());
    QStringList drives{u"stale"_qs};
    ASSERT_TRUE(GetDriveList(drives));
    // The list is replaced, not appended to, so "stale" is gone. /run and /proc are left out as
    // they hold no stored files, and /srv/photos is left out because its root is a folder of a
    // disk already listed. The network share and the DVD stay in.
    EXPECT_EQ(drives, (QStringList{u"/"_qs, u"/media/u/CARD"_qs, u"/mnt/nas"_qs, u"/media/u/DVD"_qs,
                                   u"/mnt/usbdisk"_qs, u"/mnt/win"_qs}));
}

TEST(TQVolumeFunctions, FreeSpaceAcceptsTheDriveThatSplitPathGives) {
    const auto guard = FakeVolumeProvider::Scoped(EveryKindOfDrive());
    QString drive;
    CTQFileSystem::SplitPath(u"/media/u/CARD/DCIM/a.jpg"_qs, &drive, nullptr, nullptr, nullptr);
    // The drive part ends in a slash while the mount point has none; the space functions must take
    // it in this form.
    EXPECT_EQ(drive, u"/media/u/CARD/"_qs);
    uint64_t bytes = 0;
    EXPECT_TRUE(CTQFileSystem::GetFreeDiskSpace(drive, bytes));
    EXPECT_EQ(bytes, 700u);
    EXPECT_TRUE(GetDiskCapacity(drive, bytes));
    EXPECT_EQ(bytes, 8000u);
    // A folder not made yet lies on the volume all the same.
    EXPECT_TRUE(GetFreeDiskSpace(u"/home/u/new/folder"_qs, bytes));
    EXPECT_EQ(bytes, 1000u);
    // A path on no volume fails with PathNotFound rather than reporting the root volume's space.
    EXPECT_FALSE(GetFreeDiskSpace(u"C:\\"_qs, bytes));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::PathNotFound);
}

TEST(TQVolumeFunctions, MountPointIsTheLongestHoldingPrefix) {
    const auto guard = FakeVolumeProvider::Scoped(EveryKindOfDrive());
    EXPECT_EQ(MountPointOf(u"/media/u/CARD"_qs), u"/media/u/CARD"_qs);
    // Dot segments are resolved before the match: CARD/x/../y stays on the card, while
    // CARD/../DVD/z ends up on the DVD.
    EXPECT_EQ(MountPointOf(u"/media/u/CARD/x/../y"_qs), u"/media/u/CARD"_qs);
    // The match goes by whole path components. CARDS begins with the letters of CARD but is a
    // different folder, so the root holds it.
    EXPECT_EQ(MountPointOf(u"/media/u/CARDS"_qs), u"/"_qs);
    EXPECT_EQ(MountPointOf(u"/media/u/CARD/../DVD/z"_qs), u"/media/u/DVD"_qs);
    EXPECT_EQ(MountPointOf(u"C:\\x"_qs), QString());
}

TEST(CTQSystemVolumeProvider, ParsesTheKernelMountTable) {
    // In each line the third field is major:minor, followed by the root inside the file system and
    // the mount point. A varying number of optional fields comes next, none in the first line and
    // two in the third, so the type and source can be found only after the lone dash. Blanks and
    // backslashes in paths are written in octal: \040 is a space and \134 a backslash.
    const QByteArray text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "90 28 8:17 / /media/u/My\\040Card rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw\n"
        "91 28 8:1 /home/u/a\\134b /srv/x rw - ext4 /dev/sda1 rw\n"
        "broken line\n";
    const auto mounts = CTQSystemVolumeProvider::ParseMountInfo(text);
    // Five lines go in and four mounts come out; the malformed one is skipped without spoiling the
    // rest.
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].mountPoint, u"/proc"_qs);
    EXPECT_EQ(mounts[1].fsType, u"ext4"_qs);
    EXPECT_EQ(mounts[1].major, 254u);
    EXPECT_EQ(mounts[2].mountPoint, u"/media/u/My Card"_qs);
    EXPECT_EQ(mounts[2].fsType, u"vfat"_qs);
    EXPECT_EQ(mounts[2].source, u"/dev/sdb1"_qs);
    EXPECT_EQ(mounts[2].minor, 17u);
    EXPECT_EQ(mounts[3].root, u"/home/u/a\\b"_qs);
}

TEST(CTQSystemVolumeProvider, SamePathGivesTheSameLabelAndSerialEveryTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SVolumeInfo first, second, fresh;
    ASSERT_TRUE(GetVolumeInfo(dir.path(), first));
    ASSERT_TRUE(GetVolumeInfo(dir.path(), second));
    // A provider that has seen nothing yet derives the same values.
    CTQVolumeProvider::Install(std::make_shared<CTQSystemVolumeProvider>());
    // The result is only stored here and asserted after Install(nullptr), because a failing ASSERT
    // returns at once and would leave this provider installed for later tests.
    const bool freshOk = GetVolumeInfo(dir.path(), fresh);
    CTQVolumeProvider::Install(nullptr);
    ASSERT_TRUE(freshOk);
    for (const SVolumeInfo* info : {&second, &fresh}) {
        EXPECT_EQ(info->volumeLabel, first.volumeLabel);
        EXPECT_EQ(info->serialNumber, first.serialNumber);
        EXPECT_EQ(info->fileSystemName, first.fileSystemName);
    }
    EXPECT_NE(first.serialNumber, 0u);
    EXPECT_FALSE(first.fileSystemName.isEmpty());
    EXPECT_EQ(MountPointOf(u"/proc/self/status"_qs), u"/proc"_qs);
}

TEST(CTQSystemVolumeProvider, FreeSpaceOfTheDriveOfARealPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString drive;
    // The file x.jpg does not exist and need not, as splitting works on the text of the path.
    CTQFileSystem::SplitPath(dir.filePath(u"x.jpg"_qs), &drive, nullptr, nullptr, nullptr);
    ASSERT_TRUE(drive.endsWith(u'/'));
    uint64_t free = 0;
    uint64_t total = 0;
    ASSERT_TRUE(CTQFileSystem::GetFreeDiskSpace(drive, free));
    ASSERT_TRUE(GetDiskCapacity(dir.path(), total));
    struct statvfs st;
    ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &st), 0);
    // The total size is steady and can be compared exactly. Free space may change between two
    // calls, so it is only checked to lie above zero and not above the total.
    EXPECT_EQ(total, uint64_t(st.f_blocks) * st.f_frsize);
    EXPECT_GT(free, 0u);
    EXPECT_LE(free, total);
    QStringList drives;
    ASSERT_TRUE(GetDriveList(drives));
    EXPECT_TRUE(drives.contains(u"/"_qs));
    EXPECT_FALSE(drives.contains(u"/proc"_qs));
}

TEST(CTQSystemVolumeProvider, AChildWithItsOwnMountSeesItsMountAndItsSpace) {
    // The parent has read the mount table before the child mounts a small disk of its own.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This call is what makes the parent read the mount table; without it the child could not
    // inherit an outdated one.
    ASSERT_FALSE(MountPointOf(dir.path()).isEmpty());
    RUN_ON_SMALL_DISK(dir.path(), "8m", [&] {
        EXPECT_EQ(MountPointOf(dir.filePath(u"x.jpg"_qs)), dir.path());
        uint64_t total = 0;
        ASSERT_TRUE(GetDiskCapacity(dir.path(), total));
        // The size "8m" is 8 * 1024 * 1024 = 8388608 bytes, so a larger number would mean that the
        // parent's volume was measured.
        EXPECT_EQ(total, 8u * 1024 * 1024);
        SmallDisk::Fill(dir.path());
        // Starts at 1 so that the expected 0 can come only from the call.
        uint64_t free = 1;
        ASSERT_TRUE(GetFreeDiskSpace(dir.path(), free));
        EXPECT_EQ(free, 0u);
    });
}
