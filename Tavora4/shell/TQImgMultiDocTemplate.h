#pragma once

#include "shell/TQMultiDocTemplate.h"

class LBitmap;
class TQImageDocument;

// The image editor's template: besides image files it opens bitmaps held in memory (a
// duplicate, the clipboard, a scan, a script's bitmap, colour planes) as new documents.
class CTQImgMultiDocTemplate : public TQMultiDocTemplate {
public:
    using TQMultiDocTemplate::TQMultiDocTemplate;

    // A new image document showing bitmap, titled title (an empty title gives the next
    // untitled name and counts it). Null when it could not be made; nothing of it stays.
    virtual TQImageDocument* OpenBitmapDocument(const LBitmap& bitmap, const QString& title, bool visible);
    // Counts one more untitled document and returns the new count.
    int NextUntitledNumber() { return RaiseUntitledCount(); }
};
