#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <cstdint>

// The preview pane of the view tab: one file of the database, shown large. Until its
// picture is there it keeps the file it was given and shows nothing.
class CImgPreview : public CDBPaneWindow {
public:
    // The file to show (0 none); deferred loads it once the pane has time.
    virtual void SetImage(uint32_t file, bool deferred);
    // The file the pane shows, 0 when none.
    virtual uint32_t GetFile() const { return m_file; }

private:
    uint32_t m_file = 0;
};
