/*
 * Keeps the calls it receives as text lines in the order they came, so a test can compare a whole
 * sequence at once. The file calls answer with a result that the test can set beforehand, and the
 * script path and store are handed back just as the test put them.
 */
#pragma once

#include "document/TQDatabaseDocument.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"

#include <QString>
#include <QStringList>

// A database document that records each call of the application as one line, and throws
// from OnOptionsChanged when told to.
class FakeDatabaseDocument : public TQDatabaseDocument {
public:
    uint32_t AddFile(const QString& path, bool forceUpdate, bool addFolder, bool importMetadata,
                     bool suppressRefresh) override {
        // The four flags run together as digits: forceUpdate and importMetadata alone, with the
        // idle lock off, give "AddFile /a.jpg 1010 locked=0". The lock is read during the call, so
        // the line shows whether the caller held it.
        calls << QStringLiteral("AddFile %1 %2%3%4%5 locked=%6")
                     .arg(path)
                     .arg(int(forceUpdate))
                     .arg(int(addFolder))
                     .arg(int(importMetadata))
                     .arg(int(suppressRefresh))
                     .arg(int(TavoraApp()->IsIdleLocked()));
        return result;
    }
    uint32_t RemoveFile(const QString& path) override {
        calls << u"RemoveFile "_qs + path;
        return result;
    }
    void DispatchAction(int32_t action, const CDocHint*) override {
        calls << u"DispatchAction "_qs + QString::number(action);
    }
    void OnOptionsChanged(int32_t code, int32_t value, int32_t extra, const QString& text) override {
        // Thrown before the line is added, so a failing call leaves no trace in calls.
        if (throws)
            throw 1;
        calls << QStringLiteral("Options %1 %2 %3 %4").arg(code).arg(value).arg(extra).arg(text);
    }
    void DoIdle() override { calls << u"DoIdle"_qs; }
    CTQBlobStore* GetOneClickStore() override { return oneClickStore; }

    QString GetDatabaseScriptPath() const override { return scriptPath; }

    QStringList calls;
    QString scriptPath;
    uint32_t result = 10001;
    bool throws = false;
    // Not owned; the test keeps it alive.
    CTQBlobStore* oneClickStore = nullptr;
};
