// The engine's lifecycle: creating, opening, flushing and closing a database file with
// everything stored in it, under the engine lock.
#include "TQEngine.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQException.h"
#include "TQFileSystem.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQPropDB.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQSelReaders.h"
#include "TQXMPDB.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <ctime>
#include <map>
#include <sys/stat.h>

namespace {
constexpr char16_t Source[] = u"TQEngine";
// AttachStores uses the store's number as the index into this table, so the entries must stand in
// the order of the store numbers. Moving one would attach a store under the name of another.
constexpr const char16_t* StoreNames[CTQEngine::StoreCount] = {
    u"",         u"b4ttqd1",  u"b4ttqd2",  u"b4ttqt3",  u"b4ttqd5", u"b4ttqlt1",
    u"b4ttqlt2", u"b4ttqlt3", u"b4ttqd10", u"b4tset",   u"b4tocc"};
// The header and the thumbnail settings are single records, each kept under this key in a store of
// its own.
constexpr uint32_t RecordKey = 1;
// Stands first in each record CreatePlugInFiles writes; OpenPlugInFiles has to read past it to
// reach the file name.
constexpr uint16_t PlugInPairVersion = 2;

// The comparison ignores case: "album.tqd4" and "ALBUM.TQD4" both pass, "album.jpg" does not.
bool HasDatabaseExtension(const QString& path) {
    QString extension;
    CTQFileSystem::SplitPath(path, nullptr, nullptr, nullptr, &extension);
    return extension.toUpper() == u".TQD4";
}

// A file (not a folder) at the path, found without creating anything.
bool IsFile(const QString& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as a file. A path whose stat
    // fails for whatever reason counts as missing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

// The XMP store is given a bare pointer to the connection, so the connection has to be made before
// it and must outlive it. Methods here take the lock and then call others that take it again, so
// the lock has to be one the same thread can take repeatedly.
CTQEngine::CTQEngine() {
    Lock lock(m_lock);
    m_props = std::make_unique<CTQPropDB>();
    m_db = std::make_unique<CTQSQLite>();
    m_xmp = std::make_unique<CTQXMPDB>(m_db.get());
    m_catalog.SetEngine(this);
    m_templates.SetEngine(this);
    m_header = STQEngineHeader();
}

// Close flushes and closes an open database and gives up the write lock. The stores are then
// closed once more whether or not a database was open, so that none of them still uses the
// connection when it is destroyed. The log must still be valid here, since the last lines are
// written after everything else is gone.
CTQEngine::~CTQEngine() {
    Lock lock(m_lock);
    Info(u"+ ~TQEngine");
    Close();
    for (CTQBlobStore& store : m_stores)
        store.Close();
    // The connection goes last because the XMP store and the property database work on it. An
    // exception must not leave a destructor, so it ends as a log line.
    try {
        m_xmp.reset();
        m_props.reset();
        m_db.reset();
    } catch (...) {
        if (m_log)
            m_log->AddError(u"...", __LINE__, Source);
    }
    Info(u"- ~CTQEngine");
}

void CTQEngine::Info(QStringView text, int level) const {
    if (m_log)
        m_log->AddInformal(text, level);
}

void CTQEngine::Error(uint32_t code, QStringView text, int line) const {
    if (m_log)
        m_log->AddError(code, text, line, Source);
}

void CTQEngine::Throw(uint32_t code, int line) const {
    throw CTQException(code, 0, QString::fromUtf16(Source), line);
}

// Logs a failed step and ends the operation with its code.
void CTQEngine::Check(uint32_t code, QStringView text, int line) const {
    if (code == TQErr::Ok)
        return;
    Error(code, text, line);
    Throw(code, line);
}

// Works only inside a catch block: it rethrows the exception being handled to find out its type,
// and without one the bare throw would end the process. A CTQException keeps its own code, other
// standard exceptions become Framework and anything else Unknown, so public methods can hand back
// a code instead of throwing.
uint32_t CTQEngine::CaughtCode(int line) const {
    try {
        throw;
    } catch (const CTQException& e) {
        if (m_log)
            m_log->AddError(e, line, Source);
        return e.GetCode();
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, line, Source);
        return TQErr::Framework;
    } catch (...) {
        if (m_log)
            m_log->AddError(u"...", line, Source);
        return TQErr::Unknown;
    }
}

// Passes the code through unchanged, so that a method can wrap its whole return expression in it.
uint32_t CTQEngine::FinalLog(uint32_t code, int line) const {
    if (code != TQErr::Ok)
        Error(code, u"", line);
    return code;
}

// Both ends of the range are included. The first store that fails ends the loop with an exception
// from Check, so callers need a try block around this.
void CTQEngine::AttachStores(bool create, int first, int last) {
    for (int store = first; store <= last; ++store)
        Check(CTQSQLite::MapTQERR(m_stores[store].Attach(QString::fromUtf16(StoreNames[store]), create,
                                                        m_db.get())),
              StoreNames[store], __LINE__);
}

// Holds the lock over both halves, so no other thread sees the engine while it works on the hidden
// files. A failed first half has already cleaned up after itself when its code is returned.
uint32_t CTQEngine::Create(const STQCreateInfo& info) {
    Lock lock(m_lock);
    const uint32_t result = BeginCreate(info);
    return result == TQErr::Ok ? FinishCreate() : result;
}

// Builds the new database under a hidden name and leaves the connection open on it. Until
// FinishCreate moves the files, m_build lists what has been built and an existing database under
// the final name stays untouched.
uint32_t CTQEngine::BeginCreate(const STQCreateInfo& info) {
    Lock lock(m_lock);
    Info(u"+ TQEngine::Create");
    m_createInfo = info;
    uint32_t result = TQErr::Ok;
    try {
        // CloseFiles keeps the write lock, unlike Close. If the same database is created again,
        // TakeWriteLock finds the lock already held and no other engine can slip in between.
        CloseFiles();
        // The extension is checked as Open checks it, so that Create never replaces a
        // file Open would refuse (a photo, say).
        if (!HasDatabaseExtension(info.Path))
            return TQCoreErr::WrongFormat;
        // A database another engine writes is not replaced under it; the lock is the
        // final name's throughout the create.
        if (!TakeWriteLock(info.Path, false))
            return TQErr::FileSharing;
        SweepKilledCreate();
        m_catalog.Reset();
        m_header = STQEngineHeader();
        std::memcpy(m_header.Magic, "TQDB", 4);
        m_header.Version = 1024;
        m_thumbInfo = info.ThumbInfo;
        // CreateStores does not write the header. The mark set here makes the flush in
        // FinishCreate's CloseAll store it; without the mark the new database would have no header
        // record to open with.
        SetUpdated();
        // Listed before the file is made, so that a failure halfway through Create still has
        // DropBuild erase what is there.
        m_build.push_back(info.Path);
        Check(CTQSQLite::MapTQERR(m_db->Create(BuildPathOf(info.Path), CTQSQLite::SyncFull)),
              m_db->GetLastErrorMsg(), __LINE__);
        m_db->SetRollbackProc(&CTQEngine::RollbackProc_, this);
        CreateStores();
        result = CreateDatabases();
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    Info(u"- TQEngine::Create");
    if (result != TQErr::Ok) {
        Error(result, u"TQEngine::Create", __LINE__);
        // Closes the connection, erases the hidden files through DropBuild and then gives up the
        // write lock, in that order.
        Close();
    }
    return result;
}

// Needs a successful BeginCreate before it, which it recognises by a list of built files that is
// not empty; otherwise it answers NotOpen. It closes the hidden files, renames them and opens the
// database again under its final name, so the caller ends up with an open engine.
uint32_t CTQEngine::FinishCreate() {
    Lock lock(m_lock);
    if (m_build.empty())
        return TQCoreErr::NotOpen;
    uint32_t result = TQErr::Ok;
    try {
        // The files are complete when their connections close, before they take their
        // names; the plug-ins stay loaded, and only their files close and open again.
        if (IsOpen())
            result = CloseAll(true);
        // Runs only if the last flush and the close succeeded, so a database with a failed write
        // does not take the final name.
        if (result == TQErr::Ok && !MoveBuildIntoPlace())
            result = TQErr::FileCreate;
        // The plug-ins were kept through CloseAll, so they are not loaded a second time;
        // OpenDatabases just opens their files under the new names.
        if (result == TQErr::Ok)
            OpenDatabases(false);
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    if (result != TQErr::Ok) {
        Error(result, u"TQEngine::Create", __LINE__);
        Close();
    }
    return result;
}

// The result lies in the folder of the final file, which rename needs because it cannot move a
// file to another file system.
QString CTQEngine::BuildPathOf(const QString& path) {
    // A short name of its own, hidden, so that the longest database name still leaves
    // room for the files SQLite names after it. The hash does not change between
    // processes, so the next open finds what a killed create left.
    const QFileInfo file(path);
    // Tells apart names that share their first 40 characters. "Album.tqd4" becomes ".Album.tqd4-",
    // eight hex digits and ".new". At most that is 1 + 40 + 1 + 8 + 4 = 54 characters; with 3
    // bytes for each of the 40 in UTF-8 it is 134 bytes, well below the usual limit of 255.
    const QByteArray digest =
        QCryptographicHash::hash(file.fileName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return file.absolutePath() + u"/."_qs + file.fileName().left(40) + u'-' + QString::fromLatin1(digest) +
           u".new"_qs;
}

bool CTQEngine::MoveBuildIntoPlace() {
    // The database comes last: its rename completes the create, and takes the place of the
    // deletion of an existing database that a create used to start with.
    const bool replaces = IsFile(m_createInfo.Path);
    for (const QString& path : m_build) {
        // A plug-in's file is not synced by its own connection: it is forced to disk
        // here, so that a power cut never finds an empty file under the final name.
        const QString built = BuildPathOf(path);
        // The sync has to come before the rename: the other way round, the final name could reach
        // the disk ahead of the file's contents.
        if (!CTQFileSystem::SyncToDisk(built) ||
            ::rename(QFile::encodeName(built).constData(), QFile::encodeName(path).constData()) != 0) {
            if (m_log)
                m_log->AddError(TQFormat(u"Failed to move the new file '%s' into place", path), __LINE__,
                                Source);
            // The list stays as it is, so the Close that follows in FinishCreate erases the files
            // still under their hidden names. For those already renamed there is nothing left to
            // erase.
            return false;
        }
    }
    // An empty list marks the create as complete: a second FinishCreate is refused and DropBuild
    // has nothing to do.
    m_build.clear();
    // The renames are changes to the folder, so the folder is synced as well for them to survive a
    // power cut.
    CTQFileSystem::SyncToDisk(DatabaseFolder());
    if (replaces && m_log)
        m_log->AddError(TQFormat(u"Delete existing database file '%s'", m_createInfo.Path), __LINE__, Source);
    return true;
}

// The file built for the path with the files SQLite keeps beside it.
void CTQEngine::EraseBuilt(const QString& path) {
    const QString built = BuildPathOf(path);
    // The empty suffix stands for the file itself. Removing one that does not exist merely returns
    // false.
    for (const char16_t* suffix : {u"", u"-journal", u"-wal", u"-shm"})
        QFile::remove(built + QString::fromUtf16(suffix));
}

// A create killed before its renames leaves its hidden files. Only this name's own are
// removed, the database's and its plug-ins', and only under the name's write lock, which a
// create holds throughout: none of them is being built.
void CTQEngine::SweepKilledCreate() {
    const QDir folder(DatabaseFolder());
    // The names start with a dot, so they are listed only with the Hidden filter. The second
    // pattern catches the files SQLite keeps beside a build, such as one ending in ".new-wal".
    const QStringList left =
        folder.entryList({u".*.new"_qs, u".*.new-*"_qs}, QDir::Files | QDir::Hidden | QDir::System);
    if (left.isEmpty())
        return;
    QSet<QString> own{QFileInfo(BuildPathOf(m_createInfo.Path)).fileName()};
    // How many plug-ins the killed create had is not known, so every number with up to three
    // digits is tried.
    for (int number = 1; number <= 999; ++number)
        own.insert(QFileInfo(BuildPathOf(DatabaseFolder() + PlugInFileName(number))).fileName());
    for (const QString& name : left) {
        // Cuts the name behind its last ".new", so that ".Album.tqd4-1a2b3c4d.new-wal" is compared
        // as ".Album.tqd4-1a2b3c4d.new". The files beside a build are thus recognised by the build
        // they belong to, and those of other databases in the folder are passed over.
        if (!own.contains(name.left(name.lastIndexOf(u".new"_qs) + 4)))
            continue;
        if (QFile::remove(folder.filePath(name)) && m_log)
            m_log->AddWarning(TQFormat(u"Removed '%s', left by a create that did not complete", name), 1,
                              __LINE__, Source);
    }
}

// Has to run after the connection and the plug-ins' files are closed, as CloseFiles does it.
// Without a create in progress the list is empty and nothing happens.
void CTQEngine::DropBuild() {
    for (const QString& path : m_build)
        EraseBuilt(path);
    m_build.clear();
}

// Attaches the stores OpenDatabases expects, in two ranges with the thumbnail settings written in
// between. Any failure leaves as an exception for BeginCreate to catch.
void CTQEngine::CreateStores() {
    AttachStores(true, StoreHeader, StoreThumbInfo);
    Check(CTQSQLite::MapTQERR(m_stores[StoreThumbInfo].Set(RecordKey, &m_thumbInfo, sizeof m_thumbInfo, true)),
          u"b4ttqd5", __LINE__);
    AttachStores(true, StoreSort1, StoreOCC);
    Check(m_props->Attach(true, m_db.get()), u"Creating property database", __LINE__);
}

uint32_t CTQEngine::CreateDatabases() {
    // Without the template store the database would lack its catalog: refuse it.
    if (!m_templates.Create())
        return TQErr::FileFlush;
    m_catalog.Create();
    Info(u"  Creating XMPDB");
    // A missing XMP store is logged and the create goes on, unlike a missing template store.
    if (const int code = m_xmp->Attach(true, nullptr); code != 0) {
        if (m_log)
            m_log->AddError(TQFormat(u"    Failed to create database with %ld '%s'", code,
                                     m_db->GetLastErrorMsg()),
                            __LINE__, Source);
    } else {
        Info(u"  Creating XMPDB completed");
    }
    // Without a plug-in folder the plug-in store stays empty, so OpenPlugInFiles will find no file
    // for any plug-in.
    if (m_createInfo.PlugInFolder.isEmpty())
        return TQErr::Ok;
    Check(LoadPlugIns(m_createInfo.PlugInFolder, false), u"Loading plug-in modules", __LINE__);
    return CreatePlugInFiles();
}

// For "Album.tqd4" and number 3 this gives "Albummpi003.mpi". SweepKilledCreate builds the same
// names to find leftovers, so both depend on this pattern.
QString CTQEngine::PlugInFileName(int number) const {
    QString name;
    CTQFileSystem::SplitPath(m_createInfo.Path, nullptr, nullptr, &name, nullptr);
    return TQFormat(u"%smpi%03d%s", name, number, QStringLiteral(".mpi"));
}

// Ends in a slash, so that callers can append a file name directly.
QString CTQEngine::DatabaseFolder() const {
    return QFileInfo(m_createInfo.Path).absolutePath() + u'/';
}

// Gives each loaded plug-in a file of its own and a record that links the plug-in's id to the
// file's name. A plug-in that cannot make its file is skipped without a record, and the others go
// on.
uint32_t CTQEngine::CreatePlugInFiles() {
    int number = 0;
    for (const std::unique_ptr<CTQMatchPlugIn>& plugIn : m_plugIns) {
        // The number advances for a failed plug-in too, so it follows the position in the list and
        // gaps are possible: if the second of three fails, the files are 001 and 003.
        const QString name = PlugInFileName(++number);
        const QString path = DatabaseFolder() + name;
        if (!plugIn->CreateDB(BuildPathOf(path))) {
            // The path is not in m_build yet, so DropBuild would miss what the failed attempt
            // left.
            EraseBuilt(path);
            if (m_log)
                m_log->AddError(QStringLiteral("Failed to create database for match plug-in: ") + path, __LINE__, Source);
            continue;
        }
        // Inserted at the front to keep the database last, as MoveBuildIntoPlace needs it: two
        // plug-ins give the order second, first, database.
        m_build.insert(m_build.begin(), path);
        CTQMemFile mem(false, 4096, 4096);
        // The record holds the final name, not the hidden one, since it is read after the rename.
        // OpenPlugInFiles reads the fields in exactly this order, so a change here must be made
        // there too.
        mem << PlugInPairVersion << name << plugIn->InfoType() << plugIn->GetUnqiueID()
            << plugIn->InfoVersion();
        const uint32_t code = CTQSQLite::MapTQERR(m_stores[StorePlugIns].Set(uint32_t(number), mem, true));
        // Ends the create: without its record the plug-in's file could not be found at the next
        // open.
        if (code != TQErr::Ok) {
            Error(code, u"Adding plug-in records", __LINE__);
            return code;
        }
    }
    return TQErr::Ok;
}

// The callback is kept just for the duration of the open and cleared on every way out. On failure
// the engine ends up closed and without the write lock.
uint32_t CTQEngine::Open(const STQCreateInfo& info, Callback callback, uintptr_t data) {
    Lock lock(m_lock);
    Info(u"+ TQEngine::Open");
    // Set before anything else, since the folder, the hidden names and OpenDatabases are all
    // derived from it.
    m_createInfo = info;
    m_callback = callback;
    m_callbackData = data;
    uint32_t result = TQErr::Ok;
    try {
        // Keeps the write lock, so reopening the same database for writing does not let go of it
        // in between.
        CloseFiles();
        if (!HasDatabaseExtension(info.Path)) {
            m_callback = nullptr;
            return TQCoreErr::WrongFormat;
        }
        // The connection would create a missing file: a database that is not there is
        // reported, not made.
        if (!IsFile(info.Path)) {
            Error(TQCoreErr::Sql, info.Path, __LINE__);
            Throw(TQCoreErr::Sql, __LINE__);
        }
        if (!TakeWriteLock(info.Path, info.ReadOnly))
            Throw(TQErr::FileSharing, __LINE__);
        // A reader holds no write lock, so the hidden files it sees may belong to a create that is
        // still running.
        if (!info.ReadOnly)
            SweepKilledCreate();
        OpenDatabases();
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    m_callback = nullptr;
    if (result != TQErr::Ok)
        Close();
    Info(u"- TQEngine::Open");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::Open", __LINE__);
    return result;
}

// Used by Open and by FinishCreate, both of which catch what Check throws and close again. The
// connection comes first because the stores attach to it, and the header is read before
// LoadThumbInfo, which may fall back on it.
void CTQEngine::OpenDatabases(bool loadPlugIns) {
    Check(CTQSQLite::MapTQERR(m_db->Open(m_createInfo.Path, CTQSQLite::SyncFull, m_createInfo.ReadOnly)),
          m_db->GetLastErrorMsg(), __LINE__);
    m_db->SetRollbackProc(&CTQEngine::RollbackProc_, this);
    Info(u"  Loading catalog");
    m_catalog.Reset();
    m_catalog.Open();
    Info(u"  Done.");
    AttachStores(false, StoreHeader, StoreOCC);
    // A short stored header is read over a zeroed one, never over the last database's.
    m_header = STQEngineHeader();
    Check(CTQSQLite::MapTQERR(m_stores[StoreHeader].Get(RecordKey, &m_header, sizeof m_header)), u"",
          __LINE__);
    LoadThumbInfo();
    Info(u"  Opening properties database");
    Check(m_props->Attach(false, m_db.get()), u"Opening property database", __LINE__);
    Info(u"  Done");
    Info(u"  Opening XMP database");
    // As in a create, a failing XMP database is logged and does not stop the open.
    if (const int code = m_xmp->Attach(false, nullptr); code != 0 && m_log)
        m_log->AddError(TQFormat(u"    Failed to open database with %ld '%s'", code, m_db->GetLastErrorMsg()),
                        __LINE__, Source);
    Info(u"  Done");
    Info(u"  Opening selection templates database");
    if (!m_templates.Open()) {
        Error(TQErr::Error, u"Opening selection templates database", __LINE__);
        return;
    }
    Info(u"  Done");
    if (loadPlugIns) {
        Info(u"  Loading plug-in modules");
        Check(LoadPlugIns(m_createInfo.PlugInFolder, true), u"Loading plug-in modules", __LINE__);
    }
    OpenPlugInFiles();
}

// Takes the settings from their own record if it is usable, from fixed values if the record is
// damaged, and from the header if there is no record. The last two results are written back, so
// the next open finds a usable record.
void CTQEngine::LoadThumbInfo() {
    CTQBlobStore& store = m_stores[StoreThumbInfo];
    if (store.HasOid(RecordKey)) {
        const uint32_t code = CTQSQLite::MapTQERR(store.Get(RecordKey, &m_thumbInfo, sizeof m_thumbInfo));
        if (code == TQErr::Ok && m_thumbInfo.MaxWidth != 0 && m_thumbInfo.MaxHeight != 0)
            return;
        Error(code, u"", __LINE__);
        // Reached when the record could not be read or has a side of zero, which would leave no
        // room for a thumbnail.
        m_thumbInfo.Kind = 0;
        m_thumbInfo.MaxWidth = 200;
        m_thumbInfo.MaxHeight = 200;
        m_thumbInfo.BitsPerPixel = 24;
        m_thumbInfo.Quality = 75;
    } else {
        // Copied by value: the fields of the packed header are not aligned.
        const STQThumbInfo old = m_header.ThumbInfo;
        const uint32_t width = old.MaxWidth;
        const uint32_t height = old.MaxHeight;
        m_thumbInfo.Kind = old.Kind;
        // Sides below 80 are raised: a header with 64 x 160 gives 80 x 160, and one with zeros
        // gives 80 x 80.
        m_thumbInfo.MaxWidth = std::max<uint32_t>(width, 80);
        m_thumbInfo.MaxHeight = std::max<uint32_t>(height, 80);
        m_thumbInfo.BitsPerPixel = old.BitsPerPixel;
        m_thumbInfo.Quality = old.Quality;
    }
    m_thumbInfo.Flags = STQThumbInfoNew::FlagUseEmbeddedPreview;
    store.Set(RecordKey, &m_thumbInfo, sizeof m_thumbInfo, true);
}

// Matches files to plug-ins by id and not by number, because the plug-ins may be loaded in another
// order than when the database was created.
void CTQEngine::OpenPlugInFiles() {
    CTQBlobStore& store = m_stores[StorePlugIns];
    std::vector<uint32_t> keys;
    Check(CTQSQLite::MapTQERR(store.GetOids(keys)), u"Loading plug-in id pairs", __LINE__);
    std::map<QString, QString> files;
    for (uint32_t key : keys) {
        CTQMemFile mem(false, 4096, 4096);
        Check(CTQSQLite::MapTQERR(store.Get(key, mem)), u"Loading plug-in id pairs (2)", __LINE__);
        uint16_t version = 0;
        QString name;
        int32_t type = 0;
        QString id;
        // The fifth field written, the plug-in's info version, is not needed here and stays
        // unread.
        mem >> version >> name >> type >> id;
        // If two records carry the same id, the one read later wins.
        files[id] = name;
    }
    for (const std::unique_ptr<CTQMatchPlugIn>& plugIn : m_plugIns) {
        auto file = files.find(plugIn->GetUnqiueID());
        if (file == files.end())
            continue;
        // A failure is logged and does not end the open; a plug-in left without its file is
        // released below.
        if (!plugIn->OpenDB(DatabaseFolder() + file->second, m_createInfo.ReadOnly) && m_log) {
            m_log->AddError(QStringLiteral("Failed to open database for match plug-in: ") + file->second, __LINE__, Source);
            m_log->AddError(TQCoreErr::PlugInDB, __LINE__, Source);
        }
    }
    // A plug-in without its file cannot match: it is shut down and released.
    std::erase_if(m_plugIns, [](const std::unique_ptr<CTQMatchPlugIn>& plugIn) {
        if (plugIn->HasDB())
            return false;
        // Must happen before returning true, because erase_if then destroys the plug-in.
        plugIn->Shutdown();
        return true;
    });
}

uint32_t CTQEngine::ReOpen() {
    Lock lock(m_lock);
    // Open assigns m_createInfo from its argument, so it is given a copy and not the member
    // itself.
    const STQCreateInfo info = m_createInfo;
    return Open(info, m_callback, m_callbackData);
}

// Refuses only if another holder has the lock. A read-only open drops a lock held from before, so
// that others can write.
bool CTQEngine::TakeWriteLock(const QString& path, bool readOnly) {
    if (readOnly) {
        m_writeLock.Release();
        return true;
    }
    switch (m_writeLock.Take(path)) {
    case CTQDatabaseLock::Taken:
        return true;
    case CTQDatabaseLock::HeldElsewhere:
        Error(TQErr::FileSharing, TQFormat(u"The database '%s' is open for writing elsewhere", path), __LINE__);
        return false;
    case CTQDatabaseLock::NoLockFile:
        break;
    }
    // The lock file could not be opened or locked, as in a folder without write permission. The
    // operation goes on without a lock and leaves a warning.
    if (m_log)
        m_log->AddWarning(TQFormat(u"No lock file beside the database '%s'", path), 1, __LINE__, Source);
    return true;
}

// The lock is given up after the files are closed, so that the last flush is on disk before
// another engine may write.
uint32_t CTQEngine::Close() {
    Lock lock(m_lock);
    const uint32_t result = CloseFiles();
    m_writeLock.Release();
    return result;
}

// Turns exceptions into a code, so that Create, Open and the destructor can call it freely. With
// nothing open it still drops an unfinished build.
uint32_t CTQEngine::CloseFiles() {
    Info(u"+ TQEngine::Close");
    uint32_t result = TQErr::Ok;
    try {
        if (IsOpen())
            result = CloseAll();
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    // A create that did not complete leaves nothing behind.
    DropBuild();
    Info(u"Done");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::Close", __LINE__);
    return result;
}

// Everything that holds a compiled statement closes before the connection, which refuses
// to close under one.
uint32_t CTQEngine::CloseAll(bool keepPlugIns) {
    // Comes first, while the stores and the connection are still open to take the changes. Its
    // code is kept, and the closing goes on even if it failed.
    const uint32_t flushed = Flush();
    m_selReaders.reset();
    for (CTQBlobStore& store : m_stores)
        store.Close();
    Info(u"    Main Database closed");
    m_catalog.Close();
    Info(u"    Catalog Database closed");
    if (const uint32_t code = m_props->Close(); code != TQErr::Ok)
        Error(code, u"Closing Property Database", __LINE__);
    Info(u"    Property Database closed");
    m_stores[StoreThumbs].Close();
    Info(u"    Thumbnail Database closed");
    m_xmp->Close();
    Info(u"  XMP database closed");
    for (int store : {StoreSort1, StoreSort2, StoreSort3})
        m_stores[store].Close();
    Info(u"    Sort Database closed");
    if (m_templates.Clear() != TQErr::Ok)
        Error(TQErr::Error, u"Closing Selection Template Store", __LINE__);
    Info(u"    Selection Template Store closed");
    // FinishCreate reopens right after this, so it has only the plug-ins' files closed and keeps
    // the plug-ins loaded.
    if (keepPlugIns) {
        for (const std::unique_ptr<CTQMatchPlugIn>& plugIn : m_plugIns)
            plugIn->CloseDB();
    } else if (const uint32_t code = FreePlugIns(); code != TQErr::Ok) {
        Error(code, u"Unloading plug-in modules", __LINE__);
    }
    Info(u"    Plug-in modules unloaded");
    const uint32_t result = CTQSQLite::MapTQERR(m_db->Close());
    if (result != TQErr::Ok)
        Error(result, m_db->GetLastErrorMsg(), __LINE__);
    Info(u"    Database closed");
    ClearThumbSizes();
    // A change that could not be written is reported, not lost silently.
    return result != TQErr::Ok ? result : flushed;
}

// Writes the catalog's pending changes first, then the header and the selection templates if
// something was marked by SetUpdated. An exception from the catalog skips the rest and leaves the
// mark set.
uint32_t CTQEngine::Flush() {
    Lock lock(m_lock);
    Info(u"+ TQEngine::Flush");
    uint32_t result = TQErr::Ok;
    try {
        Info(u"Flushing catalog to disk");
        m_catalog.Flush();
        Info(u"Done");
        if (Mutable() && m_modified) {
            Info(u"Flushing core info");
            // The header is stored as one block, with the time of the last update and the
            // application's data in it.
            result = CTQSQLite::MapTQERR(m_stores[StoreHeader].Set(RecordKey, &m_header, sizeof m_header, true));
            if (result != TQErr::Ok)
                Error(result, u"Flushing core info", __LINE__);
            Info(u"Flushing selection storage");
            // A failure here is logged but does not change the result.
            if (!m_templates.Flush())
                Error(TQErr::Error, u"Flushing selection storage", __LINE__);
        }
        // A header that could not be written stays marked, so that the next flush tries
        // again and Close reports it.
        if (result == TQErr::Ok)
            m_modified = false;
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    Info(u"- TQEngine::Flush");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::Flush", __LINE__);
    return result;
}

bool CTQEngine::IsOpen() const {
    Lock lock(m_lock);
    return m_db && m_db->IsOpen();
}

bool CTQEngine::IsReadOnly() const {
    Lock lock(m_lock);
    return m_db && m_db->IsReadOnly();
}

// False also after the catalog could not be read back following a rollback: what is in memory may
// then differ from the stores and must not be written over them.
bool CTQEngine::Mutable() const {
    Lock lock(m_lock);
    return IsOpen() && !IsReadOnly() && !m_catalog.ReloadFailed();
}

bool CTQEngine::IsModified() const {
    Lock lock(m_lock);
    return m_modified;
}

// Changes the header in memory; Flush brings it to the database.
void CTQEngine::SetUpdated() {
    Lock lock(m_lock);
    m_modified = true;
    m_header.LastUpdate = int32_t(std::time(nullptr));
}

int64_t CTQEngine::LastUpdate() const {
    Lock lock(m_lock);
    return m_header.LastUpdate;
}

int64_t CTQEngine::LastPersistantSelectionUpdate() const {
    Lock lock(m_lock);
    return m_catalog.LastPersSelUpdate();
}

// The lock covers fetching the reference, not what the caller then does with the catalog.
CTQCatalog& CTQEngine::Catalog() {
    Lock lock(m_lock);
    return m_catalog;
}

const CTQCatalog& CTQEngine::Catalog() const {
    Lock lock(m_lock);
    return m_catalog;
}

CQDLLogfile* CTQEngine::LogFile() const {
    Lock lock(m_lock);
    return m_log;
}

// The engine keeps the bare pointer and hands it to the connection and the property database. The
// log must stay valid until it is replaced or the engine is destroyed, as the destructor still
// writes to it.
uint32_t CTQEngine::SetLogFile(CQDLLogfile* log) {
    Lock lock(m_lock);
    m_log = log;
    m_db->SetLogFile(log);
    m_props->SetLogfile(log);
    return TQErr::Ok;
}

// The list itself is handed out, not a copy. Closing the database releases the plug-ins, so
// pointers taken from it do not outlast a close.
std::vector<std::unique_ptr<CTQMatchPlugIn>>& CTQEngine::GetMatchPlugIns() {
    Lock lock(m_lock);
    return m_plugIns;
}

// Points into the header in memory. Writing through it does not mark the engine as modified, which
// SetAppData does.
unsigned char* CTQEngine::GetAppData() {
    Lock lock(m_lock);
    return m_header.AppData;
}

void CTQEngine::SetAppData(const void* data, uint32_t length) {
    Lock lock(m_lock);
    SetUpdated();
    // Longer data is cut to the size of the field; shorter data leaves the bytes behind it as they
    // were.
    std::memcpy(m_header.AppData, data, std::min<uint32_t>(length, sizeof m_header.AppData));
}

// An exception from the callback is logged and goes no further, so a failing progress display
// cannot abort the open.
void CTQEngine::Notify(ECBMessage message, uint32_t first, uint32_t second, const QString* text) {
    if (!m_callback)
        return;
    try {
        m_callback(message, m_callbackData, first, second, text);
    } catch (...) {
        CaughtCode(__LINE__);
    }
}

// A static function that can serve as a plain callback: data carries the engine's address.
// Progress messages are passed on, others are dropped.
void CTQEngine::BlobDBCallback_(uint32_t message, uint32_t first, uint32_t second, uintptr_t data,
                                const QString*) {
    constexpr uint32_t BlobDBProgress = 4;
    if (message == BlobDBProgress && data)
        reinterpret_cast<CTQEngine*>(data)->Notify(CBProgress, first, second, nullptr);
}

// Exceptions come back as codes too, so the caller has one result to test.
uint32_t CTQEngine::GetShapeData(uint32_t file, STQDBRec_3& record) {
    Lock lock(m_lock);
    // A shorter stored record must not leave bytes of the record read before.
    record = STQDBRec_3();
    try {
        return CTQSQLite::MapTQERR(m_stores[StoreShape].Get(file, &record, sizeof record));
    } catch (...) {
        return CaughtCode(__LINE__);
    }
}
