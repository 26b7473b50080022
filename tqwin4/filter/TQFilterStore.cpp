/*
 * Keeps the named filters in memory and moves them to and from one engine setting. Load replaces
 * the list with what the setting holds, and Store writes the whole list back. SetFilter and
 * DeleteFilter change only the list and announce it through Changed, so an edit reaches the
 * setting only when Store is called. Names are compared exactly, with regard to case.
 */
#include "TQFilterStore.h"

#include "../engine/TQWinExceptionCode.h"
#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <algorithm>

namespace {

constexpr uint32_t StreamSize = 4096;
// The smallest stored filter: its version, three empty texts and fourteen 32-bit fields.
constexpr uint64_t MinFilterBytes = 2 + 3 * 8 + 14 * 4;

} // namespace

void CTQFilterStore::Log(QStringView text) const {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddInformal(text, 2);
}

// Used inside the catch blocks, with the line of the handler, to turn an exception into a result
// code; it works without an engine by passing a null log.
uint32_t CTQFilterStore::Caught(int line) const {
    return TQWinExceptionCode(m_engine ? m_engine->LogFile() : nullptr, line, u"TQFilterStore",
                              TQErr::Framework);
}

void CTQFilterStore::Changed() const {
    if (m_engine)
        m_engine->Notify(CTQWinEngine::CBObjectChanged, CTQWinEngine::CBFiltersChanged);
}

uint32_t CTQFilterStore::Load() {
    Log(u" Loading Filters");
    // The list is emptied before reading, so a missing setting gives no filters and still returns
    // Ok. Filters read before an exception stay in the list.
    m_filters.clear();
    uint32_t result = TQErr::Ok;
    try {
        CTQMemFile file(false, StreamSize, StreamSize);
        if (m_engine && m_engine->GetSetting(Setting, file)) {
            file.Rewind();
            uint16_t version = 0;
            uint32_t count = 0;
            file >> version >> count;
            // Nothing is reserved from the count: it must fit what the setting holds.
            file.CheckLength(count * MinFilterBytes);
            CTQFilter filter(m_engine);
            for (uint32_t i = 0; i < count; ++i) {
                filter.Load(&file);
                m_filters.push_back(filter);
            }
        }
    } catch (...) {
        result = Caught(__LINE__);
    }
    Log(u"  Done Filters");
    return result;
}

uint32_t CTQFilterStore::Store() {
    Log(u"  Storing Filters");
    uint32_t result = TQErr::Ok;
    try {
        std::sort(m_filters.begin(), m_filters.end());
        CTQMemFile file(false, StreamSize, StreamSize);
        // Version, count and then the filters is the order in which Load reads them back.
        file << StoredVersion << uint32_t(m_filters.size());
        for (const CTQFilter& filter : m_filters)
            filter.Store(&file);
        // A missing engine is reported with the same code as a refused write.
        if (!m_engine || !m_engine->SetSetting(Setting, file, true)) {
            result = TQCoreErr::Sql;
            if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
                log->AddError(result, u"Storing filters", __LINE__, u"TQFilterStore");
        }
        Changed();
    } catch (...) {
        result = Caught(__LINE__);
    }
    Log(u"  Done");
    return result;
}

bool CTQFilterStore::GetFilter(const QString& name, CTQFilter& filter) const {
    // The name is set before the search, so when nothing is found the caller's filter carries the
    // requested name and keeps its other values.
    filter.Name() = name;
    const auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                    [&](const CTQFilter& f) { return f.Name() == name; });
    if (found == m_filters.end())
        return false;
    filter = *found;
    return true;
}

uint32_t CTQFilterStore::SetFilter(const CTQFilter& filter) {
    bool replaced = false;
    // The loop does not stop at the first match, so every stored filter of this name is replaced,
    // each in its place.
    for (CTQFilter& stored : m_filters) {
        if (stored.Name() == filter.Name()) {
            stored = filter;
            replaced = true;
        }
    }
    if (!replaced) {
        m_filters.push_back(filter);
        std::stable_sort(m_filters.begin(), m_filters.end());
    }
    Changed();
    return TQErr::Ok;
}

uint32_t CTQFilterStore::DeleteFilter(const QString& name) {
    const auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                    [&](const CTQFilter& f) { return f.Name() == name; });
    if (found == m_filters.end())
        return TQErr::NotFound;
    m_filters.erase(found);
    // An unknown name returns before this point, so no notification goes out when nothing was
    // removed.
    Changed();
    return TQErr::Ok;
}
