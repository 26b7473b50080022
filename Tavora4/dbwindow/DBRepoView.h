#pragma once

#include "dbwindow/DBRepoTab.h"
#include "dbwindow/TQBaseView.h"
#include "document/TavoraRepoView.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The left pane of the database window: the tabs with the folder tree, the categories,
// the selections and the preview. It is the window to which the document's engine sends
// its notifications, which it hands to the document, and the document's way to the left
// pane: what is selected there, which files that stands for, and the pane's share of the
// window layout.
class CDBRepoView : public CTQBaseView, public ITavoraRepoView {
public:
    CDBRepoView();
    ~CDBRepoView() override;

    CDBRepoTab* GetTab() const { return m_pTab.get(); }

    bool SelectFolder(uint32_t folder) override;
    bool SelectCategory(uint32_t category) override;
    uint32_t GetSelectedFolder() override;
    uint32_t GetSelectedCategory() override;
    int32_t GetSelectedHistoryEntry() override;
    uint32_t GetSelectedPersistentSelection() override;
    bool GetSelectedFolderInfo(SRepoNodeInfo& info) override;
    // A file is loaded when the preview has time; 0 empties it.
    void SetPreviewFile(uint32_t file) override;
    void SaveWindowState(CTQWorkspace& workspace) override;
    bool LoadWindowState(const CTQWorkspace& workspace) override;
    void SelectTab(int32_t tab) override;
    int32_t GetCurrentTab() const override;
    void RunDBWiz(int32_t mode, const QString& folder) override;
    // The files the left pane's selection stands for, without subfolders.
    void GetSelectedFiles(std::vector<uint32_t>& files, bool currentOnly) override;
    bool HasSelectedFiles(bool currentOnly) override;
    void SetPaneWidth(int32_t width) override;

    // The files the current tab's selection stands for, each once in ascending order;
    // false when it stands for none.
    bool GetSourceFiles(std::vector<uint32_t>& files, bool includeSubfolders);
    // Switches to the database tab and runs the maintenance wizard there.
    bool RunDatabaseWizard(int32_t mode, const QString& path);

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;

protected:
    int OnCreate() override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    intptr_t OnEngineNotification(intptr_t record);
    void OnGroupAssign(uintptr_t wParam);
    bool GetSelectionFiles(std::vector<uint32_t>& files);

    std::unique_ptr<CDBRepoTab> m_pTab;
};
