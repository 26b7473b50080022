// The folder watch of the folder tree, the FolderWatch dialog and the script manager.
// One inotify instance per monitor is read on the GUI thread, so the pending list needs
// no lock and nothing has to be waited for when the watch stops.
#include "document/FileSystemMonitor.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQFormat.h"
#include "foundation/ShellNotifyEvent.h"
#include "shell/TavoraApp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace SNC = ShellNotifyCode;

namespace {

// Given to each log entry as its source.
constexpr char16_t Source[] = u"FileSystemMonitor";

// Lets a unique_ptr own the directory stream, so that it is closed on every way out of SubFolders,
// also when building a string throws.
struct SDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The folders in the folder, links to folders left out, read from the system by kind: a
// folder of many thousand files costs neither a text nor a look at each of them.
std::vector<QString> SubFolders(const QString& parent) {
    std::vector<QString> found;
    const std::unique_ptr<DIR, SDirCloser> dir(opendir(QFile::encodeName(parent).constData()));
    if (!dir)
        return found;
    // The root already ends with a slash; any other folder gets one, so that names can simply be
    // appended.
    const QString prefix = parent.endsWith(u'/') ? parent : parent + u'/';
    const int fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        unsigned char type = entry->d_type;
        // Some file systems do not fill in d_type, and only their entries need a stat. Not
        // following links keeps a link to a folder out here too.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                type = DT_DIR;
        }
        if (type == DT_DIR && std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            found.push_back(prefix + QFile::decodeName(entry->d_name));
    }
    return found;
}

// DefaultFilter holds all six bits: 0x001 + 0x002 + 0x004 + 0x008 + 0x010 + 0x100 = 0x11F = 287.
enum : uint32_t {
    FileNameChanges = 0x001,
    FolderNameChanges = 0x002,
    AttributeChanges = 0x004,
    SizeChanges = 0x008,
    WriteChanges = 0x010,
    SecurityChanges = 0x100,
};

// The filter bits under which a change of the kind is seen.
uint32_t FilterOf(int code) {
    // One shared bit is enough for OnEvent, so a folder filtered for size alone still sees every
    // UpdateItem. An unknown code gives 0, which no filter matches.
    switch (code) {
    case SNC::Create:
    case SNC::Delete:
    case SNC::RenameItem:
        return FileNameChanges;
    case SNC::MkDir:
    case SNC::RmDir:
    case SNC::RenameFolder:
        return FolderNameChanges;
    case SNC::UpdateItem:
        return SizeChanges | WriteChanges;
    case SNC::Attributes:
        return AttributeChanges | SecurityChanges;
    default:
        return 0;
    }
}

void Log(const QString& text, int level) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, level, __LINE__, Source);
}

// "/a/b" gives "/a" and "/a" gives "/"; "/" itself and a name without a slash give an empty text,
// which ends the climb in RecordOf.
QString ParentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? (slash == 0 && path.size() > 1 ? u"/"_qs : QString()) : path.left(slash);
}

QString WithoutTrailer(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

CFileSystemMonitor::CFileSystemMonitor() {
    m_timer.setSingleShot(false);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { CheckQuiet(); });
}

CFileSystemMonitor::~CFileSystemMonitor() { RemoveAllFolders(); }

uint32_t CFileSystemMonitor::Message() {
    static const uint32_t message = KSWindowMessage::Register(u"TavoraFSMMessage"_qs);
    return message;
}

// The value wraps after about 49.7 days; Deliver works only with unsigned differences, which stay
// right across the wrap.
uint32_t CFileSystemMonitor::Now() const {
    if (m_clock)
        return m_clock();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return uint32_t(clock.elapsed());
}

void CFileSystemMonitor::AddFolder(const QString& path, uint32_t id, bool watchSubTree, uint32_t filter) {
    if (m_running)
        return;
    const QString folder = WithoutTrailer(path);
    // The first entry for a path wins: the identifier and filter of a second one are dropped.
    if (folder.isEmpty() || m_owners.contains(folder))
        return;
    Log(TQFormat(u"Adding folder %s to monitor", folder), 2);
    // The kept answer points into m_folders, which may move its records when it grows.
    m_lastParent.reset();
    m_owners.emplace(folder, m_folders.size());
    m_folders.push_back({folder, id, watchSubTree, filter});
}

