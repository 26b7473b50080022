/*
 * Writes a UTF-16 log in which each line carries time, thread, level, a type mark and an indent
 * for call depth. The typed Add functions compose their text and pass it to Add, which filters by
 * level and hands the finished line to WriteLine; AddFormatted goes to WriteLine directly. Now and
 * then Add also inserts a memory line, timed by a tick shared by the logs of the process. Public
 * calls take the same lock and call one another while holding it, so that lock must be re-entrant.
 * Write errors are reported as false, not thrown.
 */
#include "QDLLogfile.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQMemoryStatus.h"
#include "TQResultCodes.h"
#include "TQWinDefs.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Tick count of the last memory information line: one value for the whole process.
std::atomic<uint32_t> sLastMemInfo{0};

constexpr uint32_t kMemInfoInterval = 30000;
// A log opened with a level below 3 gets no memory lines, and one below 5 no method entry and exit
// lines.
constexpr int kMemInfoLevel = 3;
constexpr int kProcLevel = 5;
constexpr qsizetype kExceptionMessageMax = 512;

// The local time as the C library's ctime text without its line end, with the day
// always in two digits: "Tue Mar 04 10:15:02 2008". Built by hand so that no locale
// set by another thread can change the names.
QString TimeText() {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // The remainders keep both table indexes in range.
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_year + 1900);
    return QString::fromLatin1(text);
}

// The marks are three characters wide, so the text after them stays aligned.
QString Mark(CQDLLogfile::EType type) {
    switch (type) {
    case CQDLLogfile::eWarning:
        return QStringLiteral(" W>");
    case CQDLLogfile::eError:
        return QStringLiteral("*E>");
    case CQDLLogfile::eFormat:
        return QStringLiteral(" S>");
    case CQDLLogfile::eProc:
        return QStringLiteral(" M>");
    default:
        return QStringLiteral(" I>");
    }
}

// The text of an Add line: TAB, CR and LF are dropped, not replaced.
QString StripControls(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != u'\t' && c != u'\r' && c != u'\n')
            out.append(c);
    return out;
}

QString Position(int line, QStringView source) {
    if (line <= 0 || source.isNull())
        return {};
    return TQFormat(u"  '%s(%d)'", source.toString(), line);
}

} // namespace

CQDLLogfile::CQDLLogfile() : m_file(std::make_unique<CTQFile>()) {}

CQDLLogfile::~CQDLLogfile() {
    Close();
}

// Milliseconds of a clock that ignores changes to the system time. The 32-bit value wraps after
// about 49.7 days, so compare ticks by unsigned difference, not by size.
uint32_t CQDLLogfile::TickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CQDLLogfile::Open(const QString& path, int level) {
    CTQLock lock(m_lock);
    // An object that is opened again first ends its earlier file with a closing line.
    Close();
    // Keeps Add from putting a memory line ahead of the opening line.
    m_opening = true;
    m_failed = false;
    m_logLevel = level;
    m_filename = path;
    try {
        m_file->Create(path, false, FILE_SHARE_READ);
        m_file->WriteEncodingBOM(CTQFile::eEncodingUTF16LE);
    } catch (...) {
        return false;
    }
    if (!Add(u"# Logfile opened.", eInformal, 0))
        return false;
    m_opening = false;
    return true;
}

