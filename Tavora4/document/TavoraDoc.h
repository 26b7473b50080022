#pragma once

#include "BitVector.h"
#include "TQGuid.h"
#include "TQWinEngine.h"
#include "document/DatabaseEventSinks.h"
#include "document/RunningSelection.h"
#include "document/SelectionRequest.h"
#include "document/TQDatabaseDocument.h"
#include "document/TavoraDocRequests.h"
#include "document/TavoraDatabaseEvents.h"
#include "document/TavoraDocServices.h"
#include "shell/TQWorkspace.h"
#include "thumbs/ThumbDocHost.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class CDatabase;
class CIPTC;
class CSQLiteTransaction;
struct SXMPRecord;
class CShellNotifyHandler;
struct SShellNotifyEvent;
class CTavoraDocNotifyReceiver;
class CResultHistory;
class CTQXMP;
class ITavoraDBView;
class ITavoraRepoView;
class ITavoraCategoryAssignment;
class ITavoraResultWindow;
class CTQResultSet;
class CTQSelector;
struct SResultEntry;
struct STQFileDescriptor;
struct STQResultSetEntry;
struct CDocHint;
struct STQEngineNotification;
class TQView;
class CTQFolder;
class LBitmap;
using CTQImgBitmap = LBitmap;

// The document of one open database: it owns the database's document engine, and every
// window of the program reaches the database through it. It keeps the IPTC and XMP
// support of the database, its result sets, the navigation histories of the trees, the
// folders with an off-line cache and plain pointers to its two views, which it finds
// again whenever its list of views changes.
class CTavoraDoc : public TQDatabaseDocument, public CThumbDocHost {
public:
    // The category OID that stands for all images of the database.
    static constexpr uint32_t AllImagesCategory = 0xFFFFEFFF;
    static constexpr size_t HistoryLimit = 20;

    CTavoraDoc();
    ~CTavoraDoc() override;

    // The helpers the documents call (process-wide; tests set their fakes).
    static STavoraDocServices& Services();

    // The framework's steps.
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    bool CanCloseFrame(TQChildFrame* frame) override;
    void OnChangedViewList() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // What the application asks of a database document.
    uint32_t AddFile(const QString& path, bool forceUpdate, bool addFolder, bool importMetadata,
                     bool suppressRefresh) override;
    uint32_t RemoveFile(const QString& path) override;
    // Every action also reaches the views as the hint of its number, with hint as its object.
    void DispatchAction(int32_t action, const CDocHint* hint) override;
    void OnOptionsChanged(int32_t code, int32_t value, int32_t extra, const QString& text) override;

    // Turns one change of the engine into what the user sees; 1 to go on, 0 when the user
    // cancelled the running selection.
    virtual int HandleEngineNotification(const STQEngineNotification& record, TQView* view);
    // Ends the running selection's dialog, if one is shown, with what it holds.
    void EndSelectionRun();
    bool IsSelectionRunning() const { return m_pRunSelFeedback != nullptr; }
    bool AreXMPUpdatesSuspended() const { return m_bXMPUpdatesSuspended; }

    // Brackets a bulk change of the database: action 13 when made, 14 when it goes, on
    // every way out.
    class UpdateBracket {
    public:
        explicit UpdateBracket(TQDatabaseDocument& document);
        ~UpdateBracket();
        UpdateBracket(const UpdateBracket&) = delete;
        UpdateBracket& operator=(const UpdateBracket&) = delete;

    private:
        TQDatabaseDocument& m_document;
    };
    void DoIdle() override;
    CTQWinEngine* GetWinEngine() override { return &m_WinEngine; }
    // Loaded on first use; null when the document has none.
    CIPTC* GetIPTC() override;
    CTQXMP* GetXMP() { return m_pXMP.get(); }
    // The automation face of the database, made with the document; null when it could
    // not be made.
    CDatabase* GetAutomationObject() const { return m_pDatabaseObject.get(); }
    // Clears the object's state word before a script is handed the object.
    void ResetAutomationObjectState();
    CTQBlobStore* GetOneClickStore() override { return m_WinEngine.GetOCC(); }
    QString GetDatabaseScriptPath() const override { return m_strScriptPath; }

