/*
 * Makes and finds the numbered entries that result windows show. Both adding methods draw the next
 * number from their own counter, fill an entry and hand it to Add, which completes and stores it;
 * an exception on the way gives 0. The find methods walk the list from the front, and the list
 * owns the entries.
 */
#include "shell/ResultHistory.h"

#include "TQPersistantSelection.h"

#include <algorithm>
#include <ctime>
#include <utility>

CResultHistory::CResultHistory(CTavoraDoc* document) : m_document(document) {}

int32_t CResultHistory::AddResult(const QString& name, CTQResultSet set,
                                  const CTQSelector& selector, QWidget* window) {
    // The number is taken first, so a failed entry still uses it up.
    const int32_t id = ++m_lastResultId;
    try {
        auto entry = std::make_unique<SResultEntry>();
        entry->Name = name;
        entry->Window = window;
        entry->ResultSet = std::move(set);
        entry->Selector = selector;
        return Add(id, std::move(entry));
    } catch (...) {
        return 0;
    }
}

int32_t CResultHistory::AddPersistentSelection(const CTQPersistantSelection& selection,
                                               QWidget* window) {
    // Persistent selections count up from FirstPersistentId, above LastRunId, which is what
    // IsPersistent tests. As with a run, the number is spent even when the entry fails.
    const int32_t id = ++m_lastPersistentId;
    try {
        auto entry = std::make_unique<SResultEntry>();
        const CTQPersistantSelection::SData& data = selection.Properties();
        entry->Name = data.Name;
        entry->Window = window;
        entry->ResultSet = data.ResultSet;
        entry->Selector = data.Selector;
        entry->SourceOid = selection.Oid();
        return Add(id, std::move(entry));
    } catch (...) {
        return 0;
    }
}

int32_t CResultHistory::Add(int32_t id, std::unique_ptr<SResultEntry> entry) {
    entry->Id = id;
    // Reads the entry's result set, so both callers assign that before they call Add.
    entry->IndexReferences();
    entry->Created = int64_t(std::time(nullptr));
    m_entries.push_back(std::move(entry));
    return id;
}

SResultEntry* CResultHistory::GetEntry(int32_t id) {
    return const_cast<SResultEntry*>(std::as_const(*this).GetEntry(id));
}

const SResultEntry* CResultHistory::GetEntry(int32_t id) const {
    for (const auto& entry : m_entries) {
        if (entry->Id == id)
            return entry.get();
    }
    return nullptr;
}

SResultEntry* CResultHistory::FindPersistentSelection(uint32_t oid) {
    return const_cast<SResultEntry*>(std::as_const(*this).FindPersistentSelection(oid));
}

const SResultEntry* CResultHistory::FindPersistentSelection(uint32_t oid) const {
    for (const auto& entry : m_entries) {
        // Runs keep SourceOid 0, so without the first test a search for OID 0 would return a run.
        if (entry->IsPersistent() && entry->SourceOid == oid)
            return entry.get();
    }
    return nullptr;
}

// Erasing destroys the entry, so pointers to it from GetEntry or FindPersistentSelection must not
// be used afterwards.
void CResultHistory::Remove(int32_t id) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [id](const auto& entry) { return entry->Id == id; });
    if (found != m_entries.end())
        m_entries.erase(found);
}
