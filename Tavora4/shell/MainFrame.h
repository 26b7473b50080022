#pragma once

#include "TQToolBar.h"
#include "foundation/MountWatch.h"
#include "foundation/ProgressBar.h"
#include "scripting/ScriptDumpWnd.h"
#include "scripting/TQBasicEngine.h"
#include "scripting/TQScriptManager.h"
#include "shell/AppScheduler.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/MainFrameClient.h"
#include "shell/ScriptApplication.h"
#include "shell/TQStatusBar.h"

#include <QComboBox>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class TQDatabaseDocument;

// The program's one top-level window: child frames of databases and images in an MDI
// area, the menu of the active child (the default menu while none is open), the tool-bar
// area with the main tool bar, the zoom box and the image tool bar, and the status bar
// with the progress display. Every window reports through it: status texts, the busy
// indicator and progress, where "force" lets a script's calls hold the status bar against
// ordinary callers.
class CMainFrame : public QMainWindow {
public:
    // The ids of the tool bars and the zoom box.
    static constexpr uint32_t MainToolBarId = 128;
    static constexpr uint32_t ImageToolBarId = 2600;
    static constexpr uint32_t ZoomComboId = 1707;

    CMainFrame();
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The frame of the program when the main window is one, else null.
    static CMainFrame* Get();

    // Builds the window in its logged steps and makes it the program's main window; false,
    // with the failing step logged, when a bar cannot be made.
    bool LoadFrame();
    // The progress control in the progress pane, hidden until a progress runs.
    void CreateProgressBar();
    void SetUserToolsFolder(const QString& folder) { m_strUserToolsFolder = folder; }
    const QString& GetUserToolsFolder() const { return m_strUserToolsFolder; }
    bool IsXPMenus() const { return m_bXPMenus; }

    QMdiArea* GetMdiArea() { return m_client.GetMdiArea(); }
    CTQStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CProgressBar& GetProgressBar() { return m_wndProgress; }
    CTQToolBar& GetToolBar() { return m_wndToolBar; }
    CTQToolBar& GetImageToolBar() { return m_wndImageToolBar; }
    QToolBar& GetZoomBand() { return m_wndZoomBand; }

    // The zoom box of the image editor and its value in percent: the number its edit text
    // starts with ("Fit" gives 0), else the data of the selected entry.
    QComboBox* GetZoomCombo() { return &m_wndZoom; }
    double GetZoomFactor() const;
    // A whole part of 0 selects "Fit"; else the text "%0.2f%%" of at most 4000.
    void SetZoomFactor(double percent);
    // Counts the users of the image tool bar; it and the zoom box show while one is left.
    void ShowImageToolBar(bool show);
    int ImageToolBarCount() const { return m_nImageToolBarCount; }

    // false takes the shortcuts of the frame away, so keys reach an in-place editor;
    // true gives back what was taken. A second false keeps what the first took.
    void EnableAccelerators(bool enable);
    // Gives every entry of the menu (and of its pop-ups) whose command has a tool-bar
    // picture that picture.
    void AddMenuIcons(QMenu* menu) const;
    // The menus of a database window (129) and of the frame without one (128), with icons;
    // null for a menu nobody registered.
    QMenu* GetDatabaseMenu();
    QMenu* GetDefaultMenu();
    // Adapts a pop-up menu before it opens: scripts, user tools, quick copy and move,
    // label names, the help menu's hidden entry.
    void OnInitMenuPopup(QMenu* popup);

    // The tip of a command: sends its prompt to the status bar and shows the tip at pos.
    // False when the command has none.
    bool OnToolTipText(uint32_t id, const QPoint& pos);
    // The prompt and the tip of a command as OnToolTipText finds them.
    static bool ToolTipText(uint32_t id, QString& prompt, QString& tip);

    // Status texts: a long text keeps its end. Ignored while a forced progress runs unless
    // forced. An id without a string shows the idle text.
    int SetStatusText(const QString& text, bool force = false);
    void SetStatusTextId(int32_t id, bool force = false);
    QString GetStatusText() const { return m_wndStatusBar.GetPaneText(0); }
    // Busy also holds one idle lock of the application until the matching "not busy".
    void SetBusy(bool busy, bool immediate = false, bool force = false);
    void BeginProgress(int32_t from, int32_t to, bool force = false);
    int SetProgress(int32_t position, bool force = false);
    void SetProgressRange(int32_t from, int32_t to, bool force = false);
    int EndProgress(bool force = false);
    bool IsProgressLocked() const { return m_bProgressLock; }
    // The image-information pane: size, colours, file size and page; all zero empties it.
    void SetImageInfo(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t sizeKB,
                      int32_t page, int32_t pageCount);

    // The status text of a file of the document: its one-line information text, or the
    // settings' template expanded with the file's image variables.
    void ShowFileStatusText(TQDatabaseDocument* document, uint32_t fileOid);

    // The window a dialog should be owned by: the last active pop-up of the frame.
    QWidget* GetDialogParent();

    // A drive or medium came or went: tells every database, then shows the idle text.
    void OnDeviceChange();
    // The watch of the mount table that calls it (tests look again after changing mounts).
    CMountWatch* GetMountWatch() const { return m_mountWatch.get(); }

    // Scripting. The engine object is the frame's from now on; without one, or with one
    // that is not ready, every scripting command stays disabled.
    void SetBasicEngine(std::unique_ptr<TQBasicEngine> engine) { m_engine = std::move(engine); }
    TQBasicEngine* GetBasicEngine() const { return m_engine.get(); }
    bool IsEngineAvailable() const { return m_bEngineAvailable && m_engine; }
    CTQScriptManager* GetScriptManager() const { return m_scriptManager.get(); }
    CAppScheduler& GetScheduler() { return m_scheduler; }
    CApplication* GetApplicationObject() const { return m_application.get(); }
    const QString& GetApplicationScriptPath() const { return m_strAppScriptPath; }
    bool IsDesignMode() const { return m_bDesignMode; }
    bool IsScriptRunning() const;

