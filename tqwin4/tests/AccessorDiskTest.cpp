/*
 * Checks what the accessor tells about files, folders, volumes and icons against real entries made
 * below the test's temporary folder. The volumes are fakes mounted on subfolders of it, so a label
 * or drive type comes from the installed volume, while size, mode and time come from the real
 * disk. Calling Install again swaps the volumes in mid-test, and a drive type the accessor has
 * remembered survives that until it is told of a device change. Two tests alter settings of the
 * whole process, the working folder and the icon theme, and put them back at their end.
 */
#include "AccessorFixture.h"
#include "TQFileFunctions.h"
#include "TQSystemMessages.h"

#include <QFile>
#include <QIcon>
#include <QImage>

namespace {

using AccessorDiskTest = AccessorTest;

TEST_F(AccessorDiskTest, FindDataOfFilesAndFolders) {
    const QString file = Path(u"fixed/a.jpg");
    WriteFile(file, QByteArray(1234, 'x'));
    SetTime(file, 1700000000);
    const QString locked = Path(u"fixed/locked.jpg");
    WriteFile(locked, "x");
    Chmod(locked, 0444);

    // The write time is expected as two 32-bit halves of one count: 1700000000 + 11644473600 =
    // 13344473600 seconds, times 10000000 gives 133444736000000000, too large for a single half.
    CTQFileSystemAccessor::FSAFileInfo info;
    ASSERT_TRUE(Fsa().GetFileInformation(CTQURI(file, false), info));
    EXPECT_EQ(info.Attributes, STQFindData::AttrNormal);
    EXPECT_EQ(info.Size(), 1234u);
    EXPECT_EQ(info.FileName(), u"a.jpg");
    // 100 ns ticks since 1601.
    EXPECT_EQ((uint64_t(info.Write.High) << 32) | info.Write.Low,
              (uint64_t(1700000000) + 11644473600u) * 10000000u);
    ASSERT_TRUE(Fsa().GetFileInformation(CTQURI(locked, false), info));
    EXPECT_EQ(info.Attributes, STQFindData::AttrReadOnly);
    EXPECT_TRUE(Fsa().IsFileMutable(CTQURI(file, false)));
    EXPECT_FALSE(Fsa().IsFileMutable(CTQURI(locked, false)));

    const uint32_t folder = AddFolder(Path(u"fixed"), u"DATA"_qs, u"1"_qs);
    // The file is not created again, because AddFile would write one byte over a.jpg and the size
    // of 1234 expected below would no longer hold.
    const uint32_t oid = AddFile(folder, u"a.jpg"_qs, false);
    EXPECT_TRUE(Fsa().FileExists(oid));
    EXPECT_TRUE(Fsa().IsFileMutable(oid));
    // Until this call info holds the facts of locked.jpg, which is one byte long, so 1234 shows
    // that the lookup by oid filled it anew.
    ASSERT_TRUE(Fsa().GetFileInformation(oid, info));
    EXPECT_EQ(info.Size(), 1234u);
    EXPECT_FALSE(Fsa().FileExists(uint32_t(99999)));
}

TEST_F(AccessorDiskTest, FolderAttributesAndDates) {
    const QString plain = Path(u"card/Plain");
    const QString hidden = Path(u"card/.thumbs");
    const QString locked = Path(u"card/Locked");
    for (const QString& path : {plain, hidden, locked})
        ASSERT_TRUE(QDir().mkpath(path));
    Chmod(locked, 0555);
    // The time is set once the folder exists and nothing is put into it afterwards, as a new entry
    // would move its modification time.
    SetTime(plain, 1600000000);
    const auto folder = [](const QString& path) { return CTQURI(path, true); };

    EXPECT_TRUE(Fsa().FolderExists(folder(plain)));
    EXPECT_FALSE(Fsa().FolderExists(folder(Path(u"card/none"))));
    // The folder flag of the address counts as well as the path: an existing folder addressed as a
    // file is found neither as a folder nor as a file.
    EXPECT_FALSE(Fsa().FolderExists(CTQURI(plain, false)));
    EXPECT_FALSE(Fsa().FileExists(CTQURI(plain, false)));
    EXPECT_FALSE(Fsa().IsFolderHiddenOrSystem(folder(plain)));
    // A leading dot in the name is what makes a folder hidden here.
    EXPECT_TRUE(Fsa().IsFolderHiddenOrSystem(folder(hidden)));
    EXPECT_FALSE(Fsa().IsFolderReadOnly(folder(plain)));
    EXPECT_TRUE(Fsa().IsFolderReadOnly(folder(locked)));
    EXPECT_FALSE(Fsa().IsFolderOffline(folder(plain)));
    int64_t time = 0;
    ASSERT_TRUE(Fsa().GetFolderDateTime(folder(plain), time));
    EXPECT_EQ(time, 1600000000);
    EXPECT_FALSE(Fsa().GetFolderDateTime(folder(Path(u"card/none")), time));
}

TEST_F(AccessorDiskTest, MediaInfoAndDriveTypes) {
    const struct {
        const char16_t* path;
        bool ok;
        QString label;
        uint32_t driveType;
    } cases[] = {
        {u"card/x", true, u"CARD"_qs, TQDriveType::Removable},
        {u"fixed/x", true, u"DATA"_qs, TQDriveType::Fixed},
        {u"dvd/x", true, u""_qs, TQDriveType::CdRom},
        {u"nas/x", true, u""_qs, TQDriveType::Remote},
    };
    for (const auto& c : cases) {
        // The markers prove that a successful call writes both values, even an empty label as for
        // the DVD and the share. Labels come back in upper case, so the volume's Card is expected
        // as CARD.
        QString label = u"unchanged"_qs, serial = u"unchanged"_qs;
        const CTQURI uri(Path(c.path), true);
        ASSERT_EQ(Fsa().GetFolderMediaInfo(uri, label, serial), c.ok);
        EXPECT_EQ(label, c.label);
        SVolumeInfo info;
        ASSERT_TRUE(GetVolumeInfo(Path(c.path), info));
        // The serial is handed out as decimal text: the card's 1A2B-3C4D read as 0x1A2B3C4D is
        // 439041101.
        EXPECT_EQ(serial, QString::number(info.serialNumber));
        EXPECT_EQ(Fsa().GetDriveTypeW(uri), c.driveType);
    }
    QString label = u"unchanged"_qs, serial = u"unchanged"_qs;
    // With the card unreadable the call fails, and a failing call must leave label and serial as
    // the caller passed them.
    Install(u"card"_qs);
    EXPECT_FALSE(Fsa().GetFolderMediaInfo(CTQURI(Path(u"card/x"), true), label, serial));
    EXPECT_FALSE(Fsa().GetFolderMediaInfo(CTQURI(u"ftp://host/x/"_qs, true), label, serial));
    EXPECT_EQ(label, u"unchanged"_qs);
    EXPECT_EQ(serial, u"unchanged"_qs);

    // Drive types stay until a device change.
    Install({}, true, false);
    // The card now tells its medium as fixed, but the loop above has already asked for its type,
    // so the remembered Removable is still the answer.
    EXPECT_EQ(Fsa().GetDriveTypeW(Path(u"card/x")), TQDriveType::Removable);
    Fsa().OnDeviceChangeEvent();
    EXPECT_EQ(Fsa().GetDriveTypeW(Path(u"card/x")), TQDriveType::Fixed);
    // A pulled card leaves its folders on the disk below its mount point.
    Install({}, false);
    EXPECT_EQ(Fsa().GetDriveTypeW(Path(u"card/x")), TQDriveType::Fixed);
    EXPECT_EQ(Fsa().GetDriveTypeW(u"C:\\x"_qs), TQDriveType::NoRootDir);
}

// Other protocols touch no disk; a stored Windows path names no local file even where a
// file of that very name lies in the working folder.
TEST_F(AccessorDiskTest, AddressesThatNameNoLocalFile) {
    // A backslash is an ordinary character in a Linux file name, so this makes one file with that
    // whole name directly in the test's folder, and the next line a folder in the same way.
    WriteFile(Path(u"C:\\Photos\\a.jpg"), "x");
    ASSERT_TRUE(QDir().mkpath(Path(u"C:\\Photos")));
    QString previous;
    ASSERT_TRUE(GetCurrentFolder(previous));
    // A relative lookup of the Windows path would now find these entries. The working folder
    // belongs to the whole process, and the loop uses only EXPECT checks so that a failed one
    // still reaches the line that restores it.
    ASSERT_TRUE(SetCurrentFolder(m_dir.Folder()));
    CTQFileSystemAccessor::FSAFileInfo info;
    int64_t time = 0;
    for (const QString& text : {u"ftp://host/Photos/a.jpg"_qs, u"http://host/Photos/a.jpg"_qs,
                                u"C:\\Photos\\a.jpg"_qs}) {
        const CTQURI file(text, false);
        const CTQURI folder(file.URIPath(), true);
        EXPECT_FALSE(Fsa().FileExists(file)) << text.toStdString();
        EXPECT_FALSE(Fsa().IsFileMutable(file));
        EXPECT_FALSE(Fsa().GetFileInformation(file, info));
        EXPECT_FALSE(Fsa().FolderExists(folder));
        EXPECT_FALSE(Fsa().IsFolderReadOnly(folder));
        EXPECT_FALSE(Fsa().IsFolderHiddenOrSystem(folder));
        EXPECT_FALSE(Fsa().GetFolderDateTime(folder, time));
    }
    ASSERT_TRUE(SetCurrentFolder(previous));
}

TEST_F(AccessorDiskTest, FailingCallsKeepTheCodeAndLogTheSystemText) {
    EXPECT_FALSE(Fsa().IsFileMutable(CTQURI(Path(u"fixed/none.jpg"), false)));
    EXPECT_EQ(Fsa().GetLastError(), 2u);
    // With an empty system text the log check below would be satisfied by the prefix alone.
    ASSERT_FALSE(GetSystemErrorText(2).isEmpty());
    EXPECT_TRUE(LogText().contains(u"TQFILESYS "_qs + GetSystemErrorText(2)));
    // A call that succeeds sets the last error back to 0, so the code must be read before the next
    // call.
    EXPECT_TRUE(Fsa().FolderExists(CTQURI(Path(u"fixed"), true)));
    EXPECT_EQ(Fsa().GetLastError(), 0u);
}

TEST_F(AccessorDiskTest, FolderPropertiesFromDisk) {
    const uint32_t card = AddFolder(Path(u"card"), u"CARD"_qs, u"439041101"_qs);
    ASSERT_TRUE(QDir().mkpath(Path(u"card/DCIM")));
    SetTime(Path(u"card/DCIM"), 1500000000);
    CTQFolder folder;
    // The trailing slash makes no difference to the resulting address. The parent is found because
    // the card's own folder was added to the catalog first.
    ASSERT_TRUE(m_engine.GetFolderProperties(Path(u"card/DCIM/"), folder));
    EXPECT_EQ(folder.URI(), CTQURI(Path(u"card/DCIM"), true));
    EXPECT_EQ(folder.MediaID(), u"CARD"_qs);
    EXPECT_EQ(folder.MediaSerial(), u"439041101"_qs);
    EXPECT_TRUE(folder.MayBeOffline());
    EXPECT_EQ(folder.ParentFolder(), card);
    EXPECT_FALSE(folder.IsDBRelative());
    EXPECT_EQ(folder.LastUpdate(), 1500000000);

    const struct {
        const char16_t* path;
        bool mayBeOffline;
    } drives[] = {{u"fixed/x", false}, {u"nas/x", false}, {u"dvd/x", true}};
    // None of these folders exists on disk, yet the call succeeds and gives 0 as the date. Only
    // the drive decides whether the folder may be off line.
    for (const auto& d : drives) {
        CTQFolder other;
        ASSERT_TRUE(m_engine.GetFolderProperties(Path(d.path), other));
        EXPECT_EQ(other.MayBeOffline(), d.mayBeOffline) << QString::fromUtf16(d.path).toStdString();
        EXPECT_EQ(other.LastUpdate(), 0);
    }
    // An unreadable volume costs the label but not the call: the date still comes from the folder
    // itself.
    Install(u"card"_qs);
    CTQFolder pulled;
    EXPECT_TRUE(m_engine.GetFolderProperties(Path(u"card/DCIM"), pulled));
    EXPECT_EQ(pulled.MediaID(), QString());
    EXPECT_EQ(pulled.LastUpdate(), 1500000000);
}

// A theme of one icon, for image/jpeg, in the test's folder.
void MakeTheme(const QString& root) {
    // ASSERT_TRUE returns from the function it stands in without a value, which is why this helper
    // returns void.
    ASSERT_TRUE(QDir().mkpath(root + u"/tt/16x16/mimetypes"_qs));
    WriteFile(root + u"/tt/index.theme"_qs, "[Icon Theme]\nName=tt\nDirectories=16x16/mimetypes\n"
                                            "[16x16/mimetypes]\nSize=16\nType=Fixed\n");
    // The image has the 16 pixels that index.theme declares for its directory, and the file name
    // is the MIME type with a dash for the slash.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(root + u"/tt/16x16/mimetypes/image-jpeg.png"_qs));
}

TEST_F(AccessorDiskTest, IconsAreCachedByUpperCaseExtension) {
    // Search paths and theme name are global to Qt, so they are kept here and set back at the end.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    MakeTheme(Path(u"icons"));
    QIcon::setThemeSearchPaths({Path(u"icons")});
    QIcon::setThemeName(u"tt"_qs);

    QIcon first, second, none;
    ASSERT_TRUE(Fsa().GetIcon(u"a.JPG"_qs, first));
    EXPECT_FALSE(first.isNull());
    // Without the theme only the cache can answer.
    QIcon::setThemeName(u"none"_qs);
    ASSERT_TRUE(Fsa().GetIcon(u"/x/b.jpg"_qs, second));
    // Copies of a QIcon share their cache key, so equal keys show that b.jpg got the very icon
    // stored for a.JPG.
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
    EXPECT_FALSE(Fsa().GetIcon(u"c.zzqx"_qs, none));
    EXPECT_TRUE(none.isNull());
    // Clearing the folder caches keeps the icons.
    Fsa().ClearCache();
    // The theme is still the one without icons, so a third spelling of the extension can be
    // answered only from the icon cache.
    EXPECT_TRUE(Fsa().GetIcon(u"d.Jpg"_qs, second));

    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
}

} // namespace
