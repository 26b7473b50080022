/*
 * Runs two background loops over an engine: one marks catalog files that no longer match the disk,
 * the other refreshes the dynamic groups. Both sleep in WaitForKill, which also ends them, and
 * both swallow exceptions so that a failed round is followed by another. The set of marked files
 * is shared between the checking thread and callers of GetDirtyFiles, and m_dirtyLock guards it.
 */
#include "TQUpdateDelegates.h"

#include "FileInfo.h"
#include "TQCatFile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"

#include <cstdlib>

namespace {

constexpr int64_t FileTimeUnitsPerSecond = 10000000;
constexpr int64_t FileTimeEpochSeconds = 11644473600; // 1601 to 1970

// High and Low join into one count of 100 ns units since 1601: 116444736010000000 gives
// 11644473601 seconds, less the epoch 1.
int64_t UnixSeconds(const STQFindTime& t) {
    const int64_t units = int64_t((uint64_t(t.High) << 32) | t.Low);
    return units / FileTimeUnitsPerSecond - FileTimeEpochSeconds;
}

// As the folder scan judges a file: the same time and name, or a time off by one or two
// whole hours (summer time, FAT volumes) with the same name and size.
bool SameAsOnDisk(const CTQCatFile::SData& record, const STQFindData& disk) {
    if (record.Name != disk.FileName())
        return false;
    // With a record time of 1000, a disk time of 4600 is 3600 off and passes if the sizes agree;
    // 1060 fails whatever the size.
    const int64_t delta = std::llabs(UnixSeconds(disk.Write) - record.Modified);
    return delta == 0 || ((delta == 3600 || delta == 7200) && record.FileSize == disk.Size());
}

} // namespace

CFileUpdateDelegate::CFileUpdateDelegate(CTQWinEngine* engine)
    : KSDelegate(QStringLiteral("FileUpdateDelegate")), m_engine(engine) {}

// The thread uses m_engine and the dirty set, so it must end before the members are destroyed; the
// base destructor would come too late.
CFileUpdateDelegate::~CFileUpdateDelegate() {
    KillAndJoin();
}

uint32_t CFileUpdateDelegate::Invoke() {
    {
        // The set is emptied at the start of a run and not between passes: a marked file stays
        // marked for the rest of the run.
        const std::lock_guard lock(m_dirtyLock);
        m_dirty.Reset();
    }
    for (uint32_t wait = FirstWait; !WaitForKill(wait); wait = PassInterval) {
        try {
            Pass();
        } catch (...) {
            // A pass that fails leaves the set as far as it got; the next one tries again.
        }
    }
    return 0;
}

void CFileUpdateDelegate::GetDirtyFiles(CBitVector& files) {
    files.Reset();
    const std::lock_guard lock(m_dirtyLock);
    files = m_dirty;
}

void CFileUpdateDelegate::Pass() {
    const CTQEngine& core = *m_engine;
    std::vector<uint32_t> folders;
    core.GetFolders(folders);
    for (const uint32_t folder : folders) {
        if (IsKilled())
            return;
        if (m_engine->FileSys().IsFolderOnline(folder) != TQErr::Ok)
            continue;
        std::vector<uint32_t> files;
        core.GetFolderFiles(folder, files, false);
        for (const uint32_t file : files) {
            if (IsKilled())
                return;
            // The lock covers the test and the set but not the disk access in IsDirty, so
            // GetDirtyFiles does not wait for a slow drive. Files already marked are not looked up
            // again.
            bool known = false;
            {
                const std::lock_guard lock(m_dirtyLock);
                known = m_dirty.Test(file);
            }
            if (known || !IsDirty(file))
                continue;
            const std::lock_guard lock(m_dirtyLock);
            m_dirty.Set(file, 32);
        }
    }
}

// A failed lookup counts as not dirty, so a file gone from the disk is not marked. The folder is
// tested again because its drive may have gone offline since Pass tested it.
bool CFileUpdateDelegate::IsDirty(uint32_t file) const {
    CTQCatFile record;
    CTQURI address;
    STQFindData disk;
    if (m_engine->GetFile(file, record) != TQErr::Ok ||
        m_engine->GetFileURI(file, address) != TQErr::Ok ||
        m_engine->FileSys().IsFolderOnline(record.Properties().FolderOid) != TQErr::Ok ||
        !m_engine->FileSys().GetFileInformation(address, disk))
        return false;
    return !SameAsOnDisk(record.Properties(), disk);
}

CGroupUpdateDelegate::CGroupUpdateDelegate(CTQWinEngine* engine)
    : KSDelegate(QStringLiteral("GroupUpdateDelegate")), m_engine(engine) {}

CGroupUpdateDelegate::~CGroupUpdateDelegate() {
    KillAndJoin();
}

uint32_t CGroupUpdateDelegate::Invoke() {
    // The wait comes first, so the first update is one interval after the start.
    while (!WaitForKill(Interval)) {
        try {
            m_engine->UpdateDynamicGroups(0, false, false);
        } catch (...) {
            // The next round tries again.
        }
    }
    return 0;
}
