#pragma once

#include "TQCatFile.h"
#include "TQWnd.h"
#include "document/OffLineFileHandler.h"
#include "thumbs/FileStateEntry.h"
#include "thumbs/ThumbAttributePaster.h"
#include "thumbs/ThumbContentKind.h"
#include "thumbs/ThumbControlEx.h"
#include "thumbs/ThumbFileEntry.h"
#include "thumbs/ThumbImportModule.h"
#include "thumbs/ThumbMetadataEditor.h"
#include "thumbs/ThumbPropWnd.h"
#include "thumbs/ThumbRenameHost.h"
#include "thumbs/ThumbDocCommands.h"
#include "thumbs/TQToolMenu.h"
#include "shell/DoubleClickAction.h"

#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class COLFHFunctor;
class CIPTC;
class CThumbDocHost;
struct CDocHint;
class CTQFilter;
class CTQFilterContainer;
class CTQWinEngine;
class CResultWnd;
class CTQWorkspace;
class CTavoraDoc;
class QMimeData;
class QObject;
class QMenu;
class TQDatabaseDocument;
struct SOCCCommand;

// The child window that shows the files of one content of the open database (a folder, a
// category, the bookmarks or a result set) as a grid of thumbnails, with the property panel
// along its bottom edge. It keeps the content's file list, narrows it by its view filters,
// tells its parent where the focus went ("TQThumbWindowMessage_001") and hands the
// selection to the category assignment dialog half a second after the last change. Its
// commands are enabled by the focused file, the idle lock, the database's mutability and
// what it last learnt of the files' disks, which it trusts for a minute. GUI thread only.
class CThumbWindow : public CTQWnd, public CThumbRenameHost {
public:
    static constexpr uint32_t ControlId = 101;
    static constexpr uint32_t PanelId = 103;
    static constexpr int SelectionDelayMs = 500;
    static constexpr int MinPanelHeight = 20;
    static constexpr int DefaultPanelHeight = 100;
    // A stored panel height below this is taken as the default.
    static constexpr int SmallestStoredPanel = 10;
    static constexpr std::chrono::milliseconds StateFreshFor{60000};
    static constexpr int32_t IdleTextId = 57345;
    // The codes of "TQThumbWindowMessage_001".
    static constexpr uintptr_t NotifyFocus = 0;
    static constexpr uintptr_t NotifyFilter = 1;
    static constexpr uintptr_t NotifyTab = 2;
    static constexpr uintptr_t NotifyReload = 3;
    // The view filter commands; 35352 + i toggles stored filter i, for the first 20.
    static constexpr uint32_t EditFiltersCommand = 35351;
    static constexpr uint32_t FirstStoredFilterCommand = 35352;
    static constexpr uint32_t LastStoredFilterCommand = 35371;
    static constexpr uint32_t DisableFiltersCommand = 35474;
    static constexpr uint32_t InteractiveFilterCommand = 35475;
    // The main window's one-click rescan of the shown folder.
    static constexpr uint32_t RescanCommand = 34186;
    // The document's update hints the window answers.
    static constexpr intptr_t HintIdle = 1;
    static constexpr intptr_t HintEngine = 3;
    static constexpr intptr_t HintReopened = 12;
    static constexpr intptr_t HintBatchBegins = 13;
    static constexpr intptr_t HintBatchEnds = 14;
    static constexpr intptr_t HintActivation = 15;
    static constexpr intptr_t HintFolderChanged = 17;
    static constexpr intptr_t HintDevice = 18;
    // Seconds between two checks of the shown folder when the profile names none.
    static constexpr int DefaultCheckInterval = 10;
    // A change reported in the folder makes the check due this much before the interval ends.
    static constexpr std::chrono::milliseconds FolderChangeLead{5000};
    static constexpr int32_t MissingFilesTextId = 1743;
    static constexpr int32_t ScanningTextId = 14440;
    static constexpr int ProgressStep = 100;
    // The commands on the focused file, the selection and the clipboard.
    static constexpr uint32_t RenameCommand = 32821;
    static constexpr uint32_t SetFolderThumbnailCommand = 32827;
    static constexpr uint32_t FilePropertiesCommand = 32831;
    static constexpr uint32_t GotoFolderCommand = 32884;
    static constexpr uint32_t InvertSelectionCommand = 32903;
    static constexpr uint32_t DatabaseViewCommand = 32949;
    static constexpr uint32_t ChooseApplicationCommand = 34115;
    static constexpr uint32_t SelectAllCommand = 34175;
    static constexpr uint32_t CopyAttributesCommand = 34239;
    static constexpr uint32_t ContextMenuCommand = 34301;
    static constexpr uint32_t CopyAllCommand = 35380;
    // The metadata editors on the selection.
    static constexpr uint32_t IPTCEditorCommand = 34165;
    static constexpr uint32_t EXIFEditorCommand = 34173;
    static constexpr uint32_t XMPEditorCommand = 34333;
    // The image context menu's resource and the entries it names the selection's way of
    // opening with, and puts the context scripts before.
    static constexpr uint32_t ContextMenuResource = 161;
    // The commands on the files themselves; 32833 + i moves to move-history entry i and
    // 32853 + i copies to copy-history entry i, for the first 20.
    static constexpr uint32_t CopyCommand = 32820;
    static constexpr uint32_t MoveCommand = 32822;
    static constexpr uint32_t DeleteCommand = 32826;
    static constexpr uint32_t EditCommand = 32829;
    static constexpr uint32_t OpenCommand = 32830;
    static constexpr uint32_t FirstMoveHistoryCommand = 32833;
    static constexpr uint32_t LastMoveHistoryCommand = 32852;
    static constexpr uint32_t FirstCopyHistoryCommand = 32853;
    static constexpr uint32_t LastCopyHistoryCommand = 32872;
    static constexpr uint32_t ReadOnlyCommand = 32874;
    static constexpr uint32_t CopyNameCommand = 32955;
    static constexpr uint32_t ReplaceOriginalCommand = 34114;
    static constexpr uint32_t MoveAgainCommand = 34122;
    static constexpr uint32_t CopyAgainCommand = 34124;
    static constexpr uint32_t RelocateCommand = 35374;
    static constexpr uint32_t SendEmailCommand = 57612;
    static constexpr uint32_t DeleteKey = 46;
    // The transformations: 34177 + c stores code c of the thumbnails, 34191 + c turns the
    // image files; the reset, the paste of copied attributes, 34335 + r sets rating r, and
    // the label entries by their label numbers.
    static constexpr uint32_t FirstThumbTransformCommand = 34177;
    static constexpr uint32_t LastThumbTransformCommand = 34184;
    static constexpr uint32_t ResetTransformsCommand = 34242;
    static constexpr uint32_t FirstImageTransformCommand = 34191;
    static constexpr uint32_t LastImageTransformCommand = 34198;
    static constexpr uint32_t PasteAttributesCommand = 34185;
    static constexpr uint32_t FirstRatingCommand = 34335;
    static constexpr uint32_t LastRatingCommand = 34340;
    static constexpr uint32_t FirstLabelCommand = 34341;
    static constexpr uint32_t LastLabelCommand = 34346;
    static constexpr int32_t ResetTransformCode = 8;
    // Copy again looks this far back in its history, move again only at the menu's entries.
    static constexpr int CopyAgainDepth = 50;
    static constexpr int MoveAgainDepth = 20;
    // The tools, modules and category commands; 35000 + i sends to "Send to" entry i,
    // 35050 + i runs user tool i and 34129 + i applies category splasher i.
    static constexpr uint32_t ToolCommand = 1750;
    static constexpr uint32_t ToggleBookmarkCommand = 32817;
    static constexpr uint32_t RunSelectionCommand = 32828;
    static constexpr uint32_t PropertyWindowCommand = 32936;
    static constexpr uint32_t SplasherDialogCommand = 32960;
    static constexpr uint32_t SlideShowCommand = 32969;
    static constexpr uint32_t ImportExportCommand = 32976;
    static constexpr uint32_t SmartRenameCommand = 32979;
    static constexpr uint32_t ReviewCommand = 34120;
    static constexpr uint32_t FirstApplySplasherCommand = 34129;
    static constexpr uint32_t LastApplySplasherCommand = 34148;
    static constexpr uint32_t UnassignCommand = 34149;
    static constexpr uint32_t BatchConvertCommand = 34204;
    static constexpr uint32_t NewSplasherCommand = 34213;
    static constexpr uint32_t BatchProcessorCommand = 34244;
    static constexpr uint32_t ContactSheetsCommand = 34245;
    static constexpr uint32_t IPTCImportCommand = 34252;
    static constexpr uint32_t EXIFImportCommand = 34253;
    static constexpr uint32_t FirstSendToCommand = 35000;
    static constexpr uint32_t LastSendToCommand = 35030;
    static constexpr uint32_t FirstUserToolCommand = 35050;
    static constexpr uint32_t LastUserToolCommand = 35350;
    static constexpr uint32_t RefreshXMPCacheCommand = 35373;
    static constexpr uint32_t ApplyXMPTemplateCommand = 35410;
    // A user tool on more files than this asks first.
    static constexpr size_t ToolFilesWithoutQuestion = 20;
    static constexpr uint32_t ReturnKey = 13;

