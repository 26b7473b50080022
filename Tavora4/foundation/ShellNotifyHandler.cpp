// The change receiver of an open database. Everything runs on the GUI thread: inotify
// and the mount table are read through socket notifiers there, so the look-ups and the
// queue need no lock.
#include "foundation/ShellNotifyHandler.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"

#include <QScopeGuard>
#include <algorithm>
#include <cerrno>

namespace SNC = ShellNotifyCode;

namespace {

// Which paths of an event carry meaning, and whether they name folders.
struct SShape {
    int paths = 0;
    bool folder = false;
};

SShape ShapeOf(int code) {
    switch (code) {
    case SNC::RenameItem:
        return {2, false};
    case SNC::MkDir:
    case SNC::UpdateDir:
        return {1, true};
    case SNC::RmDir:
    case SNC::RenameFolder:
        return {2, true};
    case SNC::Create:
    case SNC::Delete:
    case SNC::MediaInserted:
    case SNC::MediaRemoved:
    case SNC::DriveRemoved:
    case SNC::DriveAdd:
    case SNC::NetUnshare:
    case SNC::Attributes:
    case SNC::UpdateItem:
    case SNC::ServerDisconnect:
    case SNC::DriveAddGui:
    case SNC::FreeSpace:
        return {1, false};
    default:
        return {};
    }
}

// Two folder updates are one when they name the same path; the document's own updates
// have no path, so for them the folder decides (else an update of one folder would
// swallow that of another, which would never be rescanned).
bool SameFolderUpdate(const SShellNotifyEvent& a, const SShellNotifyEvent& b) {
    if (a.path != b.path)
        return false;
    return !a.path.isEmpty() || (a.folder == b.folder && a.folderOid == b.folderOid);
}

constexpr char16_t Source[] = u"ShellNotifyHandler";

// The codes the document acts on that a rescan of their folders stands in for.
bool FolderUpdateStandsIn(int code) {
    return code == SNC::RenameItem || code == SNC::Create || code == SNC::Delete || code == SNC::UpdateItem;
}

SShellNotifyEvent UpdateOf(QString folder, uint32_t folderOid) {
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    SShellNotifyEvent update;
    update.event = SNC::UpdateDir;
    update.path = folder;
    update.folder = folder;
    update.folderOid = folderOid;
    return update;
}

} // namespace

CShellNotifyHandler::CShellNotifyHandler()
    : m_tree({[this](int code, const QString& path, const QString& second) {
                  OnShellNotify(code, path, second);
              },
              [this] { OnOverflow(); },
              [this](int error, const QString& folder) { OnWatchFailed(error, folder); }}),
      m_mounts([this](int code, const QString& mountPoint) { OnShellNotify(code, mountPoint, {}); }) {}

CShellNotifyHandler::~CShellNotifyHandler() { Stop(); }

uint32_t CShellNotifyHandler::NotifyMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TavoraShellNotifyRegMsg"_qs);
    return message;
}

bool CShellNotifyHandler::Start(QObject* window, CTQWinEngine* engine, int mask) {
    Stop();
    m_mask = mask ? mask : DefaultMask;
    m_window = window;
    m_engine = engine;
    if (!m_tree.Open())
        return false;
    m_mounts.Open();
    if (m_engine)
        WatchDatabaseFolders();
    m_started = true;
    return true;
}

void CShellNotifyHandler::Stop() {
    m_tree.Close();
    m_mounts.Close();
    m_started = false;
}

QStringList CShellNotifyHandler::LocalPaths(const std::vector<uint32_t>& ids) const {
    QStringList paths;
    CTQFolder folder;
    for (const uint32_t id : ids) {
        if (m_engine->GetFolder(id, folder) != TQErr::Ok || !folder.URI().IsPosixAddress())
            continue;
        QString path = folder.URI().NoProtocol();
        RemoveTrailingSlash(path);
        paths.push_back(path);
    }
    return paths;
}

void CShellNotifyHandler::WatchDatabaseFolders() {
    std::vector<uint32_t> ids;
    m_engine->GetFolders(ids);
    for (const QString& path : LocalPaths(ids)) {
        // A folder that is not on disk now has nothing to report.
        if (!m_tree.Watch(path) && errno != ENOENT && errno != ENOTDIR)
            OnWatchFailed(errno, path);
    }
}

void CShellNotifyHandler::OnWatchFailed(int error, const QString& folder) {
    // The watch limit is per user; once reached, every further folder fails alike.
    if (error != ENOSPC || m_warnedNoSpace)
        return;
    m_warnedNoSpace = true;
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddWarning(u"The limit of watched folders is reached: changes in "_qs + folder +
                            u" and further folders are not seen"_qs,
                        1, __LINE__, Source);
}

void CShellNotifyHandler::OnOverflow() {
    if (!m_engine)
        return;
    std::vector<uint32_t> ids;
    m_engine->GetRootFolders(ids);
    for (const QString& path : LocalPaths(ids))
        OnShellNotify(SNC::UpdateDir, path, {});
}

uint32_t CShellNotifyHandler::LookupFolder(const QString& folder) const {
    if (!m_engine || folder.isEmpty())
        return 0;
    const CTQURI uri(folder, true);
    QString label, serial;
    if (!m_engine->FileSys().GetFolderMediaInfo(uri, label, serial))
        return 0;
    return m_engine->LookupFolder(uri, label, serial);
}

