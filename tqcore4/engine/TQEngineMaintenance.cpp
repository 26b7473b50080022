// Statistics, free-space check, cache release, the database's path and the match plug-in
// list.
#include "TQEngine.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQFileSystem.h"
#include "TQPathFunctions.h"
#include "TQPropDB.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQTable.h"

#include <chrono>
#include <mutex>

namespace {

constexpr char16_t Source[] = u"TQEngine";

// The free space is asked for before every write, a million times over in a rescan. The
// system's last answer serves for a moment while it leaves far more room than is asked
// for: no write of that moment comes near the margin, and any closer answer is asked anew.
constexpr auto FreeSpaceKept = std::chrono::milliseconds(250);
constexpr uint64_t FreeSpaceMargin = uint64_t(256) << 20;

struct SFreeSpaceMemo {
    std::mutex lock;
    QString database;
    uint64_t free = 0;
    std::chrono::steady_clock::time_point at;
};

SFreeSpaceMemo& FreeSpaceMemo() {
    static SFreeSpaceMemo memo;
    return memo;
}

// The free bytes of the volume that holds the database file; false when they cannot be had.
bool FreeSpaceOf(const QString& database, uint64_t bytes, uint64_t& free) {
    SFreeSpaceMemo& memo = FreeSpaceMemo();
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard guard(memo.lock);
        if (memo.database == database && now - memo.at < FreeSpaceKept && memo.free >= FreeSpaceMargin &&
            memo.free - FreeSpaceMargin >= bytes) {
            free = memo.free;
            return true;
        }
    }
    // Any path on a volume names it: the database's folder, found without the mount
    // table, which the free space looks up once.
    if (!CTQFileSystem::GetFreeDiskSpace(GetFolderOfPath(database), free))
        return false;
    const std::lock_guard guard(memo.lock);
    memo.database = database;
    memo.free = free;
    memo.at = now;
    return true;
}

} // namespace

bool CTQEngine::DiskSpaceCheck(uint64_t bytes) const {
    try {
        if (!m_db->IsOpen())
            return true;
        uint64_t free = 0;
        if (!FreeSpaceOf(m_db->GetFileName(), bytes, free)) {
            if (m_log)
                m_log->AddError(u"Unable to get disk free space", __LINE__, Source);
            return false;
        }
        if (free >= bytes)
            return true;
        if (m_log)
            m_log->AddWarning(u"Insufficient disk space", 1, __LINE__, Source);
        return false;
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        if (m_log)
            m_log->AddError(u"...", __LINE__, Source);
        return false;
    }
}

uint32_t CTQEngine::GetStats(STQStats& stats) {
    Lock lock(m_lock);
    uint32_t result = TQErr::Ok;
    try {
        if (!IsOpen())
            return FinalLog(TQCoreErr::NotOpen, __LINE__);
        stats.Version = 0x0400;
        stats.Images = m_catalog.NumberOfFiles();
        stats.Folders = m_catalog.NumberOfFolders();
        stats.Categories = m_catalog.NumberOfGroups();
        stats.Properties = 0;
        std::vector<uint32_t> sets;
        m_props->GetTables(sets);
        for (uint32_t oid : sets) {
            CTQTable set(oid);
            if (m_props->GetTable(set) == TQErr::Ok)
                stats.Properties += uint32_t(set.Columns().size());
        }
        stats.LastUpdate = m_header.LastUpdate;
        stats.TotalImageSize = 0;
        for (auto [oid, file] : m_catalog.Files())
            stats.TotalImageSize += file.Properties().FileSize;
        stats.DatabaseSize = m_db->GetFileSize();
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    return FinalLog(result, __LINE__);
}

uint32_t CTQEngine::ReleaseCaches() {
    Lock lock(m_lock);
    const uint32_t result = Flush();
    ClearThumbSizes();
    Info(u"- Done");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::ReleaseCaches", __LINE__);
    return result;
}

uint32_t CTQEngine::GetPathAndName(QString& path) {
    Lock lock(m_lock);
    if (!IsOpen()) {
        path.clear();
        return TQCoreErr::NotOpen;
    }
    path = m_db->GetFileName();
    return TQErr::Ok;
}

// Match plug-in modules are never loaded by this system: the list keeps what it holds.
uint32_t CTQEngine::LoadPlugIns(const QString&, bool) {
    Lock lock(m_lock);
    Info(u"+ TQEngine::Loading Plug-Ins disabled");
    return TQErr::Ok;
}

uint32_t CTQEngine::FreePlugIns() {
    Lock lock(m_lock);
    Info(u"+ TQEngine::Unloading Plug-Ins");
    uint32_t result = TQErr::Ok;
    try {
        for (const std::unique_ptr<CTQMatchPlugIn>& plugIn : m_plugIns)
            plugIn->Shutdown();
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    m_plugIns.clear();
    Info(u"- Done");
    return FinalLog(result, __LINE__);
}

void CTQEngine::SetThumbInfo(const STQThumbInfoNew& info) {
    Lock lock(m_lock);
    m_thumbInfo = info;
    if (Mutable())
        m_stores[StoreThumbInfo].Set(1, &m_thumbInfo, sizeof m_thumbInfo, true);
}

void CTQEngine::EnableCaching(bool enable, uint32_t) {
    Lock lock(m_lock);
    if (!enable)
        ReleaseCaches();
}