    // What the disk tells of one file: errno of the status query (0 when it answered),
    // whether it is a folder, and its last-write time.
    struct SDiskEntry {
        int Error = 0;
        bool Folder = false;
        int64_t Seconds = 0;
        int64_t Nanoseconds = 0;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The object name and control id of each kind's window: "FolderWindow" 1700,
    // "GroupWindow" 1701, "Thumbs" 3301 (a result set), "Bookmarks" 1704.
    static QString WindowName(int32_t kind);
    static uint32_t WindowId(int32_t kind);

    CThumbWindow();
    ~CThumbWindow() override;

    // "TQThumbWindowMessage_001", "TQFPMsg" and "Tavora.IPTCEXIF.Msg".
    static uint32_t Message();
    static uint32_t FileOperationMessage();
    static uint32_t MetadataEditorMessage();
    // "TQIPTCEditorMsg" and "TavoraSlideShowWnd".
    static uint32_t IPTCEditorMessage();
    static uint32_t SlideShowMessage();

    // Creates the window as a visible child of the kind's name and id, showing that kind.
    bool CreateFor(int32_t kind, QWidget* parent, const CRect& rect);
    void SetDocument(TQDatabaseDocument* document);
    // Stores the engine, makes the view filters (on as a whole, none chosen) and shows
    // display mode 0 at scale 1.0.
    bool AttachEngine(CTQWinEngine* engine);
    // Puts the settings of the window's kind into effect: display mode, sort preset, keep
    // flag and exactly the view filters named for the kind.
    void ApplySettings(const CTQWorkspace& workspace);
    void SetContentKind(int32_t kind) { m_contentKind = kind; }
    int32_t GetContentKind() const { return m_contentKind; }
    // Shows the files of a content (a folder, a category; 0 for the bookmarks, which then
    // take the first file as their content). The same content again keeps the selection,
    // the focus position and the top row; a focused file that is gone leaves the focus
    // where the removed block of selected files began.
    void ShowFiles(const std::vector<uint32_t>& files, uint32_t contentId, double scale);
    // Shows one entry of a result set: its files with their similarity, the originals
    // that are also matches badged, beside the reference record.
    void ShowResultSet(const CTQCatFile& reference, const std::vector<SThumbFileEntry>& entries,
                       const std::vector<uint32_t>& matchFiles, double scale);
    // Modes outside 0 to 2 become 0; the selection stays.
    void SetDisplayMode(int32_t mode, double scale);
    double GetScale() const { return m_scale; }
    // The shown folder lies on a FAT volume, whose times are too coarse to tell a change:
    // the next folder check rescans it.
    bool IsFolderCheckForced() const { return m_forceFolderCheck; }
    // When the shown folder was last checked, in milliseconds of the window's clock; 0 asks
    // for a check at once.
    int64_t GetLastFolderCheck() const;
    // A hint of the document with its object (for hint 3 the engine's change, for 15 the
    // activation in Code, 0 on deactivation, for 17 the folder in Id): the window answers
    // the ones that concern its files, then hands it to the control and, unless a panel
    // update is pending, to the property panel.
    void CheckShownFolder(QObject* sender, intptr_t hint, const CDocHint* object);
    // Brings the database in line with the shown folder on disk: asks the main window for a
    // rescan or re-reads the changed files and offers to remove the missing ones. True when
    // it did its work.
    bool IdleUpdateFolder();
    uint32_t GetContentId() const { return m_contentId; }
    CTQWinEngine* GetEngine() const { return m_engine; }

