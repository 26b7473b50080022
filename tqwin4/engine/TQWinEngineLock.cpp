// Keeps two writers of this user off one database: each holds a lock file named by the
// database's device and inode with no sharing while it has the database open for writing.
// Users and machines that share the folder are not covered.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQRuntimeFolder.h"
#include "TQSystemError.h"

#include <QFile>
#include <sys/stat.h>

bool CTQWinEngine::LockDatabase(const QString& path) {
    struct stat info {};
    const QString folder = TQRuntimeFolder();
    if (folder.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
        Info(u"No lock on the database file");
        return true;
    }
    const QString name = folder + QString::number(uint64_t(info.st_dev)) + u'-' +
                         QString::number(uint64_t(info.st_ino)) + u".lock"_qs;
    if (m_databaseLock.Open(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS))
        return true;
    if (TQSystemError::Last() == TQSystemError::SharingViolation)
        return false;
    Info(u"No lock on the database file");
    return true;
}
