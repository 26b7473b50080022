/*
 * Loads a matching plug-in from a shared library and forwards image and match calls to it. Load
 * opens the module, checks the information header, binds the entry points and then initializes the
 * plug-in with a table of host callbacks. Later calls run through Guarded, which answers
 * kNotLoaded without a module and turns exceptions into a log entry and kException. The destructor
 * shuts the plug-in down before the module is closed, since its code must still be mapped for that
 * call.
 */
#include "TQMatchPlugIn.h"

#include "QDLLogfile.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMPISettings.h"
#include "TQResultCodes.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <exception>

namespace {

constexpr QStringView kSource = u"TQMatchPlugIn";
constexpr int32_t kNotLoaded = 2;
constexpr int32_t kException = 3;

// A text of the information header: up to its first zero, never past its field.
template <size_t N> QString FieldText(const char16_t (&field)[N]) {
    // The bound is needed because a plug-in may fill the whole field and leave no terminating
    // zero.
    size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return QString::fromUtf16(field, qsizetype(n));
}

} // namespace

void CTQMatchPlugIn::SModuleCloser::operator()(void* module) const {
    dlclose(module);
}

CTQMatchPlugIn::CTQMatchPlugIn() = default;

CTQMatchPlugIn::~CTQMatchPlugIn() {
    if (!m_module)
        return;
    try {
        // Shutdown and the log entry come before the reset below, which closes the library. The
        // reset stands outside the try block so that it runs even if one of them throws.
        if (m_initialized)
            Shutdown();
        Informal(QStringLiteral("TQMPI: Freeing plug-in DLL ") + m_path);
    } catch (...) {
        // A log that cannot be written must not keep the module loaded.
    }
    m_module.reset();
}

CQDLLogfile* CTQMatchPlugIn::Log() const {
    return m_engine ? m_engine->LogFile() : nullptr;
}

void CTQMatchPlugIn::Informal(const QString& text) const {
    if (CQDLLogfile* log = Log())
        log->AddInformal(text, 2, 0, kSource);
}

void CTQMatchPlugIn::Error(const QString& text) const {
    if (CQDLLogfile* log = Log())
        log->AddError(text, 0, kSource);
}

bool CTQMatchPlugIn::Load(CTQEngine* engine, const QString& path) {
    // Engine and path are set first, because the log calls and LoadModule read them from the
    // members.
    m_engine = engine;
    m_path = path;
    Informal(QStringLiteral("TQMPI: Loading plug-in DLL ") + path);
    try {
        // The order matters: the header is checked before the other entry points are looked up,
        // and each step needs the open module.
        if (!LoadModule() || !CheckInfo() || !BindEntries())
            return false;
        m_init.Size = sizeof(tagTQMPIInit);
        m_init.Version = 16;
        // The plug-in gets this object's address, so the object must stay where it is while the
        // plug-in is in use.
        m_init.Host = this;
        std::fill(std::begin(m_init.Reserved), std::end(m_init.Reserved), 0);
        m_init.GetBlobSize = &HostGetBlobSize;
        m_init.SetBlob = &HostSetBlob;
        m_init.GetBlob = &HostGetBlob;
        m_init.Alloc = &HostAlloc;
        m_init.Free = &HostFree;
        if (m_entries.Initialize(&m_init) != 1) {
            Error(QStringLiteral("TQMPI: Failed to initialize!"));
            return false;
        }
        // Set only after the plug-in has answered 1, so Shutdown is never sent to one that failed
        // to initialize.
        m_initialized = true;
        Informal(QStringLiteral("TQMPI: Done"));
        return true;
    } catch (...) {
        LogCaught(__LINE__);
    }
    Error(QStringLiteral("TQMPI: Exception"));
    return false;
}

