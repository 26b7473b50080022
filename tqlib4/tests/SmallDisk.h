#pragma once

#include "TQException.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

// A disk that fills up, for tests of what a store does without space: the body runs in a
// child process with a private tmpfs of the given size mounted on the folder, so that
// nothing outside the folder sees it.
namespace SmallDisk {

// The child's result when no private tmpfs can be mounted here.
constexpr int kNone = 77;

// Runs the body in the child and gives its exit code (the body's own); a signal gives
// 100 + the signal's number.
inline int InChild(const QString& folder, const char* size, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray path = QFile::encodeName(folder);
        const bool own = ::unshare(CLONE_NEWNS) == 0 ||
                         ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tavora-test", path.constData(), "tmpfs", 0,
                    (QByteArray("size=") + size).constData()) != 0)
            ::_exit(kNone);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The body returns its count of failed checks.
inline int Run(const QString& folder, const char* size, int (*body)(const QString&)) {
    return InChild(folder, size, [&] { return body(folder); });
}

// The body checks with the usual test macros; an exception it lets out is a failure.
inline int RunChild(const QString& folder, const char* size, const std::function<void()>& body) {
    return InChild(folder, size, [&] {
        try {
            body();
        } catch (const CTQException& e) {
            ADD_FAILURE() << "the body threw code " << e.GetCode() << " from line " << e.GetSourceLine();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the body threw " << typeid(e).name() << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << "the body threw";
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

// Inside a test: the body's failed checks fail the test, which is skipped where no private
// tmpfs can be mounted.
inline void RunInTest(const QString& folder, const char* size, int (*body)(const QString&)) {
    const int result = Run(folder, size, body);
    if (result == kNone)
        GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(result, 0) << "failed checks (see the output above)";
}

// Use as: RUN_ON_SMALL_DISK(folder, "4m", [&] { ... });
#define RUN_ON_SMALL_DISK(folder, size, body)                                                \
    do {                                                                                     \
        const int smallDiskResult = SmallDisk::RunChild(folder, size, body);                 \
        if (smallDiskResult == SmallDisk::kNone)                                             \
            GTEST_SKIP() << "no private tmpfs can be mounted here";                          \
        EXPECT_EQ(smallDiskResult, 0) << "the checks on the small disk failed (see above)";  \
    } while (false)

// Takes every byte the disk has left, in the folder's "filler"; removing it frees them.
inline void Fill(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::vector<char> block(65536, 0x5A);
    for (size_t n = block.size(); n >= 1; n /= 2) {
        while (::write(fd, block.data(), n) == ssize_t(n)) {
        }
    }
    ::close(fd);
}

// The folder's files, hidden ones included, without the filler and the lock files, which
// outlive every open: what a store left there.
inline QStringList FilesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll(QStringLiteral("filler"));
    files.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".lock")); });
    return files;
}

} // namespace SmallDisk
