/*
 * Loads the XMP of a catalogued file from the database cache or from the file itself, and keeps
 * the cache row and its search index in step. LoadFile looks the file up, tries the cached copy
 * and goes on to ReadFromFile only when that copy is missing or outdated and the file is online.
 * What was read is merged with the optional IPTC and EXIF imports, then cached in one transaction.
 * Adopt ties the metadata in m_meta to a file id only once a load has succeeded.
 */
#include "TQXMP.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQXMPFileStore.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kXMP = "http://ns.adobe.com/xap/1.0/";
const char* const kMM = "http://ns.adobe.com/xap/1.0/mm/";

// A missing property and a toolkit exception both give an empty string, so FillRecord can ask for
// optional properties without checks.
QString Property(const SXMPMeta& meta, const char* ns, const char* path) {
    std::string value;
    try {
        if (meta.GetProperty(ns, path, &value, nullptr))
            return CTQXMP::UTF82Unicode(value);
    } catch (const XMP_Error&) {
    }
    return {};
}

// The iterator stops at the first leaf, so the cost does not grow with the size of the metadata.
bool HasProperties(const SXMPMeta& meta) {
    SXMPIterator nodes(meta, kXMP_IterJustLeafNodes);
    std::string ns, path, value;
    return nodes.Next(&ns, &path, &value);
}

} // namespace

// Also the check for a missing engine: Online and ReadCached use m_engine unchecked, so LoadFile
// calls this first.
CTQXMP::EError CTQXMP::Lookup(uint32_t oid, SCatalogued& file) const {
    CTQURI uri;
    CTQCatFile record;
    if (!m_engine || m_engine->GetFileURI(oid, uri) != TQErr::Ok ||
        m_engine->GetFile(oid, record) != TQErr::Ok)
        return eFileNotFound;
    file.path = uri.WindowsPath();
    file.crc = record.Properties().CRC;
    file.modified = record.Properties().Modified;
    return eOK;
}

bool CTQXMP::Online(uint32_t oid) const {
    return m_engine->FileSys().IsFileOnline(oid) == TQErr::Ok;
}

CTQXMP::EError CTQXMP::ReadCached(SXMPRecord& record, SXMPMeta& meta) {
    if (m_engine->GetXMP(&record, true) != TQErr::Ok || !record.data.IsOpen() ||
        record.data.GetFileSize() <= 0)
        return eCacheLoad;
    return Parse(reinterpret_cast<const char*>(record.data.GetBuffer()),
                 size_t(record.data.GetFileSize()), meta);
}

// A copy waiting to be written back is the newest data there is: reading the file over it
// would drop the user's change.
bool CTQXMP::IsCurrent(const SXMPRecord& record, const SCatalogued& file) const {
    // A pending write-back wins even over eLoadReadFile, which otherwise forces a read of the
    // file.
    if (record.pupd) {
        if ((LoadOptions & eLoadReadFile) && Log())
            Log()->AddFormat(u"XMP of file %lu waits to be written back: the cached copy is used", 4,
                             __LINE__, u"TQXMP", record.oid);
        return true;
    }
    // Both the checksum and the modification time must match the catalogue; a difference in either
    // one makes the copy outdated.
    return !(LoadOptions & eLoadReadFile) && record.crc == file.crc &&
           record.ts == COleDateTime::FromTimeT(file.modified);
}

