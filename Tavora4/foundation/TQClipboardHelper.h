#pragma once

#include "TQBase.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QMimeData;

class CTQWinEngine;

// The clipboard operations of the database windows beyond drag and drop: an HTML
// fragment, a reference to a folder of the open database in the program's private
// folder format, which two running programs exchange, and one file's record in the private
// item format, from which a paste applies that file's attributes to others.
class CTQClipboardHelper : public CTQBase {
public:
    // The folder reference: copy flag, folder OID, the database's identifier (Data1,
    // Data2, Data3, Data4), little-endian.
    static constexpr qsizetype FolderRefSize = 24;

    // The engine of the open database; not owned.
    explicit CTQClipboardHelper(CTQWinEngine* engine) : m_engine(engine) {}

    // The private folder format, for the folder tree's paste test.
    static QString GetFolderFormat();

    // Replaces the clipboard's contents with the fragment as "text/html" (UTF-8) and as
    // plain text; false only when that fails with an exception.
    bool CopyHTML(const QString& fragment);
    // Replaces the clipboard's contents with a reference to the folder; copy is false for
    // a cut. False without an engine.
    bool CopyFolderRef(uint32_t folderOid, bool copy);
    // The folder on the clipboard, with the copy flag it was put there with; 0 when there
    // is none, when the data is short, or when it belongs to another database.
    uint32_t GetFolderRef(bool& copy);

    // The private item format.
    static QString GetItemFormat();
    // The item record of the one file with the database's identifier as its source; empty,
    // with the warning logged, when it cannot be written.
    QByteArray ImageAttributesRecord(uint32_t fileOid) const;
    // Puts the file's item record into data, which the caller then sets on the clipboard
    // with whatever else it holds; without data the clipboard's contents become the record.
    // False without an engine or when the record cannot be written.
    bool CopyImageAttributes(uint32_t fileOid, QMimeData* data = nullptr);

private:
    // Inside a catch block: the exception goes to the database's log.
    void LogCurrentException(int line) const;

    CTQWinEngine* m_engine;
};