bool CFileSystemMonitor::IsFolderWatched(uint32_t id) const {
    return std::any_of(m_folders.begin(), m_folders.end(), [id](const SWatchedFolder& f) { return f.Id == id; });
}

bool CFileSystemMonitor::Start() {
    if (m_running)
        return false;
    if (m_folders.empty())
        return true;
    Log(u"Starting folder watch"_qs, 2);
    m_tree = std::make_unique<CInotifyTree>(CInotifyTree::SSinks{
        [this](int code, const QString& path, const QString& second) { OnEvent(code, path, second); },
        [this] { OnOverflow(); }, [this](int error, const QString& folder) { OnWatchFailed(error, folder); }});
    if (!m_tree->Open()) {
        // errno must be read before any other call can overwrite it.
        OnWatchFailed(errno, m_folders.front().Path);
        m_tree.reset();
        return false;
    }
    for (const SWatchedFolder& folder : m_folders) {
        // A folder that does not exist is passed over without an error. When none can be watched,
        // Start still returns true, but m_running stays false and the timer is not started.
        if (!QFileInfo(folder.Path).isDir())
            continue;
        if (!WatchFolder(folder.Path)) {
            OnWatchFailed(errno, folder.Path);
            continue;
        }
        m_running = true;
        Log(TQFormat(u"Started FSM for %s (%x)", folder.Path, folder.Id), 2);
        if (folder.SubTree)
            WatchTree(folder);
    }
    if (m_running)
        m_timer.start(CheckMs);
    return true;
}

bool CFileSystemMonitor::WatchFolder(const QString& folder) { return m_tree->Watch(folder); }

// Walks the tree with a list of its own instead of recursion, so depth costs no stack. Each folder
// is watched before its sub-folders are listed: one made in between is either found by the listing
// or reported as an event.
void CFileSystemMonitor::WatchTree(const SWatchedFolder& folder) {
    std::vector<QString> pending{folder.Path};
    while (!pending.empty()) {
        const QString parent = std::move(pending.back());
        pending.pop_back();
        for (QString& sub : SubFolders(parent)) {
            if (!WatchFolder(sub)) {
                // Kept in a local because the logging in OnWatchFailed may change errno. After
                // errors other than ENOSPC the folder is still searched, so its sub-folders get
                // their own try.
                const int error = errno;
                OnWatchFailed(error, sub);
                // Past the watch limit every further folder fails alike.
                if (error == ENOSPC)
                    return;
            }
            pending.push_back(std::move(sub));
        }
    }
}

void CFileSystemMonitor::OnWatchFailed(int error, const QString& folder) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(TQFormat(u"FSM failed for %s (Error %lu)", folder, uint32_t(error)), __LINE__, Source);
}

// The nearest watched folder above the path decides alone. With "/a" watched as a tree and "/a/b"
// without its sub-tree, a change of "/a/b/c/x" stops at "/a/b", which is not the direct parent,
// and gives null although "/a" lies above.
CFileSystemMonitor::SWatchedFolder* CFileSystemMonitor::RecordOf(const QString& path, bool folder) {
    // A watched folder itself reports only its own removal or move.
    if (const auto own = folder ? m_owners.find(path) : m_owners.end(); own != m_owners.end())
        return &m_folders[own->second];
    // Changes come in runs from one folder: its answer is kept for the next change.
    const qsizetype slash = path.lastIndexOf(u'/');
    // Entries directly under the root have their slash at 0 and take the long way, since left(0)
    // would not give "/".
    if (m_lastParent && slash > 0 && QStringView(path).left(slash) == m_lastParent->path)
        return m_lastParent->record;
    const QString parent = ParentOf(path);
    SWatchedFolder* holder = nullptr;
    for (QString above = parent; !above.isEmpty(); above = ParentOf(above)) {
        const auto found = m_owners.find(above);
        if (found == m_owners.end())
            continue;
        SWatchedFolder& record = m_folders[found->second];
        holder = record.SubTree || above == parent ? &record : nullptr;
        break;
    }
    // A null answer is kept as well, so a run of changes nobody watches is also cheap.
    m_lastParent = SLastParent{parent, holder};
    return holder;
}

