/*
 * Sends the host one action on construction and its counterpart on destruction, so an early return
 * also closes the bracket.
 */
#include "dbwindow/DBFolderOperationScope.h"

#include "dbwindow/DBRepoTreeHost.h"
#include "shell/DocHint.h"

CDBFolderOperationScope::CDBFolderOperationScope(IDBRepoTreeHost& host) : m_host(host) {
    m_host.DispatchAction(BeginsAction, CDocHint{});
}

CDBFolderOperationScope::~CDBFolderOperationScope() {
    m_host.DispatchAction(EndsAction, CDocHint{});
}
