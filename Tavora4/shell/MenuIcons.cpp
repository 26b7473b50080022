#include "shell/MenuIcons.h"

#include "CommandIcons.h"
#include "TQToolBarResource.h"
#include "ToolBarImages.h"
#include "foundation/TQResources.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <map>

namespace {

// Filled on the GUI thread only, like the menus that read it.
std::map<uint32_t, QIcon>& Icons() {
    static std::map<uint32_t, QIcon> icons;
    return icons;
}

} // namespace

bool CMenuIcons::AddToolBar(uint32_t toolBarId, uint32_t hotId, uint32_t normalId, const QString& module) {
    const std::optional<CTQToolBarResource> resource = CTQToolBarResource::Lookup(toolBarId);
    if (!resource)
        return false;
    // The strips are cut as a tool bar cuts them, and the theme's icons taken as it takes
    // them, so both show the same pictures.
    QToolBar scratch;
    for (const uint32_t command : resource->commands) {
        if (command == 0)
            scratch.addSeparator();
        else
            scratch.addAction(QString())->setProperty("TQCtrlId", command);
    }
    if (!SetToolBarImages(&scratch, hotId, normalId, resource->imageSize.cx, resource->imageSize.cy, module))
        return false;
    for (QAction* action : scratch.actions())
        if (const uint32_t command = CTQResources::CommandOf(action); command != 0)
            if (const QIcon icon = CCommandIcons::Icon(command, action->icon()); !icon.isNull())
                Icons()[command] = icon;
    return true;
}

QIcon CMenuIcons::Icon(uint32_t command) {
    const auto it = Icons().find(command);
    return it == Icons().end() ? QIcon() : it->second;
}

void CMenuIcons::Apply(QMenu* menu) {
    if (menu == nullptr)
        return;
    for (QAction* action : menu->actions()) {
        if (QMenu* popup = action->menu())
            Apply(popup);
        else if (const QIcon icon = Icon(CTQResources::CommandOf(action)); !icon.isNull())
            action->setIcon(icon);
    }
}
