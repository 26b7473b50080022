#include "shell/TavoraApp.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQMemoryStatus.h"
#include "TQProfile.h"
#include "TQSQLite.h"
#include "TQVersionInfo.h"
#include "TQVolumeFunctions.h"
#include "TQFileFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <ctime>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

const QString Settings = QStringLiteral("Settings");
constexpr char16_t LogName[] = u"TAVORA4_LOG.LOG";
constexpr char16_t PreviousLogName[] = u"TAVORA4_LOG.LO_";

// Our libraries in the order the dump lists them, after the program itself.
constexpr const char16_t* OwnLibraries[] = {
    u"tqcore4", u"tqwin4",   u"tqlib4",   u"tqprop4",       u"tqfdb4",
    u"tqimg4",  u"tqselect4", u"tqvisbrowser4", u"tqregexp4", u"tqxml4",
    u"tqiptc4", u"kspicore4", u"tqgui4",  u"kspif4",
};

// Every loaded shared object with a file, in load order; the program first.
QStringList LoadedObjects() {
    QStringList objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<QStringList*>(data)->append(QFile::decodeName(info->dlpi_name));
            return 0;
        },
        &objects);
    return objects;
}

// The loaded object of that file name, else the file in the program folder; empty when
// neither exists.
QString FindLibrary(const QString& name, const QStringList& loaded) {
    if (name == QFileInfo(CTavoraApp::GetProgramFile()).fileName())
        return CTavoraApp::GetProgramFile();
    for (const QString& object : loaded)
        if (QFileInfo(object).fileName() == name)
            return object;
    const QString beside = CTavoraApp::GetAppFolder() + name;
    return QFileInfo::exists(beside) ? beside : QString();
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath() + u'/';
}

// "libQt6Core.so.6.4.2" gives 6.4.2.0: the numbers after ".so." of the real file.
bool VersionFromSoName(const QString& path, uint32_t parts[4]) {
    const QString real = QFileInfo(path).canonicalFilePath();
    static const QRegularExpression pattern(u"\\.so\\.(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?(?:\\.(\\d+))?$"_qs);
    const QRegularExpressionMatch match = pattern.match(QFileInfo(real).fileName());
    if (!match.hasMatch())
        return false;
    for (int i = 0; i < 4; ++i)
        parts[i] = match.captured(i + 1).toUInt();
    return true;
}

bool OwnVersion(const QString& path, uint32_t parts[4]) {
    SFileVersionInfo info;
    if (!GetFileVersionInfoRecord(path, info))
        return false;
    parts[0] = info.fixedInfo.fileVersionMS >> 16;
    parts[1] = info.fixedInfo.fileVersionMS & 0xFFFF;
    parts[2] = info.fixedInfo.fileVersionLS >> 16;
    parts[3] = info.fixedInfo.fileVersionLS & 0xFFFF;
    return true;
}

QString DateAndTime(const statx_timestamp& stamp) {
    const QDateTime time = QDateTime::fromSecsSinceEpoch(stamp.tv_sec);
    const QLocale locale = QLocale::system();
    return locale.toString(time.date(), QLocale::ShortFormat) + u',' +
           locale.toString(time.time(), u"HH:mm"_qs);
}

// "Created" is the birth time where the file system keeps one (some report it as 0), else
// the status change.
QString TimesText(const QString& path) {
    struct statx info {};
    if (statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME,
              &info) != 0)
        return QString();
    const bool born = (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec != 0;
    const statx_timestamp& created = born ? info.stx_btime : info.stx_ctime;
    return TQFormat(u"    Created(%s), Accessed(%s), Modified(%s)", DateAndTime(created),
                    DateAndTime(info.stx_atime), DateAndTime(info.stx_mtime));
}

QString Grouped(uint64_t value) {
    return QLocale::system().toString(qulonglong(value));
}

QString OsReleaseName() {
    QFile file(u"/etc/os-release"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith("PRETTY_NAME="))
            return QString::fromUtf8(line.mid(12)).remove(u'"');
    }
    return QString();
}

QString SystemLine() {
    utsname name {};
    uname(&name);
    uint32_t release[3] = {};
    sscanf(name.release, "%u.%u.%u", &release[0], &release[1], &release[2]);
    return TQFormat(u"%s, Version: %lu.%lu, Build %lu, %s", OsReleaseName(), release[0], release[1],
                    release[2], QString::fromUtf8(name.version));
}

// Family, model and stepping of the first processor in /proc/cpuinfo; 0 when absent.
uint32_t CpuInfoValue(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed().toUInt();
    }
    return 0;
}

QString ProcessorLine() {
    const QString arch = QSysInfo::currentCpuArchitecture();
    const uint32_t architecture = arch == u"x86_64"_qs ? 9 : arch == u"arm64"_qs ? 12 : 0xFFFF;
    QFile file(u"/proc/cpuinfo"_qs);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
    const uint32_t revision = CpuInfoValue(text, "model") * 256 + CpuInfoValue(text, "stepping");
    return TQFormat(u"Processor Architecture: %lu, Number of processors: %lu, type: %lu, level: "
                    u"%06x, revision: %lu",
                    architecture, uint32_t(sysconf(_SC_NPROCESSORS_ONLN)),
                    uint32_t(architecture == 9 ? 8664 : 0), CpuInfoValue(text, "cpu family"),
                    revision);
}

