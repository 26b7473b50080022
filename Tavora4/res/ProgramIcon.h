#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

// The program's own icon, "tavora4": an SVG of ours that is the window icon, the tray
// icon's default and the desktop entry's icon, installed under the user's XDG icon folder
// beside the entry.
class CProgramIcon {
public:
    static constexpr const char* Name = "tavora4";

    // The SVG document.
    static const QByteArray& Svg();
    // The icon drawn from the SVG at the desktop's usual sizes.
    static QIcon Icon();
    // Where the icon goes below the XDG data folder (hicolor, scalable, apps).
    static QString InstallPath(const QString& dataFolder);
};
