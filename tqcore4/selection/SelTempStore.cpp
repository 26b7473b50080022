// The selection templates and their stored block: a header, its checksum, the selectors
// in ascending OID order and a checksum over the selectors alone.
#include "SelTempStore.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

namespace {
constexpr char16_t Source[] = u"SelTempStore";
// The smallest stored selector: its version words, OID, name and feature count.
constexpr uint64_t MinSelectorBytes = 17;
} // namespace

CSelTempStore::~CSelTempStore() = default;

// Without an engine the store does not count as read-only.
bool CSelTempStore::ReadOnly() const {
    return m_engine && m_engine->IsReadOnly();
}

void CSelTempStore::Info(QStringView text) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddInformal(text, 2);
}

// Logs the code and returns it, so callers can report and leave in one statement. Without an
// engine or log it only returns the code.
uint32_t CSelTempStore::Failed(uint32_t code, int line) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, u"", line, Source);
    return code;
}

void CSelTempStore::Write(CTQMemFile& mem) const {
    mem.BeginCheckSum();
    // The header goes out as raw memory, so the layout of STQSelTempHeader is part of the stored
    // format.
    mem.Write(&m_header, sizeof m_header);
    const uint32_t headerSum = mem.EndCheckSum();
    mem << headerSum;
    // Starts a second sum after the header sum has been written, so that one covers the selectors
    // alone. Read must open and close its sums at the same points.
    mem.BeginCheckSum();
    for (const auto& [oid, selector] : m_templates)
        mem << selector;
    const uint32_t templateSum = mem.EndCheckSum();
    mem << templateSum;
}

// Reports failure by throwing, not by returning false; Create and Flush catch it.
bool CSelTempStore::Store(CTQMemFile& mem) {
    if (!m_engine || !m_engine->SetSetting(SettingNumber, mem, true))
        TQ_THROW(TQErr::FileFlush, 0);
    return true;
}

bool CSelTempStore::Create() {
    try {
        m_templates.clear();
        // A fresh header also restarts the OID counter.
        m_header = STQSelTempHeader();
        CTQMemFile mem(false, 4096, 4096);
        Write(mem);
        Store(mem);
        m_writable = true;
        return true;
    } catch (...) {
        // Logs the same code whatever was thrown, unlike Open and Flush, which log the code of the
        // exception.
        Failed(TQErr::FileFlush, __LINE__);
        return false;
    }
}

// Expects m_templates to be empty and may leave it partly filled when it throws; Open clears it
// before and after.
void CSelTempStore::Read(CTQMemFile& mem) {
    mem.Rewind();
    mem.BeginCheckSum();
    STQSelTempHeader header;
    if (mem.Read(&header, sizeof header) != sizeof header)
        TQ_THROW(TQErr::FileRead, 0);
    const uint32_t headerSum = mem.EndCheckSum();
    uint32_t stored = 0;
    mem >> stored;
    // Checked before header.Count is used, so a damaged header cannot drive the loop below.
    if (stored != headerSum)
        TQ_THROW(TQCoreErr::Checksum, 0);
    // Every selector takes at least MinSelectorBytes: a count beyond that is damage.
    mem.CheckLength(uint64_t(header.Count) * MinSelectorBytes);
    mem.BeginCheckSum();
    for (uint32_t i = 0; i < header.Count; ++i) {
        CTQSelector selector;
        mem >> selector;
        // The key comes from the selector's own OID. If an OID occurs twice, emplace keeps the
        // first selector and drops the later one.
        m_templates.emplace(selector.Oid(), std::move(selector));
    }
    const uint32_t templateSum = mem.EndCheckSum();
    mem >> stored;
    if (stored != templateSum)
        TQ_THROW(TQCoreErr::Checksum, 0);
    // Taken over only once both checksums match; a failed read leaves the former header in place.
    m_header = header;
}

