#pragma once

#include "dbwindow/DBRepoTreeModel.h"
#include "dbwindow/DBTreeDropTarget.h"

#include <QPixmap>
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CCmdUI;
class CDBRepoTreeDelegate;
class QLabel;
class QLineEdit;
class QMenu;
class CSettings;
class CTQCatFile;
class CTQURI;
class CTQFolder;
class CTQToolTip;
class CTQWinEngine;
class IDBFolderWatch;
class IDBRepoTreeHost;
struct CDocHint;
struct SRepoNodeInfo;

// The tree of the "Database" tab: the database node, optionally one node per drive, and
// every catalogued folder, each with its folder picture or thumbnail and a state picture
// that tells the kind of drive and whether the folder is on line, off line or changed.
// Selecting an item shows its folder on the right and watches its directory. The tree
// follows the document's hints, the watch's reports and its own timers.
class CDBRepoTree : public QTreeView {
public:
    // The folder tree's keys, loaded into the frame while the tree has the focus.
    static constexpr uint32_t FolderAccelTable = 6366;
    static constexpr uint32_t IdSwitchPanes = 32818;
    // The frame's context-help request and the tree's own topic, for a request without one.
    static constexpr uint32_t CommandHelpMessage = 0x0365;
    static constexpr uint32_t HelpContext = 166003;
    // Names, directory names, attributes, size, last write and security.
    static constexpr uint32_t WatchFilter = 0x11F;
    static constexpr int ChangeDelayMs = 5000;
    static constexpr int StateDelayMs = 200;
    static constexpr int MinRefreshDelay = 20;
    enum EHideOption : uint32_t { HideOffline = 1, HideRemovable = 2, HideNetwork = 4, HideEmpty = 8 };
    // Document actions and hints the tree sends or reads.
    static constexpr int32_t FolderChangedAction = 17;
    using Item = CDBRepoTreeModel::SItem;
    using Clock = std::function<int64_t()>;

    // The tree's commands: its context menus, its keys and the hide options.
    enum ECommand : uint32_t {
        IdNewFolder = 32878,
        IdProperties = 32876,
        IdDeleteFolder = 32879,
        IdRenameFolder = 32877,
        IdRelocateFolder = 32880,
        IdRemoveFolder = 32882,
        IdRunSelection = 32828,
        IdSlideShow = 32969,
        IdImportExport = 32976,
        IdSmartRename = 32979,
        IdOpenFileManager = 33084,
        IdEditCopy = 57634,
        IdEditCut = 57635,
        IdEditPaste = 57637,
        IdReview = 34120,
        IdFindFolder = 34167,
        IdOfflineCaching = 34174,
        IdHistoryBack = 34236,
        IdHistoryForward = 34235,
        IdBatchProcessor = 34244,
        IdContactSheets = 34245,
        IdImportIptc = 34252,
        IdImportExif = 34253,
        IdFriendlyNames = 34302,
        IdCopyFolder = 34315,
        IdCutFolder = 34317,
        IdPasteFolder = 34316,
        IdRefreshXmpCache = 35373,
        IdClearHideOptions = 35383,
        IdHideOffline = 35384,
        IdHideRemovable = 35385,
        IdHideNetwork = 35386,
        IdHideEmpty = 35421,
        IdToggleDriveNodes = 35407,
        IdRelocateDriveNode = 35408,
        IdFirstUserTool = 35050,
        IdLastUserTool = 35350,
    };
    // The context menus of a folder and of a drive node.
    static constexpr uint32_t FolderMenu = 701;
    static constexpr uint32_t DriveNodeMenu = 12006;
    // The folder menu's pop-up of the scripts, whose commands the main frame runs.
    static constexpr uint32_t ScriptsText = 806;
    static constexpr uint32_t FirstScriptCommand = 33107;
    // The database's folder records name at most 3 characters for the root of a drive.
    static constexpr int DriveRootLength = 3;

    explicit CDBRepoTree(IDBRepoTreeHost& host, QWidget* parent = nullptr);
    ~CDBRepoTree() override;