QString TimeZoneLine() {
    tzset();
    const time_t now = time(nullptr);
    tm local {};
    localtime_r(&now, &local);
    const int32_t bias = int32_t(timezone / 60);
    const int32_t daylight = local.tm_isdst > 0 ? int32_t(-local.tm_gmtoff / 60) - bias : 0;
    return TQFormat(u"Time Zone Information: Bias: %ld, Daylight-Bias: %ld", bias, daylight);
}

QString LogFolder() {
    const QString value = CTQProfile::GetString(Settings, u"LogFolder"_qs, QString());
    if (value.isEmpty()) {
        const QString state = qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + u"/.local/state"_qs);
        const QString folder = state + u"/Kestrane/Tavora4/"_qs;
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }
    // A folder ends with "/": anything after the last one names a file and is dropped.
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(value)) +
                         (value.endsWith(u'/') ? u"/"_qs : QString());
    return full.left(full.lastIndexOf(u'/') + 1);
}

} // namespace

int CTavoraApp::OpenLogFile() {
    const int enabled = CTQProfile::GetInt(Settings, u"LogEnable"_qs, 1);
    if (enabled == 0)
        return 0;
    const QString folder = LogFolder();
    const QString log = folder + QString::fromUtf16(LogName);
    // One rename replaces the previous log, so there is never a moment with neither.
    if (QFileInfo::exists(log))
        std::rename(QFile::encodeName(log).constData(),
                    QFile::encodeName(folder + QString::fromUtf16(PreviousLogName)).constData());
    m_Log.Open(log, CTQProfile::GetInt(Settings, u"LogLevel"_qs, 2));
    if (m_Log.Enabled())
        LogDump();
    return enabled;
}

void CTavoraApp::LogDump() {
    const auto line = [this](const QString& text) { m_Log.AddInformal(text, 0); };
    const time_t now = time(nullptr);
    tm local {};
    line(TQFormat(u"Tavora 4, (c) Kestrane %d", localtime_r(&now, &local) ? local.tm_year + 1900 : 0));
    line(SystemLine());
    line(ProcessorLine());
    const CTQMemoryStatus memory = CTQMemoryStatus::Current();
    line(TQFormat(u"Physical Memory: %s, available: %s", Grouped(memory.totalPhys),
                  Grouped(memory.availPhys)));
    line(TQFormat(u"Virtual Memory: %s, available: %s", Grouped(memory.totalVirtual),
                  Grouped(memory.availVirtual)));
    uint64_t free = 0;
    const QString temp = GetTempFolder();
    line(TQFormat(u"Temporary folder: '%s' with %s free bytes", temp,
                  GetFreeDiskSpace(temp, free) ? Grouped(free) : u"?"_qs));
    line(TQFormat(u"Executable located at: %s", GetAppFolder()));
    const QStringList loaded = LoadedObjects();
    const QString program = QFileInfo(GetProgramFile()).fileName();
    LogLibraryVersion(m_Log, program);
    line(TQFormat(u"KSSQVersion: %ld", CTQSQLite::GetVersionNumber()));
    const QString kspif = FindLibrary(u"libkspif4.so"_qs, loaded);
    const QString cmyk = (kspif.isEmpty() ? GetAppFolder() : FolderOf(kspif)) + u"color/RSWOP.ICM"_qs;
    line(TQFormat(QFileInfo::exists(cmyk) ? u"CMYK profile found at %s" : u"CMYK profile NOT found found at %s",
                  cmyk));
    line(u"List of required libraries"_qs);
    QStringList listed{FindLibrary(program, loaded)};
    for (const char16_t* name : OwnLibraries) {
        const QString file = u"lib"_qs + QString::fromUtf16(name) + u".so"_qs;
        LogLibraryVersion(m_Log, file);
        listed << FindLibrary(file, loaded);
    }
    for (const QString& object : loaded)
        if (!listed.contains(object))
            LogLibraryVersion(m_Log, object);
    line(TimeZoneLine());
    line(QString());
}

void CTavoraApp::LogLibraryVersion(CQDLLogfile& log, const QString& name) {
    const auto line = [&log](const QString& text) { log.AddInformal(text, 0); };
    const QString path = name.startsWith(u'/') ? name : FindLibrary(name, LoadedObjects());
    if (path.isEmpty()) {
        line(TQFormat(u"  [%s%s] not found", QString(), name));
        return;
    }
    const QString folder = FolderOf(path);
    const QString file = QFileInfo(path).fileName();
    uint32_t parts[4] = {};
    if (!OwnVersion(path, parts) && !VersionFromSoName(path, parts)) {
        line(TQFormat(u"  [%s%s], no version information in library", folder, file));
        return;
    }
    line(TQFormat(u"  [%s%s], version info: %lu.%lu.%lu.%lu - %s", folder, file, parts[0], parts[1],
                  parts[2], parts[3], TimesText(path)));
}
