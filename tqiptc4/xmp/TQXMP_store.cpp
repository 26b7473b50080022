/*
 * Keeps the XMP in m_meta, in the database record and in the image or its sidecar in step.
 * Depending on WriteMode, Store either writes the file and then the record, or only the record
 * with pupd set. UpdateFileXMPFromCache later carries such a record to the file and clears the
 * mark. StoreTarget chooses between embedding and sidecar for both ways.
 */
#include "TQXMP.h"

#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQXMPFileStore.h"

#include <QFileInfo>

// One reason is enough for a sidecar: the data came from one, the options ask for it, or the type
// cannot embed. A source of eEmbedded does not override the other two.
CTQXMP::ETarget CTQXMP::StoreTarget(const QString& imagePath, ETarget source) const {
    if (source == eSidecar || (StoreOptions & eStoreSidecar) || !CTQXMPFileStore::Embeds(imagePath))
        return eSidecar;
    return eEmbedded;
}

CTQXMP::EError CTQXMP::StoreFile(uint32_t oid) {
    return Store(oid, nullptr);
}

CTQXMP::EError CTQXMP::Store(uint32_t oid, const SRowChange* rows) {
    SCatalogued file;
    if (const EError error = Lookup(oid, file); error != eOK)
        return error;
    if (!Online(oid))
        return eOffline;
    // m_source describes the data of m_oid only. When data of file 5 is stored to file 9, the
    // source counts as eNowhere and file 9's own type and the options decide.
    const ETarget source = m_oid == oid ? m_source : eNowhere;
    SXMPRecord record(oid);
    record.crc = file.crc;
    if (WriteMode == eWriteToFile) {
        // The file is written before the record, so a failed write leaves the record unchanged.
        ETarget written = eNowhere;
        if (const EError error = WriteTo(m_meta, file.path, StoreTarget(file.path, source), written);
            error != eOK)
            return error;
        // The place actually used, which can be a sidecar even when embedding was requested.
        record.src = written;
        record.ts = COleDateTime::FromTimeT(file.modified);
    } else {
        // The time of the change: the copy now differs from the file until it is written.
        record.src = source != eNowhere ? source : StoreTarget(file.path, eNowhere);
        record.ts = COleDateTime::GetCurrentTime();
        record.pupd = true;
    }
    FillRecord(record);
    if (const EError error = WriteCache(record, rows); error != eOK)
        return error;
    Adopt(oid, ETarget(record.src));
    return eOK;
}

CTQXMP::EError CTQXMP::CopyToFile(uint32_t source, uint32_t target) {
    if (!m_engine)
        return eFileNotFound;
    // Data already held for the source is used as it stands in m_meta, including changes not yet
    // stored. Otherwise the cached record replaces m_meta, and on success the object belongs to
    // the target afterwards.
    if (m_oid != source || source == 0) {
        SXMPRecord record(source);
        if (const EError error = ReadCached(record, m_meta); error != eOK)
            return error;
        Adopt(source, ETarget(record.src));
    }
    return StoreFile(target);
}

CTQXMP::EError CTQXMP::UpdateFileXMPFromCache(uint32_t oid, bool allowCreate) {
    SCatalogued file;
    if (const EError error = Lookup(oid, file); error != eOK)
        return error;
    if (!Online(oid))
        return eOffline;
    SXMPRecord record(oid);
    SXMPMeta cached;
    if (const EError error = ReadCached(record, cached); error != eOK)
        return error;
    std::string present;
    ETarget target = eSidecar;
    // A sidecar that exists or is named by the record takes precedence over embedded data. If the
    // record names one that is gone, present stays empty and the sidecar is written anew.
    if (CTQXMPFileStore::SidecarExists(file.path) || record.src == eSidecar) {
        const QString sidecar = CTQXMPFileStore::SidecarPath(file.path);
        if (QFileInfo::exists(sidecar))
            CTQXMPFileStore::ReadXMPFile(sidecar, present);
    } else if (CTQXMPFileStore::ReadEmbedded(file.path, present) == eOK && !present.empty()) {
        target = eEmbedded;
    } else if (!allowCreate) {
        // The file has no readable embedded packet, and the caller did not permit making a new
        // one.
        return eNoSidecar;
    } else {
        target = StoreTarget(file.path, eNowhere);
    }
    // A file that already holds this data is left alone, its time and all: a refresh
    // would otherwise rewrite every image and see it changed at the next scan.
    SXMPMeta written;
    // A packet that fails to parse counts as different and is therefore replaced.
    const bool equal = !present.empty() && Parse(present.data(), present.size(), written) == eOK &&
                       Canonical(written) == Canonical(cached);
    // When nothing needs writing this stays the place where the equal data was found; otherwise
    // WriteTo sets it to the place used.
    ETarget where = target;
    if (!equal) {
        if (const EError error = WriteTo(cached, file.path, target, where); error != eOK)
            return error;
    }
    // Reached only after a match or a successful write: the earlier error returns leave the stored
    // record, and its mark, as they were.
    record.pupd = false;
    record.src = where;
    record.crc = file.crc;
    record.ts = COleDateTime::FromTimeT(file.modified);
    return m_engine->SetXMP(&record, true) == TQErr::Ok ? eOK : eCacheStore;
}
