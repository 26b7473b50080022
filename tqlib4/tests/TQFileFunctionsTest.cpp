#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQSyncList.h"
#include "TQSystemError.h"
#include "TQUnnamedCopies.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The files and folders forced to disk while a test records them, by device and inode,
// and the file systems synced whole, by device (refused while failSyncfs is set).
struct SyncedFolders {
    std::mutex mutex;
    bool recording = false;
    bool failSyncfs = false;
    std::vector<std::pair<dev_t, ino_t>> folders;
    std::vector<dev_t> devices;
    // Every sync and rename in the order they were made: 'f' for a file's or folder's
    // sync, 's' for a file system's (no inode), 'r' for a rename or for the link that
    // names a file without a name (the named inode).
    struct Event {
        char kind;
        dev_t device;
        ino_t inode;
    };
    std::vector<Event> order;

    static SyncedFolders& Get() {
        static SyncedFolders synced;
        return synced;
    }
    void Record(bool on) {
        const std::lock_guard lock(mutex);
        recording = on;
        folders.clear();
        devices.clear();
        order.clear();
    }
    void Add(char kind, const struct stat& st) {
        order.push_back({kind, st.st_dev, kind == 's' ? ino_t(0) : st.st_ino});
    }
    bool Holds(const QString& folder) {
        struct stat st {};
        ::stat(QFile::encodeName(folder).constData(), &st);
        const std::lock_guard lock(mutex);
        return std::find(folders.begin(), folders.end(), std::pair(st.st_dev, st.st_ino)) !=
                   folders.end() ||
               std::find(devices.begin(), devices.end(), st.st_dev) != devices.end();
    }
};

mode_t ModeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// What is left in a folder besides the names given.
QStringList Leftovers(const QString& folder, const QStringList& expected) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class TQFileFunctions : public ::testing::Test, public TempFolder {};

// Writes a copy's source with mode 0640 and a fixed modification time, which it gives.
STQFileTime WriteSource(const QString& path, const QByteArray& data) {
    WriteFile(path, data);
    Chmod(path, 0640);
    const STQFileTime written{STQFileTime::FromTimespec({1300000000, 123456700}).ticks};
    EXPECT_TRUE(SetFileTimes(path, nullptr, nullptr, &written, false));
    return written;
}

uint32_t CancelFirst(int64_t, int64_t, int64_t, int64_t, uint32_t, uint32_t, void*, void*, void*) {
    return TQCopy::Cancel;
}

uint32_t QuietAfterStart(int64_t, int64_t, int64_t, int64_t, uint32_t, uint32_t reason, void*,
                         void*, void* data) {
    ++*static_cast<int*>(data);
    return reason == TQCopy::StreamSwitch ? TQCopy::Quiet : TQCopy::Cancel;
}

// Raises the cancel flag once the second block is through.
uint32_t CancelFlagAtSecondBlock(int64_t, int64_t transferred, int64_t, int64_t, uint32_t, uint32_t,
                                 void*, void*, void* data) {
    if (transferred >= 2 * 65536)
        static_cast<std::atomic<bool>*>(data)->store(true);
    return TQCopy::Continue;
}

// Tells the parent that the copy is under way, then waits to be killed.
uint32_t SignalAndHang(int64_t, int64_t transferred, int64_t, int64_t, uint32_t, uint32_t, void*,
                       void*, void* data) {
    if (transferred >= 3 * 65536) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(*static_cast<int*>(data), &byte, 1);
        for (;;)
            ::pause();
    }
    return TQCopy::Continue;
}

// Runs work in a child process, which writes a byte to the descriptor it is given once it
// is under way and then waits; whileAlive runs meanwhile, then the child is killed. True
// when the child got under way and was killed.
bool KillWhenUnderWay(const std::function<void(int)>& work,
                      const std::function<void()>& whileAlive = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        work(pipeFds[1]);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const ssize_t got = child > 0 ? ::read(pipeFds[0], &byte, 1) : 0;
    ::close(pipeFds[0]);
    if (child < 0)
        return false;
    if (whileAlive)
        whileAlive();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got == 1 && WIFSIGNALED(status);
}

} // namespace