    // The event script beside the database ("<db>.bas"), loaded after a create or open.
    void LoadDatabaseScript();
    void AttachDatabaseScript(bool attach);
    bool IsScriptAttached() const { return m_bScriptAttached; }
    // The option allows database event scripts and a script is attached.
    bool AreDatabaseEventsEnabled() const;
    // Closes the windows of result sets: which 1 ordinary, 2 persistent, 3 all; remove
    // takes ordinary entries out of the history too.
    void CloseResultWindows(bool remove, int32_t which);

    // The result history and its windows.
    SResultEntry* AddResultEntry(const QString& title, CTQResultSet set,
                                 const CTQSelector& selector);
    // The new window titled after the selector, or null when none can be made.
    ITavoraResultWindow* OpenResultWindow(CTQResultSet set, const CTQSelector& selector);
    // Destroys the entry's window; a persistent or empty entry leaves the history, and
    // any entry with force.
    void CloseResultWindow(int32_t id, bool force);
    void OnResultWindowClosing(ITavoraResultWindow* window);
    void CloseResultWindowOfPersistentSelection(uint32_t oid);
    SResultEntry* FindResultEntry(int32_t id);
    SResultEntry* FindPersistentResultEntry(uint32_t oid);

    // The histories of the folder and category trees, oldest first, at most 20 each.
    uint32_t NavigateFolderHistory(bool back, bool move);
    void SetHistoryFolder(uint32_t oid);
    void AddToFolderHistory(uint32_t oid);
    uint32_t NavigateCategoryHistory(bool back, bool move);
    void SetHistoryCategory(uint32_t oid);
    void AddToCategoryHistory(uint32_t oid);

    void GotoFolder(uint32_t folder, uint32_t file) override;
    void GotoCategory(uint32_t category);
    void ShowCategoryFiles(uint32_t category);
    void ShowFolder(uint32_t folder, uint32_t previousFolder);

    // Selection runs. HandleSelection runs the given selector, or the template's, over the
    // originals and opens the result in a new result window; flags bit 0 asks the "Run
    // Selection" dialog first, and 0x400 is handed to it (kept only with a selector).
    void HandleSelection(const std::vector<STQFileDescriptor>& originals, uint32_t flags,
                         uint32_t templateOid, const CTQSelector* selector);
    // The same over files of the database; a file without folder is logged and left out.
    void HandleSelectionForFiles(const SSelectionRequest& request);
    // The files selected in the active view of the active child window; true when any.
    bool GetSelectedFiles(std::vector<uint32_t>& files, bool preferThumbnails, bool currentOnly);
    // Whether GetSelectedFiles would find any, without collecting them.
    bool AnyFileSelected(bool preferThumbnails, bool currentOnly);
    // The selector of a search command from 34214 to 34222.
    static CTQSelector BuildSearchSelector(uint32_t command);
    // The entry's window, made and shown when it is closed; null when none can be had.
    ITavoraResultWindow* ShowResultWindow(int32_t entryId);
    // The persistent selection in a window of its own entry, added on the first call.
    ITavoraResultWindow* ShowPersistentResultSet(uint32_t oid);
    // Runs the window's entry again: mode 2 as it is, mode 4 after the user edited its
    // selector in the selection builder.
    void RerunResultWindow(ITavoraResultWindow* window, int32_t mode);
    // Runs the persistent selections again over their originals that still exist and
    // stores the new results.
    void RerunPersistentResultSet(const std::vector<uint32_t>& oids);
    void MatchExternalImages();

    // The category assignment dialog, made on first use; null without an open database.
    ITavoraCategoryAssignment* GetCategoryAssignmentDialog();
    void ShowCategoryAssignment(bool show);
    bool IsCategoryAssignmentShown() const { return m_bCategoryAssignShown; }
    // While the dialog is shown it gets the files; the flag is the thumbnail windows' and
    // changes nothing here.
    void UpdateCategoryAssignment(const std::vector<uint32_t>& files, bool show) override;
    void SetCategoryAssignmentImmediate(bool immediate) override;
    void OnCategoryAssignment();
    void OnFolderWatch();

    // Finds the two views among the document's views.
    void FindViews();
    uint32_t GetFocusedFileOID() override { return GetFocusedFile(); }

