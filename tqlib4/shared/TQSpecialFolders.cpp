/*
 * Translates the Windows numbers for special folders into the matching folders of QStandardPaths.
 * GetSpecialFolderPath takes an empty result as failure, which covers both numbers without a match
 * and folders the system does not name.
 */
#include "TQSpecialFolders.h"

#include <QStandardPaths>

namespace {

// value(1) gives an empty string if the list has no second entry, so the lookup fails instead of
// reading past the end.
QString MachineDataFolder() {
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The first entry is the user's own folder; the machine-wide ones follow.
    return folders.value(1);
}

QString SpecialFolder(int csidl) {
    const auto writable = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location);
    };
    switch (csidl) {
    case TQCsidl::Desktop:
    case TQCsidl::DesktopDirectory:
        return writable(QStandardPaths::DesktopLocation);
    case TQCsidl::Personal:
        return writable(QStandardPaths::DocumentsLocation);
    case TQCsidl::MyMusic:
        return writable(QStandardPaths::MusicLocation);
    case TQCsidl::MyVideo:
        return writable(QStandardPaths::MoviesLocation);
    case TQCsidl::MyPictures:
        return writable(QStandardPaths::PicturesLocation);
    case TQCsidl::Fonts:
        return writable(QStandardPaths::FontsLocation);
    case TQCsidl::AppData:
    case TQCsidl::LocalAppData:
        // Both numbers share one folder, the general one without a subfolder for the application.
        return writable(QStandardPaths::GenericDataLocation);
    case TQCsidl::InternetCache:
        return writable(QStandardPaths::GenericCacheLocation);
    case TQCsidl::CommonAppData:
        return MachineDataFolder();
    case TQCsidl::Profile:
        return writable(QStandardPaths::HomeLocation);
    default:
        return QString();
    }
}

} // namespace

// path is overwritten on failure too. The folder is not created here and may not exist.
bool GetSpecialFolderPath(QObject* /*owner*/, int csidl, QString& path) {
    path = SpecialFolder(csidl);
    return !path.isEmpty();
}

bool ShowFileProperties(const QString& /*path*/) {
    return false;
}
