#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTQScriptManager;
class CTQWinEngine;
class QObject;
class QWidget;

// What the category tree asks of its document, its frame and the main window: the engine,
// whether the database may change, the right pane, the frame's keys, the status bar's
// progress, the workspace's last category and the runs of other parts of the program on a
// category's files. The category window fills it from its document; tests record it.
class IGroupTreeHost {
public:
    virtual ~IGroupTreeHost() = default;

    // Null without an open database.
    virtual CTQWinEngine* Engine() = 0;
    // No idle lock, a writable database and a ready document.
    virtual bool CanModify() = 0;
    virtual bool IsIdleLocked() = 0;
    // The info-tip option of the settings.
    virtual bool ShowsInfoTips() = 0;

    // The right pane: the category's files, recorded in the history or not.
    virtual void ShowCategory(uint32_t category) = 0;
    virtual void ShowCategoryInView(uint32_t category) = 0;
    virtual void GotoFolder(uint32_t folder, uint32_t file) = 0;

    virtual void SetAccelTable(uint32_t id) = 0;
    virtual void ClearAccelTable() = 0;
    virtual void PostMainCommand(uint32_t id) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void BeginProgress(int count) = 0;
    virtual void SetProgress(int done) = 0;
    virtual void EndProgress() = 0;

    virtual uint32_t LastCategory() = 0;
    virtual void SetLastCategory(uint32_t category) = 0;

    // A coach message the user can switch off; the Yes/No one answers true for Yes.
    virtual void ShowCoachMessage(uint32_t id) = 0;
    virtual bool AskCoachYesNo(uint32_t id) = 0;

    // The import and export runner with a module kind, the object OID and the files of a
    // category; a selection run over the sorted files.
    virtual void RunModule(int module, uint32_t object, const std::vector<uint32_t>& files) = 0;
    virtual void RunSelection(const std::vector<uint32_t>& files) = 0;
    // The slide show over the files in their order and the Image Reviewer over them,
    // owned by the window; each is offered only while the program provides it.
    virtual bool HasSlideShow() = 0;
    virtual bool HasReviewer() = 0;
    virtual void RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) = 0;
    virtual void RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) = 0;
    // The smart-rename dialog over the category's files, and the renames it confirms.
    virtual void RunSmartRename(uint32_t category, const std::vector<uint32_t>& files, QWidget* parent) = 0;
    // The import and export dialog, and the XMP cache refresh, for one category.
    virtual void RunImportExportDialog(uint32_t category) = 0;
    virtual void RefreshXmpCache(uint32_t category) = 0;
    // The find dialog's chosen category, 0 when it was cancelled.
    virtual uint32_t FindCategory() = 0;
    virtual void EditSplashers() = 0;
    // The category's properties dialog; true when it ended with OK.
    virtual bool EditCategoryProperties(uint32_t category) = 0;
    // The main frame's script manager, null without one.
    virtual CTQScriptManager* ScriptManager() = 0;
    // The wait dialog of a long refresh, open while the returned object lives.
    virtual std::shared_ptr<void> OpenWaitDialog(const QString& caption) = 0;
    // The operation dialog for a category dropped on another, offering the operations of
    // the bits: the chosen bit, 0 when it was cancelled.
    virtual uint32_t AskCategoryOperation(uint32_t allowed, QWidget* parent) = 0;
    // The right pane's category thumbnail window while it shows the category's files;
    // null when it shows anything else.
    virtual QObject* CategoryFilesWindow(uint32_t category) = 0;
};
