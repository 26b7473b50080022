/*
 * Serves lookups from the engine, the IPTC object and the offline paths a test supplies, while the
 * commands do nothing and the file calls answer 10001 without touching the engine.
 */
#pragma once

#include "document/TQDatabaseDocument.h"

#include <QHash>
#include <QString>
#include <cstdint>

// A database document over a real engine: what the image variable table asks of it.
class ImgVarDocument : public TQDatabaseDocument {
public:
    explicit ImgVarDocument(CTQWinEngine* engine, CIPTC* iptc = nullptr)
        : m_engine(engine), m_iptc(iptc) {}

    uint32_t AddFile(const QString&, bool, bool, bool, bool) override { return 10001; }
    uint32_t RemoveFile(const QString&) override { return 10001; }
    void DispatchAction(int32_t, const CDocHint*) override {}
    void OnOptionsChanged(int32_t, int32_t, int32_t, const QString&) override {}
    void DoIdle() override {}
    CTQWinEngine* GetWinEngine() override { return m_engine; }
    CIPTC* GetIPTC() override { return m_iptc; }
    // An oid that is not in the table gives a null string.
    QString GetOfflineCacheImagePath(uint32_t oid, bool) override { return offline.value(oid); }

    QHash<uint32_t, QString> offline;

private:
    // Neither pointer is owned, so both objects must outlive the document; m_iptc is null unless
    // given.
    CTQWinEngine* m_engine;
    CIPTC* m_iptc;
};
