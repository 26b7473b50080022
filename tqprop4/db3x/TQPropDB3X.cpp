#include "TQPropDB3X.h"

#include "CCITT32.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <QtEndian>
#include <cstring>
#include <exception>

// Storage and lifecycle of the previous generation's property database: the schema
// record and its copy, opening, creating and closing, notifications and logging.

namespace {

const QString& Source() {
    static const QString name = QStringLiteral("tqpropdb3x");
    return name;
}

constexpr uint16_t SchemaVersion = 1;
constexpr uint32_t SchemaReserve = 50;
constexpr uint32_t InitialStream = 65536;
constexpr uint32_t StreamGrowth = 4096;
// Version and set count in front of the definitions.
constexpr uint32_t SchemaHeaderBytes = 6;
// The fewest bytes one stored set definition takes: version, OID, two empty texts and a
// column count.
constexpr uint64_t MinimumSetBytes = 18;

} // namespace

CTQPropDB3X::CTQPropDB3X() = default;

CTQPropDB3X::CTQPropDB3X(const CTQPropDB3X& other)
    : CTQBase(other), m_log(other.m_log), m_notify(other.m_notify),
      m_notifyUser(other.m_notifyUser), m_blob(other.m_blob), m_tables(other.m_tables),
      m_recordOids(other.m_recordOids) {}

CTQPropDB3X& CTQPropDB3X::operator=(const CTQPropDB3X& other) {
    if (this == &other)
        return *this;
    m_log = other.m_log;
    m_notify = other.m_notify;
    m_notifyUser = other.m_notifyUser;
    m_blob = other.m_blob;
    m_tables = other.m_tables;
    m_recordOids = other.m_recordOids;
    return *this;
}

CTQPropDB3X::~CTQPropDB3X() {
    Close();
}

void CTQPropDB3X::SetNotifyCallback(NotifyCallback callback, uint32_t user) {
    m_notify = callback;
    m_notifyUser = user;
}

bool CTQPropDB3X::DoNotify(EPropDBMessage message, uint32_t a, uint32_t b) {
    return m_notify ? m_notify(message, a, b, m_notifyUser) : true;
}

// ---- logging ----

void CTQPropDB3X::LogInfo(QStringView text, int level) const {
    if (m_log)
        m_log->AddInformal(text, level);
}

void CTQPropDB3X::LogInfoCode(uint32_t code, int level, int line) const {
    if (m_log)
        m_log->AddInformal(code, level, line, Source());
}

void CTQPropDB3X::LogWarning(QStringView text, int level, int line) const {
    if (m_log)
        m_log->AddWarning(text, level, line, Source());
}

void CTQPropDB3X::LogError(uint32_t code, int line) const {
    if (m_log)
        m_log->AddError(code, line, Source());
}

void CTQPropDB3X::LogError(uint32_t code, QStringView text, int line) const {
    if (m_log)
        m_log->AddError(code, text, line, Source());
}

void CTQPropDB3X::LogErrorText(QStringView text, int line) const {
    if (m_log)
        m_log->AddError(text, line, Source());
}

uint32_t CTQPropDB3X::Caught(int line) const {
    try {
        throw;
    } catch (const CTQException& e) {
        if (m_log)
            m_log->AddError(e, line, Source());
        return e.GetCode();
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, line, Source());
        return TQErr::Framework;
    } catch (...) {
        LogErrorText(u"...", line);
        return TQErr::Unknown;
    }
}

uint32_t CTQPropDB3X::OpenCheck() const {
    if (m_blob.IsOpen())
        return TQErr::Ok;
    LogError(CTQPropDB::ErrNotOpen, __LINE__);
    return CTQPropDB::ErrNotOpen;
}

uint32_t CTQPropDB3X::WriteCheck() const {
    if (!m_blob.IsReadOnly())
        return TQErr::Ok;
    LogError(CTQPropDB::ErrReadOnly, __LINE__);
    return CTQPropDB::ErrReadOnly;
}

uint32_t CTQPropDB3X::Refuse(uint32_t code, int line) const {
    LogInfoCode(code, 2, line);
    return code;
}

uint32_t CTQPropDB3X::RunChange(QStringView title, int level, const std::function<uint32_t()>& body,
                                const std::function<void()>& notify) {
    LogInfo(title, level);
    uint32_t code = OpenCheck();
    if (code == TQErr::Ok)
        code = WriteCheck();
    if (code != TQErr::Ok)
        return code;
    try {
        code = body();
    } catch (...) {
        code = Caught(__LINE__);
    }
    LogError(code, __LINE__);
    LogInfo(u"- Done", level);
    if (code == TQErr::Ok)
        notify();
    return code;
}

