#pragma once

#include "foundation/TQResources.h"

#include <QMenu>
#include <cstdint>
#include <memory>

// The image editor's own resources: its menu bar (2600) and keys, the display window's
// context menu (2523) and cursors. Registering is done once, by the first window that
// needs them.
class CTQImgEditorResources {
public:
    static constexpr uint32_t EditorMenu = 2600;
    static constexpr uint32_t EditorAccelTable = 2600;
    static constexpr uint32_t ContextMenu = 2523;

    static void Register();

    static std::unique_ptr<QMenu> MakeEditorMenu();
    static std::unique_ptr<QMenu> MakeContextMenu();
    static CTQResources::AccelTable EditorAccelerators();
};
