#pragma once

#include "shell/ResultEntry.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTavoraDoc;
class CTQPersistantSelection;
class QWidget;

// The results of one open database that result windows show: every selection run and
// every persistent selection opened in a window, numbered in the order they came. Numbers
// are never reused while the history lives.
class CResultHistory {
public:
    static constexpr int32_t FirstPersistentId = 100000000;

    explicit CResultHistory(CTavoraDoc* document);
    CResultHistory(const CResultHistory&) = delete;
    CResultHistory& operator=(const CResultHistory&) = delete;

    // The number of the new entry of a selection run (1 first); 0 when it cannot be made.
    int32_t AddResult(const QString& name, CTQResultSet set, const CTQSelector& selector,
                      QWidget* window);
    // The number of the new entry of a persistent selection (100000001 first); 0 when it
    // cannot be made.
    int32_t AddPersistentSelection(const CTQPersistantSelection& selection, QWidget* window);

    SResultEntry* GetEntry(int32_t id);
    const SResultEntry* GetEntry(int32_t id) const;
    // The entry of a persistent selection with that OID; entries of runs never match.
    SResultEntry* FindPersistentSelection(uint32_t oid);
    const SResultEntry* FindPersistentSelection(uint32_t oid) const;
    // Deletes the entry; the others keep their order. Nothing happens for an unknown one.
    void Remove(int32_t id);

    CTavoraDoc* GetDocument() const { return m_document; }
    const std::vector<std::unique_ptr<SResultEntry>>& Entries() const { return m_entries; }

private:
    int32_t Add(int32_t id, std::unique_ptr<SResultEntry> entry);

    int32_t m_lastResultId = 0;
    int32_t m_lastPersistentId = FirstPersistentId;
    CTavoraDoc* m_document;
    std::vector<std::unique_ptr<SResultEntry>> m_entries;
};
