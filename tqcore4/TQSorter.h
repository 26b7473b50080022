#pragma once

#include "TQBase.h"
#include "TQResultSetEntry.h"
#include "TQSortDefinition.h"
#include "TQTable.h"
#include "qdlblobdb.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class CTQEngine;
class CTQSortSource;

// Orders lists of files, result-set entries, folders and categories. A file sort follows
// a sort definition: every key its criteria compare is computed once per file into the
// sorter's key table, then a stable sort compares only those keys; a list of OIDs ordered
// by one number of the record or by the name alone goes without the table. A definition
// with a light-table criterion puts files into the manual order stored for the window
// instead.
// One thread at a time; each read of the engine takes the engine lock for that read.
class CTQSorter : public CTQBase {
public:
    // One listed file of the last file sort, in list order; its keys lie in the key
    // table at its position times the slots per file.
    struct SSortCacheItem {
        uint32_t Oid = 0;
        double Score = 0.0; // the match score of a result-set entry, else 0
    };

    CTQSorter() = default;
    CTQSorter(const CTQSorter& other) = default;
    CTQSorter& operator=(const CTQSorter& other) = default;
    ~CTQSorter() override;

    // Binds the engine and takes a copy of the definition, resolving each property
    // criterion's column id from its name. Always true.
    bool Create(CTQEngine* engine, const CTQSortDefinition& definition);
    const CTQSortDefinition& GetSortDef() const { return m_definition; }

    // Sorts file OIDs in place. The key names the store of manual orders (selector 1
    // folder, 2 category, 3 bookmark windows) and the window's OID; only a light-table
    // definition reads it, and its order is returned whatever reverse says.
    uint32_t Sort(std::vector<uint32_t>& oids, const CQDLBlobDB::SSelector& key, bool reverse);
    // Sorts result-set entries in place; a light-table criterion compares as the name.
    uint32_t Sort(std::vector<STQRSEntry>& entries, bool reverse);
    // By address, without regard to case.
    uint32_t SortFolders(std::vector<uint32_t>& oids, STQSortItemDefinition::ESortOrder order,
                         bool reverse);
    // By sequence and name of every category from the root down, without regard to case.
    uint32_t SortGroups(std::vector<uint32_t>& oids, STQSortItemDefinition::ESortOrder order,
                        bool reverse);
    // As above, also giving each category's full name ("Trips.2024.Sea") in the sorted
    // order, from the same walk up its parents; on failure the OIDs stay and no name is
    // given.
    uint32_t SortGroups(std::vector<uint32_t>& oids, std::vector<QString>& fullNames,
                        STQSortItemDefinition::ESortOrder order, bool reverse);
    // Re-creates this sorter on the engine with the one criterion folder (ascending) and
    // sorts the files by medium and folder.
    uint32_t SortByDriveMediaFolder(CTQEngine* engine, std::vector<uint32_t>& oids, bool reverse);

    // Heap bytes of the key cache of the last file sort.
    size_t CacheBytes() const;
    // Bytes per file a file sort holds only while it runs, at most: its entries with the
    // stable sort's buffer of them, or with a text criterion's distinct texts and their
    // ranks, and the sorted positions.
    static size_t SortBytesPerFile();

protected:
    // The manual order: the stored order restricted to the listed files, then the listed
    // files it lacks in list order; an empty stored order becomes the list sorted by
    // name. Reverse turns the stored-order argument round, never the list.
    uint32_t SortLightTable(std::vector<uint32_t>& oids, std::vector<uint32_t>& order,
                            bool& changed, bool reverse);
    // A seam for tests: runs once the keys of a file sort are built, before they compare.
    virtual void KeysLoaded() {}

private:
    // One comparable value of a file: a number or a text in the text pool.
    struct SKey {
        union {
            int64_t Number = 0;
            double Real;
        };
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    // A criterion as the comparison walks it.
    struct SCriterion {
        int32_t Attribute = 0;
        bool Descending = false;
        uint32_t Slot = 0;  // its first key slot
        uint32_t Index = 0; // property criteria: the index among them
        uint32_t Item = 0;  // its place in the definition
    };

