#pragma once

#include "shell/TQDocument.h"

#include <QString>
#include <cstdint>
#include <vector>

class LBitmap;
class TQDatabaseDocument;

// What the application asks of an image-editor document: opening from a bitmap, the list
// of files to step through, the open flags, and the fan-outs of document actions and option
// changes with its idle work.
class TQImageDocument : public TQDocument {
public:
    // Bit 0 of the open flags: the image opens read-only.
    static constexpr uint32_t OpenReadOnly = 1;

    uint32_t GetOpenFlags() const { return m_openFlags; }
    void SetOpenFlags(uint32_t flags) { m_openFlags = flags; }

    // Takes over the bitmap's image as a new untitled document (titled when title is not
    // empty); false when the new-document step failed.
    virtual bool OpenFromBitmap(const LBitmap& bitmap, const QString& title) = 0;
    // The files of database to step through, current the one shown.
    virtual void SetNavigationList(const std::vector<int32_t>& oids, int32_t current,
                                   TQDatabaseDocument* database) = 0;
    // Action 2 (a database document closes) drops the link to a database.
    virtual void OnDocumentAction(int32_t action) = 0;
    virtual void OnOptionsChanged(int32_t code, int32_t value, int32_t extra,
                                  const QString& text) = 0;
    virtual void DoIdle() = 0;

private:
    uint32_t m_openFlags = 0;
};
