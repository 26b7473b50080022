#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CTQWorkspace;

// One item of the folder tree: the database node (1), a drive node (2) or a folder (3).
struct SRepoNodeInfo {
    int32_t Kind = 0;
    QString Drive;
    uint32_t Folder = 0;
};

// What the database document asks of its left-pane view: the trees, the preview and the
// tabs, and its share of the window layout.
class ITavoraRepoView {
public:
    virtual ~ITavoraRepoView() = default;

    virtual bool SelectFolder(uint32_t folder) = 0;
    virtual bool SelectCategory(uint32_t category) = 0;
    // The selected folder or category OID of the trees, the entry id of the result history
    // entry selected in the selection window and the OID of the persistent selection
    // selected there; 0 for none.
    virtual uint32_t GetSelectedFolder() = 0;
    virtual uint32_t GetSelectedCategory() = 0;
    virtual int32_t GetSelectedHistoryEntry() = 0;
    virtual uint32_t GetSelectedPersistentSelection() = 0;
    // False when no item of the folder tree is selected.
    virtual bool GetSelectedFolderInfo(SRepoNodeInfo& info) = 0;
    // 0 empties the preview.
    virtual void SetPreviewFile(uint32_t file) = 0;
    virtual void SaveWindowState(CTQWorkspace& workspace) = 0;
    // False when the layout cannot be applied.
    virtual bool LoadWindowState(const CTQWorkspace& workspace) = 0;
    // The tabs: 0 folders, 1 categories, 2 selections, 3 preview.
    virtual void SelectTab(int32_t tab) = 0;
    virtual int32_t GetCurrentTab() const = 0;
    virtual void RunDBWiz(int32_t mode, const QString& folder) = 0;
    // The files of the current tree selection; currentOnly: of the current item alone.
    virtual void GetSelectedFiles(std::vector<uint32_t>& files, bool currentOnly) = 0;
    // Whether GetSelectedFiles would give any, without collecting them.
    virtual bool HasSelectedFiles(bool currentOnly) = 0;
    // The width of the left pane.
    virtual void SetPaneWidth(int32_t width) = 0;
};