// Only an absolute path is loaded: a bare name would be searched for along the
// library path, and a relative one would depend on the working folder.
bool CTQMatchPlugIn::LoadModule() {
    // Qt also counts resource paths that begin with ":" as absolute, hence the extra test for "/".
    // RTLD_NOW makes unresolved symbols fail here and not at a later call, and RTLD_LOCAL keeps
    // the plug-in's symbols out of the lookup for other libraries.
    if (!m_module && QDir::isAbsolutePath(m_path) && m_path.startsWith(u'/'))
        m_module.reset(dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!m_module) {
        Error(QStringLiteral("TQMPI: Failed"));
        return false;
    }
    return true;
}

bool CTQMatchPlugIn::CheckInfo() {
    // GetInfo is bound ahead of the rest, as the header is checked before BindEntries runs.
    if (!Bind(m_entries.GetInfo, "TQMPI_GetInfo"))
        return false;
    if (m_entries.GetInfo(&m_init, &m_info) != 1) {
        Error(QStringLiteral("TQMPI: Failed to get information header!"));
        return false;
    }
    // Only the first failing test is logged. A unique ID of four characters such as "abcd" is
    // refused, while "abcde" passes.
    const char* failure = nullptr;
    if (DisplayName().isEmpty())
        failure = "TQMPI: Display Name is empty!";
    else if (FieldText(m_info.UniqueID).size() < 5)
        failure = "TQMPI: Unique ID is empty or too short. Must be 5 characters minumum!";
    else if (CompanyInfo().isEmpty())
        failure = "TQMPI: CompanyInfo is empty!";
    else if (m_info.Type != 1 && m_info.Type != 2)
        failure = "TQMPI: Unknown plug-in type!";
    if (failure)
        Error(QString::fromLatin1(failure));
    return failure == nullptr;
}

// Stores the address in proc, or null if the library doesn't export the name, which is then
// logged.
template <class Proc> bool CTQMatchPlugIn::Bind(Proc& proc, const char* name) {
    proc = reinterpret_cast<Proc>(dlsym(m_module.get(), name));
    if (!proc)
        Error(QStringLiteral("TQMPI: Procedure %1 not found!").arg(QLatin1String(name)));
    return proc != nullptr;
}

bool CTQMatchPlugIn::BindEntries() {
    SEntries& e = m_entries;
    // The chain stops at the first missing entry, so one name is logged and the entries after it
    // are not looked up.
    return Bind(e.Initialize, "TQMPI_Initialize") && Bind(e.Shutdown, "TQMPI_Shutdown") &&
           Bind(e.GetInfo, "TQMPI_GetInfo") && Bind(e.Configure, "TQMPI_Configure") &&
           Bind(e.RemoveImage, "TQMPI_RemoveImage") && Bind(e.AddImage, "TQMPI_AddImage") &&
           Bind(e.UpdateImage, "TQMPI_UpdateImage") && Bind(e.MatchPrepare, "TQMPI_MatchPrepare") &&
           Bind(e.Match, "TQMPI_Match") && Bind(e.MatchFinish, "TQMPI_MatchFinish");
}

QString CTQMatchPlugIn::GetUnqiueID() const {
    return QStringLiteral("TQSELPlugIn") + FieldText(m_info.UniqueID);
}

QString CTQMatchPlugIn::DisplayName() const {
    return FieldText(m_info.DisplayName);
}

QString CTQMatchPlugIn::CompanyInfo() const {
    return FieldText(m_info.CompanyInfo);
}

QString CTQMatchPlugIn::InfoText1() const {
    return FieldText(m_info.InfoText1);
}

QString CTQMatchPlugIn::InfoText2() const {
    return FieldText(m_info.InfoText2);
}

// May only be called from within a catch block, because the bare throw below raises the current
// exception again to find its type. Without a log the exception is dropped, but the result is
// still kException.
int32_t CTQMatchPlugIn::LogCaught(int line) {
    if (CQDLLogfile* log = Log()) {
        try {
            throw;
        } catch (const CTQException& e) {
            log->AddError(e, line, kSource);
        } catch (const std::exception& e) {
            log->AddError(e, line, kSource);
        } catch (...) {
            log->AddError(TQErr::Unknown, line, kSource);
        }
    }
    return kException;
}