bool CSelTempStore::Open() {
    Info(u"+ Open selection templates");
    m_templates.clear();
    // If existing data cannot be read, this stays false and Flush leaves the stored block alone
    // until a template is added.
    m_writable = false;
    uint32_t code = TQErr::Ok;
    try {
        CTQMemFile mem(false, 4096, 4096);
        if (!m_engine->GetSetting(SettingNumber, mem)) {
            if (CQDLLogfile* log = m_engine->LogFile())
                log->AddWarning(u"Creating a new selection template storage", 1);
            Create();
            m_templates.clear();
            // Reads back what Create stored, so a new storage passes through the same checks as an
            // existing one. The result of this call decides, not that of Create.
            if (!m_engine->GetSetting(SettingNumber, mem))
                return false;
        }
        Read(mem);
        m_writable = true;
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    Info(u"- Completed");
    if (code == TQErr::Ok)
        return true;
    Failed(code, __LINE__);
    // Removes the selectors read before the error, so that no partial set remains.
    m_templates.clear();
    if (CQDLLogfile* log = m_engine->LogFile())
        log->AddError(u"Clearing templates due to error", __LINE__, Source);
    return false;
}

bool CSelTempStore::Flush() {
    Info(u"+ Flushing selection templates");
    // Having nothing to write counts as success, here and in the next test.
    if (ReadOnly())
        return true;
    if (!m_writable) {
        Info(u"  Selection templates not written: they were not read and not changed");
        return true;
    }
    uint32_t code = TQErr::Ok;
    try {
        // Adding and removing do not maintain Count, so it is set from the map just before the
        // header is written.
        m_header.Count = uint32_t(m_templates.size());
        CTQMemFile mem(false, 4096, 4096);
        Write(mem);
        Store(mem);
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    Info(u"- Completed");
    if (code == TQErr::Ok)
        return true;
    Failed(code, __LINE__);
    return false;
}

// Empties only the map in memory: the OID counter runs on, and storage changes with the next
// successful write.
uint32_t CSelTempStore::Clear() {
    m_templates.clear();
    return TQErr::Ok;
}

// Copies the template out; on NotFound the caller's selector is left as it was.
uint32_t CSelTempStore::GetTemplate(uint32_t oid, CTQSelector& selector) const {
    auto it = m_templates.find(oid);
    if (it == m_templates.end())
        return Failed(TQErr::NotFound, __LINE__);
    selector = it->second;
    return TQErr::Ok;
}

// Names must be unique, compared exactly against each stored template. The caller's oid is set
// only on success.
uint32_t CSelTempStore::AddTemplate(const CTQSelector& selector, uint32_t& oid) {
    if (ReadOnly())
        return Failed(TQCoreErr::TemplateReadOnly, __LINE__);
    for (const auto& [key, stored] : m_templates)
        if (stored.Properties().Name == selector.Properties().Name)
            return Failed(TQCoreErr::TemplateExists, __LINE__);
    // Counts up from the last OID given, not from the map size: after 5 was added and removed, the
    // next is 6.
    oid = ++m_header.LastOid;
    CTQSelector& added = m_templates.insert_or_assign(oid, selector).first->second;
    // The stored copy must carry its map key, because Read rebuilds the key from the selector's
    // OID.
    added.Oid() = oid;
    m_writable = true;
    return TQErr::Ok;
}

uint32_t CSelTempStore::RemoveTemplate(uint32_t oid) {
    if (ReadOnly())
        return Failed(TQCoreErr::TemplateReadOnly, __LINE__);
    if (m_templates.erase(oid) == 0)
        return Failed(TQErr::NotFound, __LINE__);
    m_writable = true;
    return TQErr::Ok;
}

// Replaces an existing template only; an unknown OID gives NotFound and adds nothing.
uint32_t CSelTempStore::SetTemplate(uint32_t oid, const CTQSelector& selector) {
    if (ReadOnly())
        return Failed(TQCoreErr::TemplateReadOnly, __LINE__);
    auto it = m_templates.find(oid);
    if (it == m_templates.end())
        return Failed(TQErr::NotFound, __LINE__);
    it->second = selector;
    m_writable = true;
    return TQErr::Ok;
}

uint32_t CSelTempStore::GetTemplates(std::vector<uint32_t>& oids) const {
    // Earlier contents of the caller's vector are discarded; the OIDs follow in map order.
    oids.clear();
    oids.reserve(m_templates.size());
    for (const auto& [oid, selector] : m_templates)
        oids.push_back(oid);
    return TQErr::Ok;
}
