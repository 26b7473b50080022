// What the window knows of its files' and folders' disks: answers kept for a minute, so
// that menu updates do not touch the disks each time.
#include "thumbs/ThumbWindow.h"

#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/IdleLock.h"

// Answers whether files and folders are online or writable from two caches keyed by OID, one for
// files and one for folders. A query goes through Look, which returns a fresh entry or asks the
// engine's file system and stores the answer with its time. The two Check methods bypass the
// caches and put a whole list to the file system. The time comes from m_clock when one is set,
// otherwise from the steady clock, which changes of the system time do not disturb.
std::chrono::steady_clock::time_point CThumbWindow::Now() const {
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

SFileStateEntry CThumbWindow::AskFileState(uint32_t file) {
    SFileStateEntry entry;
    if (!m_engine)
        return entry;
    const CTQFileSystemAccessor& disk = m_engine->FileSys();
    entry.Writable = disk.IsFileMutable(file);
    entry.Online = disk.IsFileOnline(file) == TQErr::Ok;
    return entry;
}

SFileStateEntry CThumbWindow::AskFolderState(uint32_t folder) {
    SFileStateEntry entry;
    if (!m_engine)
        return entry;
    const CTQFileSystemAccessor& disk = m_engine->FileSys();
    entry.Writable = disk.IsFolderMutable(folder) == TQErr::Ok;
    entry.Online = disk.IsFolderOnline(folder) == TQErr::Ok;
    return entry;
}

// OID 0 stands for no file, and the callers turn the null into false. The pointer leads into the
// cache, so it must be read before ResetStateCache clears the map; the callers read it at once.
const SFileStateEntry* CThumbWindow::Look(StateMap& cache, uint32_t oid, bool folder) {
    if (oid == 0)
        return nullptr;
    const auto now = Now();
    if (const SFileStateEntry* fresh = Fresh(cache, oid, now))
        return fresh;
    SFileStateEntry entry = folder ? AskFolderState(oid) : AskFileState(oid);
    // Stamped with the time taken before the disk was asked, so a slow answer ages from the
    // question on.
    entry.CheckedAt = now;
    return &cache.insert_or_assign(oid, entry).first->second;
}

// The limit itself still counts as fresh: with a limit of 60 seconds an answer 60 seconds old is
// reused, and one 61 seconds old is asked again.
const SFileStateEntry* CThumbWindow::Fresh(const StateMap& cache, uint32_t oid,
                                           std::chrono::steady_clock::time_point now) const {
    const auto it = cache.find(oid);
    return it != cache.end() && now - it->second.CheckedAt <= StateFreshFor ? &it->second : nullptr;
}

bool CThumbWindow::IsFileOnline(uint32_t file) {
    const SFileStateEntry* entry = Look(m_fileState, file, false);
    return entry && entry->Online;
}

bool CThumbWindow::IsFileWritable(uint32_t file) {
    const SFileStateEntry* entry = Look(m_fileState, file, false);
    return entry && entry->Writable;
}

bool CThumbWindow::IsFolderWritable(uint32_t folder) {
    const SFileStateEntry* entry = Look(m_folderState, folder, true);
    return entry && entry->Writable;
}

bool CThumbWindow::IsFolderOnline(uint32_t folder) {
    const SFileStateEntry* entry = Look(m_folderState, folder, true);
    return entry && entry->Online;
}

void CThumbWindow::ResetStateCache() {
    m_fileState.clear();
    m_folderState.clear();
}

// CheckOnline works on the caller's list, and the counts before and after tell the result. If five
// files go in and three remain, the answer is true with keepReachable and false without it. An
// empty list gives false with keepReachable and true without.
bool CThumbWindow::CheckFilesOnline(std::vector<uint32_t>& files, bool keepReachable) {
    if (!m_engine)
        return false;
    CIdleLock idle;
    const size_t count = files.size();
    if (m_engine->FileSys().CheckOnline(files) != TQErr::Ok)
        return false;
    return keepReachable ? !files.empty() : files.size() == count;
}

bool CThumbWindow::CheckFilesWritable(std::vector<uint32_t>& files, bool keepWritable) {
    if (!m_engine)
        return false;
    CIdleLock idle;
    // In a folder view the folder itself must be mutable; if it is not, the files are not asked at
    // all and the list stays as it was.
    if (m_contentKind == ContentFolder && m_engine->FileSys().IsFolderMutable(m_contentId) != TQErr::Ok)
        return false;
    const size_t count = files.size();
    if (m_engine->FileSys().CheckMutable(files) != TQErr::Ok)
        return false;
    // The same count rule as in CheckFilesOnline, applied to writable files.
    return keepWritable ? !files.empty() : files.size() == count;
}