// A change of one set's definition: made on a copy of every definition, stored, and only
// then taken into the live map; the set's change is notified once it is stored.
uint32_t CTQPropDB3X::ChangeSet(QStringView title, uint32_t set,
                                const std::function<uint32_t(CTQTable3X&)>& edit) {
    return RunChange(
        title, 3,
        [&]() -> uint32_t {
            TableMap copy = m_tables;
            uint32_t code = Lookup(copy, set);
            if (code == TQErr::Ok)
                code = edit(copy.at(set));
            return code == TQErr::Ok ? StoreAndReload(copy) : code;
        },
        [&] { DoNotify(EPropDBMessage::PDBN_TABLE_CHANGED, set, 0); });
}

uint32_t CTQPropDB3X::Lookup(const TableMap& sets, uint32_t set) const {
    return sets.contains(set) ? TQErr::Ok : Refuse(TQErr::NotFound, __LINE__);
}

// ---- schema ----

QByteArray CTQPropDB3X::ComposeSchema(const TableMap& sets) const {
    CTQMemFile stream(false, InitialStream, StreamGrowth);
    stream.BeginCheckSum();
    stream << SchemaVersion << uint32_t(sets.size());
    for (const auto& entry : sets)
        stream << entry.second;
    stream.WriteCheckSum();
    return QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()),
                      qsizetype(stream.GetFileSize()));
}

uint32_t CTQPropDB3X::WriteSchema(uint16_t selector, const QByteArray& bytes) {
    return m_blob.Set({selector, 1}, bytes.constData(), uint32_t(bytes.size()), SchemaReserve);
}

uint32_t CTQPropDB3X::ReadSchema(uint16_t selector, QByteArray& bytes) {
    const CQDLBlobDB::SSelector key{selector, 1};
    uint32_t size = 0;
    uint32_t code = m_blob.GetSize(key, size);
    if (code != TQErr::Ok)
        return code;
    bytes.resize(qsizetype(size));
    return m_blob.Get(key, bytes.data());
}

// The checksum is compared before anything is parsed, and a set count is weighed
// against the bytes left: a damaged record can neither make the parser run through
// billions of empty definitions nor allocate for them.
uint32_t CTQPropDB3X::ParseSchema(const QByteArray& bytes, TableMap& sets) const {
    sets.clear();
    if (bytes.size() < qsizetype(SchemaHeaderBytes + sizeof(uint32_t)))
        return ErrChecksum;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto body = uint32_t(bytes.size()) - uint32_t(sizeof(uint32_t));
    uint32_t stored = 0;
    std::memcpy(&stored, data + body, sizeof stored);
    if (CCCITT32::CalcBlockCRC(data, 0, body) != qFromLittleEndian(stored))
        return ErrChecksum;
    CTQMemFile stream(false, InitialStream, StreamGrowth);
    stream.SetSize(body);
    std::copy(data, data + body, stream.GetBuffer());
    stream.Rewind();
    try {
        uint16_t version = 0;
        uint32_t count = 0;
        stream >> version >> count;
        if (uint64_t(count) * MinimumSetBytes > body - SchemaHeaderBytes)
            return TQErr::FileRead;
        for (uint32_t i = 0; i < count; ++i) {
            CTQTable3X table;
            stream >> table;
            sets.emplace(table.Properties().oid, table);
        }
        int64_t end = 0;
        stream.GetFilePosition(end);
        // Definitions that run past the checksummed bytes read zeros there: damage.
        return end <= int64_t(body) ? TQErr::Ok : TQErr::FileRead;
    } catch (const CTQException& e) {
        return e.GetCode();
    }
}