    // Builds the whole tree for the engine's database and selects the folder (0: the
    // database node); false when the folders could not be listed.
    bool Fill(CTQWinEngine* engine, uint32_t folder);
    // Fills again with the document's engine and the selected folder.
    void Rebuild();
    // Selects the folder's item (the database node when it has none) and shows the folder.
    void SelectFolder(uint32_t folder);
    uint32_t GetSelectedFolder() const;
    bool GetItemInfo(const Item* item, SRepoNodeInfo& info) const;
    bool GetSelectedItemInfo(SRepoNodeInfo& info) const;
    Item* FindFolderItem(uint32_t folder) const;
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object);

    // The state picture of a folder: 1 to 4 on line, 6 to 9 off line, 11 to 14 changed.
    int GetFolderState(uint32_t folder);
    // The state pictures of the items in view, at most once per refresh delay unless forced.
    void RefreshItemStates(bool force);
    // "FolderRefreshDelay", at least 20 seconds.
    static int RefreshDelaySeconds();
    void StartFolderWatch(uint32_t folder);
    void StopFolderWatch();
    void SetThumbnailMode(bool on);
    bool IsThumbnailMode() const { return m_bThumbnailMode; }
    int GetThumbnailSize();
    // Shows the folder with its branch under its parent's item, or moves it there.
    void AddFolder(uint32_t folder);
    // Orders every level of the item's branch.
    void SortBranch(Item* item);
    // Sorts the folders whose new children were appended out of order; the view lays out
    // only sorted lists, and every change but another added folder finds them sorted.
    void SortDeferredBranches();
    void doItemsLayout() override;
    uint32_t GetHideMask() const { return m_nHideMask; }
    void SetHideMask(uint32_t mask) { m_nHideMask = mask; }

    // What the item shows, computed once it is shown and kept on it.
    void ResolveItem(Item* item);
    QPixmap StatePicture(int state) const;
    CDBRepoTreeModel& Model() { return m_model; }

    // The folder watch's report of a changed directory.
    void OnFolderChanged(uint32_t folder);
    // Timer 2 (a reported change waited long enough) and timer 3 (missing state pictures).
    void OnChangeTimer();
    void OnStateTimer();
    bool IsChangeTimerActive() const { return m_changeTimer.isActive(); }
    bool IsStateTimerActive() const { return m_stateTimer.isActive(); }
    // The object the folder watch posts to.
    QObject* WatchReceiver() const { return m_pWatchReceiver.get(); }
    static uint32_t FolderChangeMessage();
    static uint32_t SlideShowMessage();
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    IDBRepoTreeHost& Host() const { return m_host; }
    CSettings* Settings() const;
    CDBTreeDropTarget& DropTarget() { return m_DropTarget; }
    Item* ItemAt(const QPoint& point) const;
    // The folder shown as the target of a drag (0: none).
    void SetDropHilite(uint32_t folder);
    uint32_t GetDropHilite() const { return m_nDropHilite; }
    // Files can be written into the folder: it can be read, the document can change the
    // database, and it is on line on a fixed drive or writable elsewhere but on a CD-ROM.
    bool CanWriteFolder(uint32_t folder);

    // The folder drag: a folder of the tree dragged onto another is copied or moved there
    // after the folder operation question. Its timer scrolls near the edges and opens
    // a collapsed folder the cursor rests on.
    static constexpr int DragScrollZone = 40;
    static constexpr int DragTimerFirstMs = 200;
    static constexpr int DragTimerNextMs = 100;
    bool IsFolderDragging() const { return m_nDragFolder != 0; }
    // The picture of the dragged folder under the cursor; null without a drag.
    const QLabel* DragImage() const { return m_pDragImage.get(); }
    void CancelFolderDrag();

    // The tree's command handlers and their update rules, offered every command first by
    // the folder window; false for a command that is not the tree's.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // The menu of the item (the folder menu or the drive node menu) as the tree shows it at
    // a right click; null for the database node.
    std::unique_ptr<QMenu> ContextMenuFor(const Item* item);
    // A command picked from a context menu.
    void RunChosenCommand(uint32_t command);
    // A folder whose address is the root of its drive: a mount point for a local folder,
    // an address of at most 3 characters ("C:\") for one written on Windows.
    bool IsDriveRoot(const CTQURI& address);
    // A folder may not be pasted into itself, its parent or anything below it while both
    // are on one medium.
    static bool RefusesFolderPaste(const CTQFolder& source, const CTQFolder& target);
    // Where the last relocation of any tree took a folder, offered by the next one for the
    // rest of the program's run (empty at first).
    static QString& LastRelocationPath();

    // Label editing: the rename or friendly name of the selected folder.
    void EditLabel(Item* item);
    bool IsEditingLabel() const { return m_pLabelEdit != nullptr; }
    QLineEdit* LabelEditor() const { return m_pLabelEdit.get(); }
    // Ends the edit with the editor's text, or cancelled.
    void EndLabelEdit(bool cancelled);

    // The HTML tip of a folder: why it is marked, with links that fix it, and with the
    // extended tips on its path, media, date, images, size and comment.
    CTQToolTip& ToolTip() { return *m_pToolTip; }
    static constexpr int TipDelayMs = 500;
    static constexpr uint32_t IdRescanFolder = 34186;
    // The extended folder tips option, as the folder window hands it over.
    void SetExtendedTips(bool on) { m_bExtendedTips = on; }
    bool ExtendedTips() const { return m_bExtendedTips; }
    // The tip's question (0: the text at the request's point, 1: a link was clicked).
    intptr_t OnToolTipMessage(uintptr_t code, intptr_t record);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // One file record read for a folder tip's size sum.
    virtual uint32_t ReadTipFile(CTQWinEngine& engine, uint32_t file, CTQCatFile& record);
    // The list of every folder of the database that a fill starts from.
    virtual uint32_t ReadFolderList(CTQWinEngine& engine, std::vector<uint32_t>& folders);

