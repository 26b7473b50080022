// Creating, opening, flushing and closing the database, with the steps the windows hear.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQException.h"
#include "TQFilterStore.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQTable.h"
#include "TQWinExceptionCode.h"
#include "TQWinStrings.h"

#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <ctime>

namespace {

constexpr uint32_t ImagePropertySet = 1000;
constexpr qsizetype MaxStoredPassword = 255;
constexpr int LogLevel = 2;
// A database written by a newer version of the engine.
constexpr uint32_t NewerDatabase = 10504;

TQGuid NewUniqueId() {
    const QUuid id = QUuid::createUuid();
    TQGuid guid;
    guid.Data1 = id.data1;
    guid.Data2 = id.data2;
    guid.Data3 = id.data3;
    std::copy(std::begin(id.data4), std::end(id.data4), guid.Data4);
    return guid;
}

QString DatabaseFolder(const QString& path) {
    QString drive;
    QString folder;
    SplitPathEx(path, &drive, &folder, nullptr, nullptr);
    return drive + folder;
}

} // namespace

void CTQWinEngine::Info(QStringView text, int level) const {
    if (m_log)
        m_log->AddInformal(text, level, 0, u"TQWinEngine");
}

void CTQWinEngine::Error(uint32_t code, QStringView text, int line) const {
    if (m_log)
        m_log->AddError(code, text, line, u"TQWinEngine");
}

uint32_t CTQWinEngine::Caught(int line, uint32_t framework) const {
    return TQWinExceptionCode(m_log, line, u"TQWinEngine", framework);
}

// Rethrows the exception in flight to learn its type, so it may only be called inside a catch
// block; elsewhere the bare throw would end the program. A CTQException answers TQErr::Unknown
// whatever code Caught found, while other exceptions keep Caught's code.
uint32_t CTQWinEngine::CaughtAsUnknown(int line) const {
    const uint32_t code = Caught(line, TQErr::Unknown);
    try {
        throw;
    } catch (const CTQException&) {
        return TQErr::Unknown;
    } catch (...) {
        return code;
    }
}

void CTQWinEngine::SetUpdated() {
    m_updated = std::time(nullptr);
}

uint32_t CTQWinEngine::Create(const CTQEngine::STQCreateInfo& info, const SThumbOptions& options,
                              const QString& password) {
    uint32_t result = TQErr::Ok;
    try {
        result = CreateSteps(info, options, password);
    } catch (...) {
        result = Caught(__LINE__);
    }
    // A create that fails leaves nothing new: its reserve goes, and an unfinished
    // database is closed, which drops what was built.
    if (result != TQErr::Ok) {
        ReleaseSafePool();
        m_engine.Close();
    }
    // The lock is kept only while a database is open. Without this, a create that ended early
    // would go on holding the lock file against the next writer.
    if (!m_engine.IsOpen())
        m_databaseLock.Close();
    RenewGroupsStamp();
    return result;
}

