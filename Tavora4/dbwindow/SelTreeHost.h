#pragma once

#include <cstdint>
#include <vector>

class CResultHistory;
class CTQWinEngine;
class QMenu;

// What the selection tree asks of its document, its frame and the main window: the
// engine and the result history, whether the database may change, the right pane, the
// runs and result windows, and the frame's shortcuts, coach messages and help. The
// selection window fills it from its document; tests record it.
class ISelTreeHost {
public:
    virtual ~ISelTreeHost() = default;

    // Null without an open database.
    virtual CTQWinEngine* Engine() = 0;
    virtual CResultHistory* ResultHistory() = 0;
    virtual bool IsIdleLocked() = 0;

    // The right pane.
    virtual void ShowBookmarksInView() = 0;
    virtual void ShowSelectionTemplateInView(uint32_t selector) = 0;
    virtual void DisableDatabaseView() = 0;

    // Runs the template over no original images.
    virtual void RunTemplate(uint32_t selector) = 0;
    virtual void ShowResultWindow(int32_t entry) = 0;
    virtual void ShowPersistentResultSet(uint32_t selection) = 0;
    // Closes the entry's window and keeps the entry.
    virtual void CloseResultWindow(int32_t entry) = 0;
    virtual void CloseResultWindowOfPersistentSelection(uint32_t selection) = 0;
    // which: 1 the runs, 2 the persistent results; remove takes the entries away too.
    virtual void CloseResultWindows(bool remove, int32_t which) = 0;
    virtual void RerunPersistentResultSet(const std::vector<uint32_t>& selections) = 0;
    // The import and export dialog for the bookmarks, a persistent result or a history entry.
    virtual void RunImportExport(int32_t kind, int32_t object) = 0;
    // The slide show of the files; false when the program has none to run.
    virtual bool CanRunSlideShow() = 0;
    virtual void RunSlideShow(const std::vector<uint32_t>& files) = 0;

    // false takes the main frame's shortcuts away while a label editor is open.
    virtual void EnableAccelerators(bool enable) = 0;
    virtual void PostMainCommand(uint32_t id) = 0;
    virtual void ShowCoachMessage(uint32_t id) = 0;
    virtual void ShowHelp(uint32_t context) = 0;
    // The tool-bar pictures of the menu's commands.
    virtual void AddMenuIcons(QMenu& menu) = 0;
};