void CShellNotifyHandler::Describe(const QString& path, bool folderEvent, QString& fileName,
                                   QString& folder, uint32_t& folderOid, uint32_t& fileOid,
                                   const SShellNotifyEvent* first) const {
    if (path.isEmpty())
        return;
    if (folderEvent) {
        folder = path;
    } else {
        const qsizetype slash = path.lastIndexOf(u'/');
        folder = path.left(slash + 1);
        fileName = path.mid(slash + 1);
    }
    folderOid = first && first->folder == folder ? first->folderOid : LookupFolder(folder);
    if (m_engine && folderOid && !folderEvent)
        fileOid = m_engine->LookupFile(fileName, folderOid);
}

void CShellNotifyHandler::OnShellNotify(int code, const QString& path, const QString& secondPath) {
    if ((code & m_mask) == 0 || code == SNC::UpdateImage)
        return;
    const SShape shape = ShapeOf(code);
    SShellNotifyEvent e;
    e.event = code;
    if (shape.paths >= 1)
        e.path = path;
    if (shape.paths == 2)
        e.secondPath = secondPath;
    Describe(e.path, shape.folder, e.fileName, e.folder, e.folderOid, e.fileOid, nullptr);
    Describe(e.secondPath, shape.folder, e.secondFileName, e.secondFolder, e.secondFolderOid,
             e.secondFileOid, &e);
    // A new folder belongs to its parent, unless that is the root of its volume.
    if (code == SNC::MkDir && !e.path.isEmpty()) {
        const QString parent = e.path.left(std::max<qsizetype>(1, e.path.lastIndexOf(u'/')));
        if (MountPointOf(parent) != parent)
            e.folderOid = LookupFolder(parent);
    }
    AddEvent(e);
}

void CShellNotifyHandler::Track(const SShellNotifyEvent& event, int delta) {
    if (event.event != SNC::Delete && event.event != SNC::UpdateDir)
        return;
    auto& counts = event.event == SNC::Delete ? m_deletes : m_folderUpdates;
    if ((counts[event.path] += delta) == 0)
        counts.erase(event.path);
}

bool CShellNotifyHandler::MayMerge(const SShellNotifyEvent& event) const {
    if (event.event == SNC::Create)
        return m_deletes.contains(event.path);
    return event.event == SNC::UpdateDir && m_folderUpdates.contains(event.path);
}

std::deque<SShellNotifyEvent>::iterator CShellNotifyHandler::Erase(
    std::deque<SShellNotifyEvent>::iterator at) {
    Track(*at, -1);
    return m_queue.erase(at);
}

void CShellNotifyHandler::ClearEvents() {
    m_queue.clear();
    m_deletes.clear();
    m_folderUpdates.clear();
}

// A full queue loses no change the document acts on: the oldest event that a folder
// update can stand in for becomes the update of its folders (merged with any queued
// one), events the document ignores go first, and a queue of nothing but distinct folder
// updates and folder renames gives way to updates of the root folders.
void CShellNotifyHandler::MakeRoom() {
    while (m_queue.size() >= QueueLimit) {
        const auto oldest = std::find_if(m_queue.begin(), m_queue.end(), [](const SShellNotifyEvent& e) {
            return e.event != SNC::UpdateDir && e.event != SNC::RenameFolder;
        });
        if (oldest == m_queue.end()) {
            Overflow();
            continue;
        }
        const SShellNotifyEvent dropped = *oldest;
        Erase(oldest);
        if (!FolderUpdateStandsIn(dropped.event))
            continue;
        if (dropped.folderOid != 0)
            Queue(UpdateOf(dropped.folder, dropped.folderOid));
        if (dropped.secondFolderOid != 0 && dropped.secondFolderOid != dropped.folderOid)
            Queue(UpdateOf(dropped.secondFolder, dropped.secondFolderOid));
    }
}

void CShellNotifyHandler::Overflow() {
    for (auto it = m_queue.begin(); it != m_queue.end();)
        it = it->event == SNC::UpdateDir ? Erase(it) : std::next(it);
    if (m_queue.size() >= QueueLimit) {
        // Nothing but folder renames: the oldest goes.
        Erase(m_queue.begin());
        return;
    }
    m_overflowing = true;
    const auto done = qScopeGuard([this] { m_overflowing = false; });
    OnOverflow();
}

void CShellNotifyHandler::AddEvent(const SShellNotifyEvent& event) {
    if (!m_overflowing)
        MakeRoom();
    else if (m_queue.size() >= QueueLimit)
        Erase(m_queue.begin()); // more roots than the queue holds
    Queue(event);
    if (m_window)
        KSWindowMessageEvent::Send(m_window, NotifyMessage(), 0,
                                   reinterpret_cast<intptr_t>(&event));
}

void CShellNotifyHandler::Queue(const SShellNotifyEvent& event) {
    SShellNotifyEvent e = event;
    // A delete and a create of one path (a program replacing a file) are one update.
    // Only the oldest match changes e, after which nothing matches it; so one walk
    // finds every match.
    if (MayMerge(e)) {
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (e.event == SNC::Create && it->event == SNC::Delete && it->path == e.path) {
                it = Erase(it);
                e.event = SNC::UpdateItem;
            } else if (e.event == SNC::UpdateDir && it->event == SNC::UpdateDir &&
                       SameFolderUpdate(*it, e)) {
                it = Erase(it);
            } else {
                ++it;
            }
        }
    }
    Track(e, 1);
    m_queue.push_back(std::move(e));
}

void CShellNotifyHandler::GetPendingEvents(std::vector<SShellNotifyEvent>& events) const {
    events.assign(m_queue.begin(), m_queue.end());
}

void CShellNotifyHandler::TakePendingEvents(std::vector<SShellNotifyEvent>& events) {
    GetPendingEvents(events);
    ClearEvents();
}