// The catalog engine builds the new database under a temporary name; the steps of this
// engine are made in it before it takes its name, so that a create that fails at any of
// them leaves nothing new.
uint32_t CTQWinEngine::CreateSteps(const CTQEngine::STQCreateInfo& info,
                                   const SThumbOptions& options, const QString& password) {
    SetUpdated();
    // Close comes first because it flushes the database still open and gives up m_databaseLock,
    // the one lock member the new path is about to use.
    Close();
    // A database another engine holds stays as it is.
    if (QFileInfo::exists(info.Path) && !LockDatabase(info.Path))
        return TQErr::FileSharing;
    if (!AllocSafePool(DatabaseFolder(info.Path), SafePoolSize))
        return TQCoreErr::DiskSpace;
    if (!CheckDiskSpace(DiskSpaceNeed, true)) {
        ReleaseSafePool();
        return TQCoreErr::DiskSpace;
    }
    // From here on a plain return is enough on failure: Create releases the reserve and closes the
    // unfinished database for any result but Ok, and for exceptions.
    const uint32_t created = m_engine.BeginCreate(info);
    if (created != TQErr::Ok)
        return created;

    STQWinAppData data;
    data.ThumbOptions = options;
    data.UniqueId = NewUniqueId();
    data.Caching = info.Caching ? 1 : 0;
    data.CacheSize = info.CachingParameter;
    // The tests run left to right, so PutPassword is called only for 1 to 255 characters, and only
    // its failure ends the create.
    if (!password.isEmpty() && password.size() <= MaxStoredPassword &&
        !PutPassword(data, password)) {
        Error(TQErr::Framework, u"Storing the password", __LINE__);
        return TQErr::Framework;
    }
    // The member takes the record only once it is complete; a password that cannot be stored
    // leaves m_appData as it was.
    m_appData = data;
    WriteAppData();

    // A failure here is logged and the create goes on, unlike the image table below, without which
    // the create fails.
    if (LoadPersData(true) != TQErr::Ok)
        Error(TQErr::Error, u"Unable to open/read persistance file", __LINE__);
    CTQPropDB* props = m_engine.GetPropertyDatabase();
    // The callback is handed the registry number, not a pointer, and PropDBCallback looks the
    // engine up by it. It is set before AddTable, so it is already in place when the image table
    // is added.
    props->SetNotifyCallback(PropDBCallback, m_registryNumber);
    CTQTable images(ImagePropertySet);
    images.Properties().name = TQWinString::Text(TQWinString::ImageSetName);
    images.Properties().description = TQWinString::Text(TQWinString::ImageSetDescription);
    const uint32_t added = props->AddTable(images);
    if (added != TQErr::Ok) {
        Error(added, u"Adding image table", __LINE__);
        return added;
    }
    const uint32_t finished = m_engine.FinishCreate();
    if (finished != TQErr::Ok)
        return finished;
    // The new file has an identity of its own.
    LockDatabase(info.Path);
    return TQErr::Ok;
}

uint32_t CTQWinEngine::Open(const CTQEngine::STQCreateInfo& info) {
    Notify(CBOpenStart);
    // The refusals before the catalog engine's data is taken end without notification 56.
    bool announceEnd = true;
    uint32_t result = TQErr::Ok;
    try {
        result = OpenSteps(info, announceEnd);
    } catch (...) {
        result = Caught(__LINE__);
    }
    // Covers every failed way out of OpenSteps, including an exception after the lock was taken;
    // an engine that did open keeps its lock until Close.
    if (!m_engine.IsOpen())
        m_databaseLock.Close();
    RenewGroupsStamp();
    if (announceEnd)
        Notify(CBOpenEnd, 0, result == TQErr::Ok ? 1 : 0);
    return result;
}

