/*
 * Tests CWFile, which offers Windows-style file handles on top of POSIX files. Each test makes its
 * files in a TempFiles folder, opens them with Windows access, share and creation values, and
 * checks both the return value and TQSystemError::Last. Files on disk are then read back with
 * QFile or stat, independently of CWFile. Several tests hold two handles on one path, since share
 * modes and byte locks show only between handles; one uses a child process and two use a helper
 * thread.
 */
#include "WFile.h"
#include "TQSystemError.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A private folder for one test's files.
class TempFiles {
public:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // Opening for writing truncates, so calling this again for the same name resets the file. The
    // bytes are on disk when the path is returned, because the local QFile closes as it goes out
    // of scope.
    QString MakeFile(const char* name, const QByteArray& content) const {
        const QString path = Path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    static QByteArray Content(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    static struct stat Stat(const QString& path) {
        // Zeroed first, so the fields have a defined value even when stat fails; EXPECT reports
        // the failure but carries on.
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st;
    }

    static void SetOldTimes(const QString& path) {
        // Access and modification time both go to a moment long past, so any later stamp stands
        // out.
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
    }

    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(CWFile, ReadWriteSeekAndSize) {
    const TempFiles t;
    CWFile f;
    ASSERT_TRUE(f.Open(t.Path("a.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS,
                       FILE_FLAG_SEQUENTIAL_SCAN));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_GE(f.GetHandle(), 0);
    EXPECT_EQ(f.GetFileName(), t.Path("a.bin"));
    uint32_t done = 0;
    ASSERT_TRUE(f.Write("0123456789", 10, &done));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(f.GetFileSize(), 10);
    EXPECT_EQ(f.GetPosition(), 10);
    // Four back from the end of ten bytes is position 6, which leaves "6789" to be read.
    EXPECT_EQ(f.Seek(-4, FILE_END), 6);
    // A position can look like an error code, so callers tell success by the last error, and a
    // good seek has to clear it.
    EXPECT_EQ(TQSystemError::Last(), 0u);
    char buf[16] = {};
    ASSERT_TRUE(f.Read(buf, sizeof buf, &done));
    EXPECT_EQ(done, 4u) << "a read stops at the end of the file";
    EXPECT_EQ(std::string(buf, done), "6789");
    EXPECT_EQ(f.Seek(3, FILE_BEGIN), 3);
    // The file is cut at the current position, 3, which leaves "012".
    EXPECT_TRUE(f.SetEndOfFile());
    EXPECT_EQ(f.GetFileSize(), 3);
    // 1 << 33 does not fit in 32 bits. Seeking there does not make the file longer: the content
    // read at the end is still three bytes.
    EXPECT_EQ(f.Seek(1LL << 33, FILE_BEGIN), 1LL << 33) << "positions are 64-bit";
    EXPECT_TRUE(f.Flush());
    EXPECT_FALSE(f.SetCompression(true));
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(t.Content(t.Path("a.bin")), "012");
}

TEST(CWFile, SeekFailureIsToldByTheLastSystemError) {
    const TempFiles t;
    CWFile f;
    ASSERT_TRUE(f.Open(t.MakeFile("s.bin", "abc"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    EXPECT_EQ(f.Seek(-10, FILE_BEGIN), -1);
    // Cut down to 32 bits, the -1 becomes 0xFFFFFFFF, the value that code written for the Windows
    // call compares with.
    EXPECT_EQ(uint32_t(f.Seek(-10, FILE_CURRENT)), INVALID_SET_FILE_POINTER);
    EXPECT_NE(TQSystemError::Last(), 0u);
    // 7 is none of the three seek origins, so it is refused as a bad parameter.
    EXPECT_EQ(f.Seek(0, 7), -1);
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::InvalidParameter);
    EXPECT_EQ(f.Seek(1, FILE_BEGIN), 1);
    EXPECT_EQ(TQSystemError::Last(), 0u) << "success clears the last error";

    CWFile closed;
    EXPECT_EQ(closed.GetFileSize(), -1);
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::InvalidHandle);
}

TEST(CWFile, AccessIsEnforced) {
    const TempFiles t;
    CWFile f;
    ASSERT_TRUE(f.Open(t.MakeFile("r.bin", "abc"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // Starts at 7 to show that a refused write sets the count to zero.
    uint32_t done = 7;
    EXPECT_FALSE(f.Write("x", 1, &done));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_EQ(done, 0u);
    // Cutting the file counts as writing and needs write access too.
    EXPECT_FALSE(f.SetEndOfFile());

    CWFile w;
    // The file's permissions would let its owner read; what refuses the read is the access asked
    // for in Open.
    ASSERT_TRUE(w.Open(t.Path("w.bin"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW));
    char c;
    EXPECT_FALSE(w.Read(&c, 1, &done));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
}

TEST(CWFile, CreationDispositions) {
    const TempFiles t;
    const QString existing = t.MakeFile("e.bin", "old content");
    const QString missing = t.Path("m.bin");
    // The contents after the call are compared for the existing file only; the missing one must
    // still be missing after each failure. 0 and 6 lie just outside the five dispositions, which
    // run from 1 to 5.
    const struct {
        const QString* path;
        uint32_t creation;
        bool ok;
        uint32_t error;
        QByteArray contentAfter;
    } cases[] = {
        {&existing, CREATE_NEW, false, TQSystemError::FileExists, "old content"},
        {&existing, OPEN_EXISTING, true, 0, "old content"},
        {&existing, OPEN_ALWAYS, true, 0, "old content"},
        {&existing, TRUNCATE_EXISTING, true, 0, ""},
        {&existing, CREATE_ALWAYS, true, 0, ""},
        {&missing, OPEN_EXISTING, false, TQSystemError::FileNotFound, {}},
        {&missing, TRUNCATE_EXISTING, false, TQSystemError::FileNotFound, {}},
        {&missing, 0, false, TQSystemError::InvalidParameter, {}},
        {&missing, 6, false, TQSystemError::InvalidParameter, {}},
    };
    for (const auto& c : cases) {
        // Written afresh in each pass, because the truncating cases empty it.
        t.MakeFile("e.bin", "old content");
        CWFile f;
        EXPECT_EQ(f.Open(*c.path, GENERIC_READ | GENERIC_WRITE, 0, c.creation), c.ok) << c.creation;
        if (!c.ok) {
            EXPECT_EQ(TQSystemError::Last(), c.error) << c.creation;
        }
        // Close succeeds even when Open failed, and it comes before the file is read back.
        EXPECT_TRUE(f.Close());
        if (c.path == &existing) {
            EXPECT_EQ(t.Content(existing), c.contentAfter) << c.creation;
        } else {
            EXPECT_FALSE(QFile::exists(missing)) << c.creation;
        }
    }
    for (uint32_t creation : {CREATE_NEW, CREATE_ALWAYS, OPEN_ALWAYS}) {
        // Each pass creates the file, and CREATE_NEW needs it to be absent.
        QFile::remove(missing);
        CWFile f;
        EXPECT_TRUE(f.Open(missing, GENERIC_WRITE, 0, creation)) << creation;
        EXPECT_TRUE(QFile::exists(missing));
    }
}

TEST(CWFile, ReadOnlyFilesAndFoldersRefuseWriting) {
    const TempFiles t;
    const QString path = t.MakeFile("ro.bin", "keep");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    CWFile f;
    EXPECT_FALSE(f.Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    // CREATE_ALWAYS would empty the file, so the refusal has to come before any truncation; the
    // next line shows the content whole.
    EXPECT_FALSE(f.Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS));
    EXPECT_EQ(t.Content(path), "keep");
    EXPECT_TRUE(f.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    EXPECT_TRUE(f.Close());

    // POSIX allows a folder to be opened for reading, so this refusal has to be made by CWFile.
    EXPECT_FALSE(f.Open(t.Folder(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);

    // Created read-only, yet the creating handle may write.
    CWFile created;
    ASSERT_TRUE(
        created.Open(t.Path("new-ro.bin"), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY));
    uint32_t done = 0;
    EXPECT_TRUE(created.Write("x", 1, &done));
    EXPECT_TRUE(created.Close());
    // The permissions were set when the file was created. They bind later opens, not the
    // descriptor that already has write access.
    EXPECT_FALSE(t.Stat(t.Path("new-ro.bin")).st_mode & S_IWUSR);
}

// Opening a pipe for reading normally blocks until a writer appears, so a folder scan could hang
// on one. CWFile must return at once with AccessDenied.
TEST(CWFile, APipeIsNoFileAndNeverWaitsForAWriter) {
    const TempFiles t;
    const QString path = t.Path("pipe.jpg");
    const QByteArray local = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(local.constData(), 0644), 0);
    // Should an open wait for a writer, this thread comes as one so that the test ends.
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread rescue([&] {
        // Waits up to 100 * 50 ms, five seconds, and leaves early once the open has returned.
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A non-blocking open for writing succeeds only when a reader is there or waiting. A valid
        // descriptor therefore means that the open under test was stuck and had to be rescued.
        const int fd = done ? -1 : ::open(local.constData(), O_WRONLY | O_NONBLOCK);
        rescued = fd != -1;
        if (fd != -1)
            ::close(fd);
    });
    CWFile f;
    EXPECT_FALSE(f.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    // Set before the join, so the helper stops at its next look instead of running its full five
    // seconds.
    done = true;
    rescue.join();
    EXPECT_FALSE(rescued);
}

// A read lease makes the kernel hold up or refuse a conflicting open until the holder gives way.
// CWFile has to wait that out and not report a failure.
TEST(CWFile, AnOpenWaitsWhileAnotherProgramGivesUpItsLease) {
    const TempFiles t;
    const QString path = t.MakeFile("leased.bin", "data");
    const int holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(holder, -1);
    // The kernel tells the holder with SIGIO, whose default action would end the test process, so
    // it is ignored and restored on both ways out.
    const auto previous = std::signal(SIGIO, SIG_IGN);
    if (::fcntl(holder, F_SETLEASE, F_RDLCK) != 0) {
        ::close(holder);
        std::signal(SIGIO, previous);
        GTEST_SKIP() << "the file system grants no leases";
    }
    // The holder lets go once asked, as a file server does.
    std::thread release([holder] {
        // F_GETLEASE stops reporting F_RDLCK once another open has asked for the lease to be given
        // up. The loop is bounded at 500 * 10 ms so that the thread ends in any case.
        for (int i = 0; i < 500 && ::fcntl(holder, F_GETLEASE) == F_RDLCK; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::fcntl(holder, F_SETLEASE, F_UNLCK);
    });
    CWFile f;
    EXPECT_TRUE(f.Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
    // The thread still uses the descriptor, so it has to finish before the descriptor is closed.
    release.join();
    ::close(holder);
    std::signal(SIGIO, previous);
}

// Two opens go together when each one's access is covered by the other's share mode. For RW/SRW
// then R/SR the first allows the second's reading, but the second does not allow the first's
// writing, so it fails. For R/SRW then W/SR both directions hold and it succeeds.
TEST(CWFile, ShareModesDecideWhetherASecondOpenSucceeds) {
    const TempFiles t;
    const QString path = t.MakeFile("share.bin", "data");
    constexpr uint32_t R = GENERIC_READ, W = GENERIC_WRITE, RW = R | W;
    constexpr uint32_t SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SRW = SR | SW;
    const struct {
        uint32_t access1, share1, access2, share2;
        bool ok;
    } cases[] = {
        {R, SR, R, SR, true},     // readers that deny writing
        {R, SR, RW, SRW, false},  // the first denies writing
        {RW, 0, R, SRW, false},   // exclusive
        {RW, 0, RW, 0, false},    //
        {R, SRW, R, SRW, true},   // full sharing
        {RW, SRW, RW, SRW, true}, //
        {RW, SRW, R, SR, false},  // cannot deny writing to an open writer
        {R, SRW, W, SR, true},    // denying writing is fine beside a mere reader
        {R, SRW, R, 0, false},    // cannot deny reading to an open reader
        {R, SR, W, SR, false},    // the reader denies writing
        {W, SRW, R, SRW, true},   //
        {W, SR, R, SRW, true},    // a writer that lets others read
        {W, SR, W, SRW, false},   //
        {R, SW, R, SRW, false},   // the first denies reading
        {R, SW, W, SRW, true},    //
    };
    for (const auto& c : cases) {
        // Both handles are local to the loop body and close at the end of each pass, so no case
        // affects the next.
        CWFile first;
        ASSERT_TRUE(first.Open(path, c.access1, c.share1, OPEN_EXISTING));
        CWFile second;
        EXPECT_EQ(second.Open(path, c.access2, c.share2, OPEN_EXISTING), c.ok)
            << std::hex << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
        if (!c.ok) {
            EXPECT_EQ(TQSystemError::Last(), TQSystemError::SharingViolation);
            EXPECT_FALSE(second.IsOpen());
        }
    }
    // Asking for exclusive use fails if any handle from the loop has left its share marks behind.
    CWFile again;
    EXPECT_TRUE(again.Open(path, RW, 0, OPEN_EXISTING)) << "closing released every mark";
}

TEST(CWFile, SharingViolationNeverTruncates) {
    const TempFiles t;
    const QString path = t.MakeFile("t.bin", "precious");
    CWFile holder;
    ASSERT_TRUE(holder.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    CWFile writer;
    // Share modes must be checked before the file is emptied: a plain O_TRUNC open would destroy
    // the content even though the open is then refused.
    EXPECT_FALSE(writer.Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::SharingViolation);
    EXPECT_EQ(t.Content(path), "precious");
}

TEST(CWFile, SharingHoldsAcrossProcesses) {
    const TempFiles t;
    const QString path = t.MakeFile("p.bin", "data");
    CWFile holder;
    ASSERT_TRUE(holder.Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
    // The parent keeps its exclusive handle while the child tries its own open, so the marks have
    // to be visible outside the process that set them.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        CWFile other;
        const bool refused =
            !other.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING) &&
            TQSystemError::Last() == TQSystemError::SharingViolation;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(CWFile, CloseStampsOnlyWriteHandles) {
    const TempFiles t;
    const QString path = t.MakeFile("c.bin", "x");
    t.SetOldTimes(path);
    CWFile reader;
    // A handle with read access alone must leave the old modification time as it is.
    ASSERT_TRUE(reader.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    EXPECT_TRUE(reader.Close());
    EXPECT_EQ(t.Stat(path).st_mtim.tv_sec, 1000000000);

    CWFile writer;
    ASSERT_TRUE(writer.Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
    // Taken just before Close, in whole seconds like the field it is compared with.
    const time_t before = ::time(nullptr);
    EXPECT_TRUE(writer.Close());
    EXPECT_GE(t.Stat(path).st_mtim.tv_sec, before) << "stamped although nothing was written";
    EXPECT_EQ(t.Stat(path).st_atim.tv_sec, 1000000000) << "the access time stays";
    EXPECT_EQ(t.Content(path), "x");
}

TEST(CWFile, NeverOpenedCloseAndDelete) {
    const TempFiles t;
    CWFile f;
    // Closing a handle that was never opened succeeds, while deleting or closing a mapping fails
    // as there is nothing to act on.
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.Delete());
    EXPECT_FALSE(f.CloseMapping());

    const QString path = t.MakeFile("d.bin", "x");
    ASSERT_TRUE(f.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // Delete works on a handle opened for reading only, and it closes the handle as well.
    EXPECT_TRUE(f.Delete());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(QFile::exists(path));

    // A read-only file is closed but stays, as the system's other deletes keep it.
    const QString readOnly = t.MakeFile("ro.bin", "x");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_TRUE(f.Open(readOnly, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // POSIX looks at the folder's permissions when a file is removed, not at the file's own, so
    // CWFile itself must refuse. The handle is closed even though the delete fails.
    EXPECT_FALSE(f.Delete());
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::AccessDenied);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(QFile::exists(readOnly));
}

TEST(CWFile, ReopeningClosesTheHeldFile) {
    const TempFiles t;
    CWFile f;
    // Opened with share mode 0, so while this handle lasts nobody else can open 1.bin. The last
    // open below succeeds only if reopening on 2.bin has released it.
    ASSERT_TRUE(f.Open(t.MakeFile("1.bin", "1"), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
    ASSERT_TRUE(f.Open(t.MakeFile("2.bin", "2"), GENERIC_READ, 0, OPEN_EXISTING));
    CWFile other;
    EXPECT_TRUE(other.Open(t.Path("1.bin"), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
}

TEST(CWFile, ByteRangeLocks) {
    const TempFiles t;
    const QString path = t.MakeFile("l.bin", "0123456789");
    // Both handles share reading and writing, so what refuses a call below is the byte locks and
    // not the share modes.
    CWFile a, b;
    ASSERT_TRUE(a.Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       OPEN_EXISTING));
    ASSERT_TRUE(b.Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       OPEN_EXISTING));
    EXPECT_TRUE(a.Lock(0, 4));
    // a holds bytes 0 to 3 and this asks for 2 to 5, so they overlap at 2 and 3. The later lock on
    // 4 to 7 only touches a's range and is granted.
    EXPECT_FALSE(b.Lock(2, 4));
    EXPECT_EQ(TQSystemError::Last(), TQSystemError::LockViolation);
    EXPECT_FALSE(a.Lock(3, 1)) << "locks of one handle do not stack";
    EXPECT_TRUE(b.Lock(4, 4));
    // 100 plus this length is more than 64 bits can hold, so the range has to be limited to the
    // largest offset, not wrap round to a small one.
    EXPECT_TRUE(a.Lock(100, ~0ULL)) << "a range beyond the end of the file";
    EXPECT_FALSE(a.Lock(0, 0));
    // An unlock must name exactly the range that was locked; part of it is refused and the lock on
    // 0 to 3 stays whole.
    EXPECT_FALSE(a.Unlock(0, 3));
    EXPECT_EQ(TQSystemError::Last(), 158u);
    EXPECT_TRUE(a.Unlock(0, 4));
    // These are the bytes a has just released.
    EXPECT_TRUE(b.Lock(0, 4));
    EXPECT_FALSE(b.Lock(200, 1)) << "a's lock up to the largest offset still holds";
    EXPECT_TRUE(a.Close());
    EXPECT_TRUE(b.Lock(200, 1)) << "closing released a's locks";

    CWFile exclusive;
    EXPECT_FALSE(exclusive.Open(path, GENERIC_READ, 0, OPEN_EXISTING)) << "b still has it open";
}

TEST(CWFile, MappedViews) {
    const TempFiles t;
    CWFile f;
    ASSERT_TRUE(f.Open(t.Path("map.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW));
    // A size of 0 means the current file size, which is still nothing here.
    EXPECT_FALSE(f.CreateMapping(PAGE_READONLY, 0)) << "an empty file cannot be mapped";
    EXPECT_FALSE(f.MapView(FILE_MAP_READ, 0, 0));
    ASSERT_TRUE(f.CreateMapping(PAGE_READWRITE, 8192));
    EXPECT_EQ(f.GetFileSize(), 8192) << "a larger read-write mapping extends the file";
    // A length of 0 maps everything from the offset to the end of the mapping, here all 8192
    // bytes.
    auto* view = static_cast<char*>(f.MapView(FILE_MAP_WRITE, 0, 0));
    ASSERT_NE(view, nullptr);
    std::memcpy(view + 4096, "mapped", 6);
    EXPECT_EQ(f.MapView(FILE_MAP_READ, 100, 10), nullptr) << "offsets are page aligned";
    // 4096 + 4097 is 8193, one byte more than the mapping holds.
    EXPECT_EQ(f.MapView(FILE_MAP_READ, 4096, 4097), nullptr) << "views stay inside the mapping";
    auto* tail = static_cast<const char*>(f.MapView(FILE_MAP_READ, 4096, 0));
    ASSERT_NE(tail, nullptr);
    // The two views cover the same file pages, so bytes written through the first can be read
    // through the second.
    EXPECT_EQ(std::string(tail, 6), "mapped");
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(std::string(view + 4096, 6), "mapped") << "views outlive the file handle";
    // UnmapView is static and needs nothing but the address, which lets a view be released after
    // its CWFile has been closed.
    EXPECT_TRUE(CWFile::UnmapView(view));
    EXPECT_TRUE(CWFile::UnmapView(tail));
    EXPECT_FALSE(CWFile::UnmapView(tail)) << "unmapped already";
    // A null view is accepted as nothing to do, while an address that is no longer mapped is an
    // error.
    EXPECT_TRUE(CWFile::UnmapView(nullptr));
    EXPECT_EQ(t.Content(t.Path("map.bin")).mid(4096, 6), "mapped");

    CWFile r;
    ASSERT_TRUE(r.Open(t.Path("map.bin"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // A read-write mapping needs a handle with write access, and a write view in turn needs a
    // read-write mapping.
    EXPECT_FALSE(r.CreateMapping(PAGE_READWRITE, 0));
    ASSERT_TRUE(r.CreateMapping(PAGE_READONLY, 0));
    EXPECT_EQ(r.MapView(FILE_MAP_WRITE, 0, 0), nullptr);
    // A copy view may be written although file and mapping are read-only, because the change goes
    // to a private copy of the page.
    auto* copy = static_cast<char*>(r.MapView(FILE_MAP_COPY, 4096, 0));
    ASSERT_NE(copy, nullptr);
    copy[0] = 'M';
    EXPECT_TRUE(CWFile::UnmapView(copy));
    EXPECT_TRUE(r.CloseMapping());
    EXPECT_FALSE(r.HasMapping());
    EXPECT_EQ(t.Content(t.Path("map.bin")).mid(4096, 6), "mapped") << "copy-on-write stays private";
}
