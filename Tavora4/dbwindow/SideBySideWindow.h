#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CTavoraDoc;
class CTQWinEngine;

// The side-by-side compare window as the database view drives it. The window and its
// configuration dialog come with the compare subsystem, which registers their makers;
// until then the view's side-by-side commands stay disabled.
class CSideBySideWindow : public QWidget {
public:
    // Makes the window for the document; null when it cannot be made.
    using Maker = std::function<std::unique_ptr<CSideBySideWindow>(CTavoraDoc& document)>;
    // Runs the configuration dialog for the engine and the focused file; true on OK.
    using ConfigDialog = std::function<bool(CTQWinEngine* engine, uint32_t focused, QWidget* parent)>;

    // Each returns the one it replaces; an empty one removes it.
    static Maker SetMaker(Maker maker);
    static ConfigDialog SetConfigDialog(ConfigDialog dialog);
    static const Maker& GetMaker();
    static const ConfigDialog& GetConfigDialog();

    // Makes the window's own widgets, with parent and owner.
    virtual bool CreateWnd(QWidget* parent, QWidget* owner) = 0;
    // Shows up to the given files.
    virtual void Load(const std::vector<uint32_t>& files) = 0;
    // Stores the current configuration as the engine's setting 200.
    virtual void StoreConfiguration() = 0;
    // Reads setting 200 again and applies it.
    virtual void ApplyConfiguration(bool redraw) = 0;
};