uint32_t CTQWinEngine::OpenSteps(const CTQEngine::STQCreateInfo& info, bool& announceEnd) {
    Close();
    SetUpdated();
    const QString folder = DatabaseFolder(info.Path);
    Notify(CBOpenPathSplit);
    // A read-only open takes neither lock nor reserve, so a writer holding the database does not
    // turn it away.
    if (!info.ReadOnly) {
        // The flag is down while lock and reserve are tried, so an exception thrown there also
        // ends without CBOpenEnd. Later failures, such as the catalog engine refusing to open, are
        // announced with 0.
        announceEnd = false;
        if (!LockDatabase(info.Path))
            return TQErr::FileSharing;
        // A reserve that finds no room is a full disk, as it is for a create.
        if (!AllocSafePool(folder, SafePoolSize) || !CheckDiskSpace(DiskSpaceNeed, true))
            return TQCoreErr::DiskSpace;
        announceEnd = true;
    }
    Notify(CBOpenEngine);
    // The engine's own address travels as an integer and is cast back in TQEngineCallback_, so
    // this object must stay where it is while the catalog engine can still call.
    const uint32_t opened = m_engine.Open(info, TQEngineCallback_, reinterpret_cast<uintptr_t>(this));
    if (opened != TQErr::Ok) {
        Error(opened, u"Opening engine", __LINE__);
        return opened;
    }
    Notify(CBOpenEngineDone);
    ReadAppData();
    // An equal or older version goes on. For a newer one m_refused makes IsMutable false and Flush
    // skip its writes, so the Close that follows stores neither filters nor catalog data.
    if (m_appData.Version > STQWinAppData::CurrentVersion) {
        // Held open as refused: nothing of it is written until it is closed.
        m_refused = true;
        announceEnd = false;
        Error(NewerDatabase,
              u"This database file version is newer than the version of the database engine. "
              u"This file cannot be open with this version of Tavora. Install a newer version!",
              __LINE__);
        return NewerDatabase;
    }
    // The cache settings come from the record stored in the database, not from the info passed in;
    // CreateSteps put them there.
    EnableCaching(m_appData.Caching != 0, m_appData.CacheSize);
    Notify(CBOpenPersData);
    if (LoadPersData(false) != TQErr::Ok)
        Error(TQErr::Error, u"Unable to open/read persistance file", __LINE__);
    Info(u"  Loading Filters");
    m_filters->Load();
    Notify(CBObjectChanged, CBFiltersChanged);
    std::vector<CTQFilter> filters;
    m_filters->GetFilters(filters);
    // A database without filters gets the default set. In a read-only one the set exists in memory
    // only, and is made again at the next open.
    if (filters.empty()) {
        AddDefaultFilters();
        if (IsMutable())
            StoreFilters();
    }
    Info(u"  Done");
    m_engine.GetPropertyDatabase()->SetNotifyCallback(PropDBCallback, m_registryNumber);
    if (IsMutable())
        ResolveFileIntents();
    // Sent while still inside the steps, so a listener hears CBOpenReady before the CBOpenEnd that
    // Open sends with the result.
    Notify(CBOpenReady);
    return TQErr::Ok;
}

// Each entry pairs a text id with a lambda that sets one condition. The lambdas capture nothing,
// which is what lets them convert to the plain function pointer in SDefault.
void CTQWinEngine::AddDefaultFilters() {
    struct SDefault {
        uint32_t name;
        void (*set)(CTQFilter&);
    };
    static const SDefault defaults[] = {
        {TQWinString::FilterJpegOnly,
         [](CTQFilter& f) { f.FileNameMask() = u"\\.jpg;\\.jpeg;\\.jfif;\\.jpe"_qs; }},
        {TQWinString::FilterHideBuddies, [](CTQFilter& f) { f.HideBuddies() = true; }},
        {TQWinString::FilterFoldSequences, [](CTQFilter& f) { f.FoldSequence() = true; }},
        {TQWinString::FilterThisWeek, [](CTQFilter& f) { f.DateFilterData().Kind = 2; }},
        {TQWinString::FilterThisMonth, [](CTQFilter& f) { f.DateFilterData().Kind = 4; }},
        {TQWinString::FilterLastThreeMonths, [](CTQFilter& f) { f.DateFilterData().Kind = 6; }},
        {TQWinString::FilterHideOffline, [](CTQFilter& f) { f.HideOffline() = true; }},
        {TQWinString::FilterBookmarksOnly, [](CTQFilter& f) { f.ShowBookmarks() = true; }},
        {TQWinString::FilterHideThm,
         [](CTQFilter& f) {
             f.FileNameMask() = u"\\.thm"_qs;
             f.FileNameMaskNeg() = 1;
         }},
    };
    CTQFilter filter(this);
    for (const SDefault& entry : defaults) {
        // One filter object serves all entries, so it must be emptied each time; otherwise the
        // JPEG file mask of the first entry would carry over into the second.
        filter.Clear();
        filter.Name() = TQWinString::Text(entry.name);
        entry.set(filter);
        m_filters->SetFilter(filter);
    }
}

uint32_t CTQWinEngine::ReOpen() {
    CQDLogfileMethodTracker track(m_log, LogLevel, u"CTQWinEngine::ReOpen", __LINE__,
                                  u"TQWinEngine");
    // Taken as a copy, because the first step of Open closes the engine that this info comes from,
    // and the path is needed after that.
    const CTQEngine::STQCreateInfo info = m_engine.CreateInfo();
    return Open(info);
}