    // Services of the document to its windows.
    // The entries are brought up to date with the removals of a running bulk change first.
    CResultHistory* GetResultHistory();
    // The layout record the document stores with the database; its windows write into it.
    CTQWorkspace& Workspace() { return m_Workspace; }
    // No operation holds the idle lock and the database is writable.
    bool CanModify() const;
    void UpdateViews(intptr_t hint);
    // Refreshes every view (hint 12) after clearing the accessor's caches; reopen first
    // opens the database again.
    void RefreshViews(bool reopen);
    // Removes the record of the file at the absolute path; 10001 also when there is none.
    uint32_t RemoveFileByPath(const QString& path);
    // An off-line folder of a removable medium that is now mounted elsewhere: offers to
    // move the folder's records (and those below it) to the new place.
    void CheckMovedMedium(uint32_t folder);

    // The view forwarders; without the view they do nothing or give 0.
    uint32_t GetSelectedFolder();
    uint32_t GetSelectedCategory();
    int32_t GetSelectedHistoryEntry();
    uint32_t GetSelectedPersistentSelection();
    uint32_t GetFocusedFile();
    void EnableDatabaseView(bool enable);
    void DisableDatabaseView();
    void SetPreviewFile(uint32_t file);
    void ShowFolderInView(uint32_t folder);
    // The pseudo category of all images disables the view unless the option shows it.
    void ShowCategoryInView(uint32_t category);
    void ShowBookmarksInView();
    void ShowSelectionTemplateInView(uint32_t selection);

    // The listeners to the database's events, called in the order they came.
    void AdviseDatabaseEvents(ITavoraDatabaseEvents* sink);
    void UnadviseDatabaseEvents(ITavoraDatabaseEvents* sink);
    // Each event to every listener; 0 without listeners, else the last listener's answer.
    int32_t Fire_Open();
    int32_t Fire_Close();
    int32_t Fire_FileAdded(QObject* file);
    int32_t Fire_FileUpdated(QObject* file);
    int32_t Fire_BeforeFileDeleted(QObject* file);
    int32_t Fire_AfterFileDeleted(int32_t oid);
    int32_t Fire_FileRenamed(QObject* file, const QString& originalName);
    int32_t Fire_FileMoved(QObject* file, int32_t replacedFileOid);
    int32_t Fire_FileTransformationsChanged(QObject* file);
    int32_t Fire_CategoryAdded(QObject* category);
    int32_t Fire_CategoryUpdated(QObject* category, int32_t flags);
    int32_t Fire_BeforeCategoryDeleted(QObject* category);
    int32_t Fire_AfterCategoryDeleted(int32_t oid);
    int32_t Fire_FolderAdded(QObject* folder);
    int32_t Fire_FolderUpdated(QObject* folder);
    int32_t Fire_FolderRenamed(QObject* folder, const QString& originalName);
    int32_t Fire_BeforeFolderDeleted(QObject* folder);
    int32_t Fire_AfterFolderDeleted(int32_t oid);
    int32_t Fire_BookmarksChanged();
    int32_t Fire_FilePropDBUpdated(QObject* file);
    int32_t Fire_DoubleClickedFile(QObject* file);

    // The XMP cache of files kept in step with the files. A file's update: 0, or the code
    // of writing its XMP back when that failed; nothing between the actions 13 and 14 or
    // while another update runs. Without force a file whose CRC and time did not change is
    // left alone; an off-line file keeps its cached XMP.
    uint32_t UpdateFileXMP(uint32_t oid, bool force);
    void UpdateFilesXMP(const std::vector<uint32_t>& oids, bool force) override;
    void RefreshXMPCache(const SXMPCacheRequest& request);
    // Transforms the image files without loss (CTQImgEngine::EImageXFrm; flag: the trim
    // of partial blocks) and reads them again.
    void TransformFiles(int32_t operation, uint32_t flag, const std::vector<uint32_t>& oids);
    // One file of that work, for the scripts' flow and the thumbnail window's alike.
    SFileTransformResult TransformImageFile(uint32_t oid, int32_t operation, uint32_t flag, CIPTC& iptc) override;
    // Label number 0 clears the label; a number not in the label list changes nothing.
    void SetLabelByIndex(const std::vector<uint32_t>& oids, int32_t number, bool toggle) override;
    // The names of the ".XMP" files of the template folder, sorted; true when there are any.
    bool GetXMPTemplateFiles(QStringList& names);
    void RunImportExport(const SImportExportRequest& request);
    void FireDoubleClickedFile(uint32_t oid);

