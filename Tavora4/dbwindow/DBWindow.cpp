#include "dbwindow/DBWindow.h"

uint32_t CDBWindow::GetSelectedFolder() {
    return 0;
}

bool CDBWindow::GetSelectedFolderInfo(SRepoNodeInfo&) {
    return false;
}

bool CDBWindow::SelectFolder(uint32_t) {
    return false;
}

bool CDBWindow::Fill(CTQWinEngine*, uint32_t) {
    return true;
}

bool CDBWindow::RunDBWiz(int32_t, const QString&, bool) {
    return false;
}
