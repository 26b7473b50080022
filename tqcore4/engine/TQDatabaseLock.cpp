#include "TQDatabaseLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CTQDatabaseLock::~CTQDatabaseLock() {
    Release();
}

QString CTQDatabaseLock::LockFileOf(const QString& database) {
    // A database not made yet is named through its folder's real path, as it will be once
    // it exists.
    const QFileInfo info(database);
    if (info.exists())
        return info.canonicalFilePath() + u".lock"_qs;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName() + u".lock"_qs;
}

CTQDatabaseLock::EResult CTQDatabaseLock::Take(const QString& database) {
    const QString lockFile = LockFileOf(database);
    if (IsHeld() && lockFile == m_lockFile)
        return Taken;
    Release();
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return NoLockFile;
    // A lock of its own open file description: a second open of the same file, also in
    // this process, does not share it.
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? HeldElsewhere : NoLockFile;
    }
    m_fd = fd;
    m_lockFile = lockFile;
    return Taken;
}

void CTQDatabaseLock::Release() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_lockFile.clear();
}
