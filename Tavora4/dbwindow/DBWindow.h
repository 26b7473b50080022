#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <QString>
#include <cstdint>

class CTQWinEngine;
struct SRepoNodeInfo;

// The folder window of the database tab: the folder tree of the database and its scans.
// Until the tree is there it shows nothing, selects nothing and fills at once.
class CDBWindow : public CDBPaneWindow {
public:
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
};
