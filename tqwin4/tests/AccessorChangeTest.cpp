#include "AccessorFixture.h"
#include "TQFileFunctions.h"
#include "TQNoReplaceRename.h"
#include "TQSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AccessorChangeTest : public AccessorTest {
protected:
    static constexpr uint32_t Ok = TQErr::Ok;
    using Fs = CTQFileSystemAccessor;

    static CTQURI File(const QString& path) { return CTQURI(path, false); }
    static CTQURI Dir(const QString& path) { return CTQURI(path, true); }
    static time_t Mtime(const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mtime;
    }
    static bool Exists(const QString& path) { return QFileInfo::exists(path); }
    static mode_t Mode(const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode & 07777;
    }
};

TEST_F(AccessorChangeTest, CopyAndMoveOntoExistingFiles) {
    const QString source = Path(u"fixed/a.jpg");
    const QString target = Path(u"fixed/b.jpg");
    enum Op { Copy, Move };
    const struct {
        Op op;
        bool failIfExists;
        uint32_t code;
        uint32_t error;
        bool sourceStays;
        QByteArray targetHolds;
    } cases[] = {
        {Copy, true, Fs::CopyFailed, TQSystemError::FileExists, true, "old"},
        {Copy, false, Ok, 0, true, "new"},
        {Move, true, Fs::MoveFailed, TQSystemError::AlreadyExists, true, "old"},
        {Move, false, Ok, 0, false, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.op) * 2 + c.failIfExists);
        WriteFile(source, "new");
        SetTime(source, 1500000000);
        WriteFile(target, "old");
        const uint32_t code = c.op == Copy
                                  ? Fsa().CopyFileW(File(source), File(target), c.failIfExists)
                                  : Fsa().MoveFileW(File(source), File(target), c.failIfExists);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(Fsa().GetLastError(), c.error);
        EXPECT_EQ(Exists(source), c.sourceStays);
        EXPECT_EQ(ReadFile(target), c.targetHolds);
        if (c.code == Ok) {
            EXPECT_EQ(Mtime(target), 1500000000);
        }
    }
    // The failures are logged with their codes.
    EXPECT_TRUE(LogText().contains(u"16001"));
    EXPECT_TRUE(LogText().contains(u"16002"));
}

TEST_F(AccessorChangeTest, MoveOntoTheSameFileDeletesNothing) {
    const QString file = Path(u"fixed/same.jpg");
    const QString link = Path(u"fixed/other-name.jpg");
    WriteFile(file, "keep");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    for (const bool failIfExists : {false, true}) {
        EXPECT_EQ(Fsa().MoveFileW(File(file), File(file), failIfExists), Ok);
        // A second name of the same inode stands for a case-insensitive mount's spelling.
        EXPECT_EQ(Fsa().MoveFileW(File(file), File(link), failIfExists), Ok);
        EXPECT_EQ(ReadFile(link), "keep");
    }
}

