#pragma once

#include "dbwindow/DBCaption.h"
#include "dbwindow/DBInfoWnd.h"
#include "dbwindow/DBReBar.h"
#include "dbwindow/DBSelTemplWnd.h"
#include "dbwindow/SideBySideWindow.h"
#include "dbwindow/TQBaseView.h"
#include "document/TavoraDBView.h"
#include "thumbs/ThumbWindow.h"

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CTQSortDefinition;
class QMenu;
class CTQToolBar;
class CTQWinEngine;
class CTQWorkspace;

// The right pane of the database window. It shows what the left pane selects: the files of
// a folder, of a category or the bookmarks in one of its three thumbnail windows, a
// selection template in its pane, or the information page, under a caption with the
// content's title, count and description. It keeps them current from the document's hints
// and fills a thumbnail window again only when the engine changed since it was filled.
// During a bulk change of the database the requests to show folders and categories are
// collected and carried out once at its end. GUI thread only.
class CDBView : public CTQBaseView, public ITavoraDBView {
public:
    // The contents besides those of the document's interface.
    static constexpr int32_t InfoContent = 3;
    static constexpr int32_t TemplateContent = 5;
    static constexpr uint32_t CaptionId = 1702;
    static constexpr uint32_t SelTemplId = 1705;
    static constexpr uint32_t InfoId = 111;
    static constexpr uint32_t ReBarId = 108;
    static constexpr uint32_t ToolBarId = 142;
    static constexpr uint32_t SortBoxId = 123;
    static constexpr uint32_t PanelId = 1749;
    static constexpr int SortBoxDropWidth = 260;
    static constexpr int SortBoxWidth = 120;
    static constexpr int SortBoxHeight = 300;
    static constexpr uint32_t ToolBarBandId = 1703;
    static constexpr uint32_t SortBandText = 800;
    // The commands of the tool bar that the view handles itself.
    static constexpr uint32_t MaximizeCommand = 32779;
    static constexpr uint32_t CompactModeCommand = 32785;
    static constexpr uint32_t DetailedModeCommand = 32814;
    static constexpr uint32_t MinimalModeCommand = 32897;
    static constexpr uint32_t ThumbSizeCommand = 32816;
    static constexpr uint32_t PropertiesCommand = 32936;
    static constexpr uint32_t SplashersCommand = 32960;
    static constexpr uint32_t EditFiltersCommand = 35351;
    static constexpr uint32_t RedoCopyCommand = 34124;
    static constexpr uint32_t RedoMoveCommand = 34122;
    static constexpr uint32_t PanelCommand = 34170;
    static constexpr uint32_t SortDirectionCommand = 35580;
    static constexpr uint32_t LightTableResetCommand = 34295;
    static constexpr uint32_t FilterMenuCommand = 35481;
    static constexpr uint32_t SideBySideCommand = 35575;
    static constexpr uint32_t SideBySideConfigCommand = 35568;
    static constexpr uint32_t SideBySideResetCommand = 35578;
    static constexpr uint32_t SideBySideCoachMessage = 13503;
    // The side-by-side window compares at most this many files.
    static constexpr size_t SideBySideFiles = 4;
    // The framework's request for context help; lParam the help context, 0 for none.
    static constexpr uint32_t CommandHelpMessage = 0x0365;
    static constexpr uint32_t SortPresetCoachMessage = 12968;
    static constexpr uint32_t DisplayModeCoachMessage = 12966;
    static constexpr uint32_t LightTableCoachMessage = 12998;
    static constexpr uint32_t LightTableQuestion = 398;
    // The panel width of the profile and the range a stored one must lie in.
    static constexpr int DefaultPanelWidth = 100;
    static constexpr int MinPanelWidth = 50;
    static constexpr int MaxPanelWidth = 1024;
    // The panel entry commands that switch the document to the entry's category or folder.
    static constexpr uint32_t SwitchToCategoryCommand = 34228;
    static constexpr uint32_t SwitchToFolderCommand = 34229;
    static constexpr uint32_t OneClickCoachMessage = 12981;
    // Below this many selected files their records are read one by one; a larger selection
    // fills the size table of the shown files once, which later selections read.
    static constexpr size_t DirectSizeReads = 256;
    // The largest scale factor, and the largest fixed thumbnail size in pixels, that a
    // layout record may give.
    static constexpr double MaxScale = 100.0;
    static constexpr double MaxFixedSize = 32767.0;