CTQXMP::EError CTQXMP::LoadFile(uint32_t oid, QString* path, bool* loaded) {
    if (loaded)
        *loaded = false;
    SCatalogued file;
    if (const EError error = Lookup(oid, file); error != eOK)
        return error;
    // The caller gets the path even when the load fails further on.
    if (path)
        *path = file.path;
    // Until this load succeeds the data belongs to no file.
    Adopt(0, eNowhere);
    m_loadedFrom.clear();
    m_imageFileName = file.path;
    m_xmpFileName = CTQXMPFileStore::SidecarPath(file.path);
    SXMPRecord cached(oid);
    // Parsed into m_meta before its age is checked, so that an outdated copy is already in place
    // if the file turns out to be offline.
    const bool usable = ReadCached(cached, m_meta) == eOK;
    if (usable && IsCurrent(cached, file)) {
        Adopt(oid, ETarget(cached.src));
        return eOK;
    }
    if (!Online(oid)) {
        if (usable)
            Adopt(oid, ETarget(cached.src));
        // Offline, an outdated copy is better than none; eOffline is returned only when there is
        // no usable copy.
        return usable ? eOK : eOffline;
    }
    bool read = false;
    const EError result = ReadFromFile(oid, file, usable ? &cached : nullptr, read);
    if (loaded)
        *loaded = read;
    return result;
}

CTQXMP::EError CTQXMP::ReadFromFile(uint32_t oid, const SCatalogued& file, const SXMPRecord* previous,
                                    bool& loaded) {
    bool found = false;
    const EError result = LoadPacket(file.path, m_xmpFileName, m_meta, found);
    if (result == eInvalidFormat && !m_parseError.empty())
        LogParserError(m_parseError.c_str(), QStringLiteral("XMP Parser Error: '%1'"));
    if (result != eOK)
        return result;
    // Set as soon as the packet step succeeds, so the caller sees true even if no properties are
    // found or the cache cannot be written.
    loaded = true;
    if (LoadOptions & eLoadImportIPTC)
        LoadIPTC(file.path, false);
    if (LoadOptions & eLoadImportEXIF)
        LoadEXIF(file.path, false);
    // Tested after the imports, so IPTC or EXIF data alone is enough, and before the old rating
    // and label are carried over, so those alone are not. This return leaves the cache row as it
    // was.
    if (!HasProperties(m_meta))
        return eXMPNotFound;
    if (previous && (LoadOptions & eLoadKeepRating))
        KeepRatingAndLabel(*previous);
    SXMPRecord record(oid);
    record.crc = file.crc;
    record.ts = COleDateTime::FromTimeT(file.modified);
    // With no packet found, StoreTarget chooses the place; otherwise the packet is embedded if it
    // was loaded from the image path and from the sidecar if not.
    record.src = !found ? StoreTarget(file.path, eNowhere) : m_loadedFrom == file.path ? eEmbedded : eSidecar;
    FillRecord(record);
    if (const EError error = WriteCache(record); error != eOK)
        return error;
    Adopt(oid, ETarget(record.src));
    return eOK;
}

// The file's own rating and label win; the cached ones only fill gaps. A cached rating of 0 or an
// empty label carries nothing over. Must run before FillRecord so that the new row holds the kept
// values.
void CTQXMP::KeepRatingAndLabel(const SXMPRecord& previous) {
    if (previous.rnk != 0 && !m_meta.DoesPropertyExist(kXMP, "Rating"))
        m_meta.SetProperty(kXMP, "Rating", std::to_string(previous.rnk));
    if (!previous.lbl.isEmpty() && !m_meta.DoesPropertyExist(kXMP, "Label"))
        m_meta.SetProperty(kXMP, "Label", ToUTF8(previous.lbl));
}

void CTQXMP::FillRecord(SXMPRecord& record) const {
    const double rating = Property(m_meta, kXMP, "Rating").toDouble();
    // Text that is no number gives 0. QString also parses "nan" and "inf", which must not reach
    // the integer cast. The rest is clamped and its fraction cut off: "4.7" gives 4, "7" gives 5,
    // "-3" gives -1.
    record.rnk = std::isfinite(rating) ? int32_t(std::clamp(rating, -1.0, 5.0)) : 0;
    record.lbl = Property(m_meta, kXMP, "Label");
    record.docid = Property(m_meta, kMM, "DocumentID");
    record.instid = Property(m_meta, kMM, "InstanceID");
    record.dfdocid = Property(m_meta, kMM, "DerivedFrom/stRef:documentID");
    record.dfinstid = Property(m_meta, kMM, "DerivedFrom/stRef:instanceID");
    // The cache holds m_meta serialized anew, with imports and kept values, not the bytes of the
    // file.
    const std::string packet = Canonical(m_meta);
    record.data.Create(QString(), false, uint32_t(std::max<size_t>(packet.size(), 4096)), 4096);
    record.data.Write(packet.data(), uint32_t(packet.size()));
}