bool CQDLLogfile::Close() {
    CTQLock lock(m_lock);
    if (!m_file->IsOpen())
        return true;
    // Must come before the file is closed, as Add refuses to write to a closed one. Its result is
    // ignored so that the file is closed even if this line is lost.
    Add(u"# Logfile closed.", eInformal, 0);
    try {
        m_file->Close();
        return true;
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::Flush() {
    CTQLock lock(m_lock);
    try {
        m_file->Flush();
        return true;
    } catch (...) {
        // From here on Add returns false until the next Open resets the flag.
        m_failed = true;
        return false;
    }
}

bool CQDLLogfile::Enabled() const {
    CTQLock lock(m_lock);
    return m_file->IsOpen();
}

bool CQDLLogfile::HadErrors() const {
    CTQLock lock(m_lock);
    return m_hadErrors;
}

int CQDLLogfile::GetLogLevel() const {
    CTQLock lock(m_lock);
    return m_logLevel;
}

QString CQDLLogfile::GetFilename() const {
    CTQLock lock(m_lock);
    return m_filename;
}

bool CQDLLogfile::Add(QStringView text, EType type, int level, int line, QStringView source) {
    CTQLock lock(m_lock);
    if (!m_file->IsOpen() || m_failed)
        return false;
    // Set before the level test, so an error counts even when its line is filtered out.
    if (type == eError)
        m_hadErrors = true;
    try {
        // The line is due once per interval for the whole process: of logs on several
        // threads, only the one that moves the shared time on writes it.
        const uint32_t now = TickCount();
        uint32_t last = sLastMemInfo.load();
        // The unsigned difference survives a wrap: from 4294960000 to 30000 it is 37296, so the
        // line is due. The exchange fails if another thread has moved the time on since the load.
        if (!m_opening && m_memoryTracking && now - last > kMemInfoInterval &&
            sLastMemInfo.compare_exchange_strong(last, now))
            StreamMemInfo(kMemInfoLevel);
        // m_failed is tested again because the flush after a memory line may have set it. A line
        // above the log level is skipped and still counts as success.
        if (m_failed || level > m_logLevel)
            return true;
        WriteLine(Header(type, level) + StripControls(text) + Position(line, source));
        return true;
    } catch (...) {
        // A failed write or a lack of memory loses this line only; the next one tries again.
        return false;
    }
}

// Informal text is logged without a position, so the last two arguments are ignored.
bool CQDLLogfile::AddInformal(QStringView text, int level, int, QStringView) {
    return Add(text, eInformal, level, 0, {});
}

bool CQDLLogfile::AddWarning(QStringView text, int level, int line, QStringView source) {
    return Add(text, eWarning, level, line, source);
}

bool CQDLLogfile::AddError(QStringView text, int line, QStringView source) {
    return Add(text, eError, 0, line, source);
}

bool CQDLLogfile::AddInformal(uint32_t code, int level, int line, QStringView source) {
    if (code == TQErr::Ok)
        return true;
    // Composing the text can throw before Add's own handler is reached, so the function catches
    // here as well.
    try {
        return Add(TQFormat(u"TQERR %lu", code), eInformal, level, line, source);
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::AddError(uint32_t code, int line, QStringView source) {
    try {
        if (code == TQErr::Ok)
            return true;
        // Not found is logged as a level 1 warning, so it does not mark the log as having errors.
        if (code == TQErr::NotFound)
            return Add(TQFormat(u"%lu", code), eWarning, 1, line, source);
        return Add(TQFormat(u"TQERR %lu", code), eError, 0, line, source);
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::AddError(uint32_t code, QStringView text, int line, QStringView source) {
    if (code == TQErr::Ok)
        return true;
    try {
        const QString composed = TQFormat(u"TQERR(%lu) '%s'", code, text.toString());
        if (code == TQErr::NotFound)
            return Add(composed, eWarning, 1, line, source);
        return Add(composed, eError, 0, line, source);
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::AddError(const CTQException& e, int line, QStringView source) {
    try {
        return Add(TQFormat(u"TQException: %lu - '%s'", e.GetCode(), e.GetErrorMessage()), eError,
                   0, line, source);
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::AddError(const std::exception& e, int line, QStringView source) {
    // Tried first so that a CTQException caught through its standard base still logs its code.
    if (const auto* own = dynamic_cast<const CTQException*>(&e))
        return AddError(*own, line, source);
    try {
        const QString message = QString::fromUtf8(e.what()).left(kExceptionMessageMax);
        // The line names the framework's exception base class, whatever the exception's
        // own class is.
        return Add(TQFormat(u"CException(%s): '%s'", u"CException", message), eError, 0, line,
                   source);
    } catch (...) {
        return false;
    }
}

// Differs from Add in that level is only printed, not tested, and tabs and line breaks in the text
// are kept.
bool CQDLLogfile::AddFormatted(const QString& text, int level, int line, QStringView source) {
    CTQLock lock(m_lock);
    try {
        WriteLine(Header(eFormat, level) + text + Position(line, source));
        return true;
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::AddProc(bool entry, int depth, QStringView name, uint32_t milliseconds, int line,
                          QStringView source) {
    if (!m_methodTracking)
        return true;
    try {
        // At depth 2 an entry reads "|>  2 Name" and an exit after 15 ms " |<  2 [15ms] Name". The
        // exit line carries no position.
        if (entry)
            return Add(TQFormat(u"%s% 3d %s", QStringLiteral("|>"), depth, name.toString()), eProc,
                       kProcLevel, line, source);
        return Add(TQFormat(u"%s% 3d [%lums] %s", QStringLiteral(" |<"), depth, milliseconds,
                            name.toString()),
                   eProc, kProcLevel, 0, {});
    } catch (...) {
        return false;
    }
}

bool CQDLLogfile::AllowMethodTracking(int level) const {
    CTQLock lock(m_lock);
    return m_methodTracking && m_callDepth <= m_methodTrackingMaxDepth &&
           level <= m_methodTrackingLevel;
}

// Returns the depth before the increment, and PopCallstack the depth after the decrement, so a
// matched pair gets the same number: at depth 2 both return 2.
int CQDLLogfile::PushCallstack() {
    CTQLock lock(m_lock);
    return m_callDepth++;
}

int CQDLLogfile::PopCallstack() {
    CTQLock lock(m_lock);
    // A surplus pop leaves the depth at 0, which keeps the indent width in Header from going
    // negative.
    if (m_callDepth > 0)
        --m_callDepth;
    return m_callDepth;
}

QString CQDLLogfile::MemoryInfoText(const CTQMemoryStatus& status) {
    QString text =
        TQFormat(u"# Memory Info(%lu%%)TP(%llu)AP(%llu)TPF(%llu)APF(%llu)TV(%llu)AV(%llu)",
                 status.memoryLoad, status.totalPhys, status.availPhys, status.totalPageFile,
                 status.availPageFile, status.totalVirtual, status.availVirtual);
    // A load of exactly 80 percent does not warn; 81 does.
    if (status.memoryLoad > 80)
        text += QStringLiteral("MEMORY WARNING: System is under stress!");
    return text;
}

void CQDLLogfile::RestartMemoryInfoTimer() {
    // Makes the memory line due at the next Add: at tick 100000 it stores 69999, and the
    // difference of 30001 exceeds the interval. This holds for the whole process, not just this
    // log.
    sLastMemInfo.store(TickCount() - kMemInfoInterval - 1);
}

QString CQDLLogfile::Header(EType type, int level) const {
    // The last field pads one space to the call depth, which indents the text: depth 4 gives four
    // spaces, depths 0 and 1 give one.
    return TQFormat(u"%s [%04X] %03d %s%*s", TimeText(), static_cast<uint32_t>(::gettid()), level,
                    Mark(type), m_callDepth, QStringLiteral(" "));
}

void CQDLLogfile::WriteLine(QString line) {
    line += QStringLiteral("\r\n");
    m_file->WriteString(line);
}

// Called by Add with the lock held and the shared time already moved on. It flushes at once so
// that the figures do not wait in a buffer.
void CQDLLogfile::StreamMemInfo(int level) {
    if (m_failed || level > m_logLevel)
        return;
    WriteLine(Header(eInformal, level) + MemoryInfoText(CTQMemoryStatus::Current()));
    Flush();
}
