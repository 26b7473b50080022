#pragma once

#include "TQIPTC.h"
#include "shell/ProgressScope.h"

#include <cstddef>

// One run of lossless turns over a list of image files: the IPTC store that keeps each
// file's record across its turn, made for the program's folders, and the status bar's
// progress over the files, both ended however the run ends.
class CImageTransformRun {
public:
    explicit CImageTransformRun(size_t files);
    ~CImageTransformRun();
    CImageTransformRun(const CImageTransformRun&) = delete;
    CImageTransformRun& operator=(const CImageTransformRun&) = delete;

    CIPTC& IPTC() { return m_iptc; }
    // The file at the index is done.
    void Done(size_t index) const;

private:
    CIPTC m_iptc;
    CProgressScope m_progress;
};
