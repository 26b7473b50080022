// The catalog's lifecycle: its header with the OID counters, its six tables, creating a
// new catalog, and opening an existing one with the repairs a crash or damage may call for.
#include "TQCatalog.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQCoreStrings.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {
constexpr char16_t Source[] = u"tqcatalog";
// Indexed by the store numbers, so the order ties each number to its table. Changing it would
// attach a store to another store's records.
constexpr const char16_t* StoreNames[CTQCatalog::StoreCount] = {
    u"b4ttqc1", u"b4ttqc2", u"b4ttqc3", u"b4ttqc4", u"b4ttqc10", u"b4ttqc11"};
constexpr uint32_t HeaderKey = 1;
} // namespace

CTQCatalog::CTQCatalog() : m_lastPersSelUpdate(std::time(nullptr)) {}

CTQCatalog::~CTQCatalog() = default;

// Null while there is no engine; the logging functions below then do nothing, so they can be
// called at any stage.
CQDLLogfile* CTQCatalog::Log() const {
    return m_engine ? m_engine->LogFile() : nullptr;
}

void CTQCatalog::Info(QStringView text, int level) const {
    if (CQDLLogfile* log = Log())
        log->AddInformal(text, level);
}

void CTQCatalog::Error(uint32_t code, QStringView text, int line) const {
    if (CQDLLogfile* log = Log())
        log->AddError(code, text, line, Source);
}

bool CTQCatalog::EngineOpen() const {
    return m_engine && m_engine->IsOpen();
}

bool CTQCatalog::EngineReadOnly() const {
    return m_engine && m_engine->IsReadOnly();
}

void CTQCatalog::Notify(uint32_t message, uint32_t first, uint32_t second, const QString* text) {
    if (m_engine && !m_quiet)
        m_engine->Notify(CTQEngine::ECBMessage(message), first, second, text);
}

// Empties the catalog in memory only. The file indexes are rebuilt after files and folders are
// cleared, so they come out empty too.
void CTQCatalog::Reset() {
    Info(u"+ CTQCatalog::Reset", 2);
    m_dirty = false;
    m_groups.clear();
    m_files.Clear();
    m_folders.Clear();
    m_folderIndex.Clear();
    m_deferredFolders.clear();
    RebuildFileIndexes();
    DropSelCache();
    m_header = STQCatalogHeader();
    m_reloadFailed = false;
    Info(u"- CTQCatalog::Reset", 2);
}

// Flush has to run while the tables are still attached. A store that fails to close is logged and
// the loop goes on, so the others are closed all the same. Create and Open both start with this
// call.
void CTQCatalog::Close() {
    Info(u"+ CTQCatalog::Close", 2);
    m_loaded = false;
    m_deferredFolders.clear();
    m_folderCompressors.clear();
    Flush();
    for (int store = 0; store < StoreCount; ++store) {
        const uint32_t code = CTQSQLite::MapTQERR(m_stores[store].Close());
        if (code != TQErr::Ok)
            Error(code, StoreNames[store], __LINE__);
    }
}

// Throws at the first table that cannot be attached; those attached before it stay so until the
// next Close.
void CTQCatalog::AttachStores(bool create) {
    CTQSQLite* db = m_engine ? m_engine->DB() : nullptr;
    for (int store = 0; store < StoreCount; ++store) {
        const uint32_t code =
            CTQSQLite::MapTQERR(m_stores[store].Attach(QString::fromUtf16(StoreNames[store]), create, db));
        if (code != TQErr::Ok) {
            Error(code, StoreNames[store], __LINE__);
            TQ_THROW(code, 0);
        }
    }
}

// Close has cleared m_loaded and it is set again only at the very end, so a creation that throws
// leaves the catalog marked as not loaded.
void CTQCatalog::Create() {
    Info(u"+ CTQCatalog::Create", 2);
    m_persSelValid = false;
    // The tables are made anew, so a category remembered from an earlier open is gone.
    m_interactiveGroup = 0;
    Close();
    DropSelCache();
    AttachStores(true);
    if (const uint32_t code = StoreHeader(); code != TQErr::Ok)
        TQ_THROW(code, 0);
    // This category has a fixed OID that does not come from the group counter.
    CTQGroup all(AllGroupOid);
    all.Name() = TQCoreString::Text(TQCoreString::AllGroupName);
    all.Description() = TQCoreString::Text(TQCoreString::AllGroupDescription);
    if (const uint32_t code = AddGroup(all); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        TQ_THROW(code, 0);
    }
    Info(u"  Super Category created", 2);
    CreateInteractiveGroup();
    m_loaded = true;
    Info(u"- CTQCatalog::Create", 2);
}

