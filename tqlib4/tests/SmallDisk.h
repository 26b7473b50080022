#pragma once

#include "TQException.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

// A disk that fills: the body runs in a child process that has a private tmpfs of the
// given size mounted on the folder, so that nothing outside the folder sees it. The body
// checks with the usual test macros; the child's exit code says whether one failed.
namespace SmallDisk {

constexpr int Unavailable = 77;

inline int RunChild(const QString& folder, const char* size, const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray path = QFile::encodeName(folder);
        const bool own = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tavora-test", path.constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) != 0)
            ::_exit(Unavailable);
        try {
            body();
        } catch (const CTQException& e) {
            ADD_FAILURE() << "the body threw code " << e.GetCode() << " from line " << e.GetSourceLine();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the body threw " << typeid(e).name() << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << "the body threw";
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Use as: RUN_ON_SMALL_DISK(folder, "4m", [&] { ... });
#define RUN_ON_SMALL_DISK(folder, size, body)                                                                \
    do {                                                                                                     \
        const int smallDiskResult = SmallDisk::RunChild(folder, size, body);                                 \
        if (smallDiskResult == SmallDisk::Unavailable)                                                       \
            GTEST_SKIP() << "no private tmpfs can be mounted here";                                          \
        EXPECT_EQ(smallDiskResult, 0) << "the checks on the small disk failed (see above)";                  \
    } while (false)

// Takes every byte the disk has left, in a file of the given name; removing it frees them.
inline void Fill(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(65536, 'Z');
    for (qsizetype n = block.size(); n >= 1; n /= 2) {
        while (::write(fd, block.constData(), size_t(n)) == ssize_t(n)) {
        }
    }
    ::close(fd);
}

// Leaves the given number of bytes free (rounded to whole pages), filling the rest.
inline void FillLeaving(const QString& path, qsizetype bytes) {
    Fill(path);
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), std::max<off_t>(0, QFile(path).size() - bytes)), 0);
}

} // namespace SmallDisk