    int32_t GetDisplayMode() const { return m_displayMode; }
    // 0 when no thumbnails are shown or nothing is focused.
    uint32_t GetFocusedFile();
    // The selected files, else the focused one; true when the list is not empty.
    bool GetSelectedFiles(std::vector<uint32_t>& files);
    bool GetShownFiles(std::vector<uint32_t>& files);
    int GetItemCount() const;
    int GetFocusIndex() const;
    bool SelectIndex(int index);
    // File 0 does nothing; an unshown file with exclusive focuses the first item.
    void FocusFile(uint32_t file, bool exclusive);
    // Exactly the listed files become selected; OIDs not shown are passed over.
    void SelectFiles(const std::vector<uint32_t>& files);
    // Null when no thumbnails are shown.
    CThumbControlEx* GetThumbControl();
    bool IsFilterActive() const;
    CTQFilterContainer* GetFilters() const { return m_filters.get(); }
    // The command of the stored filter toggled last, -1 when none.
    int32_t GetFilterIndex() const { return m_filterIndex; }
    // An engine notification that may change what the view filters let through: a
    // category (30) or the bookmarks (37) changed, or the stored filters were rewritten (45).
    void OnFilterNotification(uint32_t code);
    // The filter editor is open from one of the thumbnail windows.
    static bool IsFilterEditorOpen();
    bool IsLightTableSort() const { return m_lightTableSort; }
    const QString& GetSortPreset() const { return m_sortPreset; }
    void SetSortPreset(const QString& name);
    // flags: bit 0 the panel shows its categories page.
    void GetPanelOptions(int32_t& height, bool& shown, int32_t& value, uint32_t& flags) const;
    // mode 1 shows the panel.
    void SetPanelOptions(int32_t panelHeight, int32_t mode, int32_t value);
    // This kind's block of the database's layout record.
    void StoreSettings(CTQWorkspace& workspace) const;
    bool GetKeepFlag() const { return m_keepFlag; }
    void SetKeepFlag(bool keep) { m_keepFlag = keep; }
    void SetResultWindow(QObject* window) { m_resultWindow = window; }
    QObject* GetResultWindow() const { return m_resultWindow; }
    void SetMatches(const std::vector<uint32_t>& matches, const CTQCatFile& reference);
    // Hands the files to the control again, narrowed by the view filters; with
    // keepSelection the selected files stay selected.
    void RefreshView(bool keepSelection);
    // Empties the window: no files, content 0, nothing in the state caches.
    void Clear();
    void StartSelectionTimer();
    void UpdatePropertyPanel();
    bool IsPanelUpdatePending() const { return m_panelUpdatePending; }
    void SetPanelUpdatePending(bool pending) { m_panelUpdatePending = pending; }
    // Null until the panel is first shown.
    CThumbPropWnd* GetPropertyPanel() const { return m_panel.get(); }
    bool IsPanelShown() const { return m_panelShown; }
    // The files of the content; removals the engine reported are carried out first.
    const std::vector<SThumbFileEntry>& Files() const;

