#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <QString>
#include <cstdint>
#include <memory>

class CDBChildFrame;
class CDBRepoTree;
class CTQWinEngine;
class CTavoraDoc;
class IDBRepoTreeHost;
struct SRepoNodeInfo;

// The folder window of the database tab: the folder tree of the database and its scans.
class CDBWindow : public CDBPaneWindow {
public:
    CDBWindow();
    ~CDBWindow() override;

    // The document of the left pane that holds the window; null outside one.
    CTavoraDoc* GetDocument() const;
    CDBChildFrame* GetFrame() const;
    // Null until the window is created.
    CDBRepoTree* GetTree() const { return m_pTree.get(); }

    // The OID of the selected folder, 0 when none is selected.
    virtual uint32_t GetSelectedFolder();
    // False when no item of the tree is selected.
    virtual bool GetSelectedFolderInfo(SRepoNodeInfo& info);
    virtual bool SelectFolder(uint32_t folder);
    // Builds the tree for the engine's database with the folder selected; false when that
    // failed.
    virtual bool Fill(CTQWinEngine* engine, uint32_t folder);
    // The database maintenance wizard in a start mode for a folder path.
    virtual bool RunDBWiz(int32_t mode, const QString& path, bool quick);
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override;

protected:
    int OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<IDBRepoTreeHost> m_pHost;
    std::unique_ptr<CDBRepoTree> m_pTree;
};
