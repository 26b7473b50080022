/*
 * Finds the folders, title and program file of the application and holds the process-wide log
 * pointer. The data folder is looked for in steps: the user's application data, then a titled
 * folder under the documents or the program folder, then that base folder itself. The search may
 * create folders and copy files, so even a plain query can change the disk. Every data folder path
 * returned ends in a slash, which callers here rely on when they append names or cut the slash
 * off.
 */
#include "shell/TavoraApp.h"

#include "QDLLogfile.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQPathFunctions.h"
#include "TQProfile.h"
#include "TQSpecialFolders.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>

namespace {

constexpr uint32_t AppTitleId = 57344;
constexpr char16_t Source[] = u"TavoraApp";

// The user's files that earlier versions kept in the documents folder.
constexpr const char16_t* TakenOverFiles[] = {
    u"Tavora4.tqv", u"TavoraWorkspaces4.tqw", u"tqiptctmpl4.dat", u"tqiptcusr.dat", u"tqraw.cfg",
};

// Atomic, so that one thread can set the log while others fetch it. The pointer is only borrowed:
// nothing here deletes the log, and whoever set it must clear it before the log goes away.
std::atomic<CQDLLogfile*> g_log{nullptr};

// A static inside a function is made at first use, so the path can be set or read even during the
// start of other static objects.
QString& ProgramFile() {
    static QString file;
    return file;
}

QString WithSlash(QString folder) {
    AddTrailingSlash(folder);
    return folder;
}

QString SpecialFolder(int csidl) {
    QString path;
    GetSpecialFolderPath(nullptr, csidl, path);
    return path;
}

// The per-user folder when it exists or can be made; empty otherwise. A folder made here
// receives the user's files from the documents folder's title folder.
QString MakeUserDataFolder(const QString& dataHome) {
    const QString maker = WithSlash(dataHome) + QString::fromUtf16(CTavoraApp::MakerFolder);
    const QString candidate = maker + u'/' + QString::fromUtf16(CTavoraApp::ProductFolder);
    // An existing folder ends the work here, so the old files are taken over only by the call that
    // creates the folder. A file the user deletes later is not brought back.
    if (FolderExists(candidate))
        return candidate + u'/';
    // A fresh user may not have the data folder itself yet.
    QDir().mkpath(candidate);
    if (!FolderExists(candidate))
        return QString();
    const QString documents = SpecialFolder(TQCsidl::Personal);
    if (documents.isEmpty())
        return QString();
    const QString oldFolder = WithSlash(documents) + CTavoraApp::GetAppTitle() + u'/';
    for (const char16_t* name : TakenOverFiles) {
        const QString file = QString::fromUtf16(name);
        if (FileExists(oldFolder + file))
            CTQFile::CopyFileW(oldFolder + file, candidate + u'/' + file, false);
    }
    return candidate + u'/';
}

// A folder named like the application title in the documents folder, else in the program
// folder, else the program folder itself.
QString FallbackDataFolder() {
    QString base = SpecialFolder(TQCsidl::Personal);
    if (base.isEmpty())
        base = CTavoraApp::GetAppFolder();
    base = WithSlash(base);
    const QString candidate = base + CTavoraApp::GetAppTitle();
    // The titled folder is used when it exists or can be made. Otherwise the base is returned,
    // which already has its slash.
    if (FolderExists(candidate) || CreateFolder(candidate))
        return candidate + u'/';
    return base;
}

void LogWarning(const QString& text) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddWarning(text, 1, __LINE__, Source);
}

} // namespace

QString CTavoraApp::GetAppTitle() {
    // The lookup can only find the title once the strings are registered, so this is done on each
    // call and no caller has to see to it; without an entry the fixed name serves.
    RegisterTavora4Strings();
    return TQStringTable::Lookup(AppTitleId).value_or(QStringLiteral("Tavora"));
}

QString CTavoraApp::GetAppFolder() {
    // The address of this very function tells GetModulePath which module is meant: the one that
    // contains this code.
    return GetFolderOfPath(GetModulePath(reinterpret_cast<const void*>(&CTavoraApp::GetAppFolder)));
}

QString CTavoraApp::GetProgramFile() {
    const QString file = ProgramFile();
    // Until SetProgramFile gives a path, and again after it is given an empty one, Qt's own answer
    // is used.
    return file.isEmpty() ? QCoreApplication::applicationFilePath() : file;
}

void CTavoraApp::SetProgramFile(const QString& path) {
    ProgramFile() = path;
}

QString CTavoraApp::GetAppDataFolder() {
    const QString dataHome = SpecialFolder(TQCsidl::AppData);
    QString result;
    if (!dataHome.isEmpty())
        result = MakeUserDataFolder(dataHome);
    // An empty result means that the per-user folder could not be used, so the caller always gets
    // some folder to work with.
    return result.isEmpty() ? FallbackDataFolder() : result;
}

QString CTavoraApp::GetCommonAppDataFolder() {
    const QString result = GetAppDataFolder();
    if (CQDLLogfile* log = GetLogFile())
        log->AddInformal(TQFormat(u"Common App Data Folder is %s", result), 2, __LINE__, Source);
    // The closing slash is cut off first, so that "/a/b/" is taken as "/a/b" and the result is the
    // folder above b.
    const QString maker = GetFolderOfPath(result.chopped(1));
    if (!FolderExists(result)) {
        // The parent is made before the folder inside it. A failure is only logged, and the path
        // is returned all the same, so a caller must not take the folder's existence for granted.
        if (!CreateFolder(maker))
            LogWarning(QStringLiteral("  Failed to create a folder under common app data (1)"));
        if (!CreateFolder(result))
            LogWarning(QStringLiteral("  Failed to create a folder under common app data (2)"));
    }
    return result;
}

void CTavoraApp::MigrateVersion3Settings() {
    const QString oldProfile =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Kestrane/Tavora3.conf");
    if (FileExists(oldProfile)) {
        const QSettings old(oldProfile, QSettings::IniFormat);
        for (const QString& key : old.allKeys()) {
            // Splits at the last slash: "A/B/name" becomes the section "A/B" and the entry "name".
            // A key without a slash gives -1, hence an empty section and, since mid starts at 0,
            // the whole key.
            const qsizetype cut = key.lastIndexOf(u'/');
            CTQProfile::WriteValue(cut < 0 ? QString() : key.left(cut), key.mid(cut + 1),
                                   old.value(key));
        }
    }
    // Written after the copying, so that 4 replaces an RSV value taken from the old profile; it is
    // also written when there was no old profile.
    CTQProfile::WriteInt(QStringLiteral("Settings"), QStringLiteral("RSV"), 4);
}

void CTavoraApp::SetLogFile(CQDLLogfile* log) {
    g_log = log;
}

CQDLLogfile* CTavoraApp::GetLogFile() {
    return g_log;
}