    // What the window last learnt of a file's or folder's disk, asked again after a minute.
    bool IsFileOnline(uint32_t file);
    bool IsFileWritable(uint32_t file);
    bool IsFolderWritable(uint32_t folder);
    bool IsFolderOnline(uint32_t folder);
    void ResetStateCache();
    // Drops the unreachable (unwritable) files; with keep*, true while one is left, else
    // true only when none was dropped.
    bool CheckFilesOnline(std::vector<uint32_t>& files, bool keepReachable);
    bool CheckFilesWritable(std::vector<uint32_t>& files, bool keepWritable);
    // With preferFocus and a focused file, that file alone; else the selection: one file
    // on line with preferFocus, all of them without. False for an empty selection.
    bool IsSelectionOnline(bool preferFocus);
    // Any (with any) or all of the selected files writable; false for an empty selection.
    bool IsSelectionWritable(bool any);
    bool HasSelection();
    // The clock the state caches age by.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Opens the files with the applications the desktop associates with their types, files
    // on media away once the user brought them back.
    void OpenFiles(const std::vector<uint32_t>& files);
    // Opens the file in the program's image editor; an off-line file through its copy.
    void EditFile(uint32_t file);
    // After the user agreed, stores the transformation of the files and draws the shown ones
    // again from their stored thumbnails.
    void TransformThumbnails(int32_t code, int32_t parameter, const std::vector<uint32_t>& files);
    // "Tavora_ThumbOCCMsg": the host hands on a one-click bar's click (wParam 1) or the
    // command chosen on one of its buttons (wParam 2) with the bar's record.
    static uint32_t OneClickMessage();
    static constexpr uintptr_t OneClickClick = 1;
    static constexpr uintptr_t OneClickItemCommand = 2;
    static constexpr int UnassignImagesCommand = 34227;
    static constexpr int UnsplashImagesCommand = 34240;
    // Carries out the button on the selection (the focused file when nothing is selected):
    // copies or moves the files to its folder, assigns them to its category or takes them
    // out, splashes them into the categories of its splashers or runs its script. Nothing
    // happens without files, for another type or for a record without an item.
    void RunOneClickAction(uintptr_t type, const SOCCCommand& command);
    // The focused file's attributes, with withImage its image too (an off-line file's cached
    // copy), in one clipboard change. Addresses of the network are not copied.
    void CopyToClipboard(bool withImage);
    // The end of an in-place rename: refused with a message when another file has the name.
    bool RenameFile(uint32_t file, const QString& newName) override;