// Commit is reached only when both the row and its index entries were written. Without rows the
// whole index of the file is set from FTIRecords; with rows only the tags that differ are touched.
CTQXMP::EError CTQXMP::WriteCache(SXMPRecord& record, const SRowChange* rows) {
    CSQLiteTransaction transaction(m_engine->DB(), false);
    if (!transaction.BeginTrans())
        return eCacheStore;
    if (m_engine->SetXMP(&record, true) != TQErr::Ok)
        return eCacheStore;
    const bool indexed = rows ? WriteChangedRows(record.oid, *rows)
                              : m_engine->SetXMPFTI(record.oid, FTIRecords()) == TQErr::Ok;
    if (!indexed)
        return eCacheStore;
    return transaction.Commit() ? eOK : eCacheStore;
}

// Each tag with a row that came or went loses all its rows and gets those it has now; the
// lists hold a few rows, a linear search in them is the cheapest.
bool CTQXMP::WriteChangedRows(uint32_t oid, const SRowChange& rows) {
    // Rows are equal when tag, value and frmval all match, so an edited value counts as one row
    // gone and one come.
    const auto missing = [](const SFTIRecord& row, const std::vector<SFTIRecord>& in) {
        return std::none_of(in.begin(), in.end(), [&](const SFTIRecord& other) {
            return other.tag == row.tag && other.value == row.value && other.frmval == row.frmval;
        });
    };
    std::vector<std::string> changed;
    const auto isChanged = [&](const std::string& tag) {
        return std::find(changed.begin(), changed.end(), tag) != changed.end();
    };
    const auto collect = [&](const std::vector<SFTIRecord>& from, const std::vector<SFTIRecord>& to) {
        for (const SFTIRecord& row : from)
            if (missing(row, to) && !isChanged(row.tag))
                changed.push_back(row.tag);
    };
    // The first pass finds rows that went, the second rows that came. If a tag had values A and B
    // and now has A and C, it is listed once, and both A and C are written again below.
    collect(rows.before, rows.after);
    collect(rows.after, rows.before);
    // Deleting comes first because it would also take the newly written rows of the tag.
    for (const std::string& tag : changed)
        if (m_engine->DeleteXMPFTI(oid, UTF82Unicode(tag)) != TQErr::Ok)
            return false;
    for (const SFTIRecord& row : rows.after)
        if (isChanged(row.tag) &&
            m_engine->SetXMPFTI(oid, UTF82Unicode(row.tag), UTF82Unicode(row.value),
                                UTF82Unicode(row.frmval)) != TQErr::Ok)
            return false;
    return true;
}

void CTQXMP::Adopt(uint32_t oid, ETarget source) {
    m_oid = oid;
    // The source may be cast from a number in the cache row; anything but embedded or sidecar
    // becomes eNowhere.
    m_source = source == eEmbedded || source == eSidecar ? source : eNowhere;
}

bool CTQXMP::GetFileInfo(uint32_t oid, uint32_t& flags, bool load) {
    flags = 0;
    SCatalogued file;
    if (Lookup(oid, file) != eOK)
        return false;
    if (CTQXMPFileStore::SidecarExists(file.path))
        flags |= eInfoSidecar;
    if (CTQXMPFileStore::Embeds(file.path))
        flags |= eInfoEmbeds;
    // Every file can carry XMP: in its sidecar when nowhere else.
    if (!(flags & (eInfoSidecar | eInfoEmbeds)))
        flags |= eInfoEmbeds;
    flags |= eInfoCarries;
    // The result of the load is ignored: the flags stay valid without it. The load does replace
    // the metadata this object holds.
    if (load)
        LoadFile(oid, nullptr, nullptr);
    return true;
}
