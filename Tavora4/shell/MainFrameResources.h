#pragma once

#include <cstdint>

// The main frame's resources: the menu shown without a database (128), the main tool bar
// (128) and its hot (775) and normal (776) picture strips.
class CMainFrameResources {
public:
    static constexpr uint32_t DefaultMenu = 128;
    static constexpr uint32_t DatabaseMenu = 129;
    static constexpr uint32_t MainToolBar = 128;
    static constexpr uint32_t HotStrip = 775;
    static constexpr uint32_t NormalStrip = 776;

    // Registers the drawn strips and the default menu once; later calls do nothing.
    static void Register();
};
