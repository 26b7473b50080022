#pragma once

class IDBRepoTreeHost;

// Brackets one change the folder tree makes on the disk: the document hears that a bulk
// operation begins when the scope opens and that it ended when it closes, so that it holds
// back its XMP updates and the tree's folder watch does not report the program's own
// changes back as changes from outside.
class CDBFolderOperationScope {
public:
    static constexpr int BeginsAction = 13;
    static constexpr int EndsAction = 14;

    explicit CDBFolderOperationScope(IDBRepoTreeHost& host);
    ~CDBFolderOperationScope();
    CDBFolderOperationScope(const CDBFolderOperationScope&) = delete;
    CDBFolderOperationScope& operator=(const CDBFolderOperationScope&) = delete;

private:
    IDBRepoTreeHost& m_host;
};
