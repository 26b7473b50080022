#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A disk that fills up, for tests of what a store does without space: the body runs in a
// child process with a private tmpfs of the given size mounted on the folder.
namespace SmallDisk {

// The child's result when no private tmpfs can be mounted here.
constexpr int kNone = 77;

// The child's exit code is the body's (its count of failed checks); a signal gives 100 +
// the signal's number.
inline int Run(const QString& folder, const char* size, int (*body)(const QString&)) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray path = QFile::encodeName(folder);
        const bool own = ::unshare(CLONE_NEWNS) == 0 ||
                         ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tavora-test", path.constData(), "tmpfs", 0,
                    (QByteArray("size=") + size).constData()) != 0)
            ::_exit(kNone);
        ::_exit(body(folder));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Inside a test: the body's failed checks fail the test, which is skipped where no private
// tmpfs can be mounted.
inline void RunInTest(const QString& folder, const char* size, int (*body)(const QString&)) {
    const int result = Run(folder, size, body);
    if (result == kNone)
        GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(result, 0) << "failed checks (see the output above)";
}

// Takes every byte the disk has left.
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

} // namespace SmallDisk
