/*
 * Picks the folder for runtime files: one under XDG_RUNTIME_DIR, set to owner access, or the temp
 * folder when the variable is unset or empty or the folder cannot be made.
 */
#include "TQRuntimeFolder.h"

#include "TQFileFunctions.h"

#include <QDir>
#include <QFile>

QString TQRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString folder = runtime + u"/Kestrane/Tavora4/"_qs;
        if (QDir().mkpath(folder)) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return folder;
        }
    }
    return GetTempFolder();
}