    // "Tavora_ThumbOCCMsg" and "KSSBSWndWndMsg".
    static uint32_t PanelMessage();
    static uint32_t SideBySideMessage();

    CDBView();
    ~CDBView() override;

    // What the document asks: the requests are unforced.
    void ShowFolder(uint32_t folder, bool driveNode) override { ShowFolder(folder, false, driveNode); }
    void ShowCategory(uint32_t category) override { ShowCategory(category, false); }
    void ShowBookmarks() override { ShowBookmarks(false); }
    void ShowSelectionTemplate(uint32_t selection) override { ShowSelectionTemplate(selection, false); }
    void EnableView(bool enable) override;
    void SetCaption(const QString& first, const QString& second) override { SetCaptionTexts(first, second); }
    uint32_t GetFocusedFile() override;
    bool IsFocusWhereFolderOpens(uint32_t folder) override;
    void SelectFile(uint32_t file) override;
    void GetSelectedFiles(std::vector<uint32_t>& files) override;
    // From the thumbnail window's focus and selection marks; the list is never collected.
    bool AnyFileSelected() override;
    void StoreWindowSettings(CTQWorkspace& workspace) override;
    bool LoadWindowSettings(const CTQWorkspace& workspace) override { return ApplyWindowSettings(workspace); }
    void PrepareClose() override;
    int32_t GetViewContent() override { return m_content; }
    QObject* GetThumbWindow(int32_t content) override;

    // Folder 0 shows the information page (the drive page with driveNode).
    void ShowFolder(uint32_t folder, bool force, bool driveNode);
    void ShowCategory(uint32_t category, bool force);
    void ShowBookmarks(bool force);
    void ShowSelectionTemplate(uint32_t selection, bool force);
    void ShowFileInFolderView(uint32_t file);
    void ActivateContent(int32_t content);
    void BeginDeferredUpdates();
    void EndDeferredUpdates();
    bool IsDeferring() const { return m_deferring; }
    void SetCaptionTexts(const QString& title, const QString& description);
    uint32_t GetFolderFocusedFile();
    CThumbWindow* GetActiveThumbWindow();
    bool ApplyWindowSettings(const CTQWorkspace& workspace);
    // The scale of the active content's thumbnails in the display mode; 1.0 for other
    // contents and for a value of the layout record that is no scale.
    double GetScaleForDisplayMode(int32_t mode) const;
    // The named preset, else the engine's default; false when neither is known.
    bool ResolveSortDefinition(const QString& presetName, CTQSortDefinition& definition) const;
    // lightTableKind: the store of manual orders (1 folders, 2 categories, 3 bookmarks) of
    // the owner.
    void SortFiles(const CTQSortDefinition& definition, std::vector<uint32_t>& files,
                   uint16_t lightTableKind, uint32_t owner);
    void UpdateCaption(CTQWinEngine* engine, uint32_t oid);
    void UpdateCountText();
    void RecalcLayout();
    // The engine's presets in the box, the active window's (else the engine's default)
    // selected, matched without regard to case; entry 0 when none matches, which the
    // active window then takes as its preset.
    void FillSortPresets();
    // The box's entry, matched exactly, becomes the engine's default and the active
    // window's preset, and the content is shown again in its order.
    void ApplySortPreset();
    CTQToolBar& ToolBar() { return *m_toolBar; }
    // What the thumbnail size popup shows and gives back: a fixed thumbnail size in pixels
    // (0 for none) or else a zoom factor, and the thumbnail control's size limits.
    struct SThumbLens {
        int FixedSize = 0;
        double Zoom = 1.0;
        int SmallerLimit = 0;
        int LargerLimit = 0;
    };
    // The drop-down menu of the tool bar button, filled; none for another button or when
    // its resource is missing.
    std::unique_ptr<QMenu> MakeDropDownMenu(uint32_t button);
    // Where the shown folder lies, as the copy and move targets name it; empty for other
    // contents.
    virtual QString ShownFolderLocation() const;

