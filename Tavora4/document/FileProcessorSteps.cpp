// The per-file steps of a run: the disk first, then the file's record, the disk step
// undone when the record step fails.
#include "document/FileProcessor.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQFile.h"
#include "TQFileLinks.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>
#include <unordered_map>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t AddFolderId = 133;
// ClearReadOnly uses the same two numbers for a source file: 66 asks about one file, 69 about all
// of them.
constexpr uint32_t ReadOnlyBuddyId = 66;
constexpr uint32_t AllReadOnlyId = 69;

} // namespace

// FP_NOADDFOLDER overrides the setting, and the setting spares the question, which is put at most
// once per run. On false, oid is 0 and no record was made.
bool CFileProcessor::AdoptFolder(const CTQURI& folder, uint32_t& oid, bool logSteps) {
    oid = 0;
    bool add = false;
    if (m_nFlags & FP_NOADDFOLDER) {
        add = false;
    } else if (m_pApp && m_pApp->GetSettings() && m_pApp->GetSettings()->Data.AddTargetToDatabase != 0) {
        add = true;
    } else if (!m_bAddFolderAsked) {
        m_bAddFolderAsked = true;
        if (logSteps)
            LogInfo(QStringLiteral("Asking user to allow to add this folder"));
        add = Ask(AddFolderId, folder.NoProtocol(), MB_YESNO | MB_ICONQUESTION, AddFolderId) == IDYES;
        if (logSteps)
            LogInfo(add ? QStringLiteral("Allowed") : QStringLiteral("Not allowed"));
    }
    if (!add)
        return false;
    CTQFolder record;
    if (const uint32_t code = m_pEngine->AddFolder(folder, record); code != Success) {
        LogError(code, __LINE__);
        return false;
    }
    oid = record.Oid();
    // The new id goes into the run's folder cache along with its media data. The cache lasts until
    // Run empties it at the start of the next run.
    SFolderInfo& info = m_folders[folder.AsString()];
    info.MediaRead = true;
    info.Label = record.MediaID();
    info.Serial = record.MediaSerial();
    info.Oid = oid;
    if (logSteps)
        LogStep(u"Folder added. OID is %s", QString::number(oid));
    return true;
}

// True means that oid names a folder whose record could be read or was just added. On false oid is
// 0, and the caller decides what a file without a database folder means.
bool CFileProcessor::TargetFolder(const CTQURI& target, uint32_t& oid, bool logSteps) {
    const CTQURI folder(target.URIPath(), true);
    SFolderInfo& info = Folder(folder);
    oid = info.Oid;
    if (oid != 0) {
        // The record is read once per run: the target folder's files need not read it each.
        CTQFolder record;
        if (const uint32_t code = info.RecordRead ? Success : m_pEngine->GetFolder(oid, record); code != Success) {
            m_nResult = code;
            oid = 0;
            return false;
        }
        info.RecordRead = true;
        if (logSteps)
            LogStep(u"Folder retrieved. OID is %s", QString::number(oid));
        return true;
    }
    if (logSteps)
        LogInfo(QStringLiteral("Target folder not in database"));
    return AdoptFolder(folder, oid, logSteps);
}

// The outcome is left in m_nResult and m_dwSysError as well as returned. For MoveAnnounced the log
// line and the notification are left out, because the attempt with MoveToFreeName has already sent
// them.
uint32_t CFileProcessor::DiskStep(const SFPFilePair& pair, const SFPFile& target, EDiskWay way) {
    m_nResult = Success;
    m_dwSysError = 0;
    const bool move = way != EDiskWay::Copy;
    if (way != EDiskWay::MoveAnnounced) {
        LogStep(move ? u"FP Moving %s to %s" : u"FP Copying %s to %s", pair.Source.URI.AsString(),
                target.URI.AsString());
        // Listeners get a copy of the pair that carries the target actually used, and the caller's
        // pair stays unchanged.
        SFPFilePair shown = pair;
        shown.Target = target;
        Notify(move ? FPN_MOVE : FPN_COPY, shown, true);
    }
    if (!move && CopyForLater(pair.Source.URI, target.URI))
        return m_nResult;
    CTQFileSystemAccessor& files = FileSys();
    m_nResult = way == EDiskWay::Copy             ? files.CopyFileW(pair.Source.URI, target.URI, false)
                : way == EDiskWay::MoveToFreeName ? files.MoveFileToFreeName(pair.Source.URI, target.URI)
                                                  : files.MoveFileW(pair.Source.URI, target.URI, false);
    // Read directly after the operation, before another call to the accessor can replace the
    // value.
    m_dwSysError = files.GetLastError();
    return m_nResult;
}

