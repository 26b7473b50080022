/*
 * Turns changes of the mount table into add and remove codes by comparing two snapshots of drive
 * types. Open takes the first snapshot and arms a notifier; OnChanged reads the table to its end
 * and runs Check, which can also be called directly. The table's text is not parsed, since the
 * drive list comes from the volume functions.
 */
#include "foundation/MountWatch.h"

#include "TQPathFunctions.h"
#include "TQVolumeFunctions.h"
#include "foundation/ShellNotifyEvent.h"

#include <QSocketNotifier>
#include <QStringList>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::map<QString, uint32_t> CurrentDriveTypes() {
    std::map<QString, uint32_t> types;
    QStringList drives;
    GetDriveList(drives);
    for (const QString& drive : drives) {
        // As a folder: the mount point itself, not the volume holding its name.
        QString folder = drive;
        AddTrailingSlash(folder);
        types.emplace(drive, GetDriveTypeOfPath(folder));
    }
    return types;
}

} // namespace

CMountWatch::CMountWatch(Sink sink) : m_sink(std::move(sink)) {}

// Defined where QSocketNotifier is complete. Members go in reverse order, so the notifier ends
// before the descriptor it watches, as in Close.
CMountWatch::~CMountWatch() = default;

void CMountWatch::Open() {
    Close();
    m_driveTypes = CurrentDriveTypes();
    m_fd.Reset(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!m_fd.IsValid())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd.Get(), QSocketNotifier::Exception);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { OnChanged(); });
}

void CMountWatch::Close() {
    m_notifier.reset();
    m_fd.Reset();
    m_driveTypes.clear();
}

void CMountWatch::OnChanged() {
    // The kernel keeps flagging the change until the table is read again.
    char buffer[16 * 1024];
    ::lseek(m_fd.Get(), 0, SEEK_SET);
    while (::read(m_fd.Get(), buffer, sizeof buffer) > 0) {
    }
    Check();
}

void CMountWatch::Check() {
    std::map<QString, uint32_t> now = CurrentDriveTypes();
    // A removed mount is absent from the new snapshot, so its type comes from the old one. This
    // loop walks m_driveTypes itself, so the sink must not call Open, Close or Check.
    for (const auto& [mount, type] : m_driveTypes)
        if (!now.contains(mount))
            m_sink(type == TQDriveType::CdRom ? ShellNotifyCode::MediaRemoved
                                              : ShellNotifyCode::DriveRemoved, mount);
    for (const auto& [mount, type] : now)
        if (!m_driveTypes.contains(mount))
            m_sink(type == TQDriveType::CdRom ? ShellNotifyCode::MediaInserted
                                              : ShellNotifyCode::DriveAdd, mount);
    // A mount whose type alone changed is recorded here without a report.
    m_driveTypes = std::move(now);
}