    // Starts the engine with the Application object and the application script.
    void StartBasicEngine();
    bool LoadApplicationScript(bool load);
    // False, with nothing changed, when a running script could not be stopped.
    bool SetDesignMode(bool on);
    bool OpenScriptEditor(const QString& path = QString());
    bool RunScript(const QString& path);
    // Enters or leaves the script-running state; a run holds one idle lock of the
    // application until it ends.
    void SetScriptRunning(bool running);
    void PrintToOutputWindow(const QString& text);
    void ShowOutputWindow(bool show);
    void ClearOutputWindow();
    bool IsOutputWindowOn() const { return m_bOutputWindowOn; }
    void EnableUserAbort(bool enable) { m_nUserAbort = enable ? 1 : 0; }

    // The wait dialog of scripts: one at a time.
    bool WaitDialogOpen(const QString& message, int32_t low, int32_t high, bool cancel);
    bool WaitDialogSetRange(int32_t low, int32_t high);
    void WaitDialogSetPercentage(int32_t position);
    void WaitDialogSetText(const QString& text);
    bool WaitDialogIsCanceled();
    void WaitDialogClose();
    bool IsWaitDialogOpen() const { return m_bWaitDialogOpen; }

    // Timer 2 (500 ms while a script runs) and timer 3 (the scheduler, every second).
    void OnScriptTimer();
    void OnSchedulerTimer();
    QTimer& GetScriptTimer() { return m_scriptTimer; }
    QTimer& GetSchedulerTimer() { return m_schedulerTimer; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool CreateToolBars();
    void CreateZoomCombo();
    void CreateStatusBar();
    void RestorePlacement();
    void BuildUserToolsOnce();
    void CreateAccelerators();
    void ConnectServices();
    void ShowMenu(QMenu* menu);
    void ConnectPopups(QMenu* popup);
    void OnChildActivated();
    bool OnFrameCmdMsg(uint32_t id, int code, CCmdUI* ui);
    void OnToggleInfoTips();
    void OnApplicationStateChanged(Qt::ApplicationState state);
    void NoteActivePopup();
    // Asks the application to save the modified documents, then closes every open one;
    // false when the user kept one open.
    bool CloseAllDocuments();
    void OnDestroy();
    void RestoreTitle();
    bool IsLocked(bool force) const { return m_bProgressLock && !force; }
    void CreateScripting();
    void StartReadyEngine();
    bool OnScriptCmdMsg(uint32_t id, int code, CCmdUI* ui);
    void UpdateScriptCommand(uint32_t id, CCmdUI* ui);
    void OnScriptCommand(uint32_t id);
    void OnToggleOutputWindow();
    void OnEditApplicationScript();
    void OnEditDatabaseScript();
    void EditEventScript(const QString& path, const QString& kind, const QString& text);
    void OnToggleDesignMode();
    void RunMenuScript(uint32_t id);
    void AdaptScriptMenu(QMenu* popup);
    bool OnScriptDropDown(intptr_t record);
    void CloseScripting();
    void EnableMdiArea(bool enable);
    void RepaintScriptPane();
    bool IsAppScriptReady() const;
    template <class Event> void FireEvent(Event&& fire);
    template <class Call> bool CallWaitDialog(int line, Call&& call);
    void Log(const QString& text) const;

    bool m_bXPMenus = false;
    QString m_strUserToolsFolder;
    CMainFrameClient m_client;
    CTQStatusBar m_wndStatusBar;
    CProgressBar m_wndProgress;
    int32_t m_nLastProgressPos = -1;
    CTQToolBar m_wndToolBar;
    CTQToolBar m_wndImageToolBar;
    QToolBar m_wndZoomBand;
    QComboBox m_wndZoom;
    int32_t m_nProgressRange = 100;
    bool m_bTitleProgress = false;
    bool m_bProgressLock = false;
    // The idle locks that SetBusy took and has not given back.
    int32_t m_nBusyLocks = 0;
    // The frame's accelerator table: one action per key, and what EnableAccelerators took.
    std::vector<std::unique_ptr<QAction>> m_accelerators;
    std::vector<QKeySequence> m_savedShortcuts;
    bool m_bAcceleratorsRemoved = false;
    std::unique_ptr<QMenu> m_databaseMenu;
    std::unique_ptr<QMenu> m_defaultMenu;
    int m_nImageToolBarCount = 0;
    std::unique_ptr<CMountWatch> m_mountWatch;
    QPointer<QWidget> m_lastPopup;
    QString m_strNormalTitle;
    bool m_bDestroyed = false;

    std::unique_ptr<TQBasicEngine> m_engine;
    bool m_bEngineAvailable = false;
    bool m_bDesignMode = false;
    std::shared_ptr<CApplication> m_application;
    bool m_bAppScriptLoaded = false;
    QString m_strAppScriptPath;
    std::unique_ptr<CTQScriptManager> m_scriptManager;
    std::unique_ptr<CScriptDumpWnd> m_outputWindow;
    bool m_bOutputWindowOn = false;
    int32_t m_nUserAbort = 1;
    std::chrono::steady_clock::time_point m_scriptStart;
    bool m_bWaitDialogOpen = false;
    std::unique_ptr<CDlgWaitModal> m_waitDialog;
    // The idle lock of the script-running state; held exactly while the state lasts.
    std::optional<CIdleLock> m_scriptLock;
    QTimer m_scriptTimer;
    QTimer m_schedulerTimer;
    CAppScheduler m_scheduler;
};