// A copy to a free name of this machine's disks is forced to disk with the rest of its
// batch; a copy that replaces a file, and one that fails here, go the accessor's way,
// which makes the copy durable before the old file goes and reports its own failures.
bool CFileProcessor::CopyForLater(const CTQURI& source, const CTQURI& target) {
    // Both ends must be local files whose paths are not in Windows style. If this or the list's
    // own copy fails, the result fields are untouched and DiskStep goes on to the accessor.
    const auto onDisk = [](const CTQURI& uri) {
        return uri.Type() == CTQURI::eLocal && !uri.IsFolder() && !IsWindowsStylePath(uri.WindowsPath());
    };
    // The list takes free names only: a taken one fails at once and goes the accessor's way.
    if (!onDisk(source) || !onDisk(target) ||
        !m_unsyncedCopies.Copy(source.WindowsPath(), target.WindowsPath()))
        return false;
    m_nResult = Success;
    m_dwSysError = 0;
    return true;
}

// A copy still waiting for the batch's sync is dropped from the list; one under its
// name goes from the disk.
void CFileProcessor::DeleteCopy(const CTQURI& copy) {
    if (!m_unsyncedCopies.Discard(copy.WindowsPath()))
        FileSys().DeleteFileW(copy, false, false);
}

// The order is disk, target folder, then record. When the record step fails the new file is
// deleted again, so no copy stays behind without the record it should have had.
uint32_t CFileProcessor::CopyOne(SFPFilePair& pair, const SFPFile& target, bool keep) {
    bool copied = false;
    try {
        if (DiskStep(pair, target, EDiskWay::Copy) != Success) {
            LogError(m_nResult, __LINE__);
            return m_nResult;
        }
        copied = true;
        uint32_t targetFolder = 0;
        if (!TargetFolder(target.URI, targetFolder, true)) {
            // A target folder outside the database is no error: the file stays copied, gets no
            // record, and the pair counts as done.
            m_nResult = Success;
            return m_nResult;
        }
        const uint32_t sourceFolder = FolderOid(pair.Source.URI);
        if (sourceFolder != 0) {
            LogStep(u"Source folder %s found in database.", pair.Source.URI.Path());
            const QString name = target.URI.FileName();
            const uint32_t file = m_pEngine->LookupFile(pair.Source.URI.FileName(), sourceFolder);
            if (file != 0) {
                LogStep(u"Source file oid lookup: %s", QString::number(file));
                uint32_t newOid = 0;
                // The target's name is passed along because it can differ from the source's after
                // a rename in the conflict dialog.
                m_nResult = RecordStep(u"CopyFile", [&] {
                    return m_pEngine->CopyFileW(file, targetFolder, newOid, name, keep);
                });
                if (m_nResult != Success)
                    LogError(m_nResult, __LINE__);
            } else {
                LogInfo(QStringLiteral("Source file not in database"));
            }
        }
        if (m_nResult != Success) {
            LogInfo(QStringLiteral("Deleting copy target because of an error"));
            DeleteCopy(target.URI);
        }
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        // Only a copy this call has made may be deleted. If the disk step itself threw, whatever
        // lies under the target name is not ours.
        if (copied)
            DeleteCopy(target.URI);
    }
    if (m_nResult != Success)
        LogError(m_nResult, __LINE__);
    return m_nResult;
}

// The record follows the file in one of three ways: it moves when the target folder has an id, it
// is removed when the file leaves the database's folders, and nothing happens when the source had
// no record.
uint32_t CFileProcessor::MoveOne(SFPFilePair& pair, const SFPFile& target, bool keep, EDiskWay way) {
    bool moved = false;
    try {
        // This failure is returned without an error entry, since a taken name is an ordinary
        // answer for MoveToFreeName and the caller goes on to another way.
        if (DiskStep(pair, target, way) != Success)
            return m_nResult;
        moved = true;
        uint32_t targetFolder = 0;
        if (!TargetFolder(target.URI, targetFolder, false))
            targetFolder = 0;
        // TargetFolder may have left an error code here. Without the reset, a file that needs no
        // record step would look failed and be moved back below.
        m_nResult = Success;
        if (const uint32_t sourceFolder = FolderOid(pair.Source.URI); sourceFolder != 0) {
            const uint32_t file = m_pEngine->LookupFile(pair.Source.URI.FileName(), sourceFolder);
            const QString name = target.URI.FileName();
            if (file != 0 && targetFolder != 0)
                m_nResult = RecordStep(u"MoveFile", [&] {
                    return m_pEngine->MoveFileW(file, targetFolder, name, keep);
                });
            else if (file != 0)
                m_nResult = RecordStep(u"RemoveFile", [&] { return m_pEngine->RemoveFile(file); });
        }
        // The disk move is undone so that file and record agree again on the old place.
        if (m_nResult != Success)
            FileSys().MoveFileW(target.URI, pair.Source.URI, false);
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        // The flag keeps a throw from the disk step from moving a file back that this call never
        // moved.
        if (moved)
            FileSys().MoveFileW(target.URI, pair.Source.URI, false);
    }
    if (m_nResult != Success)
        LogError(m_nResult, __LINE__);
    return m_nResult;
}

