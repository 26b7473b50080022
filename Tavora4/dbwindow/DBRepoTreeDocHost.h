/*
 * Puts the running program behind the folder tree's host interface: the tree asks through
 * IDBRepoTreeHost, and this class finds the object that can answer. The document, its engine and
 * the database frame are reached through the folder window, while the main window and the
 * application come from global accessors. The class keeps no results between calls, so the methods
 * depend on no order among themselves.
 */
#pragma once

#include "dbwindow/DBRepoTreeHost.h"

class CDBWindow;

// The folder tree's host over the folder window's document, its engine's file-system
// accessor, the database frame and the main window.
class CDBRepoTreeDocHost : public IDBRepoTreeHost {
public:
    explicit CDBRepoTreeDocHost(CDBWindow& window);

    // The engine is a member of the document, so the pointer ends with the document; ask again
    // rather than keep it.
    CTQWinEngine* Engine() override;
    const CSettings* Settings() override;
    uint32_t IsFolderOnline(uint32_t folder) override;
    uint32_t GetDriveType(const CTQURI& address) override;
    QString MountPointOf(const QString& path) override;
    bool IsDriveAccessible(const QString& root) override;
    void ClearAccessorCache() override;
    bool IsFolderModified(uint32_t folder) override;
    uint32_t IsFolderMutable(uint32_t folder) override;
    CTavoraDoc* Document() override;
    bool CanModify() override;
    bool IsOfflineCached(uint32_t folder) override;
    void ShowFolder(uint32_t folder, uint32_t previous) override;
    void ShowFolderInView(uint32_t folder) override;
    void GotoFolder(uint32_t folder, uint32_t file) override;
    void DispatchAction(int32_t action, const CDocHint& hint) override;
    void RescanFolder(const QString& path, bool recursive, bool keepMissing) override;
    std::unique_ptr<IDBFolderWatch> MakeFolderWatch() override;
    void SetAccelTable(uint32_t id) override;
    void ClearAccelTable() override;
    void PostMainCommand(uint32_t id) override;
    void SetStatusText(const QString& text) override;
    void EnableMainAccelerators(bool enable) override;
    void BroadcastOptionsChanged(int32_t kind) override;
    void SaveSettings() override;
    bool RouteCommand(uint32_t id, int code, CCmdUI* ui) override;
    uint32_t NavigateFolderHistory(bool back, bool move) override;
    void AddOfflineCachedFolder(uint32_t folder) override;
    void Beep() override;
    void ShowHelp(uint32_t context) override;
    void RefreshXMPCache(const SXMPCacheRequest& request) override;
    void RunImportExport(const SImportExportRequest& request) override;
    bool HasToolMenu() override;
    void RunTool(uint32_t command, const std::vector<uint32_t>& files) override;
    int AskCoachOkCancel(uint32_t message) override;
    void ShowCoach(uint32_t message) override;
    bool AskFolderMatch(bool& recursive) override;
    void HandleSelectionForFiles(const SSelectionRequest& request) override;
    // The answer holds for the moment of the call only, as a file manager can join or leave the
    // bus at any time.
    bool CanShowProperties() override;
    void ShowProperties(const QString& path) override;
    void RunSmartRename(uint32_t folder, const std::vector<uint32_t>& files) override;
    CTQScriptManager* ScriptManager() override;
    bool HasWindow(EWindow window) override;
    void RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) override;
    void RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) override;
    // The chosen relocation is written only when true is returned; otherwise it keeps what the
    // caller had in it.
    bool AskRelocation(uint32_t folder, const QString& path, SRelocation& chosen) override;
    bool RelocateDrive(const QString& drive) override;
    uint32_t FindFolder() override;
    bool AskOfflineCache(uint32_t folder) override;
    EFolderOperation AskFolderOperation(const QString& source, const QString& target) override;

private:
    // Not owned: the window must outlive this host. Being a reference, it cannot be exchanged, but
    // the window's document may change between calls.
    CDBWindow& m_window;
};