    // The attributes of many files at once. Rating and label: a toggle on files that all
    // have the value already takes it away. Bookmarks: all set, or all taken away when
    // every file had one. SetFileTransform: operations 0 to 7 add a turn, mirror or flip
    // to the thumbnail's transform, 8 removes it.
    void SetRating(const std::vector<uint32_t>& oids, int32_t rating, bool toggle) override;
    void SetLabels(const std::vector<uint32_t>& oids, const QString& label, bool toggle);
    void SetBookmarks(const std::vector<uint32_t>& oids);
    void SetFileTransform(int32_t operation, const std::vector<uint32_t>& oids);
    // A thumbnail window's transformation, after the window asked the user: the code is the
    // operation, which takes no parameter.
    void SetFileTransform(int32_t code, int32_t parameter, const std::vector<uint32_t>& files) override;
    // Through a file processor of its own owned by the window, never replacing a file.
    uint32_t RenameFile(uint32_t file, const QString& newName, QWidget* window) override;
    // Without a template the template dialog asks for one and the mode.
    void ApplyXMPTemplate(const std::vector<uint32_t>& oids, const QString* templatePath,
                          bool replace);
    bool IsUpdatingXMP() const { return m_bUpdatingXMP; }

    // Builds the folder tree again from its own layout.
    void ReloadFolderTree();
    // What the active view of the active child frame shows, as the automation names it.
    int32_t GetActiveViewKind() const;
    uint32_t GetActiveResultEntry(bool& persistent, uint32_t& value) const;

    // The receiver of the desktop's file changes, made once when the setting allows it.
    void CreateShellNotifyHandler();
    CShellNotifyHandler* GetShellNotifyHandler() { return m_pShellNotifyHandler.get(); }

    // Keeping the database in step with the disk. RescanFolder adds new and changed files
    // of the folder, and removes those gone when asked or when the automatic folder check
    // is on; false when cancelled, failed, or the folder is not in the database or off line.
    bool RescanFolder(const QString& folderPath, bool recursive, bool removeMissing);
    // Applies the receiver's queued changes at most every 30 s (over all documents); a
    // change stays queued until it is applied.
    void ProcessShellEvents();
    // A folder being shown: a changed medium label, or contents changed since the last
    // update.
    void CheckFolder(uint32_t folder);
    // Every root folder of a removable medium now mounted elsewhere.
    void ScanForRelocatedFolders();
    // Every result item at oldAddress takes newAddress and its name: 10001, 10003 after a
    // framework exception, 10002 after any other.
    uint32_t ReplaceResultAddress(const CTQURI& oldAddress, const CTQURI& newAddress);
    // The documents' clock in milliseconds.
    static uint32_t TickCount();

    bool IsWindowVisible() const { return m_bWindowVisible; }
    // Shows or hides the frame of the left view on a change only.
    void SetWindowVisible(bool visible);
    // The document has nothing to change for a global option.
    void OnGlobalOptionChange(bool) {}

    // The seven selection templates every new database starts with; true in every case.
    bool CreateDefaultSelectionTemplates();

