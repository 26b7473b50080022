// Whether the folders and files of the catalog are on line: reachable now, on the volume
// they were recorded on, and writeable; with the 60-second folder-state cache.
#include "TQFileSystemAccessor.h"

#include "FileSysPaths.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "TQWinExceptionCode.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr QStringView kSource = u"TQFileSystemAccessor";

} // namespace

uint32_t CTQFileSystemAccessor::Caught(int line) const {
    return TQWinExceptionCode(Log(), line, kSource, TQErr::Framework);
}

bool CTQFileSystemAccessor::FreshState(uint32_t folder, SFolderState& state) const {
    const auto now = m_clock();
    const std::lock_guard lock(m_cacheLock);
    const auto it = m_folderStates.find(folder);
    if (it == m_folderStates.end() || now - it->second.Stamp >= FreshFor)
        return false;
    state = it->second;
    return true;
}

void CTQFileSystemAccessor::StoreState(uint32_t folder, uint32_t online,
                                       uint32_t mutableCode) const {
    const auto now = m_clock();
    const std::lock_guard lock(m_cacheLock);
    m_folderStates[folder] = {online, mutableCode, now};
}

// A read-only folder stays writeable on a fixed drive, where only the owner write bit is
// missing; elsewhere the medium itself may be locked. The drive is asked only then.
uint32_t CTQFileSystemAccessor::MutableCode(const QString& path, const FSAFileInfo& data) const {
    const bool locked = (data.Attributes & STQFindData::AttrReadOnly) &&
                        GetDriveTypeW(path) != TQDriveType::Fixed;
    return locked ? ReadOnly : TQErr::Ok;
}

