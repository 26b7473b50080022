#include "TQKernelMountInfo.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint64_t MountNamespace() {
    struct stat st;
    return ::stat("/proc/self/ns/mnt", &st) == 0 ? uint64_t(st.st_ino) : 0;
}

} // namespace

CTQKernelMountInfo::CTQKernelMountInfo() {
    FollowNamespace();
}

bool CTQKernelMountInfo::FollowNamespace() {
    // An open mount table keeps showing the namespace it was opened in: a child that
    // unshares its mounts (to mount a private disk) would neither see its new mounts nor
    // be told of them. The namespace is looked at once per process: the look costs a walk
    // through /proc, ten times the poll, and a process enters a namespace of its own
    // between fork and its first call.
    const pid_t process = ::getpid();
    if (m_file.IsValid() && process == m_process)
        return false;
    m_process = process;
    const uint64_t present = MountNamespace();
    if (m_file.IsValid() && present == m_namespace)
        return false;
    m_file.Reset(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    m_namespace = present;
    return true;
}

bool CTQKernelMountInfo::Changed() {
    const bool moved = FollowNamespace();
    pollfd watch{m_file.Get(), POLLPRI, 0};
    const bool changed = ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR));
    return moved || changed;
}

QByteArray CTQKernelMountInfo::Read() {
    QByteArray text;
    if (!m_file.IsValid() || ::lseek(m_file.Get(), 0, SEEK_SET) != 0)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(m_file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, got);
    }
}
