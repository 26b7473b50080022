#pragma once

#include <QPointer>
#include <QTabWidget>
#include <cstdint>
#include <functional>
#include <memory>

class CCmdUI;
class CDBChildFrame;
class CDBPaneWindow;
class CDBWindow;
class CGroupWindow;
class CImgPreview;
class CSelWindow;
class CTQWorkspace;
class CTavoraDoc;
class TQView;
struct CDocHint;

// The tabs at the bottom of the database window's left pane, each with its window: 0 the
// folder window, 1 the categories, 2 the selections, 3 the preview. Each tab remembers a
// width of the left pane, kept in the document's window layout. The preview pane reaches
// the frame and the thumbnail windows through the registered message "TQImgPreview".
class CDBRepoTab : public QTabWidget {
public:
    enum ETab : int32_t { FolderTab = 0, CategoryTab = 1, SelectionTab = 2, PreviewTab = 3 };
    // The ids of the four windows.
    enum EWindowId : uint32_t { IdFolderWindow = 1201, IdCategoryWindow = 1202, IdPreview = 1203,
                                IdSelectionWindow = 1204 };
    // The coach messages of the categories, selections and preview tabs.
    static constexpr uint32_t CoachMessages[] = {12973, 12974, 12975};
    // An image of the strip of tab icons, 16 x 15 each: 0 the database, 1 the read-only
    // database, 2 categories, 3 selections, 4 the preview.
    static QIcon StripIcon(int image);

    // What the tab control makes its windows with; tests put their own windows in.
    struct SWindowMakers {
        std::function<std::unique_ptr<CDBWindow>()> Folder;
        std::function<std::unique_ptr<CGroupWindow>()> Category;
        std::function<std::unique_ptr<CImgPreview>()> Preview;
        std::function<std::unique_ptr<CSelWindow>()> Selection;
    };
    static SWindowMakers& WindowMakers();
    // The number of "TQImgPreview" and of the thumbnail windows' "Tavora_ThumbPropWndMsg".
    static uint32_t PreviewMessage();
    static uint32_t ThumbWindowMessage();

    // The tabs and their windows; view is the left pane that holds the control.
    explicit CDBRepoTab(TQView& view);
    ~CDBRepoTab() override;
    // False when a window could not be made.
    bool IsCreated() const { return m_bCreated; }

    int32_t GetCurrentTab() const { return m_nCurrentTab; }
    // Switches to the tab and returns the one before.
    int32_t SelectTab(int32_t tab);
    void LoadState(const CTQWorkspace& workspace);
    void SaveState(CTQWorkspace& workspace);
    // Every document update, for the four windows.
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object);
    // The window of the current tab first.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // The request of the preview pane; the reply.
    intptr_t OnPreviewRequest(uintptr_t request, intptr_t argument);

    CDBWindow* GetFolderWindow() const { return m_pFolderWindow.get(); }
    CGroupWindow* GetCategoryWindow() const { return m_pCategoryWindow.get(); }
    CImgPreview* GetPreview() const { return m_pPreview.get(); }
    CSelWindow* GetSelectionWindow() const { return m_pSelectionWindow.get(); }
    CDBPaneWindow* GetTabWindow(int32_t tab) const;

protected:
    bool event(QEvent* event) override;

private:
    bool CreateWindows();
    void InsertTabs();
    // The page area is one pixel wider on both sides and one pixel shorter than the one
    // the style gives.
    void PlacePages();
    void OnCurrentChanged(int index);
    CTavoraDoc* Document() const;
    CDBChildFrame* Frame() const;
    int32_t& StoredWidth(CTQWorkspace& workspace, int32_t tab) const;
    // The thumbnail window of the document's database view, null unless it shows a folder,
    // a category or the bookmarks.
    QObject* ThumbWindow() const;
    intptr_t SendToThumbWindow(uintptr_t request) const;

    TQView& m_view;
    // Destroyed in the reverse order: the selections, the folders, the preview, the
    // categories.
    std::unique_ptr<CGroupWindow> m_pCategoryWindow;
    std::unique_ptr<CImgPreview> m_pPreview;
    std::unique_ptr<CDBWindow> m_pFolderWindow;
    std::unique_ptr<CSelWindow> m_pSelectionWindow;
    int32_t m_nCurrentTab = 0;
    bool m_bCreated = false;
    bool m_bSelecting = false;
};