    // The control first, then the panel, then the window's own commands.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // The image context menu for the selection at the mouse cursor's screen point, its
    // chosen command posted to the main window; nothing when the cursor is elsewhere than
    // over the window. True when the menu was shown.
    bool ShowContextMenu(const QPoint& cursor);
    // The menu with its pop-up "&Image" fitted to the window's content and selection; null
    // when the resource is missing.
    std::unique_ptr<QMenu> PrepareContextMenu();
    // The "Send to" entries of the open context menu are the window's own.
    bool IsSendToMenuOwn() const { return m_sendToMenuOwn; }
    void SetSendToMenuOwn(bool own) { m_sendToMenuOwn = own; }
    // The document's commands; null when the document has none.
    CThumbDocCommands* DocCommands();

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The state of a file or folder as the disk tells it now; seams for tests.
    virtual SFileStateEntry AskFileState(uint32_t file);
    virtual SFileStateEntry AskFolderState(uint32_t folder);
    // Narrows the OIDs by the view filters; 10001 when it did.
    virtual uint32_t RunFilters(std::vector<unsigned long>& files);
    // Runs the filter editor modally on the filter, with this window told of previews;
    // the dialog's result.
    virtual int RunFilterEditor(CTQFilter& filter);

    virtual SDiskEntry AskDiskEntry(const QString& path);
    // Whether the folder is on line now (10001), asked of the file-system layer.
    virtual uint32_t AskFolderOnline(uint32_t folder);

    // Asks the file manager to show the file's properties; error holds the bus's answer
    // when it failed.
    virtual bool AskFileManagerProperties(const QString& path, QString& error);

    // The format flags of the file's type; the code of reading its record.
    virtual uint32_t AskFileFormat(uint32_t file, uint32_t& flags);

    // Any value; one outside 0 to 2 shows no thumbnails.
    void SetDisplayModeValue(int32_t mode) { m_displayMode = mode; }

    // A right click or the menu key over the grid opens the image context menu.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The editor of the setup's kind; null when the program has none of that kind.
    virtual std::unique_ptr<CThumbMetadataEditor> MakeEditor(const CThumbMetadataEditor::SSetup& setup);
    // The import module of the kind over the files, in a scope of the kind FileListScope;
    // null when none is installed.
    virtual std::unique_ptr<CThumbImportModule> MakeImportModule(CThumbImportModule::EKind kind,
                                                                 const std::vector<uint32_t>& files);
    // Runs the pop-up at the screen point; the chosen command, 0 for none.
    virtual uint32_t TrackContextMenu(QMenu& popup, const QPoint& screen);
    // The dialog and the clipboard's paste of copied attributes; null while the program has
    // none, which keeps the command disabled.
    virtual std::unique_ptr<CThumbAttributePaster> MakeAttributePaster();

private:
    void LayOut(int width, int height);
    bool ShowsThumbnails() const { return m_displayMode >= 0 && m_displayMode <= 2; }
    uint32_t OptionWord() const;
    std::vector<SThumbFileEntry> FilteredFiles();
    void NotifyParent(uintptr_t code, intptr_t lParam);
    void NotifyFocusTo(uint32_t file);
    void HandToAssignment();
    void OnSelectionTimer();
    void PanelShows(const std::vector<uint32_t>& files, uint32_t focused);
    void UpdatePanelWithSelection();
    intptr_t OnControlMessage(uintptr_t code, intptr_t lParam);
    void OnSelectionChanged(CThumbItem* item);
    intptr_t OnFileOperationMessage(uintptr_t code);

