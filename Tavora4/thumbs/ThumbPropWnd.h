#pragma once

#include "TQWnd.h"
#include "thumbs/ReTr.h"
#include "thumbs/ThumbPropTabCtrl.h"

#include <QFrame>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct CDocHint;
class CQDLLogfile;
class CThumbPropHTMLBase;
class CTQToolBar;
class CTQWinEngine;
class QRubberBand;
class TQDatabaseDocument;

// The pane below a thumbnail window's grid that shows the selected files on eight pages:
// properties, IPTC, EXIF, categories, XMP and three user panels. The host tells it the
// files; it hands them to its pages a short moment later, so that a burst of selection
// changes ends in one update. A grip along its top edge lets the user drag its height, and
// a vertical tool bar on its left holds undo, previous and next image, customise and copy.
// It talks to its host, the window that holds it, with "Tavora_ThumbPropWndMsg"; the
// categories page posts its requests to that host as well.
class CThumbPropWnd : public CTQWnd {
public:
    // The codes of "Tavora_ThumbPropWndMsg": 0 the grip was dragged (lParam a CRect* in this
    // window's coordinates), 1 a page was selected (lParam its index), 2 Next Image, 3
    // Previous Image, 4 and 5 whether Previous and Next Image can run (a non-zero answer
    // enables them), and the categories page's posted requests 6 and 9 (lParam the
    // category OID).
    static constexpr uintptr_t CodeTracked = 0;
    static constexpr uintptr_t CodePageSelected = 1;
    static constexpr uintptr_t CodeNextImage = 2;
    static constexpr uintptr_t CodePreviousImage = 3;
    static constexpr uintptr_t CodeCanPrevious = 4;
    static constexpr uintptr_t CodeCanNext = 5;
    static constexpr uintptr_t CodeUnassign = 6;
    static constexpr uintptr_t CodeGotoCategory = 9;

    static constexpr uint32_t RebarId = 128;
    static constexpr uint32_t ToolBarId = 733;
    static constexpr uint32_t UndoChangesCommand = 32940;
    static constexpr uint32_t PreviousImageCommand = 32963;
    static constexpr uint32_t NextImageCommand = 32962;
    static constexpr uint32_t CustomizeCommand = 35400;
    static constexpr uint32_t CopyCommand = 57634;
    static constexpr int GripHeight = 5;
    static constexpr int UpdateDelayMs = 100;
    static constexpr int EmptyUpdateDelayMs = 200;
    static constexpr uint32_t DefaultHelpContext = 166001;
    // Update hint 3 with an engine record: database changes, image properties.
    static constexpr int EngineNotificationKind = 3;

    // Shows the coach message of a page the user selected; tests count them instead.
    using CoachHook = std::function<void(uint32_t message, QWidget* parent)>;
    static CoachHook SetCoachHook(CoachHook hook);
    static void ShowCoach(uint32_t message, QWidget* parent);
    // The coach message of the page, 0 for none.
    static uint32_t PageCoachMessage(int page);

    CThumbPropWnd();
    ~CThumbPropWnd() override;

    // The number of "Tavora_ThumbPropWndMsg".
    static uint32_t Message();
    // The window the messages go to.
    QWidget* Host() const { return parentWidget(); }

    void AttachEngine(CTQWinEngine* engine, TQDatabaseDocument* document);
    // The host's selected files in its order and the focused one (0: none). Unless
    // keepEdits, the property edits are committed first.
    void SetFiles(const std::vector<uint32_t>& files, uint32_t focused, bool keepEdits);
    void SelectPage(int page);
    int GetPage() const { return m_tabs.GetCurPage(); }
    bool IsCategoryPageActive() const { return m_categoryPage; }
    // True while the panel is not shown; else whether it has data.
    bool CanShowIPTC() const;
    bool CanShowEXIF() const;
    bool CanShowXMP() const;
    // The engine notifications of the host's database, as update hint kind.
    void OnEngineNotification(intptr_t ignored, int kind, const CDocHint* hint);
    // Hands the file list to the pages now.
    void UpdateNow();

    // The tab control first (the shown page), then the window's own commands.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The answers of a hidden panel to its own commands, for a host that has not made one.
    static bool OnHiddenCmdMsg(QWidget* host, uint32_t id, int code, CCmdUI* ui);

    CThumbPropTabCtrl& TabCtrl() { return m_tabs; }
    // Null when the bar could not be made.
    CTQToolBar* ToolBar() const { return m_toolBar.get(); }
    QWidget* Rebar() const { return m_rebar.get(); }
    const std::vector<uint32_t>& Files() const { return m_files; }
    uint32_t FocusedFile() const { return m_focused; }
    bool IsUpdatePending() const { return m_pending; }
    bool IsCommitting() const { return m_committing; }
    // The tracker of a grip drag in progress, else empty.
    const std::optional<CReTr>& Tracker() const { return m_tracker; }
    // The band that shows the tracked rectangle during a drag, else null.
    const QRubberBand* Band() const { return m_band.get(); }

protected:
    int OnCreate() override;
    // A modal window that blocks this one commits the property edits, as losing the
    // focus does.
    bool PreTranslateMessage(MSG* msg) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // Hands one HTML page the file list; a seam for tests.
    virtual void SetPanelFiles(CThumbPropHTMLBase& panel, const std::vector<uint32_t>& files,
                               uint32_t focused);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Shows the page and reports it; fill fills the categories page when it is shown.
    void ShowPage(int page, bool fill);
    void CreateToolBar();
    void ShowBand();
    void LayOut();
    void OnUpdateTimer();
    void UpdatePages();
    void HidePages();
    // Commits the property edits unless an update is pending.
    void CommitEdits();
    void FillCategories();
    bool OnOwnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    void GoToImage(uintptr_t code);
    // undoable: Undo Changes may run.
    static bool AnswerCommand(QWidget* host, uint32_t id, int code, CCmdUI* ui, bool undoable);
    // The host's answer to a code, 0 without a host.
    intptr_t SendHost(uintptr_t code, intptr_t lParam);
    static intptr_t SendTo(QWidget* host, uintptr_t code, intptr_t lParam);
    CQDLLogfile* Log() const;

    CThumbPropTabCtrl m_tabs{*this};
    std::unique_ptr<QFrame> m_rebar;
    std::unique_ptr<CTQToolBar> m_toolBar;
    CTQWinEngine* m_engine = nullptr;
    TQDatabaseDocument* m_document = nullptr;
    std::vector<uint32_t> m_files;
    uint32_t m_focused = 0;
    bool m_categoryPage = false;
    bool m_committing = false;
    bool m_pending = false;
    int m_restoreRow = -1;
    QTimer m_updateTimer{this};
    std::optional<CReTr> m_tracker;
    // The tracked rectangle as the user sees it during a drag.
    std::unique_ptr<QRubberBand> m_band;
    int m_pressY = 0;
};