    // Whether the caption may let the user edit the description of content of the caption's
    // kind: a folder while the database can be written, a category too unless it is a
    // system or sealed one; the super category, a record that cannot be read and any other
    // content never.
    static bool MayEditDescription(CTQWinEngine* engine, int32_t kind, uint32_t id);

    uint32_t GetShownFolder() const { return m_folder; }
    uint32_t GetShownCategory() const { return m_category; }
    uint32_t GetShownTemplate() const { return m_template; }
    CDBCaption& Caption() { return m_caption; }
    CThumbWindow& FolderWindow() { return m_folderWindow; }
    CThumbWindow& CategoryWindow() { return m_categoryWindow; }
    CThumbWindow& BookmarksWindow() { return m_bookmarksWindow; }
    CDBInfoWnd& InfoWindow() { return m_info; }
    CDBSelTemplWnd& SelTemplPane() { return m_selTempl; }
    CDBReBar& ReBar() { return m_rebar; }
    QComboBox& SortBox() { return m_sortBox; }
    int GetPanelWidth() const { return m_panelWidth; }
    bool IsPanelVisible() const { return m_panelVisible; }

    // The caption, the active thumbnail window, the template pane or the information
    // window, then the base view.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The steps through which the view reaches its windows and the engine; seams for tests.
    virtual void ShowFilesIn(CThumbWindow& window, const std::vector<uint32_t>& files, uint32_t owner,
                             double scale);
    virtual bool CollectSelection(CThumbWindow& window, std::vector<uint32_t>& files);
    virtual void HintToThumbWindow(CThumbWindow& window, TQView* sender, intptr_t hint, const CDocHint* object);
    virtual uint32_t ReadCategoryFiles(uint32_t category, std::vector<uint32_t>& files);
    virtual void Beep();
    // The engine's time of its last change, which tells whether a filled window is current.
    virtual int64_t EngineStamp() const;
    // Whether the window must be filled again before its level of detail changes; the
    // thumbnail window does not yet tell it, so never.
    virtual bool NeedsReload(CThumbWindow& window);
    // The thumbnail size popup at the point; true when it ended with OK. Without one the
    // command is shown disabled.
    virtual bool HasThumbLens() const { return true; }
    virtual bool RunThumbLens(SThumbLens& lens, const QPoint& at);
    // Shows the menu at the point until the user chooses; the chosen command, 0 for none.
    virtual uint32_t TrackMenu(QMenu& menu, const QPoint& at);

private:
    CThumbWindow* WindowOf(int32_t content);
    void ShowContentWindows();
    void RememberLastActive();
    bool RememberLastActiveOn() const;
    void ShowFolderFiles(CTQWinEngine& engine, uint32_t folder, bool sameFolder);
    // The code of a failed read of the files, shown in the caption.
    uint32_t ShowCategoryFiles(CTQWinEngine& engine, uint32_t category);
    void ApplySortPreset(CThumbWindow& window, std::vector<uint32_t>& files, uint16_t kind, uint32_t owner);
    void SelectSortBoxEntry(const QString& name);
    void CaptionForFolder(CTQWinEngine& engine, uint32_t oid);
    void CaptionForCategory(CTQWinEngine& engine, uint32_t oid);
    void CaptionForTemplate(CTQWinEngine& engine, uint32_t oid);
    void ReloadActive();
    bool CreateToolBar();
    void SetButtonStyles();
    // The shown content again, forced, for contents with a thumbnail window.
    void ShowContentAgain();
    bool OnViewCommand(uint32_t id, bool update, CCmdUI* ui);
    bool OnDisplayMode(uint32_t id, bool update, CCmdUI* ui);
    void SetDisplayMode(int32_t mode);
    void ToggleSortDirection();
    void ResetLightTable();
    void TogglePanel();
    void ShowSideBySide();
    void ConfigureSideBySide();
    void ResetSideBySide();
    void ToggleMaximized();
    void AdjustThumbSize();
    // The answer to the tool bar's drop-down notification: 0 when handled.
    intptr_t OnDropDown(intptr_t lParam);
    intptr_t OnContextHelp(intptr_t context);
    void ShowDropDown(uint32_t button);
    std::unique_ptr<QMenu> MakeSplasherMenu();
    std::unique_ptr<QMenu> MakeTargetMenu(bool move);
    std::unique_ptr<QMenu> MakeFilterMenu();
    void SetIdleStatus();