// The copy is written first and the primary second, so that a failure never leaves a
// primary older than its copy while success is reported: when the primary cannot be
// written, the copy gets the old schema back and the failure is the result.
uint32_t CTQPropDB3X::StoreTables(const TableMap& sets) {
    LogInfo(u"+ Storing Tables", 3);
    uint32_t code = TQErr::Ok;
    try {
        QByteArray previous;
        const bool hadPrimary = ReadSchema(SchemaSelector, previous) == TQErr::Ok;
        const QByteArray bytes = ComposeSchema(sets);
        code = WriteSchema(SchemaCopySelector, bytes);
        if (code != TQErr::Ok) {
            LogError(code, u"Saving copy of table schema", __LINE__);
        } else if ((code = WriteSchema(SchemaSelector, bytes)) != TQErr::Ok) {
            LogError(code, u"Saving table schema", __LINE__);
            if (hadPrimary && WriteSchema(SchemaCopySelector, previous) != TQErr::Ok)
                LogError(code, u"Saving copy of table schema", __LINE__);
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    LogError(code, __LINE__);
    LogInfo(u"- Done", 3);
    return code;
}

// A primary schema that is missing or damaged falls back to the copy; the primary is
// then written anew from the copy (when the file may be written). When both fail, the
// primary's damage is the result, or the copy's code when there was no primary.
uint32_t CTQPropDB3X::LoadTables(TableMap& sets) {
    LogInfo(u"+ Loading Tables", 3);
    sets.clear();
    uint32_t code = TQErr::Ok;
    try {
        LogInfo(u"Loading table schema", 2);
        QByteArray bytes;
        code = ReadSchema(SchemaSelector, bytes);
        const bool primaryRead = code == TQErr::Ok;
        if (primaryRead)
            code = ParseSchema(bytes, sets);
        if (code != TQErr::Ok) {
            LogWarning(u"Loading backup table schema", 1, __LINE__);
            QByteArray copy;
            TableMap fromCopy;
            uint32_t copyCode = ReadSchema(SchemaCopySelector, copy);
            if (copyCode == TQErr::Ok)
                copyCode = ParseSchema(copy, fromCopy);
            if (copyCode == TQErr::Ok) {
                sets = std::move(fromCopy);
                code = TQErr::Ok;
                if (!m_blob.IsReadOnly() && WriteSchema(SchemaSelector, copy) != TQErr::Ok)
                    LogErrorText(u"Saving table schema", __LINE__);
            } else if (!primaryRead) {
                code = copyCode;
            }
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    LogError(code, __LINE__);
    LogInfo(u"- Done", 3);
    return code;
}

// A process stopped between the two writes of a schema store leaves a copy newer than
// the primary it was about to replace; the primary, which the sets were loaded from,
// is the state that was reported done, so the copy follows it.
void CTQPropDB3X::RefreshSchemaCopy() {
    QByteArray primary;
    QByteArray copy;
    TableMap parsed;
    if (ReadSchema(SchemaSelector, primary) != TQErr::Ok ||
        ParseSchema(primary, parsed) != TQErr::Ok)
        return;
    if (ReadSchema(SchemaCopySelector, copy) == TQErr::Ok && copy == primary)
        return;
    LogWarning(u"Saving copy of table schema", 1, __LINE__);
    if (const uint32_t code = WriteSchema(SchemaCopySelector, primary); code != TQErr::Ok)
        LogError(code, u"Saving copy of table schema", __LINE__);
}

uint32_t CTQPropDB3X::StoreAndReload(const TableMap& sets) {
    const uint32_t code = StoreTables(sets);
    if (code != TQErr::Ok)
        return code;
    return LoadTables(m_tables);
}

// ---- lifecycle ----

// A file that cannot be made gives the blob file's own code (held by another process,
// no access, a full disk), and no schema is written into a file that is not there.
uint32_t CTQPropDB3X::Create(const QString& name) {
    LogInfo(u"+ Create Property Database", 2);
    Close();
    uint32_t code = TQErr::Ok;
    try {
        m_blob.SetLogFile(m_log);
        code = m_blob.Create(name, CQDLBlobDB::kFlagCompressed);
        if (code == TQErr::Ok)
            code = StoreTables(TableMap{});
    } catch (...) {
        code = Caught(__LINE__);
    }
    DoNotify(EPropDBMessage::PDBN_ATTACHED, 0, 0);
    LogError(code, __LINE__);
    LogInfo(u"- Done", 2);
    return code;
}

// A file that cannot be opened gives the blob file's own code. A file the blob database
// had to repair opens with its sets, and the repair's code is the result, so that the
// caller learns that records may have been lost.
uint32_t CTQPropDB3X::Open(const QString& name, bool readOnly) {
    LogInfo(u"+ Open Property Database", 2);
    Close();
    uint32_t code = TQErr::Ok;
    try {
        m_blob.SetLogFile(m_log);
        const uint32_t opened = m_blob.Open(RecoverInterruptedRemoval(name, readOnly), readOnly);
        code = opened;
        if (m_blob.IsOpen()) {
            if (opened != TQErr::Ok)
                LogWarning(u"The property database file was damaged and has been repaired", 1,
                           __LINE__);
            code = LoadTables(m_tables);
            if (code == TQErr::Ok && !readOnly)
                RefreshSchemaCopy();
            if (code == TQErr::Ok)
                code = opened;
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    DoNotify(EPropDBMessage::PDBN_ATTACHED, 0, 0);
    LogError(code, __LINE__);
    LogInfo(u"- Done", 2);
    return code;
}

uint32_t CTQPropDB3X::Close() {
    LogInfo(u"+ Closing Property Database", 2);
    uint32_t code = TQErr::Ok;
    try {
        m_tables.clear();
        m_recordOids.clear();
        if (m_blob.IsOpen()) {
            code = m_blob.Close();
            if (code != TQErr::Ok)
                LogError(code, __LINE__);
            DoNotify(EPropDBMessage::PDBN_CLOSING, 0, 0);
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    LogError(code, __LINE__);
    LogInfo(u"- Done", 2);
    return code;
}

uint32_t CTQPropDB3X::Optimize(const QString& newName, CQDLBlobDB::CBProgress callback,
                               uintptr_t callbackData) {
    try {
        return m_blob.Optimize(newName, callback, callbackData, false);
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQPropDB3X::SelfTest(CTQFile* report, uint32_t& errorCount,
                               CQDLBlobDB::CBProgress callback, uintptr_t callbackData) {
    try {
        return m_blob.SelfTest(report, errorCount, callback, callbackData);
    } catch (...) {
        return Caught(__LINE__);
    }
}