    // The off-line cache: JPEG copies of the images of chosen folders, so that they show
    // while their medium is out. Each database has a folder of its own below the cache
    // folder of the settings; with that setting empty the cache is off, every path is
    // empty and nothing is read, written or deleted.
    QString GetOfflineCacheFolder() const;
    // The folder of a database below the cache folder: its identifier's numbers in
    // lower-case hexadecimal without leading zeros.
    static QString OfflineCacheFolderName(const TQGuid& id);
    // Changed through SetOfflineFolderList, AddOfflineCachedFolder and ClearOfflineCache.
    const std::vector<uint32_t>& GetOfflineFolderList() const { return m_OfflineFolders; }
    // "tqfolders.olc" in the database's cache folder, replaced in one step; a failed write
    // keeps the previous list and is logged.
    void SaveOfflineFolderList();
    void LoadOfflineFolderList();
    void SetOfflineFolderList(const std::vector<uint32_t>& oids);
    void AddOfflineCachedFolder(uint32_t oid);
    // The folder is in the list, or with withAncestors one of the folders above it.
    bool IsOfflineCached(uint32_t folder, bool withAncestors) const;
    // Look-up: an image of the older flat layout when there is one, else the one in the
    // folder of the OID's first two digits. Create: the flat one goes, and the folder of
    // the digits is made (the flat path when it cannot be).
    QString GetOfflineCacheImagePath(uint32_t oid, bool lookup) override;
    bool HasOfflineCacheImage(uint32_t oid);
    // Creates or refreshes the file's image; 10001 also when the file is off-line, is
    // marked to have none, or its image is up to date.
    uint32_t CreateCacheImage(uint32_t oid, bool force);
    // The cache image, else with the fallback the stored thumbnail, else the placeholder
    // of an unreadable file.
    bool LoadOfflineCacheImage(uint32_t oid, CTQImgBitmap& bitmap, bool thumbnailFallback);
    // The images of those files whose own folder is cached.
    void UpdateOfflineCacheImages(const std::vector<uint32_t>& files, bool force) override;
    // The IPTC data of the originals into the existing images of files of cached folders.
    void UpdateOfflineCacheIPTC(const std::vector<uint32_t>& files) override;
    // Keeps the images in step with a file change of the engine (codes 20, 22, 23, 25).
    void OnOfflineCacheFileNotification(const CDocHint& hint);
    // Removes the file's image in either layout.
    void DeleteOfflineCacheImage(uint32_t oid);
    // Caches the folder (with its sub-folders first): false when the user stops, a folder
    // cannot be read or the database is closed.
    bool CreateOfflineCache(uint32_t folder, bool recursive);
    bool ClearOfflineCache(uint32_t folder, bool recursive);
    // The number and total size of the cache images of a cached folder and its
    // sub-folders; folder 0 counts every ".jpg" below the database's cache folder.
    struct SOfflineCacheStatistics {
        uint32_t Folder = 0;
        uint32_t Count = 0;
        uint64_t Size = 0;
    };
    bool GetOfflineCacheStatistics(SOfflineCacheStatistics& request);

    CTQWinEngine m_WinEngine;
    ITavoraRepoView* m_pRepoView = nullptr;
    ITavoraDBView* m_pDBView = nullptr;
    CTQWorkspace m_Workspace;
    std::unique_ptr<CResultHistory> m_pResultHistory;
    bool m_bStartGuide = false;
    std::vector<uint32_t> m_OfflineFolders;
    std::unique_ptr<CIPTC> m_pIPTC;
    std::unique_ptr<CTQXMP> m_pXMP;
    // The document holds one reference; scripts may hold more.
    std::shared_ptr<CDatabase> m_pDatabaseObject;
    std::unique_ptr<CShellNotifyHandler> m_pShellNotifyHandler;
    std::unique_ptr<ITavoraCategoryAssignment> m_pCategoryAssignment;
    bool m_bCategoryAssignShown = false;
    // Shown from the start of a selection run to its end.
    std::unique_ptr<CRunningSelection> m_pRunSelFeedback;
    // Set between the document actions 13 and 14.
    bool m_bXMPUpdatesSuspended = false;
    std::vector<uint32_t> m_FolderHistory;
    uint32_t m_nHistoryFolder = 0;
    std::vector<uint32_t> m_CategoryHistory;
    uint32_t m_nHistoryCategory = 0;
    QString m_strScriptPath;

private:
    // Adds the operation to each file's transform, or removes it, with the progress shown.
    void StoreFileTransforms(int32_t operation, const std::vector<uint32_t>& oids);
    SResultEntry* ActiveResultEntry(ITavoraResultWindow*& window) const;
    // The shared steps of both histories.
    static uint32_t Navigate(std::vector<uint32_t>& history, uint32_t& current, bool back,
                             bool move);
    static void SetCurrent(const std::vector<uint32_t>& history, uint32_t& current, uint32_t oid);
    static void AddToHistory(std::vector<uint32_t>& history, uint32_t& current, uint32_t oid);