// A move to a free name moves onto nothing else: whatever holds the name (a file, a
// read-only file, a folder, a dangling link) answers TargetExists quietly with both left
// as they were, on file systems with and without a rename that refuses to replace.
TEST_F(AccessorChangeTest, MoveToAFreeNameTellsATakenNameAndChangesNothing) {
    const QString source = Path(u"fixed/a.jpg");
    const QString free = Path(u"fixed/free.jpg");
    const QString file = Path(u"fixed/file.jpg");
    const QString locked = Path(u"fixed/locked.jpg");
    const QString folder = Path(u"fixed/folder.jpg");
    const QString link = Path(u"fixed/link.jpg");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(link).constData()), 0);
    const auto supported = qScopeGuard([] { TQNoReplaceRename::SetUnsupported(false); });
    for (const bool unsupported : {false, true}) {
        SCOPED_TRACE(unsupported ? "without RENAME_NOREPLACE" : "with RENAME_NOREPLACE");
        TQNoReplaceRename::SetUnsupported(unsupported);
        WriteFile(file, "old");
        WriteFile(locked, "old");
        Chmod(locked, 0444);
        const QString logBefore = LogText();
        for (const QString& taken : {file, locked, folder, link}) {
            SCOPED_TRACE(taken.toStdString());
            WriteFile(source, "new");
            EXPECT_EQ(Fsa().MoveFileToFreeName(File(source), File(taken)), Fs::TargetExists);
            EXPECT_EQ(Fsa().GetLastError(), TQSystemError::AlreadyExists);
            EXPECT_EQ(ReadFile(source), "new");
        }
        EXPECT_EQ(LogText(), logBefore);
        EXPECT_EQ(ReadFile(file), "old");
        EXPECT_EQ(ReadFile(locked), "old");
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        Chmod(locked, 0644);

        SetTime(source, 1500000000);
        EXPECT_EQ(Fsa().MoveFileToFreeName(File(source), File(free)), Ok);
        EXPECT_EQ(Fsa().GetLastError(), 0u);
        EXPECT_FALSE(Exists(source));
        EXPECT_EQ(ReadFile(free), "new");
        EXPECT_EQ(Mtime(free), 1500000000);
        // A missing source is a failed move, logged, as MoveFileW's.
        EXPECT_EQ(Fsa().MoveFileToFreeName(File(source), File(Path(u"fixed/other.jpg"))), Fs::MoveFailed);
        EXPECT_EQ(Fsa().GetLastError(), TQSystemError::FileNotFound);
        EXPECT_NE(LogText(), logBefore);
        EXPECT_FALSE(Exists(Path(u"fixed/other.jpg")));
        ASSERT_TRUE(QFile::remove(free));
    }
    EXPECT_EQ(Fsa().MoveFileToFreeName(File(file), Dir(Path(u"fixed"))), Fs::WrongKind);
    EXPECT_EQ(Fsa().MoveFileToFreeName(CTQURI(u"ftp://host/a.jpg"_qs, false), File(free)), Ok);
    EXPECT_FALSE(Exists(free));
}

TEST_F(AccessorChangeTest, MoveNeverReplacesALockedTarget) {
    const QString source = Path(u"fixed/a.jpg");
    const QString target = Path(u"fixed/locked.jpg");
    WriteFile(source, "new");
    WriteFile(target, "old");
    Chmod(target, 0444);
    EXPECT_EQ(Fsa().MoveFileW(File(source), File(target), false), Fs::TargetExists);
    EXPECT_EQ(Fsa().GetLastError(), TQSystemError::AccessDenied);
    EXPECT_EQ(ReadFile(source), "new");
    EXPECT_EQ(ReadFile(target), "old");
    // A missing source is a failed move; the target stays.
    const QString open = Path(u"fixed/open.jpg");
    WriteFile(open, "old");
    EXPECT_EQ(Fsa().MoveFileW(File(Path(u"fixed/none.jpg")), File(open), false), Fs::MoveFailed);
    EXPECT_EQ(Fsa().GetLastError(), TQSystemError::FileNotFound);
    EXPECT_EQ(ReadFile(open), "old");
}

TEST_F(AccessorChangeTest, DeleteFile) {
    const QString locked = Path(u"fixed/locked.jpg");
    WriteFile(locked, "x");
    Chmod(locked, 0444);
    EXPECT_EQ(Fsa().DeleteFileW(File(locked), true, false), Ok);
    EXPECT_FALSE(Exists(locked));

    EXPECT_EQ(Fsa().DeleteFileW(File(locked), true, false), Fs::PathNotFound);
    EXPECT_EQ(Fsa().GetLastError(), TQSystemError::FileNotFound);

    // A link goes as a link; its target stays.
    const QString target = Path(u"fixed/target.jpg");
    const QString link = Path(u"fixed/link.jpg");
    WriteFile(target, "x");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(Fsa().DeleteFileW(File(link), true, false), Ok);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(Exists(target));
}

TEST_F(AccessorChangeTest, RefusedTrashKeepsTheFile) {
    const QString file = Path(u"fixed/a.jpg");
    WriteFile(file, "x");
    Fsa().SetTrash([](const QString&) {
        errno = EXDEV;
        return false;
    });
    EXPECT_EQ(Fsa().DeleteFileW(File(file), true, true), Fs::DeleteFailed);
    EXPECT_EQ(Fsa().GetLastError(), TQSystemError::NotSameDevice);
    EXPECT_TRUE(Exists(file));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"16003"));
    EXPECT_FALSE(log.contains(u"normal delete"));

    EXPECT_EQ(Fsa().DeleteFolder(Dir(Path(u"fixed")), true, true), Fs::FolderNotRemoved);
    EXPECT_TRUE(Exists(file));
}

