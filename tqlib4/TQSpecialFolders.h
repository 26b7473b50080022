#pragma once

#include <QString>

class QObject;

// Special folders by the identifiers the system stores for them, answered from the XDG
// base and user folders.
namespace TQCsidl {
constexpr int Desktop = 0x0000;
constexpr int Personal = 0x0005; // documents
constexpr int MyMusic = 0x000d;
constexpr int MyVideo = 0x000e;
constexpr int DesktopDirectory = 0x0010;
constexpr int Fonts = 0x0014;
constexpr int AppData = 0x001a;
constexpr int LocalAppData = 0x001c;
constexpr int InternetCache = 0x0020;
constexpr int CommonAppData = 0x0023;
constexpr int MyPictures = 0x0027;
constexpr int Profile = 0x0028;
} // namespace TQCsidl

// Empties path, then gives the folder for the identifier: the desktop, documents,
// music, videos and pictures folders of the user's XDG user folders, the per-user data
// folder ($XDG_DATA_HOME) for both application-data identifiers, the first machine-wide
// data folder ($XDG_DATA_DIRS), the cache folder, the fonts folder and the home folder.
// False for any other identifier.
bool GetSpecialFolderPath(QObject* owner, int csidl, QString& path);

// The properties sheet belongs to the windows of the system; the base library has none,
// so it reports that nothing was shown (false).
bool ShowFileProperties(const QString& path);
