// A removable medium that shows under another mount point than the one its folders were
// recorded under: the folder's records follow it when the user agrees.
#include "document/TavoraDoc.h"

#include "TQException.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQVolumeFunctions.h"
#include "TQVolumeProvider.h"
#include "document/TavoraDocText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <set>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t FolderTreeChanged = 10020;
constexpr uint32_t ErrorHelpId = 19;
constexpr int32_t ScanningTextId = 40;
constexpr int32_t IdleTextId = 57345;
constexpr uint32_t MovedMediumId = 11055;

struct SMovedMedium {
    QString oldDrive;
    QString newDrive;
    QString newAddress;
};

bool IsRemovableType(uint32_t type) {
    return type == TQDriveType::Removable || type == TQDriveType::CdRom;
}

// A folder whose address names a drive letter was recorded on Windows.
bool IsLetterAddress(const QString& path) {
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

// The whole file systems of removable and optical media, each device once (a device
// mounted twice is looked at where the kernel lists it first).
std::vector<QString> RemovableMounts() {
    QStringList drives;
    GetDriveList(drives);
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::vector<QString> mounts;
    const auto table = CTQVolumeProvider::Current()->Mounts();
    for (const QString& drive : drives) {
        const auto mount = std::find_if(table->begin(), table->end(),
                                        [&](const STQMount& m) { return m.mountPoint == drive; });
        if (mount == table->end() || !seen.insert({mount->major, mount->minor}).second)
            continue;
        // The mount point as a folder: its last name is not a file name.
        if (IsRemovableType(GetDriveTypeOfPath(drive.endsWith(u'/') ? drive : drive + u'/')))
            mounts.push_back(drive);
    }
    return mounts;
}

bool SameMedium(const QString& mountPoint, const CTQFolder& folder) {
    SVolumeInfo info;
    return GetVolumeInfo(mountPoint, info) &&
           info.volumeLabel.toUpper() == folder.MediaID().toUpper() &&
           TQFormat(u"%lu", info.serialNumber) == folder.MediaSerial().toUpper();
}

// Where a folder recorded under an unknown mount point lies on the medium now mounted at
// mountPoint: the longest tail of its path that is a folder there. The medium's own root
// answers only for a folder whose parent is not on the same medium, so that a folder
// deleted from the medium is not taken for the medium itself.
bool RelocatePosix(const QString& path, const QString& mountPoint, bool mayBeRoot, SMovedMedium& found) {
    const QString base = mountPoint == u"/" ? QString() : mountPoint;
    for (qsizetype cut = 0; cut >= 0 && cut < path.size(); cut = path.indexOf(u'/', cut + 1)) {
        const QString tail = path.mid(cut);
        if (tail.size() > 1 && QFileInfo(base + tail).isDir()) {
            found = {path.left(cut), mountPoint, base + tail};
            return found.oldDrive != mountPoint;
        }
    }
    if (!mayBeRoot)
        return false;
    found = {path, mountPoint, mountPoint};
    return path != mountPoint;
}

// An address recorded on Windows keeps its folders below the drive's root.
void RelocateLetter(const QString& path, const QString& mountPoint, SMovedMedium& found) {
    QString rest = path.mid(2);
    rest.replace(u'\\', u'/');
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    const QString base = mountPoint == u"/" ? QString() : mountPoint;
    found = {path.left(2), mountPoint, rest == u"/" ? mountPoint : base + rest};
}

bool ParentOnSameMedium(const CTQWinEngine& engine, const CTQFolder& folder) {
    CTQFolder parent;
    return folder.ParentFolder() != 0 && engine.GetFolder(folder.ParentFolder(), parent) == Success &&
           parent.MediaID() == folder.MediaID() && parent.MediaSerial() == folder.MediaSerial();
}

// The first removable or optical mount holding the folder's medium, other than where the
// folder was recorded. Linux forgets a medium's mount point once it is gone, so a folder
// counts as recorded on a removable medium when its record says it may go off line (its
// old mount point now lies on whatever file system holds that path).
bool FindMovedMedium(const CTQWinEngine& engine, const CTQFolder& folder, SMovedMedium& found) {
    const QString path = folder.URI().WindowsPath();
    const bool letter = IsLetterAddress(path);
    if (letter && (path.startsWith(u"A:", Qt::CaseInsensitive) || path.startsWith(u"B:", Qt::CaseInsensitive)))
        return false;
    if (!folder.MayBeOffline() && !IsRemovableType(engine.FileSys().GetDriveTypeW(folder.URI())))
        return false;
    const bool mayBeRoot = !ParentOnSameMedium(engine, folder);
    for (const QString& mountPoint : RemovableMounts()) {
        if (!SameMedium(mountPoint, folder))
            continue;
        if (letter) {
            RelocateLetter(path, mountPoint, found);
            return true;
        }
        if (RelocatePosix(QDir::cleanPath(path), mountPoint, mayBeRoot, found))
            return true;
    }
    return false;
}

} // namespace

void CTavoraDoc::CheckMovedMedium(uint32_t folderOid) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        if (folderOid == 0 || !m_WinEngine.IsMutable() ||
            m_WinEngine.FileSys().IsFolderOnline(folderOid) == Success)
            return;
        SetStatusText(ScanningTextId);
        SetBusy(true);
        const auto idle = qScopeGuard([this] {
            SetBusy(false);
            SetStatusText(IdleTextId);
        });
        CTQFolder folder;
        SMovedMedium found;
        if (m_WinEngine.GetFolder(folderOid, folder) != Success || !FindMovedMedium(m_WinEngine, folder, found))
            return;
        m_WinEngine.FileSys().ClearCache();
        const QString text = TQFormat(TavoraDocText::String(MovedMediumId), folder.MediaID(),
                                      folder.MediaSerialWindows(), found.oldDrive, found.newDrive);
        if (TQMessageBox::Show(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        const uint32_t code = m_WinEngine.RenameFolder(folderOid, CTQURI(found.newAddress, true));
        if (code == FolderTreeChanged)
            ReloadFolderTree();
        else if (code != Success)
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
    } catch (const CTQException& e) {
        TavoraDocText::Error(TQFormat(u"CheckMovedMedium: %s", CTQWinEngine::GetErrorMessage(e.GetCode())),
                             __LINE__);
    } catch (...) {
        LogFailure(u"..."_qs, __LINE__, false);
    }
}