    void Construct();
    // The automation object, bound to the document and hearing its events.
    void CreateAutomationObject();
    void LogFailure(const QString& catchAll, int line, bool report);
    uint32_t CreateDatabase(SNewDatabaseChoice& choice);
    uint32_t SetUpNewDatabase(const SNewDatabaseChoice& choice);
    void CreateDefaultSortPresets();
    void RemoveFailedCreate(const QString& path);
    bool RunOpen(const QString& path);
    void EndLoadProgress();
    bool OpenSucceeded(const QString& path);
    bool AskPassword(const QString& path);
    bool ApplyWorkspace();
    void StoreLayout();
    void SetBusy(bool busy);
    // The main frame's status text; -1 the idle text.
    static void SetStatusText(int32_t id);
    void FireDatabaseEvent(const QString& event);
    // The event of the database's event interface for an engine change, when there is one.
    void FireDatabaseEvent(const STQEngineNotification& record);
    void FireObjectEvent(int32_t code, uint32_t oid, const STQEngineNotification& record);

    // The steps of HandleEngineNotification by class.
    void OnCatalogChange(const STQEngineNotification& record, CDocHint& hint, bool& fired);
    void OnFileChange(const STQEngineNotification& record, bool& fired);
    void OnFolderRemoving(uint32_t folder);
    bool HasOfflineCache(uint32_t folder) const;
    void OnDiskSpaceLow(const QString& drive);
    int OnSelectionProgress(const STQEngineNotification& record);
    void OnDatabaseLoading(const STQEngineNotification& record);
    void SendEngineHint(const CDocHint& hint);
    void UpdateFileXMP(uint32_t file);
    void RefreshFileXMP(uint32_t file, bool force);

    // The steps of the folder synchronisation.
    struct SRescan;
    bool RunRescan(SRescan& scan);
    void ListFiles(SRescan& scan);
    void AddListedFiles(SRescan& scan);
    void ApplyScanOptions(SRescan& scan);
    void UpdateChangedXMP(SRescan& scan);
    void RemoveMissingFiles(SRescan& scan);
    void ClearUpdateMark(uint32_t folder);
    uint32_t LookupFolderOnDisk(const QString& folderPath);
    bool AutomaticFolderCheck() const;
    bool ApplyShellEvent(const SShellNotifyEvent& event);
    bool CheckMediaLabel(CTQFolder& folder);
    void CheckFolderContents(const CTQFolder& folder);
    // The time of the last processing of the shell's changes, shared by all documents.
    static uint32_t s_lastShellEvents;
    static bool s_shellEventsProcessed;

    // The result sets after an engine change. Between the actions 13 and 14 removed files
    // and folders are gathered and taken out of every entry in one pass when the entries
    // are read next; outside, only entries that refer to the file or folder are walked.
    void UpdateResultWindows(const CDocHint& hint);
    void RemoveReferences(uint32_t file, uint32_t folder);
    void ApplyPendingRemovals();
    void ReReadItem(STQResultSetEntry& item);
    void ReReadRenamedFolder(uint32_t folder, const QString& previous);
    void ReReadFile(uint32_t file);
    void ReloadTemplate(uint32_t templateOid);
    void ReloadPersistentSelections();
    void ShowInRightView(uint32_t folder);
    // A hint of the result history (5 to 8) about entry id, to the views and the open
    // result windows.
    void SendResultHint(intptr_t hint, int32_t id);
    void SendHintToResultWindows(intptr_t hint, const CDocHint* object);
    void ActivateFrame();
    // The steps of the selection runs.
    bool LoadRunSelector(uint32_t templateOid, const CTQSelector* given, CTQSelector& selector);
    bool SetActiveObjects(CTQSelector& selector);
    QStringList ReferenceNames(const std::vector<STQFileDescriptor>& originals);
    uint32_t RunSelectionBuilder(CTQSelector& selector, const QStringList& names);
    void ShowRunOutcome(uint32_t code, CTQResultSet result, const CTQSelector& selector);
    void RerunPersistentSelection(uint32_t oid, bool& cancelled);
    bool OriginalIsGone(const STQFileDescriptor& original);
    // Shows a window made for the entry as the top child window.
    // added: the entry is new, and the views hear of it first.
    ITavoraResultWindow* PresentResultWindow(std::unique_ptr<ITavoraResultWindow> made, int32_t id,
                                             const QString& title, bool added);
    // Stores the layout of the entry's window and destroys it; the entry stays.
    void DestroyResultWindow(SResultEntry& entry);
    bool OnSearchCommand(uint32_t id);
    void OnDialogCommand(uint32_t id);
    void CategoryPopup(bool assign);
    bool OnCommand(uint32_t id);
    bool OnUpdate(uint32_t id, CCmdUI* ui);
    // Shows the Script Manager over a list read afresh.
    void ShowScriptManager();
    // Runs the sort presets editor and stores its list after OK.
    void EditSortPresets();
    // Writes the XMP that waits in the cache into the files, in its dialog.
    void ProcessPendingXMPUpdates();