// Stands in for the C library's fsync in this test program, so that a test can see which
// files and folders the code under test forces to disk.
extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    auto& synced = SyncedFolders::Get();
    {
        const std::lock_guard lock(synced.mutex);
        if (synced.recording && ::fstat(fd, &st) == 0) {
            synced.folders.emplace_back(st.st_dev, st.st_ino);
            synced.Add('f', st);
        }
    }
    return real(fd);
}

// The same for the C library's syncfs.
extern "C" int syncfs(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "syncfs"));
    struct stat st {};
    auto& synced = SyncedFolders::Get();
    {
        const std::lock_guard lock(synced.mutex);
        if (synced.recording && synced.failSyncfs) {
            errno = EIO;
            return -1;
        }
        if (synced.recording && ::fstat(fd, &st) == 0) {
            synced.devices.push_back(st.st_dev);
            synced.Add('s', st);
        }
    }
    return real(fd);
}

// The same for the renames that give copies their names.
extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) {
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned int)>(
            ::dlsym(RTLD_NEXT, "renameat2"));
    struct stat st {};
    auto& synced = SyncedFolders::Get();
    {
        const std::lock_guard lock(synced.mutex);
        if (synced.recording && ::fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) == 0)
            synced.Add('r', st);
    }
    return real(fromDir, from, toDir, to, flags);
}

// The same for the links that give copies without a name their names.
extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto real = reinterpret_cast<int (*)(int, const char*, int, const char*, int)>(
        ::dlsym(RTLD_NEXT, "linkat"));
    struct stat st {};
    auto& synced = SyncedFolders::Get();
    {
        const std::lock_guard lock(synced.mutex);
        const int follow = (flags & AT_SYMLINK_FOLLOW) ? 0 : AT_SYMLINK_NOFOLLOW;
        if (synced.recording && ::fstatat(fromDir, from, &st, follow | (flags & AT_EMPTY_PATH)) == 0)
            synced.Add('r', st);
    }
    return real(fromDir, from, toDir, to, flags);
}

namespace {

// Listed copies wait under temporary names, on any file system, until the guard goes.
auto NamedTemporaries(bool named) {
    TQUnnamedCopies::SetUnsupported(named);
    return qScopeGuard([] { TQUnnamedCopies::SetUnsupported(false); });
}

} // namespace

TEST_F(TQFileFunctions, ExistenceAndReadOnlyOfFilesAndFolders) {
    const QString file = Path(u"f.txt");
    const QString readOnly = Path(u"ro.txt");
    WriteFile(file, "x");
    WriteFile(readOnly, "x");
    Chmod(readOnly, 0444);
    const QString before = QDir::currentPath();

    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(Folder()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(FolderExists(Folder()));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(Path(u"missing")));
    EXPECT_EQ(QDir::currentPath(), before);

    EXPECT_FALSE(IsFileReadOnly(file));
    EXPECT_TRUE(IsFileReadOnly(readOnly));
    EXPECT_TRUE(IsFileReadOnly(Path(u"missing")));
    EXPECT_TRUE(IsFileReadOnly(Folder()));
}

