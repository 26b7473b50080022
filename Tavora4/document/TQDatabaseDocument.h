#pragma once

#include "shell/TQDocument.h"

#include <QString>
#include <cstdint>

class CIPTC;
class CTQWinEngine;
class CTQBlobStore;
struct CDocHint;

// What the application asks of a database document: the fan-outs of file changes, document
// actions and option changes, and its idle work.
class TQDatabaseDocument : public TQDocument {
public:
    // Adds or refreshes the file; a file outside the database's folders is left alone
    // unless addFolder. A result code, 10001 on success.
    virtual uint32_t AddFile(const QString& path, bool forceUpdate, bool addFolder,
                             bool importMetadata, bool suppressRefresh) = 0;
    // Removes the file from the database (10001 also when it is not in it).
    virtual uint32_t RemoveFile(const QString& path) = 0;
    // Action 17 carries the folder in its hint; the others none.
    virtual void DispatchAction(int32_t action, const CDocHint* hint) = 0;
    virtual void OnOptionsChanged(int32_t code, int32_t value, int32_t extra,
                                  const QString& text) = 0;
    virtual void DoIdle() = 0;

    // What the image variable table reads through the document: its engine and IPTC
    // record (null when it has none), and the path of a file's off-line cache image
    // (empty when it has none).
    virtual CTQWinEngine* GetWinEngine() { return nullptr; }
    virtual CIPTC* GetIPTC() { return nullptr; }
    virtual QString GetOfflineCacheImagePath(uint32_t /*oid*/, bool /*lookup*/) { return {}; }
    // The focused file of the active thumbnail window of the document's database view; 0
    // when a window or the focus is missing.
    virtual uint32_t GetFocusedFileOID() { return 0; }
    // The one-click configurations of the database, keyed by OID; null when it keeps none.
    virtual CTQBlobStore* GetOneClickStore() { return nullptr; }
    // The file of the database's event script; empty when it has none.
    virtual QString GetDatabaseScriptPath() const { return {}; }
};