TEST_F(AccessorChangeTest, TrashKeepsTheFileAndItsInfo) {
    const QString data = Path(u"xdg");
    ASSERT_TRUE(QDir().mkpath(data));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    const QString file = Path(u"fixed/trashed.jpg");
    WriteFile(file, "x");
    const uint32_t code = Fsa().DeleteFileW(File(file), true, true);
    qputenv("XDG_DATA_HOME", saved);
    ASSERT_EQ(code, Ok);
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(ReadFile(data + u"/Trash/files/trashed.jpg"_qs), "x");
    EXPECT_TRUE(Exists(data + u"/Trash/info/trashed.jpg.trashinfo"_qs));
}

TEST_F(AccessorChangeTest, DeleteFolderLeavesLinkedFoldersAlone) {
    const QString outside = Path(u"outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(Path(u"fixed/tree/sub")));
    WriteFile(outside + u"/keep.jpg"_qs, "x");
    const QString tree = Path(u"fixed/tree");
    WriteFile(tree + u"/sub/a.jpg"_qs, "x");
    Chmod(tree + u"/sub/a.jpg"_qs, 0444);
    ASSERT_TRUE(QFile::link(outside, tree + u"/sub/link"_qs));
    EXPECT_EQ(Fsa().DeleteFolder(Dir(tree), true, false), Ok);
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(outside + u"/keep.jpg"_qs));
    EXPECT_EQ(Fsa().DeleteFolder(Dir(tree), true, false), Fs::FolderNotRemoved);
}

TEST_F(AccessorChangeTest, FolderRenamesAndCreation) {
    const QString folder = Path(u"fixed/old");
    ASSERT_TRUE(QDir().mkpath(folder + u"/sub"_qs));
    WriteFile(Path(u"fixed/file"), "x");
    ASSERT_TRUE(QDir().mkpath(Path(u"fixed/empty")));
    ASSERT_TRUE(QDir().mkpath(Path(u"fixed/full/x")));
    const struct {
        const char16_t* target;
        uint32_t code;
    } cases[] = {
        {u"fixed/file", Fs::TargetExists},
        {u"fixed/empty", Fs::MoveFailed},
        {u"fixed/full", Fs::MoveFailed},
        {u"fixed/new", Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.target).toStdString());
        EXPECT_EQ(Fsa().RenameFolder(Dir(folder), Dir(Path(c.target))), c.code);
        EXPECT_EQ(Exists(folder + u"/sub"_qs), c.code != Ok);
    }
    EXPECT_TRUE(Exists(Path(u"fixed/new/sub")));
    EXPECT_TRUE(Exists(Path(u"fixed/empty")));

    EXPECT_EQ(Fsa().CreateFolder(Dir(Path(u"fixed/none/child"))), Fs::FolderNotCreated);
    EXPECT_NE(Fsa().GetLastError(), 0u);
    EXPECT_EQ(Fsa().CreateFolder(Dir(Path(u"fixed/made"))), Ok);
    EXPECT_TRUE(QFileInfo(Path(u"fixed/made")).isDir());
}

TEST_F(AccessorChangeTest, WrongKindsAndOtherProtocols) {
    const QString file = Path(u"fixed/a.jpg");
    const QString folder = Path(u"fixed");
    WriteFile(file, "x");
    const CTQURI ftp(u"ftp://host/a.jpg"_qs, false);
    const CTQURI web(u"http://host/dir/"_qs, true);
    const struct {
        const char* name;
        std::function<uint32_t()> run;
        uint32_t code;
    } cases[] = {
        {"copy folder", [&] { return Fsa().CopyFileW(Dir(folder), File(file), false); }, 16000},
        {"move folder", [&] { return Fsa().MoveFileW(File(file), Dir(folder), false); }, 16000},
        {"delete folder as file", [&] { return Fsa().DeleteFileW(Dir(folder), true, false); },
         16000},
        {"delete file as folder", [&] { return Fsa().DeleteFolder(File(file), true, false); },
         16005},
        {"create file", [&] { return Fsa().CreateFolder(File(file)); }, 16005},
        {"rename file", [&] { return Fsa().RenameFolder(File(file), Dir(folder)); }, 16005},
        {"copy ftp", [&] { return Fsa().CopyFileW(ftp, File(file), false); }, Ok},
        {"move ftp", [&] { return Fsa().MoveFileW(ftp, File(file), false); }, Ok},
        {"delete ftp", [&] { return Fsa().DeleteFileW(ftp, true, false); }, Ok},
        {"delete web", [&] { return Fsa().DeleteFolder(web, true, false); }, Ok},
        {"create web", [&] { return Fsa().CreateFolder(web); }, Ok},
        {"rename web", [&] { return Fsa().RenameFolder(Dir(folder), web); }, Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.code);
    }
    EXPECT_EQ(ReadFile(file), "x");
    EXPECT_TRUE(Exists(folder));
    EXPECT_FALSE(Fsa().SetFileReadOnly(ftp, true));
}

