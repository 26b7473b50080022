#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CThumbBatchConverter;
class CTQToolMenu;
class CTQWinEngine;
class QWidget;
class TQDatabaseDocument;

// What the thumbnail window's tool and module commands reach in other parts of the
// program. Each is filled by the part that provides it (tests fill their fakes); a command
// whose part is missing shows disabled.
struct SThumbWindowServices {
    enum class EToolMenu { Tools, SendTo };

    // The window's own menu of the kind, made when the window first needs it.
    std::function<std::unique_ptr<CTQToolMenu>(EToolMenu kind)> MakeToolMenu;
    // The main frame's menu of the kind; null while it has none.
    std::function<CTQToolMenu*(EToolMenu kind)> MainFrameToolMenu;
    // The slide show over the files, starting at the focused one, owned by the window.
    std::function<void(CTQWinEngine& engine, TQDatabaseDocument* document, QWidget* window,
                       const std::vector<uint32_t>& files, uint32_t focused, int32_t mode)>
        RunSlideShow;
    // The Image Reviewer over the files in the sort order, modal.
    std::function<void(TQDatabaseDocument* document, const std::vector<uint32_t>& files, int32_t sortOrder,
                       QWidget* window)>
        RunReviewer;
    // The batch convert dialog: true for OK with the preset file chosen.
    std::function<bool(QWidget* window, QString& presetFile)> ChooseBatchConversion;
    // The batch converter module over the files, in a scope of the text id.
    std::function<std::unique_ptr<CThumbBatchConverter>(TQDatabaseDocument* document, CTQWinEngine& engine,
                                                        int32_t scopeText, const std::vector<uint32_t>& files)>
        MakeBatchConverter;
    // The apply-splasher dialog for the files at the point, and the new-splasher dialog.
    std::function<void(CTQWinEngine& engine, const std::vector<uint32_t>& files, QPoint at, QWidget* window)>
        ApplySplasher;
    std::function<void(CTQWinEngine& engine, const std::vector<uint32_t>& files, QWidget* window)> NewSplasher;
    // The main window's run of the script file; false when it could not start it.
    std::function<bool(const QString& path)> RunScript;

    static SThumbWindowServices& Get();

    // The slide show from the first of the files in their order, and the reviewer keeping
    // their order; nothing happens while the program provides neither.
    static void ShowSlides(CTQWinEngine& engine, TQDatabaseDocument* document, QWidget* owner,
                           const std::vector<uint32_t>& files);
    static void Review(TQDatabaseDocument* document, const std::vector<uint32_t>& files, QWidget* owner);
};
