#pragma once

#include "dbwindow/DBFolderWatch.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CSettings;
class CTQScriptManager;
class CTQURI;
class CTQWinEngine;
class CTavoraDoc;
class QWidget;
struct CDocHint;
struct SImportExportRequest;
struct SSelectionRequest;
struct SXMPCacheRequest;

// What the folder tree asks of its document and of the machine: the document's engine
// and its view of the disk, the document's operations on folders, and the frame's keys.
// The folder window fills it from its document; tests fake and count it.
class IDBRepoTreeHost {
public:
    virtual ~IDBRepoTreeHost() = default;

    // Null without an open database.
    virtual CTQWinEngine* Engine() = 0;
    virtual const CSettings* Settings() = 0;

    // The disk, through the document engine's file-system accessor.
    virtual uint32_t IsFolderOnline(uint32_t folder) = 0;
    virtual uint32_t GetDriveType(const CTQURI& address) = 0;
    // The mount point holding a local path; it stands for the drive.
    virtual QString MountPointOf(const QString& path) = 0;
    // The drive's root can be opened as a directory.
    virtual bool IsDriveAccessible(const QString& root) = 0;
    virtual void ClearAccessorCache() = 0;
    virtual bool IsFolderModified(uint32_t folder) = 0;
    // 10001 when files can be written into the folder.
    virtual uint32_t IsFolderMutable(uint32_t folder) = 0;

    // The document; null in a tree without one.
    virtual CTavoraDoc* Document() = 0;
    // The document can change the database: no idle lock and a writable database.
    virtual bool CanModify() = 0;
    virtual bool IsOfflineCached(uint32_t folder) = 0;
    virtual void ShowFolder(uint32_t folder, uint32_t previous) = 0;
    virtual void ShowFolderInView(uint32_t folder) = 0;
    virtual void GotoFolder(uint32_t folder, uint32_t file) = 0;
    virtual void DispatchAction(int32_t action, const CDocHint& hint) = 0;
    virtual void RescanFolder(const QString& path, bool recursive, bool keepMissing) = 0;
    // Null when no watch can be had.
    virtual std::unique_ptr<IDBFolderWatch> MakeFolderWatch() = 0;

    // The frame and the main window.
    virtual void SetAccelTable(uint32_t id) = 0;
    virtual void ClearAccelTable() = 0;
    virtual void PostMainCommand(uint32_t id) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // false takes the main window's shortcuts away while a label is edited; true gives
    // them back.
    virtual void EnableMainAccelerators(bool enable) = 0;
    // Tells every open database that the global options of the kind changed.
    virtual void BroadcastOptionsChanged(int32_t kind) = 0;
    virtual void SaveSettings() = 0;
    // The folder window's routing of a command (OnCmdMsg); false when nothing handles it.
    virtual bool RouteCommand(uint32_t id, int code, CCmdUI* ui) = 0;
    // The document's folder history: the folder a step back or forward leads to (0: the end),
    // taking the step when move is set.
    virtual uint32_t NavigateFolderHistory(bool back, bool move) = 0;
    virtual void AddOfflineCachedFolder(uint32_t folder) = 0;
    virtual void Beep() = 0;
    // The program's help at the topic.
    virtual void ShowHelp(uint32_t context) = 0;
    // The document's runs on the tree's folders.
    virtual void RefreshXMPCache(const SXMPCacheRequest& request) = 0;
    virtual void RunImportExport(const SImportExportRequest& request) = 0;
    // The main window's user tools: false when no tool menu can run them; true when the
    // tool bound to the command ran with the files.
    virtual bool HasToolMenu() = 0;
    virtual void RunTool(uint32_t command, const std::vector<uint32_t>& files) = 0;
    // The coach message with OK and Cancel; its answer.
    virtual int AskCoachOkCancel(uint32_t message) = 0;
    virtual void ShowCoach(uint32_t message) = 0;
    // "Run Folder Selection": false when cancelled, else whether sub-folders count.
    virtual bool AskFolderMatch(bool& recursive) = 0;
    virtual void HandleSelectionForFiles(const SSelectionRequest& request) = 0;
    // The desktop's file manager shows a folder's properties, when one offers it.
    virtual bool CanShowProperties() = 0;
    virtual void ShowProperties(const QString& path) = 0;
    // The smart rename dialog on the folder's own files and, on OK, its renames.
    virtual void RunSmartRename(uint32_t folder, const std::vector<uint32_t>& files) = 0;
    // The main frame's scripts; null without a main frame.
    virtual CTQScriptManager* ScriptManager() = 0;

    // The windows of other parts of the program that some commands open; a command whose
    // window the program does not have shows disabled.
    enum EWindow {
        SlideShowWindow,
        ReviewerWindow,
        RelocateWindow,
        RelocateDriveWindow,
        FindFolderWindow,
        OfflineCacheWindow,
    };
    virtual bool HasWindow(EWindow window) = 0;
    // The slide show and the Image Reviewer over the files, owned by the window; the
    // reviewer sorts them again by the document's sort.
    virtual void RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) = 0;
    virtual void RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) = 0;
    // Where the relocation dialog says a folder now lives, and on which medium.
    struct SRelocation {
        QString Address;
        QString MediaId;
        QString MediaSerial;
    };
    // The relocation dialog for the folder, opened at the path; false unless OK.
    virtual bool AskRelocation(uint32_t folder, const QString& path, SRelocation& chosen) = 0;
    // The drive node's relocation dialog, which moves its folders itself; true on OK.
    virtual bool RelocateDrive(const QString& drive) = 0;
    // The folder the user found by its name; 0 when cancelled.
    virtual uint32_t FindFolder() = 0;
    // The off-line cache options of the folder; true on OK.
    virtual bool AskOfflineCache(uint32_t folder) = 0;

    // The folder operation question for a folder dragged onto another (Windows paths).
    enum EFolderOperation { FolderOperationCancel = 0, FolderOperationCopy = 1, FolderOperationMove = 2 };
    virtual EFolderOperation AskFolderOperation(const QString& source, const QString& target) = 0;
};