uint32_t CTQFileSystemAccessor::IsFolderOnline(uint32_t folder) const {
    SetLastError(0);
    try {
        SFolderState state;
        return FreshState(folder, state) ? state.Online : ComputeFolderOnline(folder);
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQFileSystemAccessor::ComputeFolderOnline(uint32_t oid) const {
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(oid, folder); code != TQErr::Ok) {
        if (CQDLLogfile* log = Log())
            log->AddWarning(u"Failed to get folder", 1);
        return code;
    }
    if (folder.URI().Type() != CTQURI::eLocal) {
        LogError(NotAFileAddress, u"IsFolderOnline", folder.URI().AsString(), __LINE__);
        return NotAFileAddress;
    }
    const QString path = FileSysPaths::Local(folder.URI());
    FSAFileInfo data;
    const bool found = !path.isEmpty() && ReadFindData(path, data);
    const uint32_t mutableCode = found ? MutableCode(path, data) : NotFound;
    uint32_t online = Offline;
    QString label, serial;
    if (VolumeIds(FileSysPaths::Stripped(folder.URI()), label, serial)) {
        online = TQErr::Ok;
        if (label != folder.MediaID().toUpper() || serial != folder.MediaSerial().toUpper()) {
            LogInfo(TQFormat(u"Wrong Media: %s.%s, expected %s.%s", label, serial,
                             folder.MediaID(), folder.MediaSerial()),
                    4);
            online = WrongMedia;
        }
    }
    // The find record read above tells whether the folder is there.
    if (online == TQErr::Ok && !(found && (data.Attributes & STQFindData::AttrFolder))) {
        LogInfo(u"  Directory does not exist", 4);
        online = NotFound;
    }
    StoreState(oid, online, mutableCode);
    return online;
}

uint32_t CTQFileSystemAccessor::IsFolderMutable(uint32_t folder) const {
    SetLastError(0);
    try {
        SFolderState state;
        if (FreshState(folder, state))
            return state.Online != TQErr::Ok ? state.Online : state.Mutable;
        return ComputeFolderMutable(folder);
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQFileSystemAccessor::ComputeFolderMutable(uint32_t oid) const {
    if (const uint32_t online = IsFolderOnline(oid); online != TQErr::Ok)
        return online;
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(oid, folder); code != TQErr::Ok)
        return code;
    if (folder.URI().Type() != CTQURI::eLocal) {
        LogError(NotAFileAddress, u"IsFolderMutable", folder.URI().AsString(), __LINE__);
        return NotAFileAddress;
    }
    const QString path = FileSysPaths::Local(folder.URI());
    FSAFileInfo data;
    const uint32_t code = ReadFindData(path, data) ? MutableCode(path, data) : TQErr::Ok;
    StoreState(oid, TQErr::Ok, code);
    return code;
}

uint32_t CTQFileSystemAccessor::IsFileOnline(uint32_t oid) const {
    SetLastError(0);
    uint32_t folder = 0;
    try {
        if (const uint32_t code = m_engine->GetFileFolder(oid, folder); code != TQErr::Ok) {
            LogError(code, u"IsFileOnline", QStringLiteral("no folder for file %1").arg(oid), __LINE__);
            return code;
        }
    } catch (...) {
        Caught(__LINE__);
        return TQErr::Ok;
    }
    const uint32_t code = IsFolderOnline(folder);
    return code == TQErr::Ok && !FileExists(oid) ? NotFound : code;
}

uint32_t CTQFileSystemAccessor::IsFileOnline(const CTQURI& file) const {
    SetLastError(0);
    if (file.Type() != CTQURI::eLocal) {
        LogError(NotAFileAddress, u"IsFileOnline", file.AsString(), __LINE__);
        return NotAFileAddress;
    }
    // An exception is logged and ends the check with the answer reached so far.
    try {
        const QString path = FileSysPaths::Stripped(file);
        if (GetDriveTypeW(path) != TQDriveType::Fixed) {
            if (const uint32_t code = CheckMedia(file, path); code != TQErr::Ok)
                return code;
        }
        return FileExists(file) ? TQErr::Ok : NotFound;
    } catch (...) {
        Caught(__LINE__);
        return TQErr::Ok;
    }
}

// The volume of a file on a drive that may change its medium, against the volumes the
// catalog recorded for the file's folder: the same path may be recorded for several.
uint32_t CTQFileSystemAccessor::CheckMedia(const CTQURI& file, const QString& path) const {
    QString label, serial;
    if (!VolumeIds(path, label, serial))
        return Offline;
    std::vector<CTQFolder> folders;
    m_engine->EnumFolders(CTQURI(file.URIPath(), true), folders);
    const auto match = std::find_if(folders.begin(), folders.end(), [&](const CTQFolder& f) {
        return f.MediaID().compare(label, Qt::CaseInsensitive) == 0 &&
               f.MediaSerial().compare(serial, Qt::CaseInsensitive) == 0;
    });
    if (match == folders.end())
        return folders.empty() ? TQErr::Ok : WrongMedia;
    CTQFolder current;
    if (const uint32_t code = m_engine->GetFolder(match->Oid(), current); code != TQErr::Ok) {
        LogError(code, u"IsFileOnline", QStringLiteral("cannot read folder %1").arg(match->URI().AsString()),
                 __LINE__);
        return TQErr::Ok;
    }
    const bool same = current.MediaID().toUpper() == label &&
                      current.MediaSerial().toUpper() == serial;
    return same ? TQErr::Ok : WrongMedia;
}

uint32_t CTQFileSystemAccessor::CheckOnline(std::vector<uint32_t>& oids) {
    SetLastError(0);
    return CheckFolders(oids, &CTQFileSystemAccessor::IsFolderOnline, u"CheckOnline");
}

uint32_t CTQFileSystemAccessor::CheckMutable(std::vector<uint32_t>& oids) {
    SetLastError(0);
    return CheckFolders(oids, &CTQFileSystemAccessor::IsFolderMutable, u"CheckMutable");
}

// Each distinct folder is tested once, in ascending order; the list keeps its order.
uint32_t CTQFileSystemAccessor::CheckFolders(std::vector<uint32_t>& oids, FolderTest test,
                                             QStringView operation) {
    std::vector<uint32_t> folderOf;
    if (const uint32_t code = m_engine->GetFileFolders(oids, folderOf); code != TQErr::Ok) {
        LogError(code, operation,
                 QStringLiteral("no folder for file %1").arg(oids[folderOf.size()]), __LINE__);
        return code;
    }
    if (oids.size() == 1)
        return (this->*test)(folderOf.front());
    // Files of one folder mostly come together: a run asks the set once.
    std::unordered_set<uint32_t> distinct;
    for (size_t i = 0; i < folderOf.size(); ++i)
        if (i == 0 || folderOf[i] != folderOf[i - 1])
            distinct.insert(folderOf[i]);
    std::vector<uint32_t> folders(distinct.begin(), distinct.end());
    std::sort(folders.begin(), folders.end());
    std::unordered_set<uint32_t> unreachable;
    for (const uint32_t folder : folders)
        if ((this->*test)(folder) != TQErr::Ok)
            unreachable.insert(folder);
    if (unreachable.empty())
        return TQErr::Ok;
    size_t kept = 0;
    for (size_t i = 0; i < oids.size(); ++i)
        if (!unreachable.contains(folderOf[i]))
            oids[kept++] = oids[i];
    oids.resize(kept);
    return TQErr::Ok;
}
