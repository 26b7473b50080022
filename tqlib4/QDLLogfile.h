#pragma once

#include "TQFormat.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

class CTQException;
class CTQFile;
struct CTQMemoryStatus;

// Scope guard of a lock: takes it on construction and releases it on destruction.
// The log and most other classes guard their state with a re-entrant mutex, so that
// their operations may call one another while holding it.
template <class Mutex = std::recursive_mutex> class CTQLock {
public:
    explicit CTQLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~CTQLock() { m_mutex.unlock(); }
    CTQLock(const CTQLock&) = delete;
    CTQLock& operator=(const CTQLock&) = delete;

private:
    Mutex& m_mutex;
};

// The process log: a UTF-16LE text file (mark FF FE, lines ending CR LF) that every
// component writes through the pointer its owner hands it. Every line starts with the
// local time, the writing thread, the level, a type mark and an indentation that follows
// the nesting of tracked methods. Safe to use from every thread: each line is written
// whole under the log's lock. No operation throws; failures come back as false.
class CQDLLogfile {
public:
    enum EType {
        eInformal = 0, // " I>"
        eWarning = 1,  // " W>"
        eError = 2,    // "*E>"
        eFormat = 3,   // " S>"
        eProc = 4,     // " M>"
    };

    CQDLLogfile();
    virtual ~CQDLLogfile();
    CQDLLogfile(const CQDLLogfile&) = delete;
    CQDLLogfile& operator=(const CQDLLogfile&) = delete;

    // Creates the file anew (replacing one of the same name), writes the mark and
    // "# Logfile opened."; a log still open is closed first.
    bool Open(const QString& path, int level);
    // Writes "# Logfile closed." into an open file and closes it; true when nothing
    // was open.
    bool Close();
    // Forces the file to disk; a failure stops all writing until the next Open.
    bool Flush();

    bool Enabled() const;
    bool HadErrors() const;
    int GetLogLevel() const;
    // The path given to the last Open, also when that Open failed. A copy, so that
    // another thread's Open cannot change it under the caller.
    QString GetFilename() const;
    bool& MemoryTracking() { return m_memoryTracking; }
    bool MethodTrackingEnabled() const { return m_methodTracking; }
    int MethodTrackingMaxDepth() const { return m_methodTrackingMaxDepth; }

    // The one writer of ordinary lines: TAB, CR and LF are left out of the text; the
    // source position "  'source(line)'" follows when line > 0 and source is not null.
    // A line above the log level writes nothing and gives true.
    bool Add(QStringView text, EType type, int level, int line = 0, QStringView source = {});
    // The text form carries no source position; line and source are not used.
    bool AddInformal(QStringView text, int level, int line = 0, QStringView source = {});
    bool AddWarning(QStringView text, int level, int line = 0, QStringView source = {});
    // Errors are written at level 0 and mark the log as having had errors.
    bool AddError(QStringView text, int line = 0, QStringView source = {});

    // Result codes: 10001 writes nothing; 10020 (no record) is only a warning at level 1.
    bool AddInformal(uint32_t code, int level, int line = 0, QStringView source = {});
    bool AddError(uint32_t code, int line = 0, QStringView source = {});
    bool AddError(uint32_t code, QStringView text, int line = 0, QStringView source = {});
    // "TQException: code - 'message'".
    bool AddError(const CTQException& e, int line = 0, QStringView source = {});
    // "CException(CException): 'message'" for exceptions of the language and the framework;
    // a CTQException passed this way is logged in its own form.
    bool AddError(const std::exception& e, int line = 0, QStringView source = {});

    // A line of type 3 formatted with the system's printf semantics (at most 2048
    // characters); TAB, CR and LF are kept. Sets no error flag and triggers no memory line.
    template <class... A>
    bool AddFormat(QStringView format, int level, int line, QStringView source, const A&... args);

    // The entry ("|>") or exit (" |<", with the elapsed milliseconds) line of a tracked
    // method, written at level 5 as type 4.
    bool AddProc(bool entry, int depth, QStringView name, uint32_t milliseconds, int line = 0,
                 QStringView source = {});

    // Milliseconds of a monotonic clock, in 32 bits: differences are taken unsigned.
    static uint32_t TickCount();

protected:
    bool AllowMethodTracking(int level) const;
    // Returns the call depth, then raises it by one.
    int PushCallstack();
    // Lowers the call depth by one, never below 0, and returns the new value.
    int PopCallstack();

    // The text of the memory information line, with the warning above 80 percent.
    static QString MemoryInfoText(const CTQMemoryStatus& status);
    // Lets the next line of any log write the memory information line at once.
    static void RestartMemoryInfoTimer();

private:
    friend class CQDLogfileMethodTracker;

    // Writes a formatted line, once AddFormat has checked the log and the level.
    bool AddFormatted(const QString& text, int level, int line, QStringView source);
    QString Header(EType type, int level) const;
    // Writes a whole line (header, text, position, CR LF) in one piece; a failed write
    // throws the stream's exception.
    void WriteLine(QString line);
    void StreamMemInfo(int level);

    mutable std::recursive_mutex m_lock;
    int m_logLevel = 999999;
    std::unique_ptr<CTQFile> m_file;
    QString m_filename;
    bool m_failed = false;
    bool m_hadErrors = false;
    bool m_opening = true;
    bool m_memoryTracking = true;
    bool m_methodTracking = true;
    int m_callDepth = 1;
    int m_methodTrackingMaxDepth = 10;
    int m_methodTrackingLevel = 9999;
};

template <class... A>
bool CQDLLogfile::AddFormat(QStringView format, int level, int line, QStringView source,
                            const A&... args) {
    CTQLock lock(m_lock);
    if (!Enabled() || m_failed)
        return false;
    if (level > m_logLevel)
        return true;
    try {
        return AddFormatted(TQFormat(format, args...).left(2048), level, line, source);
    } catch (...) {
        return false;
    }
}

// Writes the entry line of a tracked method when it is made and the exit line with the
// elapsed milliseconds when it goes out of scope. Made as the first statement of a
// method: CQDLogfileMethodTracker track(m_log, 3, u"CTQPropDB::FillBulkCache", __LINE__,
// u"tqpropdb"). Does nothing with a null log or when the log does not admit the level or
// a deeper nesting.
class CQDLogfileMethodTracker {
public:
    CQDLogfileMethodTracker(CQDLLogfile* log, int level, QStringView name, int line,
                            QStringView source);
    ~CQDLogfileMethodTracker();
    CQDLogfileMethodTracker(const CQDLogfileMethodTracker&) = delete;
    CQDLogfileMethodTracker& operator=(const CQDLogfileMethodTracker&) = delete;

private:
    CQDLLogfile* m_log = nullptr;
    QString m_name;
    QString m_source;
    int m_line = 0;
    uint32_t m_start = 0;
};
