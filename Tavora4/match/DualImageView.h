#pragma once

#include "TQFileDescriptor.h"
#include "TQImgEngine.h"
#include "match/DIVVovaWnd.h"
#include "match/DualImagePane.h"
#include "match/RSTrackBar.h"

#include <QComboBox>
#include <QFrame>
#include <QTimer>
#include <cstdint>
#include <memory>

class CTQToolBar;
class CTQWinEngine;
class LBitmap;
class QMenu;

// The "View" page of a result window: the current original in the left pane and the focused
// match in the right one, stacked (original above) or side by side, or the original alone,
// with one zoom for both panes, a divider bar the user drags between them and a band with
// the zoom list and the tool bar. Requests are deferred by a single-shot timer per pane, so
// that only the last of a quick series is loaded, and a pane whose file did not change is
// not loaded again. Whatever concerns the result set (maximising, the previous or next
// original or match) the view asks its parent with the message "TQDualView".
class CDualImageView : public IDualImageView {
public:
    enum EMode : int32_t { Stacked = 1, SideBySide = 2 };
    enum : uint32_t {
        IdDivider = 5213,
        IdLeftPane = 129,
        IdRightPane = 130,
        IdBand = 131,
        IdZoomList = 132,
        IdToolBar = 735,
        BitmapNormal = 2500,
        BitmapHot = 2501,
    };
    enum : uint32_t {
        IdFitToWindow = 32772,
        IdOriginalSize = 32777,
        IdMaximize = 32779,
        IdCopy = 57634,
        IdCopyName = 32955,
        IdSplitMode = 32953,
        IdTogglePreview = 32954,
        IdPreviousOriginal = 32974,
        IdNextOriginal = 32975,
        IdNextMatch = 33046,
        IdPreviousMatch = 33045,
        IdImportExport = 32976,
    };
    // The requests to the parent, wParam of "TQDualView".
    enum ERequest : uintptr_t {
        AskMaximized = 0,
        Maximize = 1,
        Restore = 2,
        TabPressed = 3,
        AskPreviousOriginal = 4,
        GoPreviousOriginal = 5,
        AskNextOriginal = 6,
        GoNextOriginal = 7,
        GoNextMatch = 8,
        GoPreviousMatch = 9,
    };
    // The on-line states of a file.
    enum : uint32_t { Online = 10001, Offline = 12000, NotAccessible = 12001, WrongMedium = 12002 };
    static constexpr int LeftDelay = 500;
    static constexpr int FastDelay = 100;
    static constexpr int DividerSize = 7;

    CDualImageView();
    ~CDualImageView() override;

    void Attach(CTavoraDoc* document, const CTQWorkspace& workspace) override;
    void SaveLayout(CTQWorkspace& workspace) override;
    void SetViewMode(int32_t mode) override;
    void RestoreViewMode() override;
    void SetLeftFile(const STQFileDescriptor& file) override;
    void SetRightFile(const STQFileDescriptor& file, bool fast) override;
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // Selects the first zoom list entry of that percent (0 = fit) and applies it to both
    // panes; a percent the list lacks changes nothing.
    void SetZoomValue(int32_t percent);
    // The percent of the selected zoom list entry, 0 for fit or none.
    int32_t GetZoomValue() const;
    void ToggleMaximize();
    void LayoutPanes();
    // The pane's context menu at the screen point, its command to the main window; false
    // when the pane shows no image, an idle lock is held or the menu is missing.
    bool OpenPaneMenu(int32_t index, const QPoint& screen);
    // The pane's menu with the entries that do not apply to it removed; null when missing.
    std::unique_ptr<QMenu> BuildPaneMenu(int32_t index) const;
    // The path the user knows a file by: the Windows path of a local address, else its text.
    static QString ShownPath(const CTQURI& address);
    // The pane's tip text while the info tips are on; whether there is one.
    bool GetImageInfoText(int32_t index, QString& text) const;

    int32_t GetViewMode() const { return m_nViewMode; }
    int32_t GetDividerPosition() const { return m_nDividerPos; }
    bool IsPreviewOn() const { return m_bPreview; }
    CDIVVovaWnd& GetPane(int32_t index) { return index == 0 ? m_wndLeft : m_wndRight; }
    CRSTrackBar& GetDivider() { return m_wndDivider; }
    QComboBox& GetZoomList() { return m_zoomList; }
    QWidget& GetBand() { return m_band; }
    CTQToolBar* GetToolBar() const { return m_pToolBar.get(); }
    QTimer& GetTimer(int32_t index) { return index == 0 ? m_leftTimer : m_rightTimer; }
    const STQFileDescriptor& GetRequested(int32_t index) const { return index == 0 ? m_requestedLeft : m_requestedRight; }

protected:
    // What the pane shows of the requested file, steps of a load under a wait cursor.
    void LoadPane(int32_t index);
    // Runs the menu at the screen point; the command chosen, 0 for none.
    virtual uint32_t TrackPaneMenu(QMenu& menu, const QPoint& screen);
    // The catalog the view's files belong to, null without a document.
    virtual CTQWinEngine* Engine() const;
    // The file's medium: Online, Offline, NotAccessible or WrongMedium.
    virtual uint32_t FileOnlineState(const STQFileDescriptor& file) const;
    virtual bool FileExists(const STQFileDescriptor& file) const;
    virtual bool HasCacheImage(uint32_t oid) const;
    virtual bool LoadCacheImage(uint32_t oid, LBitmap& bitmap) const;
    // The file decoded at the requested size of the parameters into the bitmap; false
    // when it cannot be read.
    virtual bool LoadFileImage(const CTQImgEngine::SLoadFileInfo& info, LBitmap& bitmap) const;
    // The pane's text for an off-line file: the folder's details when its record reads.
    virtual QString OfflineText(const STQFileDescriptor& file) const;
    // "TQDualView" to the parent; its answer, 0 without a parent.
    virtual intptr_t AskParent(ERequest request);

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void CreateBars();
    void CreateToolBar();
    void ApplyZoom(int32_t percent);
    void ShowTransformed(CDIVVovaWnd& pane, LBitmap& bitmap, uint32_t oid) const;
    void ReloadPane(CDIVVovaWnd& pane, const STQFileDescriptor& file);
    void OnDividerMoved(int distance);
    bool OnCommand(uint32_t id);
    bool OnUpdateCommand(uint32_t id, CCmdUI& ui);
    void CopyName();
    void ImportExport();
    void RefreshLeftDescriptor();
    CDIVVovaWnd* FocusedPane();
    const STQFileDescriptor* FocusedRequest();
    bool IsMaximized() { return AskParent(AskMaximized) != 0; }

    CTavoraDoc* m_pDocument = nullptr;
    CRSTrackBar m_wndDivider;
    int32_t m_nDividerPos = -1;
    CDIVVovaWnd m_wndLeft{*this, 0};
    CDIVVovaWnd m_wndRight{*this, 1};
    STQFileDescriptor m_requestedLeft;
    STQFileDescriptor m_requestedRight;
    STQFileDescriptor m_shownLeft;
    STQFileDescriptor m_shownRight;
    int32_t m_nViewMode = Stacked;
    bool m_bPreview = true;
    QFrame m_band;
    QComboBox m_zoomList;
    std::unique_ptr<CTQToolBar> m_pToolBar;
    bool m_bForceReload = false;
    int32_t m_nViewModeNormal = Stacked;
    int32_t m_nViewModeMaximized = Stacked;
    int32_t m_nZoomNormal = 100;
    int32_t m_nZoomMaximized = 100;
    QTimer m_leftTimer;
    QTimer m_rightTimer;
};
