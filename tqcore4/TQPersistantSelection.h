#pragma once

#include "TQDBObject.h"
#include "TQResultSet.h"
#include "TQSelector.h"

#include <QString>
#include <cstdint>

class CBitVector;
class CTQFile;

// The result of a selection run kept under a name with the selector that produced it, so
// that it can be opened again, rerun and used as a formula operand. Catalog changes mark
// it dirty instead of recomputing it.
class CTQPersistantSelection : public CTQDBObject {
public:
    struct SData {
        QString Name;
        // Creation, last invalidation or last removal of a file: seconds since 1970 UTC.
        int32_t Updated = 0;
        uint32_t SelectorOid = 0; // the selection template used; 0 = none
        CTQSelector Selector;
        CTQResultSet ResultSet;
        bool Dirty = false; // the stored result is out of date
    };

    // Updated is the current time.
    explicit CTQPersistantSelection(uint32_t oid = 0);
    CTQPersistantSelection(const CTQPersistantSelection& other) = default;
    CTQPersistantSelection& operator=(const CTQPersistantSelection& other);
    ~CTQPersistantSelection() override = default;

    // Equal OIDs.
    bool operator==(const CTQPersistantSelection& other) const { return Oid() == other.Oid(); }

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }
    bool IsDirty() const { return m_data.Dirty; }
    void SetDirty(bool dirty) { m_data.Dirty = dirty; }

    // Whether the file is an original or a match of any entry of the stored result.
    bool HasImage(uint32_t oid) const;
    // The matches of every entry, originals left out: the files a formula operand takes.
    void GetAllResultImages(CBitVector& bits) const;
    // Removes the entries whose original is the file, and from each other entry the
    // file's first match. 10001.
    uint32_t RemoveImage(uint32_t oid);

    // Record version 16, OID, data version 16, name, update time, selector OID, selector,
    // result set, dirty flag.
    friend CTQFile& operator<<(CTQFile& file, const CTQPersistantSelection& selection);
    friend CTQFile& operator>>(CTQFile& file, CTQPersistantSelection& selection);

private:
    SData m_data;
};