TEST_F(TQFileFunctions, ACopyIsOnDiskUnderItsNewName) {
    const QString source = Path(u"src.bin");
    WriteFile(source, Pattern(1000));
    ASSERT_TRUE(QDir(Folder()).mkdir(u"to"_qs));
    SyncedFolders::Get().Record(true);
    ASSERT_TRUE(CopyFileWithProgress(source, Path(u"to/dst.bin"), nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(SyncedFolders::Get().Holds(Path(u"to")));
    SyncedFolders::Get().Record(false);
}

TEST_F(TQFileFunctions, CopyKeepsModeAndTimesAndHonoursReadOnlyAndFailIfExists) {
    const QString source = Path(u"src.bin");
    const QString target = Path(u"dst.bin");
    const QByteArray data = Pattern(200000);
    const STQFileTime written = WriteSource(source, data);

    ASSERT_TRUE(CopyFileWithProgress(source, target, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(ReadFile(target), data);
    EXPECT_EQ(ModeOf(target), mode_t(0640));
    STQFileTime c, a, w;
    ASSERT_TRUE(GetFileTimes(target, c, a, w));
    EXPECT_EQ(w, written);

    WriteFile(target, "old");
    EXPECT_FALSE(
        CopyFileWithProgress(source, target, nullptr, nullptr, nullptr, TQCopy::FailIfExists));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::FileExists);
    EXPECT_EQ(ReadFile(target), "old");

    Chmod(target, 0444);
    EXPECT_FALSE(CopyFileWithProgress(source, target, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_EQ(ReadFile(target), "old");

    EXPECT_FALSE(
        CopyFileWithProgress(Path(u"missing"), Path(u"new"), nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::FileNotFound);
    EXPECT_TRUE(Leftovers(Folder(), {u"src.bin"_qs, u"dst.bin"_qs}).isEmpty());
}

TEST_F(TQFileFunctions, CancelledCopyLeavesTheTargetAsItWas) {
    const QString source = Path(u"src.bin");
    const QString target = Path(u"dst.bin");
    WriteFile(source, Pattern(300000));
    WriteFile(target, "precious");

    EXPECT_FALSE(CopyFileWithProgress(source, target, CancelFirst, nullptr, nullptr, 0));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::RequestAborted);
    EXPECT_EQ(ReadFile(target), "precious");

    std::atomic<bool> cancel{false};
    EXPECT_FALSE(
        CopyFileWithProgress(source, target, CancelFlagAtSecondBlock, &cancel, &cancel, 0));
    EXPECT_TRUE(cancel.load());
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::RequestAborted);
    EXPECT_EQ(ReadFile(target), "precious");

    // A cancelled copy to a new name leaves no file at all.
    EXPECT_FALSE(CopyFileWithProgress(source, Path(u"new.bin"), CancelFirst, nullptr, nullptr, 0));
    EXPECT_FALSE(QFile::exists(Path(u"new.bin")));
    EXPECT_TRUE(Leftovers(Folder(), {u"src.bin"_qs, u"dst.bin"_qs}).isEmpty());
}

TEST_F(TQFileFunctions, QuietProgressCopiesEverythingWithoutFurtherCalls) {
    const QString source = Path(u"src.bin");
    const QByteArray data = Pattern(300000);
    WriteFile(source, data);
    int calls = 0;
    ASSERT_TRUE(
        CopyFileWithProgress(source, Path(u"dst.bin"), QuietAfterStart, &calls, nullptr, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadFile(Path(u"dst.bin")), data);
}

TEST_F(TQFileFunctions, KilledCopyNeverLeavesADamagedTarget) {
    const QString source = Path(u"src.bin");
    const QString target = Path(u"dst.bin");
    WriteFile(source, Pattern(4 << 20));
    WriteFile(target, "the old target");
    ASSERT_TRUE(KillWhenUnderWay(
        [&](int fd) { CopyFileWithProgress(source, target, SignalAndHang, &fd, nullptr, 0); }));
    EXPECT_EQ(ReadFile(target), "the old target");
}

// A copy's temporary is named after its target; while the copy runs the clean-up leaves it,
// once its process is gone the clean-up removes it, and a later copy to the target works.
TEST_F(TQFileFunctions, KilledCopyLeavesANamedTemporaryThatTheCleanUpRemoves) {
    const QString source = Path(u"src.bin");
    const QString target = Path(u"dst.bin");
    const QString temporary = Path(u".tqcopy-dst.bin");
    WriteFile(source, Pattern(4 << 20));
    ASSERT_TRUE(KillWhenUnderWay(
        [&](int fd) { CopyFileWithProgress(source, target, SignalAndHang, &fd, nullptr, 0); },
        [&] {
            EXPECT_TRUE(QFile::exists(temporary));
            EXPECT_EQ(RemoveCopyLeftovers(Folder()), 0);
            EXPECT_TRUE(QFile::exists(temporary));
        }));

    EXPECT_TRUE(QFile::exists(temporary));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(RemoveCopyLeftovers(Folder()), 1);
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_TRUE(Leftovers(Folder(), {u"src.bin"_qs}).isEmpty());

    // A leftover under the temporary's name does not stand in a new copy's way.
    WriteFile(temporary, "left over");
    ASSERT_TRUE(CopyFileWithProgress(source, target, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(ReadFile(target), ReadFile(source));
    EXPECT_FALSE(QFile::exists(temporary));
}

TEST_F(TQFileFunctions, MoveReplacesOnlyWhenAskedAndNeverAReadOnlyTarget) {
    const QString a = Path(u"a");
    const QString b = Path(u"b");
    WriteFile(a, "A");
    WriteFile(b, "B");

    EXPECT_FALSE(MovePath(a, b, false));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AlreadyExists);
    EXPECT_EQ(ReadFile(a), "A");
    EXPECT_EQ(ReadFile(b), "B");

    Chmod(b, 0444);
    EXPECT_FALSE(MovePath(a, b, true));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_EQ(ReadFile(a), "A");
    EXPECT_EQ(ReadFile(b), "B");

    Chmod(b, 0644);
    EXPECT_TRUE(MovePath(a, b, true));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(ReadFile(b), "A");

    EXPECT_TRUE(MovePath(b, Path(u"c"), false));
    EXPECT_EQ(ReadFile(Path(u"c")), "A");
    EXPECT_TRUE(MovePath(Path(u"c"), Path(u"sub"), false));
    ASSERT_TRUE(QDir(Folder()).mkdir(u"dir"_qs));
    EXPECT_TRUE(MovePath(Path(u"dir"), Path(u"dir2"), false));
    EXPECT_TRUE(FolderExists(Path(u"dir2")));
}

TEST_F(TQFileFunctions, ATakenNameIsReportedAsTheLaterCallSaysAfterAFailedMove) {
    WriteFile(Path(u"a"), "A");
    WriteFile(Path(u"b"), "B");
    EXPECT_FALSE(MovePath(Path(u"a"), Path(u"b"), false));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AlreadyExists);
    EXPECT_FALSE(CreateSizedFile(Path(u"b"), 0, false, GENERIC_WRITE, 0, CREATE_NEW, 0));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::FileExists);
}

TEST_F(TQFileFunctions, MoveBetweenFileSystemsCopiesThenRemoves) {
    struct stat shm {
    }, here{};
    if (::stat("/dev/shm", &shm) != 0 ||
        ::stat(QFile::encodeName(Folder()).constData(), &here) != 0 || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    QTemporaryDir other(u"/dev/shm/tavora-test-XXXXXX"_qs);
    ASSERT_TRUE(other.isValid());
    const QString from = other.filePath(u"moved.bin"_qs);
    const QByteArray data = Pattern(100000);
    WriteFile(from, data);
    Chmod(from, 0600);
    WriteFile(Path(u"taken"), "stay");

    EXPECT_FALSE(MovePath(from, Path(u"taken"), false));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AlreadyExists);
    EXPECT_EQ(ReadFile(Path(u"taken")), "stay");
    EXPECT_TRUE(QFile::exists(from));

    ASSERT_TRUE(MovePath(from, Path(u"moved.bin"), false));
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(ReadFile(Path(u"moved.bin")), data);
    EXPECT_EQ(ModeOf(Path(u"moved.bin")), mode_t(0600));

    ASSERT_TRUE(QDir(other.path()).mkdir(u"folder"_qs));
    EXPECT_FALSE(MovePath(other.filePath(u"folder"_qs), Path(u"folder"), false));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::NotSameDevice);
}

TEST_F(TQFileFunctions, RemoveRefusesReadOnlyFiles) {
    const QString file = Path(u"ro");
    WriteFile(file, "x");
    Chmod(file, 0444);
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_TRUE(QFile::exists(file));
    Chmod(file, 0644);
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::FileNotFound);
}

TEST_F(TQFileFunctions, TimesSizesAndAge) {
    const QString file = Path(u"t");
    const QString newer = Path(u"n");
    WriteFile(file, Pattern(5000));
    WriteFile(newer, "x");
    const STQFileTime accessed = STQFileTime::FromTimespec({1000000000, 0});
    const STQFileTime written = STQFileTime::FromTimespec({1100000000, 500});
    const STQFileTime created = STQFileTime::FromTimespec({1, 0});
    ASSERT_TRUE(SetFileTimes(file, &created, &accessed, &written, false));
    STQFileTime c, a, w;
    ASSERT_TRUE(GetFileTimes(file, c, a, w));
    EXPECT_EQ(a, accessed);
    EXPECT_EQ(w, written);
    EXPECT_NE(c, created); // creation times cannot be set here
    EXPECT_EQ(STQFileTime::FromTimespec({0, 0}).ticks, 116444736000000000u);
    EXPECT_EQ(written.ToTimespec().tv_sec, 1100000000);

    EXPECT_TRUE(IsFileOlder(file, newer));
    EXPECT_FALSE(IsFileOlder(newer, file));
    EXPECT_TRUE(IsFileOlder(Path(u"missing"), file));

    Chmod(file, 0444);
    EXPECT_FALSE(SetFileTimes(file, nullptr, nullptr, &accessed, false));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_TRUE(SetFileTimes(file, nullptr, nullptr, &accessed, true));
    EXPECT_EQ(ModeOf(file), mode_t(0444));

    uint64_t size = 0;
    ASSERT_TRUE(GetFileSize64(file, size));
    EXPECT_EQ(size, 5000u);
    ASSERT_TRUE(GetCompressedFileSize64(file, size));
    EXPECT_GE(size, 4096u);
    EXPECT_FALSE(GetFileSize64(Path(u"missing"), size));
}

TEST_F(TQFileFunctions, SizedFilesAndOpenTests) {
    const QString file = Path(u"sized");
    ASSERT_TRUE(CreateSizedFile(file, 3 << 20, false, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL));
    uint64_t size = 0;
    ASSERT_TRUE(GetFileSize64(file, size));
    EXPECT_EQ(size, uint64_t(3) << 20);
    bool compressed = true;
    ASSERT_TRUE(IsFileCompressed(file, compressed));
    EXPECT_TRUE(compressed); // nothing written yet: it holds no blocks
    EXPECT_FALSE(CreateSizedFile(file, 10, false, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(CreateSizedFile(Path(u"c"), 10, true, GENERIC_READ | GENERIC_WRITE, 0,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));

    EXPECT_TRUE(CanOpenFile(file, TQOpenFlags::Read, false));
    Chmod(file, 0444);
    EXPECT_FALSE(CanOpenFile(file, TQOpenFlags::ReadWrite, false));
    EXPECT_TRUE(CanOpenFile(Path(u"probe"), TQOpenFlags::Write | TQOpenFlags::Create, true));
    EXPECT_FALSE(QFile::exists(Path(u"probe")));
    EXPECT_FALSE(CanOpenFile(Path(u"missing"), TQOpenFlags::Read, false));
}

TEST_F(TQFileFunctions, TemporaryNamesInAPrivateFolder) {
    const QString folder = GetTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith(u'/'));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    QString first, second;
    ASSERT_TRUE(MakeTempFileName(Folder(), u"TQTEMP"_qs, first));
    ASSERT_TRUE(MakeTempFileName(Folder(), u"TQT"_qs, second));
    EXPECT_NE(first, second);
    const QString name = GetFileNameOfPath(first);
    EXPECT_TRUE(name.startsWith(u"TQT") && name.endsWith(u".tmp") && name.size() == 13)
        << name.toStdString();
    EXPECT_TRUE(FileExists(first));
    EXPECT_FALSE(MakeTempFileName(Folder(), u"../x"_qs, first));
}

TEST_F(TQFileFunctions, CurrentFolderAndModulePath) {
    QString saved;
    ASSERT_TRUE(GetCurrentFolder(saved));
    ASSERT_TRUE(SetCurrentFolder(Folder()));
    QString now;
    EXPECT_TRUE(GetCurrentFolder(now));
    SetCurrentFolder(saved);
    EXPECT_EQ(now, QDir(Folder()).canonicalPath());
    EXPECT_FALSE(SetCurrentFolder(Path(u"missing")));

    EXPECT_TRUE(
        GetModulePath(reinterpret_cast<const void*>(&MakeTempFileName)).endsWith(u"/libtqlib4.so"));
    EXPECT_TRUE(GetModulePath(nullptr).isEmpty());
}

// A copy's temporary is named after the target's last path part as it stands, in the
// target's folder: names with spaces at their ends, a backslash, a dot only or the longest
// a file system takes reach their own name with the source's bytes, copied at once or
// listed (without a name or under a temporary one while they wait), and leave no
// temporary behind.
TEST_F(TQFileFunctions, CopiesOfAwkwardNamesLeaveOnlyTheirTarget) {
    const QString source = Path(u"src.bin");
    const QByteArray data = Pattern(5000);
    WriteSource(source, data);
    const QString names[] = {u" spaced .bin "_qs, u"back\\slash.bin"_qs, u".bin"_qs, QString(255, u'n')};
    for (const char* way : {"at once", "listed", "listed under temporary names"}) {
        const bool listed = way != std::string_view("at once");
        const auto named = NamedTemporaries(way == std::string_view("listed under temporary names"));
        for (const QString& name : names) {
            SCOPED_TRACE(way + (": " + name.toStdString()));
            QDir(Path(u"to")).removeRecursively();
            ASSERT_TRUE(QDir(Folder()).mkdir(u"to"_qs));
            const QString target = Path(u"to") + u'/' + name;
            if (listed) {
                CTQSyncList list;
                ASSERT_TRUE(list.Copy(source, target));
                EXPECT_TRUE(list.SyncAll().empty());
            } else {
                ASSERT_TRUE(CopyFileWithProgress(source, target, nullptr, nullptr, nullptr, TQCopy::FailIfExists));
            }
            EXPECT_EQ(ReadFile(target), data);
            EXPECT_EQ(QDir(Path(u"to")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList{name});
        }
    }
}

// A listed copy is made at once and waits under its temporary name; it reaches the disk,
// then its name, then its folder reaches the disk, only when the list is synced: by one
// sync of its file system, or, where that fails, copy by copy. It keeps the source's
// bytes, mode and times. A taken name is left alone, as is a name taken while the copy
// waits; a copy whose temporary went, a refused sync and a taken name are given back,
// and no temporary is left.
TEST_F(TQFileFunctions, SyncListCopiesAtOnceAndForcesThemToDiskTogether) {
    const auto named = NamedTemporaries(true);
    const QString source = Path(u"src.bin");
    const QByteArray data = Pattern(150000);
    const STQFileTime written = WriteSource(source, data);
    for (const bool failSyncfs : {false, true}) {
        SCOPED_TRACE(failSyncfs ? "file by file" : "whole file system");
        QDir(Path(u"to")).removeRecursively();
        ASSERT_TRUE(QDir(Folder()).mkdir(u"to"_qs));
        WriteFile(Path(u"to/taken.bin"), "old");

        CTQSyncList list;
        SyncedFolders::Get().Record(true);
        SyncedFolders::Get().failSyncfs = failSyncfs;
        for (const char16_t* name :
             {u"to/a.bin", u"to/gone.bin", u"to/refused.bin", u"to/late.bin"})
            ASSERT_TRUE(list.Copy(source, Path(name)));
        for (const char16_t* name : {u"to/taken.bin", u"to/a.bin"}) {
            EXPECT_FALSE(list.Copy(source, Path(name)));
            EXPECT_EQ(TQSystemError::Last(), TQSystemError::FileExists);
        }
        EXPECT_EQ(ReadFile(Path(u"to/taken.bin")), "old");
        EXPECT_FALSE(QFile::exists(Path(u"to/a.bin")));
        EXPECT_TRUE(list.Holds(Path(u"to/a.bin")));
        EXPECT_EQ(ReadFile(Path(u"to/.tqcopy-a.bin")), data);
        EXPECT_FALSE(SyncedFolders::Get().Holds(Path(u"to/.tqcopy-a.bin")));
        EXPECT_FALSE(SyncedFolders::Get().Holds(Path(u"to")));
        EXPECT_FALSE(list.IsEmpty());

        ASSERT_TRUE(QFile::remove(Path(u"to/.tqcopy-gone.bin")));
        WriteFile(Path(u"to/late.bin"), "came first");
        const QString refused = Path(u"to/refused.bin");
        EXPECT_EQ(list.SyncAll([&](const QString& path) { return path == refused; }),
                  (std::vector<QString>{Path(u"to/gone.bin"), refused, Path(u"to/late.bin")}));
        EXPECT_TRUE(SyncedFolders::Get().Holds(Path(u"to/a.bin")));
        EXPECT_TRUE(SyncedFolders::Get().Holds(Path(u"to")));
        SyncedFolders::Get().failSyncfs = false;
        SyncedFolders::Get().Record(false);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_FALSE(list.Holds(Path(u"to/a.bin")));
        EXPECT_TRUE(list.SyncAll().empty());
        EXPECT_EQ(ReadFile(Path(u"to/a.bin")), data);
        EXPECT_EQ(ModeOf(Path(u"to/a.bin")), mode_t(0640));
        STQFileTime c, a, w;
        ASSERT_TRUE(GetFileTimes(Path(u"to/a.bin"), c, a, w));
        EXPECT_EQ(w, written);
        EXPECT_EQ(ReadFile(Path(u"to/late.bin")), "came first");
        EXPECT_TRUE(
            Leftovers(Path(u"to"), {u"a.bin"_qs, u"late.bin"_qs, u"taken.bin"_qs}).isEmpty());
    }
}

// No copy is ever under its name before its bytes are on disk: each naming of a synced
// list's copy (the link of a copy without a name, the rename of a temporary) comes after a
// sync of the copy or of its whole file system, and the folder's sync comes after the last
// naming. The named copies keep the source's bytes, mode and times. A copy without a name
// shows no name in its folder while it waits; a discarded copy leaves nothing, nor does a
// list dropped unsynced.
TEST_F(TQFileFunctions, SyncListNamesACopyOnlyOnceItsBytesAreOnDisk) {
    const QString source = Path(u"src.bin");
    const QByteArray data = Pattern(70000);
    const STQFileTime written = WriteSource(source, data);
    ASSERT_TRUE(QDir(Folder()).mkdir(u"to"_qs));
    QStringList named;
    for (const bool temporaries : {false, true}) {
        const auto way = NamedTemporaries(temporaries);
        for (const bool failSyncfs : {false, true}) {
            SCOPED_TRACE((temporaries ? "temporary names, " : "without names, ") +
                         std::string(failSyncfs ? "file by file" : "whole file system"));
            const QString set = (temporaries ? u"t"_qs : u"u"_qs) + (failSyncfs ? u"f"_qs : u"s"_qs);
            CTQSyncList list;
            for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs, u"dropped"_qs})
                ASSERT_TRUE(list.Copy(source, Path(u"to") + u'/' + set + name));
            EXPECT_EQ(Leftovers(Path(u"to"), named).size(), temporaries ? 4 : 0);
            EXPECT_TRUE(list.Discard(Path(u"to") + u'/' + set + u"dropped"_qs));
            EXPECT_FALSE(list.Discard(Path(u"to") + u'/' + set + u"dropped"_qs));
            auto& synced = SyncedFolders::Get();
            synced.Record(true);
            synced.failSyncfs = failSyncfs;
            EXPECT_TRUE(list.SyncAll().empty());
            synced.failSyncfs = false;
            struct stat folder {};
            ASSERT_EQ(::stat(QFile::encodeName(Path(u"to")).constData(), &folder), 0);
            const std::lock_guard lock(synced.mutex);
            const auto& order = synced.order;
            const auto isSyncOf = [](const SyncedFolders::Event& sync,
                                     const SyncedFolders::Event& file) {
                return sync.device == file.device &&
                       (sync.kind == 's' || (sync.kind == 'f' && sync.inode == file.inode));
            };
            size_t renames = 0;
            size_t lastRename = 0;
            for (size_t i = 0; i < order.size(); ++i) {
                if (order[i].kind != 'r')
                    continue;
                ++renames;
                lastRename = i;
                EXPECT_TRUE(std::any_of(order.begin(), order.begin() + i,
                                        [&](const auto& sync) { return isSyncOf(sync, order[i]); }))
                    << "naming " << renames << " before its file reached the disk";
            }
            EXPECT_EQ(renames, 3u);
            EXPECT_TRUE(std::any_of(order.begin() + lastRename, order.end(), [&](const auto& sync) {
                return sync.kind == 'f' && sync.inode == folder.st_ino;
            }));
            synced.recording = false;
            for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs})
                named.push_back(set + name);
            const QString copy = Path(u"to") + u'/' + set + u"a"_qs;
            EXPECT_EQ(ReadFile(copy), data);
            EXPECT_EQ(ModeOf(copy), mode_t(0640));
            STQFileTime c, a, w;
            ASSERT_TRUE(GetFileTimes(copy, c, a, w));
            EXPECT_EQ(w, written);
        }
    }
    EXPECT_TRUE(Leftovers(Path(u"to"), named).isEmpty());

    for (const bool temporaries : {false, true}) {
        const auto way = NamedTemporaries(temporaries);
        {
            CTQSyncList list;
            ASSERT_TRUE(list.Copy(source, Path(u"to/unsynced")));
            EXPECT_EQ(QFile::exists(Path(u"to/.tqcopy-unsynced")), temporaries);
            EXPECT_FALSE(QFile::exists(Path(u"to/unsynced")));
        }
        EXPECT_TRUE(Leftovers(Path(u"to"), named).isEmpty());
    }
}

