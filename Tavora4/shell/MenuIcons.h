#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>

class QMenu;

// The one table of command pictures that menus show: each tool bar's definition adds the
// pictures of its buttons, and a menu entry of a command with a picture shows it.
class CMenuIcons {
public:
    // Adds the pictures of the tool-bar resource's buttons, cut from its bitmap strips;
    // false when the resource or a strip is missing.
    static bool AddToolBar(uint32_t toolBarId, uint32_t hotId, uint32_t normalId,
                           const QString& module = QStringLiteral("Tavora4"));
    // A null icon for a command without a picture.
    static QIcon Icon(uint32_t command);
    // Every entry of the menu and of its pop-ups whose command has a picture shows it.
    static void Apply(QMenu* menu);
};
