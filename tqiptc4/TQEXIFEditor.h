#pragma once

#include "TQEXIF.h"

#include <cstdint>
#include <functional>
#include <vector>

class COleDateTime;
class CTQProperty;
class CTQWinEngine;
class QWidget;
namespace tqeditors {
class CDlgEXIFEditor;
}

// The EXIF editor's entry as the main program sees it: it sorts a selection into the
// files whose EXIF data can be shown and written, shows one of them in the EXIF viewer
// and, when the user changed dates or the orientation and pressed OK, writes those
// changes into every writable file of the selection, brings their catalog records up to
// date and hands back the OIDs of the files it wrote.
class CTQEXIFEditor {
public:
    // Bit 0 of ShowEditor's flags: written files get their previous file times back.
    static constexpr int KeepFileTime = 1;
    static constexpr uint32_t Declined = 10010;
    static constexpr uint32_t UnsupportedFile = 15700;

    // Runs the viewer modally and gives its result; tests put in one that edits and
    // presses the viewer's buttons. An empty runner brings back the viewer's own loop.
    using ViewerRunner = std::function<int(tqeditors::CDlgEXIFEditor& viewer)>;
    static ViewerRunner SetViewerRunner(ViewerRunner runner);

    explicit CTQEXIFEditor(CTQWinEngine* engine);
    virtual ~CTQEXIFEditor();
    CTQEXIFEditor(const CTQEXIFEditor&) = delete;
    CTQEXIFEditor& operator=(const CTQEXIFEditor&) = delete;

    // Shows current (or the first valid file) and writes the edits: 10001, 10010 when the
    // user declined or nothing can be shown, 15700 when the shown file's EXIF cannot be
    // read, the catalog code of a failed address look-up, 10003 for a framework
    // exception, 10002 for any other. written receives, appended, every file stored.
    uint32_t ShowEditor(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                        int flags, QWidget* parent);

protected:
    // A text "%d:%d:%d %d:%d:%d" of a valid date and time.
    static bool GetDateTime(const CTQProperty& value, COleDateTime& date);

private:
    struct SSift;
    struct SEdits;

    uint32_t Run(const std::vector<uint32_t>& files, uint32_t current, std::vector<uint32_t>& written,
                 int flags, QWidget* parent);
    uint32_t Sift(const std::vector<uint32_t>& files, SSift& sift) const;
    // False when the user is told there is nothing to edit or declines to go on.
    bool Warn(SSift& sift) const;
    uint32_t Walk(const std::vector<uint32_t>& files, const SEdits& edits, std::vector<uint32_t>& written,
                  int flags);
    // The edits put into one loaded file; false when it could not be stored and the walk
    // is to end.
    bool EditFile(uint32_t oid, const QString& path, const QString& uriText, const SEdits& edits,
                  size_t fileCount, int flags, std::vector<uint32_t>& written, uint32_t& result);
    void ApplyEdits(const SEdits& edits);
    void UpdateRecord(uint32_t oid, const SEdits& edits);
    static QString String(uint32_t id);
    void LogError(const QString& text, int line) const;
    void LogError(uint32_t code, int line) const;

    CTQWinEngine* m_pEngine;
    CTQEXIF m_exif;
};