uint32_t CFileProcessor::DeleteOne(SFPFilePair& pair) {
    try {
        LogStep(u"FP Deleting %s", pair.Source.URI.AsString());
        // Sent before the delete, while the file is still there for listeners to look at.
        Notify(FPN_DELETE, pair, false);
        m_nResult = FileSys().DeleteFileW(pair.Source.URI, true, Recycle());
        m_dwSysError = FileSys().GetLastError();
        if (m_nResult == Success) {
            const uint32_t folder = FolderOid(pair.Source.URI);
            // A folder without an id is logged but leaves the result at Success, so the deleted
            // file still counts as done.
            if (folder == 0) {
                LogError(QStringLiteral("FileProcessor"), __LINE__);
            } else if (const uint32_t file = m_pEngine->LookupFile(pair.Source.URI.FileName(), folder);
                       file != 0) {
                m_nResult = RecordStep(u"RemoveFile", [&] { return m_pEngine->RemoveFile(file); });
                // Holds just the ids whose records were really removed; a file without a record
                // adds nothing.
                if (m_nResult == Success)
                    m_RemovedFiles.push_back(file);
            }
        }
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
    }
    if (m_nResult != Success)
        LogError(m_nResult, __LINE__);
    return m_nResult;
}

// True means that the sidecar must stay because a master outside the run still uses it. Files
// other than .XMP, and runs without link rules, give false.
bool CFileProcessor::HasOtherMasters(const SFPFilePair& pair) {
    const QString path = pair.Source.URI.WindowsPath();
    LogStep(u"  Checking for orphaned master files for '%s'", path);
    if (pair.Source.URI.ExtPart().toUpper() != u".XMP")
        return false;
    CTQFileLinks* links = m_pApp ? m_pApp->GetFileLinks() : nullptr;
    QStringList masters;
    // One listing of the folder serves all its sidecars; listing it for each would make a
    // run over a large folder quadratic.
    const QStringList others =
        OtherThanRunSources(path, FilesWithPrefix(pair.Source.URI.Path(), pair.Source.URI.NamePart()));
    // A sidecar's masters are files of its folder with its base name: where the run holds
    // all of them, the rules need not be asked.
    if (others.isEmpty() || !links || !links->GetMasters(path, others, masters))
        return false;
    // Paths that do not start with a slash come here unfiltered, so masters of the run must be
    // counted out. Of two masters with one in the run, 1 differs from 2 and the sidecar stays;
    // with both in the run, 2 equals 2 and it may go.
    size_t inRun = 0;
    for (const QString& master : masters)
        inRun += m_sourcePaths.count(master);
    return inRun != size_t(masters.size());
}

// A file the run moves or deletes (the sidecar among them) is no master left behind,
// whether or not it is still there: it needs no look at the disk. Other than local
// paths, whose names compare without regard to case, keep every name.
QStringList CFileProcessor::OtherThanRunSources(const QString& sidecar, const QStringList& named) const {
    if (!sidecar.startsWith(u'/'))
        return named;
    // The folder keeps its closing slash so that a bare name can be appended. For /p/IMG1.XMP it
    // is /p/, and with IMG1.CR2 and IMG1.XMP both in the run the returned list is empty.
    const QString folder = sidecar.left(sidecar.lastIndexOf(u'/') + 1);
    QStringList others;
    for (const QString& name : named)
        if (!m_sourcePaths.contains(folder + name))
            others.push_back(name);
    return others;
}

// Built once for all masters, so each buddy costs a lookup instead of a pass over the pairs. The
// key is the same AsString() form that DeleteBuddyFiles searches with. If two pairs share a
// source, the first one's state is kept.
CFileProcessor::BuddyStates CFileProcessor::CollectBuddyStates() const {
    BuddyStates states;
    for (const SFPFilePair& other : m_Pairs)
        if (other.Source.IsBuddy)
            states.emplace(other.Source.URI.AsString(), other.State);
    return states;
}

