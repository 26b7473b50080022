/*
 * Gives the category tree a way to the rest of the program without including it: the tree calls
 * IGroupTreeHost, and this class turns the calls into work on the window's document and frames. It
 * stores nothing but the window, so the last category, for one, is kept by the document.
 */
#pragma once

#include "dbwindow/GroupTreeHost.h"

class CGroupWindow;

// The category tree's host over the category window's document, the database frame and
// the main window.
class CGroupTreeDocHost : public IGroupTreeHost {
public:
    // Keeps the reference without owning the window, which must therefore outlive the host.
    explicit CGroupTreeDocHost(CGroupWindow& window);

    // Null while the window has no document; the pointer must not be kept past that document.
    CTQWinEngine* Engine() override;
    bool CanModify() override;
    bool IsIdleLocked() override;
    bool ShowsInfoTips() override;
    void ShowCategory(uint32_t category) override;
    void ShowCategoryInView(uint32_t category) override;
    void GotoFolder(uint32_t folder, uint32_t file) override;
    void SetAccelTable(uint32_t id) override;
    void ClearAccelTable() override;
    void PostMainCommand(uint32_t id) override;
    void SetStatusText(const QString& text) override;
    void BeginProgress(int count) override;
    void SetProgress(int done) override;
    void EndProgress() override;
    uint32_t LastCategory() override;
    void SetLastCategory(uint32_t category) override;
    void ShowCoachMessage(uint32_t id) override;
    bool AskCoachYesNo(uint32_t id) override;
    void RunModule(int module, uint32_t object, const std::vector<uint32_t>& files) override;
    void RunSelection(const std::vector<uint32_t>& files) override;
    bool HasSlideShow() override;
    bool HasReviewer() override;
    void RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) override;
    void RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) override;
    void RunSmartRename(uint32_t category, const std::vector<uint32_t>& files, QWidget* parent) override;
    void RunImportExportDialog(uint32_t category) override;
    void RefreshXmpCache(uint32_t category) override;
    uint32_t FindCategory() override;
    void EditSplashers() override;
    bool EditCategoryProperties(uint32_t category) override;
    CTQScriptManager* ScriptManager() override;
    std::shared_ptr<void> OpenWaitDialog(const QString& caption) override;
    uint32_t AskCategoryOperation(uint32_t allowed, QWidget* parent) override;
    QObject* CategoryFilesWindow(uint32_t category) override;

private:
    // Source of the document and the database frame, and parent of dialogs opened from here; being
    // a reference, it cannot be re-bound to another window.
    CGroupWindow& m_window;
};