    // Content.
    void RestoreSelection(const std::vector<uint32_t>& selection, uint32_t focused,
                          int lastSelected, int topRow);
    void CheckFolderVolume();

    // View filters.
    bool OnFilterCommand(uint32_t id);
    void EditFilters();
    void ToggleStoredFilter(uint32_t id);
    void DisableFilters();
    void ToggleInteractiveFilter();
    intptr_t OnFilterPreview();

    // Whether the volume holding the path is of the FAT family; none when it cannot be asked.
    static std::optional<bool> IsFatVolume(const QString& path);

    // Document hints.
    // The "Folder Auto-Refresh" option: 0 off, 1 local folders, 2 also remote ones, 4 rescans.
    static int32_t FolderAutoRefresh();
    void CheckFolderOnIdle();
    bool IsFolderCheckDue() const;
    bool FolderChanged(uint32_t refresh);
    void StampCheckedFolder();
    void OnEngineHint(const CDocHint& hint, bool& control);
    bool OnFileMoved(uint32_t file, uint32_t moved);
    void OnBatchEnds();
    void RemoveFileEntry(uint32_t file);
    bool HoldsFile(uint32_t file) const;
    void CompactFiles() const;
    void ForgetFileMarks();
    void RefreshFiltered();

    // Idle update: what one run learnt; a user who declined the removal is asked again at
    // the next run.
    struct SIdleRun {
        bool AskFirst = true;
        bool RemoveAllowed = true;
        bool AnyChanged = false;
        bool Updated = false;
        std::vector<uint32_t> Reread;
    };
    bool RequestRescan(bool askModified);
    bool CheckFolderFiles(SIdleRun& run);
    bool CheckOneFile(uint32_t oid, SIdleRun& run);
    void TouchFolderRecord();

    // State caches.
    using StateMap = std::map<uint32_t, SFileStateEntry>;
    const SFileStateEntry* Look(StateMap& cache, uint32_t oid, bool folder);
    // The entry when it was asked within the minute before now; null otherwise.
    const SFileStateEntry* Fresh(const StateMap& cache, uint32_t oid, std::chrono::steady_clock::time_point now) const;
    std::chrono::steady_clock::time_point Now() const;

    // Handing files to other programs.
    uint32_t RunOverFiles(const std::vector<uint32_t>& files, const IOffLineFileHandler::SOptions& options,
                          COLFHFunctor& functor);
    bool OnShellCommand(uint32_t id);
    void ShowFileProperties();
    void ChooseApplication();

    // The focused file and the selection.
    bool OnFocusedCommand(uint32_t id);
    void GotoFolder();
    void SetAsFolderThumbnail();
    void BeginRenameFocused();
    void SelectAll();
    void InvertSelection();
    void OpenDatabaseView();

    // The clipboard.
    bool OnClipboardCommand(uint32_t id);
    // The document's cached copy of the file when it exists; else empty.
    QString OfflineCacheImage(uint32_t file) const;
    // 10001 also when an off-line file has no cached copy and nothing was put in.
    uint32_t CopyImageInto(uint32_t file, const QString& path, QMimeData& data);