private:
    struct SFillContext;
    // The steps of Fill.
    void ReadThumbSizes(CTQWinEngine& engine, const std::vector<uint32_t>& folders);
    void AddFolderBranch(SFillContext& fill, uint32_t folder, Item* parent, uint32_t select);
    bool IsHidden(SFillContext& fill, uint32_t folder, const CTQFolder& record);
    bool HasImagesInBranch(SFillContext& fill, uint32_t folder);
    // Makes or renews the folder's item below parent; null when the folder cannot be read.
    Item* InsertFolderItem(CTQWinEngine& engine, uint32_t folder, Item* parent, Item* item,
                           bool sorted);
    Item* DriveNode(const CTQFolder& record);
    void ReparentChildren(const CTQFolder& record);
    void SelectAfterFill(uint32_t folder);

    // Texts, pictures and states.
    QString DriveName(const CTQFolder& record);
    QString ItemText(const CTQFolder& record);
    QString SortKey(const CTQFolder& record) const;
    bool Less(const Item& a, const Item& b) const;
    // From this many children a new folder is appended and its list sorted once the stream
    // of added folders pauses.
    static constexpr size_t DeferSortFrom = 256;
    // Moves the item to its sorted place among its siblings.
    void PlaceAmongSiblings(Item* item);
    int SortedPosition(const Item* parent, const Item& item, const Item* skip) const;
    void ResolveFolderImages(Item* item, const CTQFolder& record);
    QPixmap DrawFolderThumbnail(uint32_t file, uint32_t folder, bool database);
    QPixmap ItemImage(const Item& item) const;
    void ResetItems(Item* item);
    void ApplyColors();
    int ModifiedState(const CTQURI& address);

    // Engine notifications of class 13 and the watch's follow-up on the idle tick.
    void OnFolderNotification(int32_t code, uint32_t folder);
    void OnFolderAdded(uint32_t folder);
    void OnFolderRemoved(uint32_t folder);
    void OnFolderUpdated(uint32_t folder);
    void OnFolderMoved(uint32_t folder);
    void OnIdle();
    void OnScanEnded();
    void OnSlideShow(uintptr_t wParam, intptr_t lParam);
    void Refresh();
    void SelectItem(Item* item);
    void OnExpanded(const QModelIndex& index, bool expanded);

    // The steps of the folder drag.
    bool BeginFolderDrag(const QModelIndex& index, const QPoint& point);
    void MoveFolderDrag(const QPoint& point);
    // The folder the point would take, or 0 when it refuses the dragged folder.
    uint32_t FolderDragTarget(const QModelIndex& index) const;
    void EndFolderDrag();
    // The folder drag's timer: a line of scrolling near an edge, or a folder opened.
    void OnDragTimer();
    // Stops the timer, lets the mouse go and takes the picture and the highlight away.
    void StopFolderDrag();
    void RunFolderOperation(uint32_t source, uint32_t target);
    bool HasClosedChildren(const QModelIndex& index) const;

    // The command handlers.
    bool UpdateCommand(uint32_t id, CCmdUI& ui);
    bool RunCommand(uint32_t id);
    bool IsCommandOfTree(uint32_t id) const;
    bool CanModify() const;
    bool IsSelectedOnline() const;
    bool IsSelectedWritable();
    void AddContextScripts(QMenu& menu);
    void NewFolder();
    void DeleteFolder();
    QString DeleteQuestion(const CTQFolder& record) const;
    bool DeleteOnDisk(const CTQURI& address, uint32_t& code);
    void RemoveFolder();
    void ToggleFriendlyNames();
    void ToggleHideOption(uint32_t bit);
    void ToggleDriveNodes();
    void NavigateHistory(bool back);
    void OpenInFileManager();
    static bool ClipboardHoldsFolder();
    void CopyFolderToClipboard(bool copy);
    void PasteFolder();
    // The file processor's copy or move of a folder into another.
    void CopyOrMoveFolder(uint32_t source, uint32_t target, bool move);
    void RefreshXmpCache();
    // The import and export dialog or one of its modules on the selected folder.
    void RunModule(uint32_t id);
    void RunUserTool(uint32_t id);
    void RunSelection();
    void SortByDefault(CTQWinEngine& engine, std::vector<uint32_t>& files) const;
    void ShowFolderProperties();
    void SmartRename();
    void RunSlideShow();
    void Review();
    // The commands of the relocation, find and off-line cache dialogs.
    void RelocateFolder();
    // True when the folder's record now names the chosen place.
    bool RelocateTo(CTQWinEngine& engine, const CTQFolder& record);
    void RelocateDriveNode();
    void FindFolderByName();
    void SetOfflineCaching();
    // The steps of a label edit.
    bool BeginLabelEdit(Item* item, QString& text);
    bool RenameFriendly(CTQFolder& record, const QString& text);
    // False when the editor was opened again for another name.
    bool RenamePhysical(Item* item, const CTQFolder& record, const QString& text);
    // Return and Escape end the edit, losing the focus keeps the text.
    bool LabelEditFilter(QEvent* event);
    // Reads the folder's item again from the catalog.
    void RenewItem(uint32_t folder);

    // The steps of a folder's tip.
    QString StatusTip(uint32_t folder, const CTQFolder& record, bool& online);
    QString ExtendedTip(uint32_t folder, const CTQFolder& record, const QString& status);
    int64_t FolderSize(uint32_t folder, const CTQFolder& record);
    bool OnTipLinkClicked(uint32_t folder);
    void RelayToTip(uint32_t message, const QPoint& global);

    CTQWinEngine* Engine() const;
    bool ShowsFriendlyNames() const;
    bool ShowsDriveNodes() const;
    void Log(const QString& text, int line) const;
    int64_t Now() const;

    IDBRepoTreeHost& m_host;
    CDBRepoTreeModel m_model;
    std::unique_ptr<CDBRepoTreeDelegate> m_pDelegate;
    std::vector<QPixmap> m_FolderIcons;
    std::vector<QPixmap> m_ThumbImages;
    std::vector<QPixmap> m_StateImages;
    int32_t m_ThumbSizes[4] = {};
    double m_ThumbZoom = 0.5;
    bool m_bThumbnailMode = false;
    bool m_bFilling = false;
    int64_t m_LastStateRefresh = 0;
    std::unique_ptr<IDBFolderWatch> m_pFolderWatch;
    std::unique_ptr<QObject> m_pWatchReceiver;
    bool m_bWatchSuspended = false;
    bool m_bChangeSeen = false;
    uint32_t m_nChangedFolder = 0;
    uint32_t m_nHideMask = 0;
    int m_nDriveIcon = -1;
    uint32_t m_nPendingFolder = 0;
    QTimer m_changeTimer;
    QTimer m_stateTimer;
    QTimer m_sortTimer;
    Clock m_clock;
    // The engine of a running fill, which reads the catalog for all of it.
    CTQWinEngine* m_pFillEngine = nullptr;
    CDBTreeDropTarget m_DropTarget;
    uint32_t m_nDropHilite = 0;
    // The folder being dragged (0: no folder drag runs) and its picture.
    uint32_t m_nDragFolder = 0;
    std::unique_ptr<QLabel> m_pDragImage;
    QTimer m_dragTimer;
    QPoint m_dragPoint;
    // Where the left button went down on an item, until the drag starts or the button is up.
    QPersistentModelIndex m_pressIndex;
    QPoint m_pressPoint;
    // The open label editor and the folder it renames.
    std::unique_ptr<QLineEdit> m_pLabelEdit;
    uint32_t m_nEditFolder = 0;
    std::unique_ptr<CTQToolTip> m_pToolTip;
    // A short tip was given since the last rebuild or device change.
    bool m_bTipShown = false;
    bool m_bExtendedTips = false;
    // The size sum of the folder the shown tip is about, kept while it shows.
    uint32_t m_nTipSizeFolder = 0;
    int64_t m_nTipSize = 0;
};