    // A file as the sort moves it: the head of its leading criterion's key, ordered as the
    // criterion orders wherever two heads differ, so that most comparisons read no key
    // table; equal heads fall back to the full comparison of the positions, from the
    // first criterion the heads do not settle.
    struct SSortEntry {
        uint64_t High = 0;
        uint64_t Low = 0;
        uint32_t Middle = 0;
        uint32_t Position = 0;
    };

    template <class Body> uint32_t Guarded(Body body, int line);
    // Folders and categories: each OID's key text, folded, then sorted.
    template <class KeyOf>
    uint32_t SortByKey(std::vector<uint32_t>& oids, STQSortItemDefinition::ESortOrder order,
                       bool reverse, KeyOf keyOf, std::vector<QString>* names);
    // The criteria the comparison walks, each with its key slots; similarities only when
    // asked, since a list whose files share one score (a list of OIDs has none) is ordered
    // by the criteria after them alone.
    void PlanCriteria(bool similarities);
    // Loads the keys of the cached files and gives their positions in sorted order.
    uint32_t SortCache(std::vector<uint32_t>& positions);
    // The one criterion of a sort of OIDs planned without similarities, when it is of the
    // given kind: a 32-bit number of the file's record (size, width, height, file time,
    // format), or the file's name (plain or natural). Null for any other sort.
    const SCriterion* OnlyNumberCriterion() const;
    const SCriterion* OnlyNameCriterion() const;
    // Sort by that number or name with no key table: each file becomes one word, its number
    // or its name's rank above its OID, read straight from its record, and the words are
    // placed by their high half, so equal keys keep list order.
    uint32_t SortByNumber(std::vector<uint32_t>& oids, const SCriterion& criterion, bool reverse);
    uint32_t SortByName(std::vector<uint32_t>& oids, const SCriterion& criterion, bool reverse);
    // Logs the listed OID that has no record and gives 10020.
    uint32_t MissingFile(uint32_t oid) const;
    uint32_t LoadCatalogKeys(CTQSortSource& source);
    uint32_t LoadCategoryKeys(CTQSortSource& source);
    uint32_t LoadPropertyKeys(CTQSortSource& source);
    uint32_t LoadXMPKeys(CTQSortSource& source);
    uint32_t ReadLightTableOrder(const CQDLBlobDB::SSelector& key, std::vector<uint32_t>& order);
    SKey& KeyAt(size_t item, uint32_t slot) { return m_keys[item * m_slots + slot]; }
    SKey Text(QStringView text);
    SKey FoldedText(QStringView name);
    QStringView TextOf(const SKey& key) const;
    SSortEntry EntryOf(const SKey& key, uint32_t position, const SCriterion& criterion) const;
    // The first criterion equal heads still compare, and whether the heads are whole
    // numbers in High alone (a number criterion's or a text's rank).
    struct SLead {
        size_t From = 0;
        bool Whole = false;
    };
    SLead LeadEntries(std::vector<SSortEntry>& entries) const;
    void RankTexts(const SCriterion& criterion, std::vector<SSortEntry>& entries) const;
    // The rank of each of the distinct texts under the criterion, texts it compares as
    // equal ranked alike.
    std::vector<uint32_t> RankDistinct(const SCriterion& criterion, const std::vector<SKey>& texts) const;
    void SortEntries(std::vector<SSortEntry>& entries, const SLead& lead) const;
    // The criteria from the given one on, in their order.
    int Compare(size_t a, size_t b, size_t from) const;
    int CompareBy(const SCriterion& criterion, const SKey* a, const SKey* b) const;
    void Error(uint32_t code, QStringView text, int line) const;

    CTQEngine* m_engine = nullptr;
    CTQSortDefinition m_definition;
    std::vector<SSortCacheItem> m_cache;
    bool m_needsFile = false;
    bool m_hasFolder = false;
    bool m_hasFriendlyFolder = false;
    bool m_hasProperty = false;
    bool m_hasCategories = false;
    int32_t m_xmpCount = 0;
    CTQTable m_propertyTable;
    std::vector<uint32_t> m_propertyColumns;

    std::vector<SCriterion> m_criteria;
    uint32_t m_slots = 0;
    std::vector<SKey> m_keys;
    std::vector<char16_t> m_texts;
    // Per file, one value per property criterion.
    std::vector<CTQProperty> m_properties;
};
