#include "TQFileReplacer.h"

#include "TQException.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

[[noreturn]] void ThrowErrno(uint32_t code, int err) {
    TQ_THROW(code, TQSystemError::FromErrno(err));
}

// The folder part of a path: where the temporary file lies and what makes a rename durable.
QByteArray FolderOf(const QByteArray& path) {
    const auto slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a link points to, which writing through the link replaces as writing the file
// in place would; any other path, and a link that leads nowhere, as it is.
QByteArray FollowLink(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr),
                                                           std::free);
    return real ? QByteArray(real.get()) : path;
}

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the rename itself has been made.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

CTQFileReplacer::CTQFileReplacer(const QString& path)
    : m_target(FollowLink(QFile::encodeName(path))) {
    struct stat st {};
    const bool exists = ::stat(m_target.constData(), &st) == 0;
    if (exists && !(st.st_mode & S_IWUSR))
        TQ_THROW(TQErr::FileCreate, TQSystemError::AccessDenied);
    // A short name of its own, so that a target name of the longest length still leaves
    // room for it.
    const QByteArray folder = FolderOf(m_target);
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_temp = folder + "/.~" + QByteArray::number(QRandomGenerator::global()->generate(), 16) +
                 ".tmp";
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST && errno != EINTR)
            ThrowErrno(TQErr::FileCreate, errno);
    }
    if (m_fd < 0)
        TQ_THROW(TQErr::FileCreate, TQSystemError::FileExists);
    if (exists && ::fchmod(m_fd, st.st_mode & 07777) != 0) {
        const int err = errno;
        CloseTemp();
        ThrowErrno(TQErr::FileCreate, err);
    }
}

CTQFileReplacer::~CTQFileReplacer() {
    CloseTemp();
}

void CTQFileReplacer::CloseTemp() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.constData());
}

void CTQFileReplacer::Write(QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ThrowErrno(TQErr::FileWrite, n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
}

void CTQFileReplacer::Commit() {
    if (::fsync(m_fd) != 0)
        ThrowErrno(TQErr::FileFlush, errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        ::unlink(m_temp.constData());
        ThrowErrno(TQErr::FileClose, err);
    }
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        const int err = errno;
        ::unlink(m_temp.constData());
        ThrowErrno(TQErr::FileCreate, err);
    }
    SyncFolder(FolderOf(m_target));
}