// The order matters: files and folders are loaded before the counters are checked against their
// largest keys, and the categories only after that. An unreadable header is logged and rebuilt,
// whereas a failed load phase throws and leaves the catalog not loaded.
void CTQCatalog::Open() {
    Info(u"+ CTQCatalog::Open", 2);
    Close();
    DropSelCache();
    AttachStores(false);
    m_persSelValid = true;
    m_dirty = false;
    m_interactiveGroup = 0;
    const uint32_t headerCode = LoadHeader();
    if (headerCode != TQErr::Ok)
        Error(headerCode,
              u"BOTH copies of the database header are damage. This is BAD. Check your disk for "
              u"potential problems. Restore a backup copy of your database if possible.",
              __LINE__);
    // Cleared so that keys seen in an earlier open cannot raise the counters of this one.
    m_largestKey.fill(0);
    LoadPhase(&CTQCatalog::LoadFiles, u"Loading files");
    LoadPhase(&CTQCatalog::LoadFolders, u"Loading folders");
    FixCounters(headerCode != TQErr::Ok);
    LoadPhase(&CTQCatalog::LoadGroups, u"Loading groups");
    // The cleaning removes records, so it is left out for a read-only database.
    if (!EngineReadOnly())
        CleanPersistentSelections();
    Notify(CTQEngine::CBLoadPhaseEnd);
    m_loaded = true;
    Info(u"- CTQCatalog::Open", 2);
}

void CTQCatalog::LoadPhase(uint32_t (CTQCatalog::*load)(), const char16_t* text) {
    if (const uint32_t code = (this->*load)(); code != TQErr::Ok) {
        Error(code, text, __LINE__);
        TQ_THROW(code, 0);
    }
}

namespace {
// The stored fields in order: where each lies in memory and how long it is.
template <class F> void ForEachStoredField(STQCatalogHeader& header, F f) {
    f(header.Magic, 4);
    f(&header.Version, 2);
    f(&header.LastFolderOID, 4);
    f(&header.LastFileOID, 4);
    f(&header.LastGroupOID, 4);
    f(&header.LastPersSelOID, 4);
    f(header.Reserved, 256);
}
} // namespace

void STQCatalogHeader::ToBytes(unsigned char* out) const {
    uint32_t at = 0;
    // The cast only lets both directions share one field list; the fields are read here, not
    // changed.
    ForEachStoredField(const_cast<STQCatalogHeader&>(*this), [&](void* field, uint32_t n) {
        std::memcpy(out + at, field, n);
        at += n;
    });
}

// Accepts a short input: fields beyond its end keep their values, and one cut in the middle takes
// only the bytes present. With a size of 8, magic and version are read whole and LastFolderOID
// gets its first two bytes. The test before the subtraction keeps size - at from wrapping.
void STQCatalogHeader::FromBytes(const unsigned char* in, uint32_t size) {
    uint32_t at = 0;
    ForEachStoredField(*this, [&](void* field, uint32_t n) {
        if (at < size)
            std::memcpy(field, in + at, std::min(n, size - at));
        at += n;
    });
}

