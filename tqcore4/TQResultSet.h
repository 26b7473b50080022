#pragma once

#include "TQDBObject.h"
#include "TQResultSetEntry.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTQFile;

// What one selection run found: per reference image ("original") the matching files with
// their scores, or one entry without original for a run that had no reference images.
class CTQResultSet : public CTQDBObject {
public:
    enum ERefType { RefMatch = 0, RefOriginal = 1 };

    struct SData {
        QString Name;
        QString Description;
        bool LimitFlag = false; // the run stopped at the selector's limits; not stored
        std::vector<STQResultSetEntry> Entries;
    };
    using Entry = std::vector<STQResultSetEntry>::iterator;
    using ConstEntry = std::vector<STQResultSetEntry>::const_iterator;

    explicit CTQResultSet(uint32_t oid = 0) : CTQDBObject(oid) {}
    CTQResultSet(const CTQResultSet& other) = default;
    // A set of a million entries handed on (into a result history) is moved, not copied.
    CTQResultSet(CTQResultSet&& other) = default;
    CTQResultSet& operator=(const CTQResultSet& other);
    CTQResultSet& operator=(CTQResultSet&& other);
    ~CTQResultSet() override;

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }

    bool IsEmpty() const { return m_data.Entries.empty(); }
    // Removes the entries; name, description and flag stay.
    void Clear() { m_data.Entries.clear(); }

    // The first entry of that number; false with the end of the entries when none has it.
    bool GetEntry(uint32_t number, Entry& at);
    bool GetEntry(uint32_t number, ConstEntry& at) const;
    // The OIDs of the originals in entry order; an original outside the database (0) is
    // left out.
    void GetOriginals(std::vector<uint32_t>& oids) const;

    // Whether an entry refers to the file (folder): the first reference in entry order
    // decides, an entry's original before its matches. type is untouched when false.
    bool HasReference(uint32_t oid, ERefType& type) const;
    bool HasFolderReference(uint32_t folderOid, ERefType& type) const;
    // Only originals carry an address.
    bool HasReference(const CTQURI& uri, ERefType& type) const;

    // Remove the entries whose original is the file (lies in the folder) and the matches
    // that are (lie in) it from the other entries; true when anything went. The order of
    // what remains is kept.
    bool RemoveFileReferences(uint32_t oid);
    bool RemoveFileReferences(const CTQURI& uri);
    bool RemoveFolderReferences(uint32_t folderOid);

    friend CTQFile& operator<<(CTQFile& file, const CTQResultSet& set);
    friend CTQFile& operator>>(CTQFile& file, CTQResultSet& set);

private:
    template <class OriginalTest, class MatchTest>
    bool FindReference(OriginalTest original, MatchTest match, ERefType& type) const;
    template <class OriginalTest, class MatchTest>
    bool RemoveReferences(OriginalTest original, MatchTest match);

    SData m_data;
};

// Record version 16, OID, data version 16, name, description, entry count, entries. The
// folder OIDs and the limit flag are not stored.
CTQFile& operator<<(CTQFile& file, const CTQResultSet& set);
CTQFile& operator>>(CTQFile& file, CTQResultSet& set);
