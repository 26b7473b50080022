#include "admin/OffLineFileHandler.h"

#include "TQVolumeFunctions.h"
#include "admin/OLFHMediaKey.h"

#include <unordered_map>

namespace {

// The drive of an address, folded so that drives compare without regard to case: the
// mount that holds a local path, else the drive letter or server and share of a stored
// Windows address. An address no mount holds is a drive of its own.
QString DriveOf(const CTQURI& address) {
    const QString drive = address.IsPosixAddress() ? MountPointOf(address.NoProtocol()) : address.Server();
    if (drive.isEmpty())
        return QChar(1) + address.AsString().toCaseFolded();
    return drive.toCaseFolded();
}

// The files of one folder share its texts, so that most tests end at the shared data.
bool SameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool OnSameMedium(const SOLFHItem& a, const SOLFHItem& b) {
    if (SameText(a.MediaSerial, b.MediaSerial) && SameText(a.MediaID, b.MediaID))
        return true;
    return SOLFHMediaKey(a.MediaID, a.MediaSerial).SameMedium(SOLFHMediaKey(b.MediaID, b.MediaSerial));
}

} // namespace

void COffLineFileHandler::DetectMediaChange() {
    m_mediaChangeNeeded = false;
    // Drives are numbered in the order they are met.
    std::unordered_map<QString, size_t> driveNumbers;
    const auto driveOf = [&driveNumbers](const CTQURI& address) {
        return driveNumbers.try_emplace(DriveOf(address), driveNumbers.size()).first->second;
    };
    std::unordered_map<uint32_t, size_t> folderDrives;
    std::vector<const SOLFHItem*> firstOnDrive;
    for (const SOLFHItem& item : m_items) {
        if (!item.MayBeOffline)
            continue;
        size_t drive = 0;
        if (item.CopyAddress.AsString().isEmpty()) {
            auto known = folderDrives.find(item.Folder);
            if (known == folderDrives.end())
                known = folderDrives.emplace(item.Folder, driveOf(item.Address)).first;
            drive = known->second;
        } else {
            drive = driveOf(item.CopyAddress);
        }
        if (drive >= firstOnDrive.size())
            firstOnDrive.resize(drive + 1, nullptr);
        if (!firstOnDrive[drive]) {
            firstOnDrive[drive] = &item;
        } else if (!OnSameMedium(*firstOnDrive[drive], item)) {
            m_mediaChangeNeeded = true;
            return;
        }
    }
}
