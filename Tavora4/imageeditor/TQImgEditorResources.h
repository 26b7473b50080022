#pragma once

#include "foundation/TQResources.h"

#include <QMenu>
#include <cstdint>
#include <memory>

// The image editor's own resources: its menu bar (2600) and keys, the display window's
// context menu (2523) and cursors, the image tool bar (2600) with its hot (2609) and
// normal (2610) picture strips, the image windows' icon (2600) and the prompts of its
// commands. Registering is done once, by the main frame before it loads the image tool
// bar or by the first window that needs them.
class CTQImgEditorResources {
public:
    static constexpr uint32_t EditorMenu = 2600;
    static constexpr uint32_t EditorAccelTable = 2600;
    static constexpr uint32_t ContextMenu = 2523;
    static constexpr uint32_t ImageToolBar = 2600;
    static constexpr uint32_t ToolBarHotStrip = 2609;
    static constexpr uint32_t ToolBarNormalStrip = 2610;
    static constexpr uint32_t ImageIcon = 2600;

    static void Register();

    static std::unique_ptr<QMenu> MakeEditorMenu();
    static std::unique_ptr<QMenu> MakeContextMenu();
    static CTQResources::AccelTable EditorAccelerators();

private:
    // The tool bar's strips and the windows' icon.
    static void RegisterToolBar();
};