// The order matters: filters are stored before the flush, the disk reserve is held until the flush
// is over, and the lock goes last so that no other writer gets in while the file is still being
// written. Closing when nothing is open is allowed and returns Ok.
uint32_t CTQWinEngine::Close() {
    Info(u"+Closing WEngine");
    uint32_t result = TQErr::Ok;
    try {
        if (m_engine.IsOpen()) {
            if (IsMutable()) {
                StoreFilters();
                Info(u"    Filters stored");
            }
            Flush();
            ReleaseSafePool();
            result = m_engine.Close();
            if (result != TQErr::Ok)
                Error(result, u"  Closing engine", __LINE__);
        }
        m_sortDefinitions.clear();
    } catch (...) {
        result = Caught(__LINE__);
    }
    // Reset only now, since StoreFilters and Flush above depend on it. It stands outside the try
    // block, so flag and lock are cleared after an exception as well.
    m_refused = false;
    m_databaseLock.Close();
    RenewGroupsStamp();
    if (result != TQErr::Ok)
        Error(result, {}, __LINE__);
    Info(u"Done");
    return result;
}

uint32_t CTQWinEngine::Flush() {
    uint32_t persData = TQErr::Ok;
    return Flush(persData);
}

// The two results are kept apart: the return value speaks for the catalog, persData for the
// persistent data. A failure of the latter alone is logged and still returns Ok.
uint32_t CTQWinEngine::Flush(uint32_t& persData) {
    persData = TQErr::Ok;
    CheckDiskSpace(DiskSpaceNeed, true);
    Info(u"+ Flush");
    uint32_t result = TQErr::Ok;
    try {
        if (m_engine.IsOpen() && !m_refused) {
            UpdateBoomarks();
            result = m_engine.Flush();
            persData = StorePersData();
            if (persData != TQErr::Ok)
                Error(TQErr::Error, u"Unable to write persistance file - NON-CRITICAL", __LINE__);
        }
    } catch (...) {
        result = Caught(__LINE__);
    }
    Info(u"Done");
    if (result != TQErr::Ok)
        Error(result, {}, __LINE__);
    return result;
}

uint32_t CTQWinEngine::StoreFilters() {
    return m_filters ? m_filters->Store() : TQErr::Ok;
}

bool CTQWinEngine::IsOpen() const {
    return m_engine.IsOpen();
}

// A refused database counts as unchangeable even if the catalog engine opened it for writing.
bool CTQWinEngine::IsMutable() const {
    return !m_refused && !m_engine.IsReadOnly();
}

bool CTQWinEngine::IsModified() const {
    return m_engine.IsModified();
}

// The later of two times: the catalog's own last change and the moment SetUpdated last noted,
// which both Create and Open do.
int64_t CTQWinEngine::LastUpdate() const {
    return std::max(m_engine.LastUpdate(), m_updated);
}

QString CTQWinEngine::GetNameAndPath() {
    QString path;
    return m_engine.GetPathAndName(path) == TQErr::Ok ? path : QString();
}

STQThumbInfoNew CTQWinEngine::GetThumbInfo() const {
    return m_engine.GetThumbInfo();
}

void CTQWinEngine::SetThumbInfo(const STQThumbInfoNew& info) {
    try {
        m_engine.SetThumbInfo(info);
    } catch (...) {
        Caught(__LINE__);
    }
}

uint32_t CTQWinEngine::GetStats(CTQEngine::STQStats& stats) {
    return m_engine.GetStats(stats);
}

uint32_t CTQWinEngine::FreeDiskSpaceNeededForOptimize(uint64_t& bytes) {
    if (!m_engine.IsOpen())
        return TQCoreErr::NotOpen;
    CTQEngine::STQStats stats;
    const uint32_t result = m_engine.GetStats(stats);
    // Twice the database size: 300 MB asks for 600 MB. The lower bound of 0 keeps a negative size
    // from turning into a huge unsigned number. On failure bytes is left untouched.
    if (result == TQErr::Ok)
        bytes = 2 * uint64_t(std::max<int64_t>(stats.DatabaseSize, 0));
    return result;
}