    // Hints.
    void OnEngineHint(TQView* sender, const CDocHint& hint);
    void OnContentChanged(const CDocHint& hint);
    void OnFolderUpdated(uint32_t folder);
    void OnFileAddedOrMoved(const CDocHint& hint, bool moved);
    void OnCategoryChanged(uint32_t category);
    void OnRefreshAll();
    void HintToThumbWindows(TQView* sender, intptr_t hint, const CDocHint* object);
    void HintToPanes(TQView* sender, intptr_t hint, const CDocHint* object);

    // Messages.
    intptr_t OnCaptionMessage(uintptr_t wParam, intptr_t lParam);
    intptr_t OnThumbWindowMessage(uintptr_t wParam, intptr_t lParam);
    intptr_t OnPanelMessage(uintptr_t wParam, intptr_t lParam);
    intptr_t OnSideBySideMessage(uintptr_t wParam);
    void OnSelectionChanged(CThumbWindow& window, uint32_t focused);
    int64_t SelectionSize(CThumbWindow& window, const std::vector<uint32_t>& files);
    void FillSizeTable(CThumbWindow& window);
    bool StoreDescription(CTQWinEngine& engine, const QString& text);

    uint32_t m_category = 0;
    uint32_t m_folder = 0;
    // The shown folder and the first file it opened at for want of a stored file; 0 and 0
    // when it has a stored file or one was stored since.
    uint32_t m_openedAtFirstFolder = 0;
    uint32_t m_openedAtFirstFile = 0;
    uint32_t m_template = 0;
    int64_t m_shownStamp = 0;
    int32_t m_content = NoContent;
    bool m_captionVisible = true;
    CDBCaption m_caption;
    CThumbWindow m_folderWindow;
    CThumbWindow m_categoryWindow;
    CThumbWindow m_bookmarksWindow;
    // The One-Click panel beside the content; none until its container is built.
    std::unique_ptr<QWidget> m_panel;
    int m_panelWidth = DefaultPanelWidth;
    CDBReBar m_rebar;
    CDBInfoWnd m_info;
    CDBSelTemplWnd m_selTempl;
    std::unique_ptr<CTQToolBar> m_toolBar;
    QComboBox m_sortBox;
    bool m_deferring = false;
    bool m_folderPending = false;
    bool m_categoryPending = false;
    bool m_panelVisible = false;
    // The side-by-side compare window while it is open.
    std::unique_ptr<CSideBySideWindow> m_sideBySide;
    bool m_created = false;
    // The size of every file the active window shows, made at the first selection change
    // after the window was filled: a select-all over a million files then reads no record.
    std::optional<std::unordered_map<uint32_t, uint32_t>> m_sizes;
    const CThumbWindow* m_sizesOf = nullptr;
};