uint32_t CTQCatalog::StoreHeader() {
    unsigned char bytes[STQCatalogHeader::StoredSize];
    m_header.ToBytes(bytes);
    BeforeWrite(StoreHeader_, HeaderKey);
    const uint32_t code =
        CTQSQLite::MapTQERR(m_stores[StoreHeader_].Set(HeaderKey, bytes, sizeof bytes, true));
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

// Starts from a default header, so whatever a short record lacks has its default value, and bytes
// beyond the stored size are ignored. The returned code tells Open whether the counters must be
// rebuilt.
uint32_t CTQCatalog::LoadHeader() {
    m_header = STQCatalogHeader();
    CTQMemFile mem(false, 4096, 4096);
    const uint32_t code = CTQSQLite::MapTQERR(m_stores[StoreHeader_].Get(HeaderKey, mem));
    if (code == TQErr::Ok)
        m_header.FromBytes(mem.GetBuffer(), uint32_t(std::min<int64_t>(mem.GetFileSize(), STQCatalogHeader::StoredSize)));
    if (code != TQErr::Ok) {
        m_header = STQCatalogHeader();
        Error(code, u"", __LINE__);
    }
    return code;
}

namespace {

// The largest key of a store, 0 when it is empty or cannot list its keys.
uint32_t LargestKey(CTQBlobStore& store, bool withoutAll) {
    std::vector<uint32_t> oids;
    if (store.GetOids(oids) != 0)
        return 0;
    // The fixed OID of the category of all files says nothing about the numbers handed out, so it
    // must not count for the group counter.
    if (withoutAll)
        std::erase(oids, AllGroupOid);
    return oids.empty() ? 0 : *std::max_element(oids.begin(), oids.end());
}
} // namespace

// OID 0 means "none" in every layer, so a counter at the top hands out nothing rather
// than wrapping; the callers turn the 0 into TQCoreErr::OidsExhausted.
uint32_t CTQCatalog::NextOid(uint32_t STQCatalogHeader::*counter) {
    if (m_header.*counter >= MaxOid) {
        Error(TQCoreErr::OidsExhausted, u"No OID left", __LINE__);
        return 0;
    }
    const uint32_t next = m_header.*counter + 1;
    // The counter holds the last OID given out: at 41 the call returns 42 and keeps 42. It is
    // stored with every number, so a reopened catalog carries on after it.
    m_header.*counter = next;
    StoreHeader();
    return next;
}

uint32_t CTQCatalog::GenerateFolderOID() {
    return NextOid(&STQCatalogHeader::LastFolderOID);
}

uint32_t CTQCatalog::GenerateFileOID() {
    return NextOid(&STQCatalogHeader::LastFileOID);
}

uint32_t CTQCatalog::GenerateGroupOID() {
    return NextOid(&STQCatalogHeader::LastGroupOID);
}

uint32_t CTQCatalog::GeneratePersistantSelectionOID() {
    return NextOid(&STQCatalogHeader::LastPersSelOID);
}

// A low counter would hand out OIDs in use and replace their records, so each counter is
// raised to the largest key of its table, readable record or not; a damaged header is
// rebuilt from those keys. A counter at 0xFFFFFFFF above every key (damaged, as nothing
// reaches it by adding) would refuse every add, so it is lowered to the largest key. Done
// before the categories load, which may hand out an OID.
void CTQCatalog::FixCounters(bool damaged) {
    struct Counter {
        uint32_t STQCatalogHeader::*field;
        uint32_t largest;
        // The value for a damaged header; otherwise the largest key itself is used.
        uint32_t rebuilt;
        const char16_t* format;
    };
    const uint32_t files = m_largestKey[StoreFiles];
    const uint32_t folders = m_largestKey[StoreFolders];
    // The categories are not loaded yet, so their keys are listed from the table, as are those of
    // the selections. The keys of files and folders are known from loading them.
    const uint32_t groups = LargestKey(m_stores[StoreGroups], true);
    const uint32_t selections = LargestKey(m_stores[StorePersSel], false);
    // Stays at the top value instead of wrapping to 0, which means "none".
    const auto above = [](uint32_t key) { return key == UINT32_MAX ? key : key + 1; };
    // With file keys up to 500, a damaged header gets the counter 501 and the next file 502; an
    // intact header with a counter of 480 is raised to 500 and the next file gets 501.
    const Counter counters[] = {
        {&STQCatalogHeader::LastFileOID, files, above(files), u"  Next file OID: %lu"},
        {&STQCatalogHeader::LastFolderOID, folders, above(folders), u"  Next folder OID: %lu"},
        {&STQCatalogHeader::LastGroupOID, groups, above(groups), u"  Next group OID: %lu"},
        {&STQCatalogHeader::LastPersSelOID, selections, selections,
         u"  Next persistent selection OID: %lu"}};
    if (damaged)
        Info(u"RESTORING damaged header information from database contents: ", 2);
    bool changed = damaged;
    for (const Counter& counter : counters) {
        const uint32_t stored = m_header.*counter.field;
        // A top counter that matches a real key is left alone, since lowering it would hand out
        // that key again.
        const bool atTop = stored == UINT32_MAX && counter.largest < stored;
        if (!damaged && !atTop && counter.largest <= stored)
            continue;
        if (!changed)
            Info(u"RESTORING damaged header information from database contents: ", 2);
        changed = true;
        const uint32_t value = damaged ? counter.rebuilt : counter.largest;
        m_header.*counter.field = value;
        if (CQDLLogfile* log = Log())
            log->AddFormat(counter.format, 2, __LINE__, Source, damaged ? value : above(value));
    }
    if (damaged || (changed && !EngineReadOnly())) {
        Info(u"  Storing recovered header...", 2);
        StoreHeader();
    }
}

// Removes stored selections that are empty or cannot be read. If even their list cannot be read,
// this is logged and opening continues, unlike a failed load phase.
void CTQCatalog::CleanPersistentSelections() {
    std::vector<uint32_t> oids;
    if (const uint32_t code = GetPersistantSelections(oids); code != TQErr::Ok) {
        Error(code, u"Loading Persistant Selections", __LINE__);
        return;
    }
    // The OIDs were collected beforehand, so removing records does not disturb the loop.
    for (uint32_t oid : oids) {
        CTQPersistantSelection selection(oid);
        const uint32_t code = GetPersSel(selection);
        if (code == TQErr::Ok && !selection.Properties().ResultSet.IsEmpty())
            continue;
        Info(code == TQErr::Ok ? u"Empty persistent result set removed"
                               : u"Corrupt persistent result set removed",
             2);
        RemovePersSel(oid);
    }
}

uint32_t CTQCatalog::SelfTest() {
    Info(u"+ CTQCatalog::SelfTest", 2);
    Info(u"- CTQCatalog::SelfTest", 2);
    return TQErr::Ok;
}

uint32_t CTQCatalog::Optimize() {
    Info(u"+ CTQCatalog::Optimize", 2);
    Info(u"- CTQCatalog::Optimize", 2);
    return TQErr::Ok;
}