// A batch killed before its sync leaves no file under a copy's name. Copies without a
// name leave nothing at all; temporaries stay while the batch's process lives and the
// clean-up of leftovers removes them once it is gone.
TEST_F(TQFileFunctions, KilledSyncListLeavesOnlyTemporariesThatTheCleanUpRemoves) {
    const QString source = Path(u"src.bin");
    WriteFile(source, Pattern(200000));
    const QStringList names{u"a.bin"_qs, u"b.bin"_qs, u"c.bin"_qs};
    for (const bool temporaries : {false, true}) {
        SCOPED_TRACE(temporaries ? "temporary names" : "without names");
        const auto way = NamedTemporaries(temporaries);
        QDir(Path(u"to")).removeRecursively();
        ASSERT_TRUE(QDir(Folder()).mkdir(u"to"_qs));
        ASSERT_TRUE(KillWhenUnderWay(
            [&](int fd) {
                CTQSyncList list;
                for (const QString& name : names)
                    if (!list.Copy(source, Path(u"to") + u'/' + name))
                        return;
                const char byte = 1;
                [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
                for (;;)
                    ::pause();
            },
            [&] { EXPECT_EQ(RemoveCopyLeftovers(Path(u"to")), 0); }));

        QStringList temporaryNames;
        for (const QString& name : names)
            temporaryNames.push_back(u".tqcopy-"_qs + name);
        EXPECT_TRUE(Leftovers(Path(u"to"), temporaryNames).isEmpty());
        EXPECT_EQ(Leftovers(Path(u"to"), {}).size(), temporaries ? names.size() : 0);
        EXPECT_EQ(RemoveCopyLeftovers(Path(u"to")), temporaries ? 3 : 0);
        EXPECT_TRUE(Leftovers(Path(u"to"), {}).isEmpty());
    }
}
