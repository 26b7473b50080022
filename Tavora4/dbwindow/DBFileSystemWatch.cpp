#include "dbwindow/DBFileSystemWatch.h"

// The tree watches one folder at a time: a stopped watch forgets it, so the next folder
// selected starts from an empty list.
void CDBFileSystemWatch::Stop() {
    m_monitor.Stop();
    m_monitor.RemoveAllFolders();
}
