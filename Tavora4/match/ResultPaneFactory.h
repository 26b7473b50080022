#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IDualImageView;
class IRSContainer;
class IRSFileInfoWnd;
class IRSOrgControl;
class IThumbOCContainer;
class CTQSelector;
class CTQWinEngine;
class QWidget;
class TQDatabaseDocument;

// How a result window makes the windows of its panes. A missing or failing maker fails
// the window's creation, as a window that cannot be made does.
struct SResultPaneFactory {
    std::function<std::unique_ptr<IRSContainer>()> Container;
    std::function<std::unique_ptr<IRSOrgControl>()> Originals;
    std::function<std::unique_ptr<IDualImageView>()> Viewer;
    std::function<std::unique_ptr<IRSFileInfoWnd>()> InfoStrip;
    // The matches pane's one-click bar; a pane without a maker has no bar.
    std::function<std::unique_ptr<IThumbOCContainer>(CTQWinEngine* engine, TQDatabaseDocument* document)>
        OneClickBar;
    // The thumbnail size popup at a screen point with the pixel size (0: none) and the
    // factor, within the range; true on OK with the chosen values. Without it the pane's
    // size command is disabled.
    std::function<bool(int32_t& pixels, double& factor, QPoint at, int32_t lower, int32_t upper,
                       QWidget* parent)>
        ThumbLens;
    // "Create Persistant Selection" with the proposed name; true on OK with the name.
    std::function<bool(QString& name, QWidget* parent)> CreatePersSel;
    // "Save Selection Template" for the selector, modal.
    std::function<void(CTQWinEngine& engine, CTQSelector& selector, QWidget* parent)> SaveSelTemplate;

    // The program's makers; the owners of the pane windows fill them.
    static SResultPaneFactory& Get();
};