// Keeps exceptions from reaching the caller. The module is tested before the call, so the lambda
// may use the entry points without a check of its own.
template <class F> int32_t CTQMatchPlugIn::Guarded(int line, F&& call) {
    if (!m_module)
        return kNotLoaded;
    try {
        return call();
    } catch (...) {
        return LogCaught(line);
    }
}

int32_t CTQMatchPlugIn::ImageCall(TQMPI_ImageProc proc, uint32_t oid, tagTQMPIBitmap* bitmap) {
    // The module is tested first so that a missing plug-in is reported as kNotLoaded by Guarded
    // and not as a read-only database.
    if (m_module && m_db.IsReadOnly())
        return int32_t(TQErrDB::ReadOnly);
    return Guarded(__LINE__, [&] { return proc(&m_init, oid, bitmap); });
}

int32_t CTQMatchPlugIn::AddImage(uint32_t oid, tagTQMPIBitmap* bitmap) {
    return ImageCall(m_entries.AddImage, oid, bitmap);
}

int32_t CTQMatchPlugIn::UpdateImage(uint32_t oid, tagTQMPIBitmap* bitmap) {
    return ImageCall(m_entries.UpdateImage, oid, bitmap);
}

// The blob goes with the file whatever the plug-in answered: the file is gone.
int32_t CTQMatchPlugIn::RemoveImage(uint32_t oid) {
    if (m_module && m_db.IsReadOnly())
        return int32_t(TQErrDB::ReadOnly);
    const int32_t result = Guarded(__LINE__, [&] { return m_entries.RemoveImage(&m_init, oid); });
    // Without a module the blob stays. Any other result, kException included, goes on to the
    // removal.
    if (result == kNotLoaded)
        return result;
    const CQDLBlobDB::SSelector key{1, oid};
    if (m_db.IsOpen() && m_db.HasRecord(key)) {
        // A failed removal is only logged; the caller still gets the plug-in's answer.
        if (const uint32_t code = m_db.Remove(key); code != TQErr::Ok) {
            if (CQDLLogfile* log = Log())
                log->AddError(code, u"Removing image from the plug-in database", __LINE__, kSource);
        }
    }
    return result;
}

int32_t CTQMatchPlugIn::MatchPrepare(const CTQMPISettings& settings, const std::vector<uint32_t>& references) {
    return Guarded(__LINE__, [&] {
        // The plug-in works on a copy, so the caller's settings stay as they are.
        CTQMPISettings copy(settings);
        return m_entries.MatchPrepare(&m_init, copy, references.data(), uint32_t(references.size()));
    });
}

int32_t CTQMatchPlugIn::Match(uint32_t reference, uint32_t candidate, float& value) {
    return Guarded(__LINE__, [&] { return m_entries.Match(&m_init, reference, candidate, &value); });
}

int32_t CTQMatchPlugIn::MatchFinish() {
    return Guarded(__LINE__, [&] { return m_entries.MatchFinish(&m_init); });
}

int32_t CTQMatchPlugIn::Configure(void* parent, CTQMPISettings& settings) {
    return Guarded(__LINE__, [&] {
        CTQMPISettings copy(settings);
        const int32_t result = m_entries.Configure(&m_init, parent, copy);
        // Edited settings are taken over only for the answer 1; after any other answer or an
        // exception the caller's are unchanged.
        if (result == 1)
            settings = copy;
        return result;
    });
}

int32_t CTQMatchPlugIn::Shutdown() {
    // A loaded plug-in that isn't initialized has nothing to shut down, so a second call returns 1
    // without reaching it.
    if (m_module && !m_initialized)
        return 1;
    return Guarded(__LINE__, [&] {
        // Cleared before the call, so that a Shutdown that throws isn't tried again by the
        // destructor.
        m_initialized = false;
        return m_entries.Shutdown(&m_init);
    });
}
