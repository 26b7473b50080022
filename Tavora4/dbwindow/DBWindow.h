#pragma once

#include "dbwindow/DBPaneWindow.h"
#include "dbwindow/DBWindowServices.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CDBChildFrame;
class CDBRepoTree;
class CDlgScanFiles;
class CTQToolBar;
class CTQWinEngine;
class CTavoraDoc;
class IDBRepoTreeHost;
class QFrame;
class TQChildFrame;
struct SDBWizardInfo;
struct SRepoNodeInfo;

// The folder window of the database tab: the folder tree of the database under its tool
// bar, and the place where folders are added and rescanned. A scan runs on the GUI thread
// inside the engine's call while the progress dialog counts; the database frame is hidden
// and disabled meanwhile and comes back with the scanned folder selected.
class CDBWindow : public CDBPaneWindow {
public:
    static constexpr uint32_t TreeId = 114;
    static constexpr uint32_t RebarId = 112;
    static constexpr uint32_t ToolBarId = 142;
    static constexpr uint32_t ToolBarResource = 173;
    // Commands of the tool bar and the menus.
    enum ECommand : uint32_t {
        IdMaximizeView = 32779,
        IdFriendlyNames = 34302,
        IdHideOptions = 35383,
        IdMaintenance = 32795,
        IdRescanWizard = 32881,
        IdOneClickRescan = 34186,
        IdPropertyEditor = 32938,
        IdMatchExternal = 32961,
        IdFindFolder = 34167,
        IdHistoryPrevious = 34236,
        IdHistoryNext = 34235,
    };
    // The wizard's start modes used here: a folder given, and the maintenance command.
    static constexpr int32_t FolderMode = 1;
    static constexpr int32_t MaintenanceMode = 25;
    // Document hints around a scan.
    static constexpr intptr_t ScanStartsHint = 9;
    static constexpr intptr_t ScanEndedHint = 10;
    static constexpr uint32_t OptimizeCoachMessage = 12999;

    CDBWindow();
    ~CDBWindow() override;

    static SDBWindowServices& Services();
    // "TQDBWindow_ThreadMessage": the end of a scan. "TQDBWindow_RefMessage": wParam 1 and
    // lParam a folder path (a zero-terminated UTF-16 text) run the wizard for that folder.
    static uint32_t ThreadMessage();
    static uint32_t RefMessage();

    // The document of the left pane that holds the window; null outside one.
    CTavoraDoc* GetDocument() const;
    CDBChildFrame* GetFrame() const;
    // Null until the window is created.
    CDBRepoTree* GetTree() const { return m_pTree.get(); }
    CTQToolBar* GetToolBar() const { return m_pToolBar.get(); }
    QFrame* GetRebar() const { return m_pRebar.get(); }

    // The OID of the selected folder, 0 when none is selected.
    virtual uint32_t GetSelectedFolder();
    // False when no item of the tree is selected.
    virtual bool GetSelectedFolderInfo(SRepoNodeInfo& info);
    virtual bool SelectFolder(uint32_t folder);
    // Builds the tree for the engine's database with the folder selected; false when that
    // failed.
    virtual bool Fill(CTQWinEngine* engine, uint32_t folder);
    // The database maintenance wizard in a start mode for a folder path; true when its task
    // ran and the database was flushed.
    virtual bool RunDBWiz(int32_t mode, const QString& path, bool quick);
    // The scan of the record's folder with the progress dialog and the imports after it.
    uint32_t ScanFolders(const SDBWizardInfo& info);
    // The diagnosis and optimiser with the database frame hidden.
    uint32_t RunOptimize(const SDBWizardInfo& info);
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) override;
    void RecalcLayout();
    bool IsScanRunning() const { return m_bScanRunning; }

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    // The steps of a scan that reach past the window; tests replace them.
    virtual CDlgScanFiles* CreateScanDialog(CTQWinEngine& engine, CTavoraDoc& document, bool offlineCache);
    virtual uint32_t ScanEngineFolder(CTQWinEngine& engine, const QString& folder, const std::vector<QString>& masks,
                                      const std::vector<uint32_t>& categories, uint32_t flags, QObject* progress);
    virtual uint32_t FlushEngine(CTQWinEngine& engine);
    virtual void RestartImageEngine();

private:
    class CScanEnd;

    void CreateToolBar();
    bool OnOwnCmdMsg(uint32_t id, bool update, CCmdUI* ui);
    bool CanModifySelectedFolder();
    void Rescan(bool quick);
    intptr_t OnDropDown(intptr_t lParam);
    void OnHistoryDropDown(bool previous);
    void OnHideOptionsDropDown(const QRect& button);
    intptr_t OnScanEnd();
    // The wizard's steps.
    bool ChooseTask(CTQWinEngine& engine, int32_t mode, const QString& path, bool quick, SDBWizardInfo& info);
    uint32_t RunTask(SDBWizardInfo& info);
    // The steps of a scan between the dialog and its end.
    uint32_t RunScan(CTQWinEngine& engine, const SDBWizardInfo& info);
    void RunImports(CTavoraDoc& document, const SDBWizardInfo& info, const std::vector<uint32_t>& folders,
                    const std::vector<uint32_t>& files);
    void HideFrame();
    void ShowFrame();

    std::unique_ptr<IDBRepoTreeHost> m_pHost;
    std::unique_ptr<CDBRepoTree> m_pTree;
    std::unique_ptr<QFrame> m_pRebar;
    std::unique_ptr<CTQToolBar> m_pToolBar;
    // The tree's selection after a scan, rescan or optimisation; 0 none.
    uint32_t m_nFolderToSelect = 0;
    QPointer<CDlgScanFiles> m_pScanDialog;
    bool m_bScanRunning = false;
    bool m_bScanCancelled = false;
    // The idle lock the scan took, given back at its end.
    bool m_bIdleLocked = false;
    QPointer<TQChildFrame> m_pHiddenFrame;
    bool m_bFrameWasMaximized = false;
};
