#pragma once

#include "admin/OLFHItem.h"

#include <vector>

// Brings the files of a batch run that lie on removable media on line, medium by medium.
// It keeps one record per file of the run and knows, once a run began, whether one drive
// will have to take more than one medium: the per-file operations then work on temporary
// copies, so that a later medium change cannot pull a file away under them.
class COffLineFileHandler {
public:
    std::vector<SOLFHItem>& Items() { return m_items; }
    const std::vector<SOLFHItem>& Items() const { return m_items; }

    bool MediaChangeNeeded() const { return m_mediaChangeNeeded; }
    // The first step of a run: among the files whose folders may be off line, are there
    // two on one drive (mount, drive letter or network share, without regard to case)
    // from different media? One pass; each folder's drive is looked up once.
    void DetectMediaChange();

private:
    std::vector<SOLFHItem> m_items;
    bool m_mediaChangeNeeded = false;
};
