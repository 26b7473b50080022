#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <vector>

class QToolBar;

// The pictures of commands: one table gives each command that shows a picture (tool-bar
// buttons, menu entries, the HTML window's edit bar) its name in the desktop's icon theme
// (freedesktop icon names) and a drawn glyph for when the theme has no such icon. Where
// the desktop names no theme the program uses the one it installs.
class CCommandIcons {
public:
    // The Debian icon theme the program installs and uses when the desktop sets none.
    static constexpr const char* InstalledTheme = "Adwaita";

    // Makes the installed theme the program's theme when the platform names none (a bare
    // X server, offscreen); a theme the desktop chose stays.
    static void UseInstalledThemeWhenNone();

    // The theme name of the command; empty for a command without one.
    static QString ThemeName(uint32_t command);
    // Every command of the table, in its order.
    static std::vector<uint32_t> Commands();
    // The theme's icon of the command; else fallback when it has a picture; else the
    // command's drawn glyph; null for a command the table does not know.
    static QIcon Icon(uint32_t command, const QIcon& fallback = QIcon());
    // The command's glyph drawn in the palette's text colour on a clear ground; null for a
    // command the table does not know.
    static QIcon Glyph(uint32_t command);
    // The command's glyph, size pixels square, in the colour on a clear ground; smooth
    // false draws without anti-aliasing, for pictures with a transparent colour instead
    // of an alpha channel. Null for a command the table does not know.
    static QPixmap GlyphPicture(uint32_t command, int size, const QColor& colour, bool smooth);
    // Gives every button of the bar whose command the table knows its icon; the command
    // of a button is its action's property of the given name.
    static void Apply(QToolBar* toolBar, const char* commandProperty);
};