void CFileSystemMonitor::OnEvent(int code, const QString& path, const QString& secondPath) {
    const uint32_t filter = FilterOf(code);
    const bool folder = (filter & FolderNameChanges) != 0;
    // Both paths are looked up, so a move between two watched folders reports both. Within one
    // folder it counts as two changes but queues the identifier once.
    for (const QString* each : {&path, &secondPath}) {
        if (each->isEmpty())
            continue;
        if (SWatchedFolder* record = RecordOf(*each, folder); record && (record->Filter & filter) != 0)
            NoteChange(*record);
    }
}

// No path is known here, so the filters are not asked.
void CFileSystemMonitor::OnOverflow() {
    // The kernel lost changes: any folder may have changed.
    for (SWatchedFolder& folder : m_folders)
        NoteChange(folder);
}

void CFileSystemMonitor::NoteChange(SWatchedFolder& folder) {
    m_changed = true;
    ++m_changesSeen;
    // Only a new key is queued; a further change just renews the time, which restarts the quiet
    // period but keeps the place in the order. Folders added under the same identifier share one
    // entry.
    if (m_lastChange.insert_or_assign(folder.Id, Now()).second)
        m_pending.push_back(folder.Id);
    // The check comes sooner after a change; a burst of changes sets the timer once.
    if (m_running && !m_checkSoon) {
        // Without this flag each change would restart the timer, and a steady stream of them would
        // put the check off without end.
        m_checkSoon = true;
        m_timer.start(CheckAfterChangeMs);
    }
}

// The flag is independent of the pending list: resetting it does not hold back a report to the
// owner.
bool CFileSystemMonitor::HasChanged(bool reset) {
    const bool changed = m_changed;
    if (reset)
        m_changed = false;
    return changed;
}

void CFileSystemMonitor::CheckQuiet() {
    Deliver(false);
    // Clearing the flag lets the next change ask for an early check again; until then the timer
    // goes back to the long interval.
    m_checkSoon = false;
    if (m_running)
        m_timer.start(CheckMs);
}

void CFileSystemMonitor::Deliver(bool all) {
    const uint32_t now = Now();
    std::vector<uint32_t> waiting;
    for (const uint32_t id : m_pending) {
        // With a last change at 4000, a check at 14000 finds 10000 and waits; one at 19000 finds
        // 15000 and reports. Across the wrap, 0x2000 - 0xFFFFF000 is 12288, which also counts as
        // quiet.
        if (!all && now - m_lastChange[id] <= QuietMs) {
            waiting.push_back(id);
            continue;
        }
        // Once erased, the folder's next change queues it anew at the end.
        m_lastChange.erase(id);
        // Without an owner, or with one gone, the identifier is dropped.
        // A change of many folders posts many reports: the line is made only for a log.
        if (m_running && m_owner && KSWindowMessageEvent::Post(m_owner, Message(), 0, intptr_t(id)) &&
            CTavoraApp::GetLogFile())
            Log(TQFormat(u"Triggered FSM event for folder %lu", id), 4);
    }
    m_pending = std::move(waiting);
}

void CFileSystemMonitor::Stop() {
    // Must come before m_running is cleared, because Deliver posts only while running and would
    // otherwise just drop the identifiers.
    Deliver(true);
    m_changed = false;
    if (!m_folders.empty())
        Log(u"Stopping folder watch"_qs, 2);
    m_running = false;
    m_checkSoon = false;
    m_changesSeen = 0;
    m_timer.stop();
    m_tree.reset();
    m_folders.clear();
    m_owners.clear();
    m_lastParent.reset();
    m_pending.clear();
    m_lastChange.clear();
}

// A running watch still posts its pending identifiers through Stop, also from the destructor. The
// rest is for a monitor that never ran, where Start may have left an open tree behind.
void CFileSystemMonitor::RemoveAllFolders() {
    m_changed = false;
    if (m_running)
        Stop();
    m_tree.reset();
    m_folders.clear();
    m_owners.clear();
    m_lastParent.reset();
    m_pending.clear();
    m_lastChange.clear();
}