TEST_F(AccessorChangeTest, ReadOnlyState) {
    const QString file = Path(u"fixed/a.jpg");
    WriteFile(file, "x");
    Chmod(file, 0666);
    ASSERT_TRUE(Fsa().SetFileReadOnly(File(file), true));
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::WriteOwner | QFile::WriteGroup |
                                               QFile::WriteOther),
              0);
    EXPECT_FALSE(Fsa().IsFileMutable(File(file)));
    ASSERT_TRUE(Fsa().SetFileReadOnly(File(file), false));
    EXPECT_TRUE(Fsa().IsFileMutable(File(file)));
    EXPECT_FALSE(Fsa().SetFileReadOnly(Dir(Path(u"fixed")), true));
    EXPECT_FALSE(Fsa().SetFileReadOnly(File(Path(u"fixed/none")), true));

    const uint32_t folder = AddFolder(Path(u"fixed"), u"DATA"_qs, u"1"_qs);
    const uint32_t oid = AddFile(folder, u"a.jpg"_qs, false);
    EXPECT_TRUE(Fsa().SetFileReadOnly(oid, true));
    EXPECT_FALSE(Fsa().IsFileMutable(oid));
    EXPECT_FALSE(Fsa().SetFileReadOnly(uint32_t(99999), true));
}

// The change reads the mode it starts from with its own stat: a toggle flips the owner write
// bit it finds, whatever the caller last saw.
TEST_F(AccessorChangeTest, ReadOnlyChangeDecidesFromTheModeOnDisk) {
    using Change = Fs::ReadOnlyChange;
    const QString file = Path(u"fixed/a.jpg");
    const QString folder = Path(u"fixed/sub");
    QDir().mkpath(folder);
    Chmod(folder, 0555);
    const struct {
        const char* name;
        mode_t before;
        CTQURI address;
        Change change;
        uint32_t code;
        bool madeReadOnly;
        mode_t after;
    } cases[] = {
        {"toggle writable", 0664, File(file), Change::Toggle, Ok, true, 0444},
        {"toggle group-writable only", 0464, File(file), Change::Toggle, Ok, false, 0664},
        {"toggle read-only", 0444, File(file), Change::Toggle, Ok, false, 0644},
        {"writable", 0444, File(file), Change::Writable, Ok, false, 0644},
        {"read-only", 0666, File(file), Change::ReadOnly, Ok, true, 0444},
        {"toggle a folder named as a file", 0444, File(folder), Change::Toggle, Ok, false, 0444},
        {"missing", 0644, File(Path(u"fixed/none.jpg")), Change::ReadOnly, Fs::NotFound, false, 0644},
        {"below a file", 0644, File(file + u"/x.jpg"_qs), Change::ReadOnly, Fs::NotFound, false, 0644},
        {"folder address", 0644, Dir(folder), Change::ReadOnly, Fs::WrongKind, false, 0644},
        {"other protocol", 0644, CTQURI(u"ftp://host/a.jpg"_qs, false), Change::ReadOnly, Fs::NotAFileAddress,
         false, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, "x");
        Chmod(file, c.before);
        bool madeReadOnly = !c.madeReadOnly;
        EXPECT_EQ(Fsa().ChangeFileReadOnly(c.address, c.change, madeReadOnly), c.code);
        if (c.code == Ok) {
            EXPECT_EQ(madeReadOnly, c.madeReadOnly);
        }
        EXPECT_EQ(Mode(file), c.after);
    }
    // The folder named as a file was made writable for its owner, nothing else.
    EXPECT_EQ(Mode(folder), mode_t(0755));
}

} // namespace