    int32_t FireEvent(int32_t id, QObject* object = nullptr, int32_t value = 0,
                      const QString& name = QString());

    // The off-line cache's steps.
    uint32_t MakeCacheImageByHand(const QString& original, const QString& target);
    void CopyIPTCToCacheImage(const QString& original, const QString& target, bool& failed);
    bool CreateFolderCacheImages(const CTQFolder& folder);
    bool IsOwnFolderCached(uint32_t file) const;
    // The list's OIDs for look-ups; made again when the list was changed behind it.
    const std::unordered_set<uint32_t>& OfflineFolderIndex() const;
    void OfflineFolderListChanged();

    struct SCacheFolder {
        QString Setting;
        TQGuid Id;
        QString Folder;
    };
    mutable SCacheFolder m_offlineCacheFolder;
    mutable std::unordered_set<uint32_t> m_offlineIndex;
    mutable size_t m_offlineIndexedCount = SIZE_MAX;
    // The list could not be read at the open: the close does not write the empty one over it.
    bool m_bOfflineListUnread = false;
    // The XMP and attribute commands' steps.
    uint32_t UpdateStaleFileXMP(uint32_t oid, bool force);
    bool IsXMPCurrent(uint32_t oid, const SXMPRecord& cached) const;
    void MarkXMPRecord(uint32_t oid, bool pending);
    std::vector<uint32_t> XMPCacheFiles(const SXMPCacheRequest& request);
    void LoadXMPCacheFiles(std::vector<uint32_t>& files, CSQLiteTransaction& transaction);
    bool TransformableFiles(const std::vector<uint32_t>& oids, std::vector<uint32_t>& work);
    QString WindowsPath(uint32_t oid) const;
    // One attribute pass over the files: set stores a file's new value and gives the
    // XMP error code; No to the error question ends it (false).
    bool SetAttributeEach(const std::vector<uint32_t>& oids, const QString& message,
                          const std::function<bool(const SXMPRecord&)>& differs,
                          const std::function<int(uint32_t)>& set, bool& allEqual);
    void SetXMPAttribute(const std::vector<uint32_t>& oids, const QString& message,
                         const std::function<bool(const SXMPRecord&)>& equal,
                         const std::function<int(uint32_t)>& set,
                         const std::function<int(uint32_t)>& clear, bool toggle);

    // Set while one file's XMP or the cache of many is brought up to date.
    bool m_bUpdatingXMP = false;
    CDatabaseEventSinks m_EventSinks;
    bool m_bWindowVisible = true;
    bool m_bScriptAttached = false;
    QString m_strScriptName;
    // Set between the busy state the open begins and the one exit that ends it; the
    // engine's loading phases share it, so that they never take a second level.
    bool m_bBusy = false;
    // The loading phases of an open started the status bar's progress.
    bool m_bLoadProgress = false;
    std::unique_ptr<CTavoraDocNotifyReceiver> m_pNotifyReceiver;
    bool m_bCollectRemovals = false;
    bool m_bRemovalsPending = false;
    CBitVector m_RemovedFiles;
    CBitVector m_RemovedFolders;
    // The file at the creation path before the create, to tell whether the create made
    // the file there now.
    struct SFileStamp {
        bool Exists = false;
        uint64_t Device = 0;
        uint64_t Inode = 0;
        int64_t Size = 0;
        int64_t ModifiedNs = 0;
        bool operator==(const SFileStamp&) const = default;
    };
    static SFileStamp StampOf(const QString& path);
    std::optional<SFileStamp> m_createStamp;
};