    // The metadata editors.
    bool OnEditorCommand(uint32_t id);
    void OpenIPTCEditor();
    void OpenEXIFEditor();
    void OpenXMPEditor();
    using FollowUp = std::function<void(const std::vector<uint32_t>& changed)>;
    void EditSelection(CThumbMetadataEditor::EKind kind, const CThumbMetadataEditor::SOptions& options, bool batch,
                       bool withFailure, const FollowUp& followUp);
    CThumbMetadataEditor::SSetup EditorSetup(CThumbMetadataEditor::EKind kind) const;
    // The editor's answer; Cancelled also when the program has no editor of the kind.
    uint32_t RunEditor(const CThumbMetadataEditor::SSetup& setup, const std::vector<uint32_t>& files,
                       uint32_t focused, std::vector<uint32_t>& changed,
                       const CThumbMetadataEditor::SOptions& options);
    void ShowEditorFailure(uint32_t code);
    void RerunImport(CThumbImportModule::EKind kind, const std::vector<uint32_t>& files);
    // Touches the folder record of each changed file once; with spareShownFolder the
    // shown folder is left to the next folder check instead.
    void TouchFolders(const std::vector<uint32_t>& files, bool spareShownFolder);

    // The context menu.
    void FillQuickFolders(QMenu& popup);
    QString ShownFolderLocation();
    void RemoveByContent(QMenu& popup);
    bool ShowsFormulaCategory();
    void NameOpeningProgram(QMenu& popup);
    // The commands on the files themselves.
    bool OnFileCommand(uint32_t id);
    bool UpdateFileCommand(uint32_t id, CCmdUI& ui);
    // Delete runs on the Delete key where it may; false passes the key on.
    bool OnFileKey(uint32_t key);
    // The shown folder allows changes; windows of other contents always do.
    bool ShownFolderWritable();
    void OpenSelection();
    void EditSelectedImages();
    void DeleteSelection();
    void MoveOrCopy(bool move);
    void ToHistoryFolder(bool move, size_t index);
    void RepeatMoveOrCopy(bool move);
    // The shown folder's path without its trailing separator; empty for other contents.
    QString ShownFolderPath() const;
    void CopyName();
    void ToggleReadOnly();
    // The names of a folder's files by their upper-case spelling, listed once per run.
    using CompanionListings = std::map<QString, std::map<QString, QString>>;
    // Sets the state of the file when it is on line and gives its camera companion the
    // same; false when the file's own state could not be set.
    bool SetReadOnly(uint32_t file, int choice, CompanionListings& listings);
    void Relocate();
    void SendEmail();
    // The result window the window belongs to; null for other windows.
    CResultWnd* OwningResultWindow() const;
    // A match is current, its result window may replace the original by it, and the
    // database and the focused file can change.
    bool CanReplaceOriginal();
    void ReplaceOriginal();
    // The document as the file processor needs it; null when the window has another.
    CTavoraDoc* TavoraDocument() const;

    // Transformations, pasted attributes, ratings and labels.
    bool OnTransformCommand(uint32_t id);
    bool UpdateTransformCommand(uint32_t id, CCmdUI& ui);
    void ResetTransforms(const std::vector<uint32_t>& files);
    // Drops the shown files' bitmaps from the thumbnail cache first when reload is set, then
    // has their items loaded again when next painted.
    void ResetItems(const std::vector<uint32_t>& files, bool reload);
    void TransformImageFiles(int32_t code, const std::vector<uint32_t>& files);
    // The files that can be turned now; false when the command ends before any file changes.
    bool ImageTransformWork(const std::vector<uint32_t>& files, std::vector<uint32_t>& work);
    bool IsFileUsable(uint32_t file);
    // False when the user chose to stop after the file failed.
    bool TransformImageFile(uint32_t file, int32_t code, CIPTC& iptc);
    void PasteAttributes(const std::vector<uint32_t>& files);
    void SetRating(const std::vector<uint32_t>& files, int32_t rating);
    void SetLabel(const std::vector<uint32_t>& files, int32_t number);

    // Command enabling.
    bool OnOwnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // The panel, made with the window's engine, page and selection when first asked for.
    CThumbPropWnd& Panel();
    bool UpdateByRule(uint32_t id, CCmdUI& ui);
    bool NotBusy() const;
    bool CanModify() const;
    bool Focus();
    bool Online();
    bool Writable();

