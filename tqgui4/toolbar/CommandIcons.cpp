#include "CommandIcons.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <QToolBar>
#include <algorithm>
#include <iterator>

namespace {

struct SCommandIcon {
    uint32_t command;
    // Empty where no freedesktop name fits; the glyph stands in then.
    const char* themeName;
    const char16_t* glyph;
};

// Names the installed theme has; a glyph draws the command wherever a theme lacks one.
constexpr SCommandIcon Table[] = {
    // The main frame's tool bar and menus.
    {57600, "document-new", u"\u271A"},
    {57601, "document-open", u"\u2197"},
    {33073, "image-x-generic", u"\u25A3"},
    {57606, "document-print", u"\u25A6"},
    {32888, "preferences-system", u"\u2699"},
    {32977, "dialog-information", u"\u2139"},
    {33095, "text-x-script", u"\u2630"},
    {33101, "accessories-text-editor", u"\u270E"},
    {33104, "process-stop", u"\u25A0"},
    {33105, "utilities-terminal", u"\u2328"},
    {34108, "edit-clear", u"\u232B"},
    {34261, "drive-harddisk", u"\u21E9"},
    {33093, "system-software-update", u"\u27F3"},
    {57664, "help-about", u"?"},
    {57665, "application-exit", u"\u2716"},
    {57667, "help-contents", u"?"},
    {982, "view-refresh", u"\u27F3"},
    // The clipboard and file commands that the windows' edit bars share.
    {57603, "document-save", u"\u21E9"},
    {57634, "edit-copy", u"\u2750"},
    {57635, "edit-cut", u"\u2702"},
    {57637, "edit-paste", u"\u25A4"},
    {57643, "edit-undo", u"\u21B6"},
    // The thumbnail property window's tool bar.
    {32940, "document-revert", u"\u21BA"},
    {32963, "go-previous", u"\u25C0"},
    {32962, "go-next", u"\u25B6"},
    {35400, "document-properties", u"\u2692"},
    // The HTML window's edit bar.
    {41008, "text-html", u"\u00B6"},
    {41001, "", u"\u25A6"},
    {41002, "", u"\u2261"},
    {41003, "", u"\u2551"},
    {41004, "format-text-bold", u"B"},
    {41005, "format-text-italic", u"I"},
    {41006, "preferences-desktop-font", u"A"},
    {41007, "", u"\u25D0"},
    {41009, "insert-link", u"\u2197"},
    {41010, "insert-image", u"\u25A3"},
    {41012, "", u"\u2423"},
    {41011, "", u"{}"},
};

const SCommandIcon* Find(uint32_t command) {
    const auto it = std::find_if(std::begin(Table), std::end(Table),
                                 [command](const SCommandIcon& entry) { return entry.command == command; });
    return it == std::end(Table) ? nullptr : it;
}

// The sizes of menus, tool bars and large tool bars.
constexpr int GlyphSizes[] = {16, 22, 24, 32};

} // namespace

void CCommandIcons::UseInstalledThemeWhenNone() {
    // hicolor is only the fallback every theme inherits: it has no command icons.
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != u"hicolor")
        return;
    // Such a platform may not name the XDG icon folders either (offscreen names only the
    // resources): the installed theme is looked for there.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_qs,
                                                           QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(InstalledTheme));
}

QString CCommandIcons::ThemeName(uint32_t command) {
    const SCommandIcon* entry = Find(command);
    return entry ? QString::fromLatin1(entry->themeName) : QString();
}

std::vector<uint32_t> CCommandIcons::Commands() {
    std::vector<uint32_t> commands;
    for (const SCommandIcon& entry : Table)
        commands.push_back(entry.command);
    return commands;
}

QPixmap CCommandIcons::GlyphPicture(uint32_t command, int size, const QColor& colour, bool smooth) {
    const SCommandIcon* entry = Find(command);
    if (!entry || size <= 0)
        return QPixmap();
    const QString glyph = QString::fromUtf16(entry->glyph);
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(glyph.size() > 1 ? size * 5 / 8 : size * 7 / 8);
    font.setBold(true);
    font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return picture;
}

QIcon CCommandIcons::Glyph(uint32_t command) {
    if (!Find(command))
        return QIcon();
    const QColor colour = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    for (const int size : GlyphSizes)
        icon.addPixmap(GlyphPicture(command, size, colour, true));
    return icon;
}

QIcon CCommandIcons::Icon(uint32_t command, const QIcon& fallback) {
    if (const QString name = ThemeName(command); !name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return fallback.isNull() ? Glyph(command) : fallback;
}

void CCommandIcons::Apply(QToolBar* toolBar, const char* commandProperty) {
    if (toolBar == nullptr)
        return;
    for (QAction* action : toolBar->actions()) {
        const uint32_t command = action->property(commandProperty).toUInt();
        if (action->isSeparator() || !Find(command))
            continue;
        action->setIcon(Icon(command, action->icon()));
    }
}