// The link rules give the extensions that belong to the master's type, and each is joined to the
// master's base name to find a candidate file. Buddies that were never pairs of the run are
// therefore found too.
uint32_t CFileProcessor::DeleteBuddyFiles(const SFPFilePair& pair, const BuddyStates& buddyStates) {
    uint32_t result = Success;
    try {
        const CTQURI& master = pair.Source.URI;
        LogStep(u"FP Deleting Buddy Files for %s", master.AsString());
        CTQFileLinks* links = m_pApp ? m_pApp->GetFileLinks() : nullptr;
        std::vector<CTQFileLinks::SBuddy> buddies;
        if (!links || !links->GetBuddies(master.ExtPart().toUpper(), buddies))
            return result;
        const QString folder = master.Path();
        const QString base = master.NamePart();
        bool allReadOnly = false;
        bool allAsked = false;
        for (const CTQFileLinks::SBuddy& buddy : buddies) {
            if (m_bCancelled)
                break;
            const QString extension = BuddyExtension(master.ExtPart(), buddy.Extension);
            const QString sidecarName = base + extension;
            const CTQURI file(folder + sidecarName, false);
            // A buddy the run skipped stays; one it deleted is gone already.
            if (const auto state = buddyStates.find(file.AsString());
                state != buddyStates.end() &&
                (state->second == SFPFilePair::FPS_SKIPPED || state->second == SFPFilePair::FPS_SOURCEDELETED ||
                 state->second == SFPFilePair::FPS_DONE))
                continue;
            // The sidecar stays while another file with its base name exists. After IMG1.CR2 is
            // deleted, an IMG1.JPG still on disk keeps IMG1.XMP. The disk is asked as well because
            // a listed name may be gone by now.
            if (buddy.Extension == u".XMP") {
                bool shared = false;
                for (const QString& name : FilesWithBase(folder, base))
                    if (name.compare(master.FileName(), Qt::CaseInsensitive) != 0 &&
                        name.compare(sidecarName, Qt::CaseInsensitive) != 0 &&
                        QFileInfo::exists(folder + name))
                        shared = true;
                if (shared)
                    continue;
            }
            if (!FileSys().FileExists(file))
                continue;
            Coach();
            // The answer for all read-only files is kept in this call, so it covers the buddies of
            // one master. No keeps this buddy and goes on; a cancel also ends the loop over the
            // masters in RunPairs through m_bCancelled.
            if (!FileSys().IsFileMutable(file) && !allReadOnly) {
                const int answer = Ask(ReadOnlyBuddyId, Display(file), MB_YESNOCANCEL | MB_ICONQUESTION, ReadOnlyBuddyId);
                if (answer == IDNO)
                    continue;
                if (answer != IDYES) {
                    m_bCancelled = true;
                    break;
                }
                if (!allAsked) {
                    allReadOnly = Ask(AllReadOnlyId, QString(), MB_YESNO | MB_ICONQUESTION, AllReadOnlyId) == IDYES;
                    allAsked = true;
                }
            }
            result = FileSys().DeleteFileW(file, true, Recycle());
            // The record is left alone when its file could not be deleted, and the next buddy is
            // still tried.
            if (result != Success)
                continue;
            if (const uint32_t folderOid = FolderOid(file); folderOid != 0)
                if (const uint32_t oid = m_pEngine->LookupFile(file.FileName(), folderOid); oid != 0) {
                    result = RecordStep(u"RemoveFile", [&] { return m_pEngine->RemoveFile(oid); });
                    if (result == Success)
                        m_RemovedFiles.push_back(oid);
                }
        }
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
    }
    return result;
}

// A file whose checksum cannot be read counts as different, so the user is asked instead of the
// pair being skipped.
bool CFileProcessor::IsBinaryIdentical(const SFPFilePair& pair) const {
    uint32_t sourceCrc = 0;
    uint32_t targetCrc = 0;
    if (!CTQFile::GetFileCRC(pair.Source.URI.WindowsPath(), sourceCrc) ||
        !CTQFile::GetFileCRC(pair.Target.URI.WindowsPath(), targetCrc) || sourceCrc != targetCrc)
        return false;
    const QFileInfo source(pair.Source.URI.WindowsPath());
    const QFileInfo target(pair.Target.URI.WindowsPath());
    // Different files can share a 32-bit checksum, so the sizes must match too. If either file
    // cannot be found by now, the equal checksums decide alone.
    if (source.exists() && target.exists())
        return source.size() == target.size();
    return true;
}
