/*
 * Gives a loaded plug-in its own blob file and a set of static callbacks for reaching it. Each
 * callback recovers the object from an opaque host pointer, checks its arguments and forwards to
 * the member of matching purpose, which addresses m_db by a selector of kBlobSelector and the oid.
 * Results travel back as plain integers, because exceptions must not cross into the plug-in: 1 is
 * success, other values say where the call stopped. CreateDB or OpenDB has to succeed before the
 * blob calls have a file to work on.
 */
#include "TQMatchPlugIn.h"

#include "QDLLogfile.h"
#include "TQResultCodes.h"

#include <cstdlib>

// The plug-in's blob file and the callbacks through which the plug-in reads and writes
// its per-file blobs and takes memory from the host's C heap.

namespace {

constexpr QStringView kSource = u"TQMatchPlugIn";
constexpr int32_t kNotLoaded = 2;
constexpr uint16_t kBlobSelector = 1;

constexpr int32_t kNoHost = 100;
constexpr int32_t kBadArgument = 101;
constexpr int32_t kCallbackException = 102;

// The host argument points to a slot that holds the object pointer, so both a null argument and an
// empty slot end as nullptr. The cast is unchecked: the slot must have been filled from a
// CTQMatchPlugIn pointer.
CTQMatchPlugIn* HostOf(void** host) {
    return host ? static_cast<CTQMatchPlugIn*>(*host) : nullptr;
}

} // namespace

// Shared tail of CreateDB, OpenDB and CloseDB. The "Done" message goes out after a failure too, so
// only the return value and the log entry tell the outcome.
bool CTQMatchPlugIn::DBDone(uint32_t code) {
    if (code != TQErr::Ok) {
        if (CQDLLogfile* log = Log())
            log->AddError(code, 0, kSource);
    }
    Informal(QStringLiteral("TQMPI: Done"));
    return code == TQErr::Ok;
}

bool CTQMatchPlugIn::CreateDB(const QString& path) {
    if (!m_module) {
        Informal(QString());
        return false;
    }
    Informal(QStringLiteral("TQMPI: Creating plug-in blob file ") + path);
    m_db.SetLogFile(Log());
    return DBDone(m_db.Create(path, 0));
}

bool CTQMatchPlugIn::OpenDB(const QString& path, bool readOnly) {
    if (!m_module) {
        Informal(QString());
        return false;
    }
    Informal(QStringLiteral("TQMPI: Opening plug-in blob file ") + path);
    m_db.SetLogFile(Log());
    return DBDone(m_db.Open(path, readOnly));
}

bool CTQMatchPlugIn::CloseDB() {
    if (!m_module) {
        Informal(QString());
        return false;
    }
    Informal(QStringLiteral("TQMPI: Closing plug-in blob file ") + m_db.GetName());
    return DBDone(m_db.Close());
}

// Keeps a missing blob (103) apart from any other database error (104), so a plug-in can treat
// "not stored yet" as a normal case.
int32_t CTQMatchPlugIn::BlobResult(uint32_t code) {
    if (code == TQErr::Ok)
        return 1;
    return code == TQErr::NotFound ? 103 : 104;
}

int32_t CTQMatchPlugIn::GetBlobSize(uint32_t oid, uint32_t& size) {
    if (!m_module)
        return kNotLoaded;
    try {
        return BlobResult(m_db.GetSize({kBlobSelector, oid}, size));
    } catch (...) {
        return LogCaught(__LINE__);
    }
}

int32_t CTQMatchPlugIn::SetBlob(uint32_t oid, const void* bytes, uint32_t count) {
    if (!m_module)
        return kNotLoaded;
    try {
        return BlobResult(m_db.Set({kBlobSelector, oid}, bytes, count, 0));
    } catch (...) {
        return LogCaught(__LINE__);
    }
}

// The blob database writes a whole record: a blob larger than the buffer is refused
// before anything is written.
int32_t CTQMatchPlugIn::GetBlob(uint32_t oid, void* buffer, uint32_t size) {
    if (!m_module)
        return kNotLoaded;
    try {
        const CQDLBlobDB::SSelector key{kBlobSelector, oid};
        uint32_t stored = 0;
        if (const uint32_t code = m_db.GetSize(key, stored); code != TQErr::Ok)
            return BlobResult(code);
        // A null buffer is accepted here only for an empty blob. With 500 bytes stored and a size
        // of 400 the result is 104 and the buffer stays untouched.
        if (stored > size || (stored > 0 && buffer == nullptr))
            return 104;
        return stored == 0 ? 1 : BlobResult(m_db.Get(key, buffer));
    } catch (...) {
        return LogCaught(__LINE__);
    }
}

int32_t CTQMatchPlugIn::HostGetBlobSize(void** host, uint32_t oid, uint32_t* size) {
    CTQMatchPlugIn* self = HostOf(host);
    if (!self)
        return kNoHost;
    if (!size)
        return kBadArgument;
    // GetBlobSize has its own handler, but LogCaught runs inside it; should that throw, this outer
    // catch still turns the exception into 102.
    try {
        return self->GetBlobSize(oid, *size);
    } catch (...) {
        return kCallbackException;
    }
}

int32_t CTQMatchPlugIn::HostSetBlob(void** host, uint32_t oid, const void* bytes, uint32_t count) {
    CTQMatchPlugIn* self = HostOf(host);
    if (!self)
        return kNoHost;
    if (!bytes || count == 0)
        return kBadArgument;
    try {
        return self->SetBlob(oid, bytes, count);
    } catch (...) {
        return kCallbackException;
    }
}

int32_t CTQMatchPlugIn::HostGetBlob(void** host, uint32_t oid, void* buffer, uint32_t size) {
    CTQMatchPlugIn* self = HostOf(host);
    if (!self)
        return kNoHost;
    if (!buffer || size == 0)
        return kBadArgument;
    try {
        return self->GetBlob(oid, buffer, size);
    } catch (...) {
        return kCallbackException;
    }
}

// Blocks from here must go back through HostFree, so that malloc and free come from the same C
// runtime.
void* CTQMatchPlugIn::HostAlloc(uint32_t count) {
    return std::malloc(count);
}

void CTQMatchPlugIn::HostFree(void* block) {
    std::free(block);
}
