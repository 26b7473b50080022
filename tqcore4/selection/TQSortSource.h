#pragma once

#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQPropDB.h"
#include "TQXMPDB.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CBitVector;
class CTQTable;

// What the sorter reads of an engine. Each read takes the engine lock for itself only, so
// other callers are served between two reads of a long sort.
class CTQSortSource {
public:
    explicit CTQSortSource(CTQEngine& engine) : m_engine(engine) {}

    CQDLLogfile* Log() const { return m_engine.LogFile(); }

    // Runs f on the catalog under the engine lock.
    template <class F> auto WithCatalog(F f) const {
        const auto lock = m_engine.LockGuard();
        return f(std::as_const(m_engine.Catalog()));
    }
    // Gives each listed file's record to read(place, record) in list order, in place and
    // uncopied, so that a sort takes the one field it needs of a million files in one pass
    // and no text's shared count moves; the lock is held for each chunk of the list. The
    // place of the first OID without a record, else the list's size.
    template <class Read>
    size_t ReadFiles(std::span<const uint32_t> oids, size_t chunk, Read read) const {
        for (size_t first = 0; first < oids.size(); first += chunk) {
            const size_t end = std::min(oids.size(), first + chunk);
            const auto lock = m_engine.LockGuard();
            const CTQCatalog& catalog = std::as_const(m_engine.Catalog());
            for (size_t i = first; i < end; ++i) {
                const CTQCatFile* file = catalog.GetFile(oids[i]);
                if (!file)
                    return i;
                read(i, file->Properties());
            }
        }
        return oids.size();
    }
    // Runs f on the property database (null while none is attached) under the lock.
    template <class F> auto WithProperties(F f) const {
        const auto lock = m_engine.LockGuard();
        return f(m_engine.GetPropertyDatabase());
    }

    // The image-properties set with its columns.
    uint32_t GetImagePropertiesTable(CTQTable& table) const;
    // A stored manual order of store 5, 6 or 7; 10020 when the key has none.
    uint32_t GetSortArray(CTQEngine::EBlobStoreID store, uint32_t key,
                          std::vector<uint32_t>& files) const;
    // The (OID, value) pairs of the tag's index values of the files, sorted by value.
    uint32_t FTIGetSorted(const QString& tag, std::vector<SFTISortItem>& items, bool ascending,
                          const CBitVector& files) const;

private:
    CTQEngine& m_engine;
};