    // The one-click actions.
    void OneClickTransfer(uint32_t folder, bool move, const std::vector<uint32_t>& files);
    void OneClickAssign(uint32_t category, int command, const std::vector<uint32_t>& files);
    void OneClickSplash(const QString& splasher, int command, const std::vector<uint32_t>& files);
    // Adds the files to each category of the list or takes them out; a category that cannot
    // be read ends the list. Only the first failed write of the action is shown.
    void SplashInto(const std::vector<uint32_t>& categories, bool remove, const std::vector<uint32_t>& files,
                    bool& reported);
    void OneClickScript(const QString& script);

    // Tools, modules and category commands.
    bool OnToolCommand(uint32_t id);
    bool UpdateToolCommand(uint32_t id, CCmdUI& ui);
    CTQToolMenu* OwnToolMenu(int kind);
    CTQToolMenu* MainFrameToolMenu(int kind) const;
    void SendTo(uint32_t id);
    void RunUserTool(uint32_t id);
    void ToggleBookmark();
    void KeepFocusInside();
    void RunSelection();
    void TogglePropertyWindow();
    void RunSlideShow();
    void Review();
    void ImportExport();
    void RunModule(int32_t module);
    void BatchConvert();
    void OpenSplasherDialog();
    void ApplySplasher(size_t index);
    void NewSplasher();
    void Unassign();
    void SmartRename();
    void RefreshXMPCache();
    void ApplyXMPTemplate();
    // The scope kind and id of the shown content; (0, 0) for a result set.
    std::pair<int32_t, uint32_t> ContentScope() const;

    // Notifications of the control, the property panel, the IPTC editor and the slide show.
    void OnControlKey(uint32_t key);
    // The control's code of a double click, plain, with Ctrl or with Shift.
    void OnDoubleClick(uintptr_t code);
    void RunClickAction(int32_t action);
    // The action's precondition holds; the command it runs, 0 for the script event.
    bool ClickActionHolds(int32_t action, uint32_t& command);
    intptr_t OnPropertyPanelMessage(uintptr_t code, intptr_t lParam);
    void StepFocus(bool forward);
    void AfterFocusMoved();
    void RemoveFromCategory(uint32_t category);
    intptr_t OnIPTCEditorMoved(uint32_t file);
    intptr_t OnSlideShowMessage(uintptr_t wParam, intptr_t lParam);

    TQDatabaseDocument* m_document = nullptr;
    CThumbDocHost* m_docHost = nullptr;
    uint32_t m_contentId = 0;
    int32_t m_displayMode = 0;
    int32_t m_contentKind = ContentFolder;
    QString m_sortPreset;
    bool m_keepFlag = true;
    bool m_lightTableSort = false;
    // Compacted on reading: the engine's removals only mark their OIDs.
    mutable std::vector<SThumbFileEntry> m_files;
    mutable std::unordered_set<uint32_t> m_removedFiles;
    // The OIDs of m_files, made when a move first asks.
    mutable std::optional<std::unordered_set<uint32_t>> m_fileSet;
    std::vector<uint32_t> m_matchFiles;
    CTQCatFile m_referenceFile;
    CTQWinEngine* m_engine = nullptr;
    QObject* m_resultWindow = nullptr;
    CThumbControlEx m_control;
    double m_scale = 1.0;
    bool m_panelShown = false;
    int32_t m_panelHeight = DefaultPanelHeight;
    int32_t m_panelValue = 0;
    // Made when first shown: most windows never show it, and its hundreds of widgets
    // would weigh on every walk over the frame's children.
    std::unique_ptr<CThumbPropWnd> m_panel;
    bool m_panelUpdatePending = false;
    StateMap m_folderState;
    StateMap m_fileState;
    std::unique_ptr<CTQFilterContainer> m_filters;
    int32_t m_filterIndex = -1;
    // None: the next check is due at once.
    std::optional<std::chrono::steady_clock::time_point> m_lastFolderCheck;
    bool m_forceFolderCheck = false;
    bool m_inBatch = false;
    bool m_filterRefreshPending = false;
    bool m_created = false;
    bool m_sendToMenuOwn = false;
    std::unique_ptr<CTQToolMenu> m_toolsMenu;
    std::unique_ptr<CTQToolMenu> m_sendToMenu;
    std::unique_ptr<CThumbDocCommands> m_docCommands;
    QTimer m_selectionTimer;
    Clock m_clock;
};
