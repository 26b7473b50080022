#pragma once

#include <functional>
#include <memory>

class IDualImageView;
class IRSContainer;
class IRSFileInfoWnd;
class IRSOrgControl;

// How a result window makes the windows of its panes. A missing or failing maker fails
// the window's creation, as a window that cannot be made does.
struct SResultPaneFactory {
    std::function<std::unique_ptr<IRSContainer>()> Container;
    std::function<std::unique_ptr<IRSOrgControl>()> Originals;
    std::function<std::unique_ptr<IDualImageView>()> Viewer;
    std::function<std::unique_ptr<IRSFileInfoWnd>()> InfoStrip;

    // The program's makers; the owners of the pane windows fill them.
    static SResultPaneFactory& Get();
};
