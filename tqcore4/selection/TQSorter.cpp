/*
 * Sorts lists of file, folder and category OIDs. Create stores the engine and definition and notes
 * which kinds of keys are needed, so it must run before any sort. Sort on files then merges a
 * stored manual order, takes a short path for a single number or name criterion, or fills the
 * cache, from which SortCache works out the positions that Permute applies. Folder and category
 * lists go through SortByKey instead, which reads folded text keys under the engine lock and sorts
 * after releasing it. Guarded wraps this work and turns exceptions into result codes.
 */
#include "TQSorter.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQGroupChain.h"
#include "TQException.h"
#include "TQResultCodes.h"
#include "TQSortKeys.h"
#include "TQSortSource.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <unordered_map>

namespace {

constexpr QStringView Source = u"sorting";

// A folder's or category's key with its OID, ordered by the key; a category's full name
// when it was asked for.
struct SKeyed {
    QString Key;
    uint32_t Oid = 0;
    QString Name;
};

// Sorts by the folded keys, descending as b before a, so equal keys stay equivalent in
// both directions; then writes the OIDs back.
void SortKeyed(std::vector<SKeyed>& keyed, std::vector<uint32_t>& oids,
               STQSortItemDefinition::ESortOrder order, bool reverse) {
    // The direction is settled inside the comparison; reverse then turns the whole result round,
    // so Descending together with reverse gives ascending keys again.
    const bool descending = order == STQSortItemDefinition::Descending;
    std::sort(keyed.begin(), keyed.end(), [descending](const SKeyed& a, const SKeyed& b) {
        return descending ? TQSortKeys::CompareUnits(b.Key, a.Key) < 0
                          : TQSortKeys::CompareUnits(a.Key, b.Key) < 0;
    });
    if (reverse)
        std::reverse(keyed.begin(), keyed.end());
    std::transform(keyed.begin(), keyed.end(), oids.begin(), [](const SKeyed& k) { return k.Oid; });
}

// The category's sequence, three digits at least, then its name.
void AppendSegment(QString& key, const CTQGroup& group) {
    // A negative sequence counts as 0. Sequence 7 of a category Pets gives 007Pets and 42 gives
    // 042Pets, so up to 999 the text order of siblings follows their numbers.
    const int32_t sequence = std::max(group.SortSequence(), 0);
    if (sequence < 1000) {
        key += QChar(char16_t(u'0' + sequence / 100));
        key += QChar(char16_t(u'0' + sequence / 10 % 10));
        key += QChar(char16_t(u'0' + sequence % 10));
    } else {
        key += QString::number(sequence);
    }
    key += group.Name();
}

// The category's segments from the root down, from its chain walked to OID 0.
void ChainKey(const TQGroupChain& chain, QString& key) {
    // The caller reuses one key for many categories, so it starts empty. The chain ends with the
    // root, hence the walk from its end: Dogs (2) below Pets (1) gives 001Pets002Dogs. A parent's
    // key is thus the beginning of its children's keys and sorts before them.
    key.resize(0);
    for (qsizetype i = chain.size(); i-- > 0;)
        AppendSegment(key, *chain[i]);
}

// The category's chain to OID 0; 10020 for an unknown category or ancestor, 15014 when
// the parents run in a circle.
uint32_t WalkToRoot(const CTQCatalog& catalog, uint32_t oid, TQGroupChain& chain) {
    constexpr uint32_t ParentLoop = 15014;
    return WalkGroupChain(catalog.Groups(), oid, 0, ParentLoop, chain);
}

// The unnamed last parameter is the place for a full name, which this form does not fill; it is
// there so that the function fits the call SortByKey makes.
uint32_t GroupKey(const CTQCatalog& catalog, uint32_t oid, QString& key, QString&) {
    TQGroupChain chain;
    if (const uint32_t code = WalkToRoot(catalog, oid, chain); code != TQErr::Ok)
        return code;
    ChainKey(chain, key);
    return TQErr::Ok;
}

} // namespace

CTQSorter::~CTQSorter() = default;

bool CTQSorter::Create(CTQEngine* engine, const CTQSortDefinition& definition) {
    m_engine = engine;
    m_definition = definition;
    m_cache.clear();
    // A sorter may be created again with another definition, so the flags of the previous one must
    // not survive.
    m_needsFile = m_hasFolder = m_hasFriendlyFolder = m_hasProperty = m_hasCategories = false;
    m_xmpCount = 0;
    for (STQSortItemDefinition& item : m_definition.Items()) {
        switch (item.Attribute) {
        case STQSortItemDefinition::Property: {
            m_hasProperty = true;
            // 0 stands for a column not found. The criterion then stays in the plan, but its
            // values remain empty for every file, so it orders nothing and the next criterion
            // decides.
            item.PropertyId = 0;
            CTQTable table;
            if (engine && CTQSortSource(*engine).GetImagePropertiesTable(table) == TQErr::Ok)
                for (const CTQTable::STQColumn& column : table.Columns())
                    if (column.name == item.PropertyName)
                        item.PropertyId = column.columnOid;
            if (item.PropertyId == 0 && engine && engine->LogFile())
                engine->LogFile()->AddWarning(
                    u"Referenced property not found for sort. Skipped. Check your sort definition!",
                    1, __LINE__, Source);
            break;
        }
        case STQSortItemDefinition::Folder:
            m_hasFolder = true;
            break;
        case STQSortItemDefinition::FriendlyFolderName:
            m_hasFriendlyFolder = true;
            break;
        case STQSortItemDefinition::Categories:
            m_hasCategories = true;
            break;
        case STQSortItemDefinition::XMPValue:
            ++m_xmpCount;
            break;
        default:
            // Similarity lands here too, so even a sort by score alone reads the catalog and fails
            // with NotFound on an OID without a file record.
            m_needsFile = true;
        }
    }
    PlanCriteria(true);
    return true;
}

void CTQSorter::Error(uint32_t code, QStringView text, int line) const {
    if (m_engine && m_engine->LogFile())
        m_engine->LogFile()->AddError(code, text, line, Source);
}

// Runs body and passes its result code on unchanged. A CTQException or a standard exception, such
// as the length_error for too much key text, becomes Framework; anything else thrown becomes
// Unknown. The line is the caller's, so the log entry points to the sort that failed.
template <class Body> uint32_t CTQSorter::Guarded(Body body, int line) {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    try {
        return body();
    } catch (const CTQException& e) {
        if (log)
            log->AddError(e, line, Source);
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, Source);
    } catch (...) {
        if (log)
            log->AddError(u"...", line, Source);
        return TQErr::Unknown;
    }
    return TQErr::Framework;
}

// Puts the list into the order of the positions.
template <class T> void Permute(std::vector<T>& list, const std::vector<uint32_t>& positions) {
    // positions[k] is the old place of the element that goes to place k: {a, b, c} with {2, 0, 1}
    // becomes {c, a, b}. Each place must occur exactly once, because the elements are moved out of
    // the list.
    std::vector<T> sorted;
    sorted.reserve(list.size());
    for (uint32_t at : positions)
        sorted.push_back(std::move(list[at]));
    list = std::move(sorted);
}

uint32_t CTQSorter::Sort(std::vector<uint32_t>& oids, const CQDLBlobDB::SSelector& key,
                         bool reverse) {
    const uint32_t result = Guarded(
        [&] {
            m_cache.clear();
            if (!m_engine)
                return TQCoreErr::NotOpen;
            if (m_definition.IsLightTableSort()) {
                std::vector<uint32_t> order;
                bool changed = false;
                const uint32_t code = ReadLightTableOrder(key, order);
                return code == TQErr::Ok ? SortLightTable(oids, order, changed, reverse) : code;
            }
            // A plain OID list carries no scores, so Similarity criteria are left out. A
            // definition of similarity and then file name thereby comes down to one name criterion
            // and takes the short path below. The pointers returned there lead into m_criteria, so
            // nothing may plan again while they are in use.
            PlanCriteria(false);
            if (const SCriterion* number = OnlyNumberCriterion())
                return SortByNumber(oids, *number, reverse);
            if (const SCriterion* name = OnlyNameCriterion())
                return SortByName(oids, *name, reverse);
            m_cache.resize(oids.size());
            // Cache entry i stands for oids[i]; SortCache answers with places in this cache, which
            // are therefore places in the list as well.
            for (size_t i = 0; i < oids.size(); ++i)
                m_cache[i].Oid = oids[i];
            std::vector<uint32_t> positions;
            const uint32_t code = SortCache(positions);
            if (code == TQErr::Ok)
                Permute(oids, positions);
            // This turns ties round too, whereas a Descending criterion leaves files with equal
            // keys in list order.
            if (code == TQErr::Ok && reverse)
                std::reverse(oids.begin(), oids.end());
            return code;
        },
        __LINE__);
    if (result != TQErr::Ok)
        Error(result, u"CTQSorter::Sort", __LINE__);
    return result;
}

uint32_t CTQSorter::Sort(std::vector<STQRSEntry>& entries, bool reverse) {
    return Guarded(
        [&] {
            m_cache.clear();
            if (!m_engine)
                return TQCoreErr::NotOpen;
            m_cache.resize(entries.size());
            // The scores go along so that Similarity criteria can order by them. No manual order
            // is read in this form: a LightTable criterion is planned as a file name comparison.
            for (size_t i = 0; i < entries.size(); ++i)
                m_cache[i] = {entries[i].Oid, entries[i].Score};
            std::vector<uint32_t> positions;
            const uint32_t code = SortCache(positions);
            // Each entry moves whole, so its folder stays with its file.
            if (code == TQErr::Ok)
                Permute(entries, positions);
            if (code == TQErr::Ok && reverse)
                std::reverse(entries.begin(), entries.end());
            return code;
        },
        __LINE__);
}

uint32_t CTQSorter::ReadLightTableOrder(const CQDLBlobDB::SSelector& key,
                                        std::vector<uint32_t>& order) {
    order.clear();
    // Without a key, or with a selector outside 1 to 3, there is no manual order to read; the
    // empty order makes SortLightTable fall back to its default sort.
    if (key.Oid == 0 || key.Selector < 1 || key.Selector > 3)
        return TQErr::Ok;
    // Selector 1 gives StoreSort1 and selector 3 the store two after it.
    const auto store = CTQEngine::EBlobStoreID(CTQEngine::StoreSort1 + key.Selector - 1);
    const uint32_t code = CTQSortSource(*m_engine).GetSortArray(store, key.Oid, order);
    return code == TQErr::NotFound ? TQErr::Ok : code;
}

// Brings the list into the manual order: first the listed files that order names, in its sequence,
// then the remaining ones in list order. With oids {1, 2, 3, 4} and order {3, 9, 1} the list
// becomes {3, 1, 2, 4}; 9 is not listed and is passed over. changed tells the caller that order
// was filled in or extended.
uint32_t CTQSorter::SortLightTable(std::vector<uint32_t>& oids, std::vector<uint32_t>& order,
                                   bool& changed, bool reverse) {
    changed = false;
    if (order.empty()) {
        CTQSortDefinition byName;
        byName.Name() = u"#"_qs;
        byName.Items().emplace_back();
        // A second sorter leaves this one's definition and cache alone; sorting by a light-table
        // definition with an empty order would lead straight back here.
        CTQSorter sorter;
        sorter.Create(m_engine, byName);
        const uint32_t code = sorter.Sort(oids, CQDLBlobDB::SSelector{}, false);
        if (code != TQErr::Ok)
            return code;
        order = oids;
        changed = true;
        return TQErr::Ok;
    }
    // How often each OID is listed: every listed file comes out exactly as often as it
    // went in, even when the stored order names a file twice.
    std::unordered_map<uint32_t, uint32_t> left;
    left.reserve(oids.size());
    for (uint32_t oid : oids)
        ++left[oid];
    std::vector<uint32_t> merged;
    merged.reserve(oids.size());
    auto take = [&](uint32_t oid) {
        const auto found = left.find(oid);
        if (found == left.end() || found->second == 0)
            return false;
        --found->second;
        merged.push_back(oid);
        return true;
    };
    for (uint32_t oid : order)
        take(oid);
    // The files named by the order have used up their counts, so take succeeds here only for those
    // it lacks, and each of them makes the order incomplete.
    for (uint32_t oid : oids)
        if (take(oid))
            changed = true;
    if (changed)
        order = merged;
    oids = std::move(merged);
    if (reverse)
        std::reverse(order.begin(), order.end());
    return TQErr::Ok;
}

// Sorts OIDs by a text that keyOf reads from the catalog for each of them. All keys are read and
// folded in one hold of the lock, so they come from one state of the catalog. The first OID that
// keyOf rejects ends the sort with its code, and the list stays as it was.
template <class KeyOf>
uint32_t CTQSorter::SortByKey(std::vector<uint32_t>& oids, STQSortItemDefinition::ESortOrder order,
                              bool reverse, KeyOf keyOf, std::vector<QString>* names) {
    return Guarded(
        [&] {
            if (!m_engine)
                return TQCoreErr::NotOpen;
            std::vector<SKeyed> keyed(oids.size());
            const uint32_t code =
                CTQSortSource(*m_engine).WithCatalog([&](const CTQCatalog& catalog) {
                    QString key;
                    for (size_t i = 0; i < oids.size(); ++i) {
                        if (const uint32_t c = keyOf(catalog, oids[i], key, keyed[i].Name); c != TQErr::Ok)
                            return c;
                        keyed[i].Key = TQSortKeys::Folded(key);
                        keyed[i].Oid = oids[i];
                    }
                    return TQErr::Ok;
                });
            if (code != TQErr::Ok)
                return code;
            SortKeyed(keyed, oids, order, reverse);
            if (names) {
                // The names travelled with their keys through the sort, so names[i] belongs to the
                // OID now at oids[i].
                names->resize(keyed.size());
                std::transform(keyed.begin(), keyed.end(), names->begin(),
                               [](SKeyed& k) { return std::move(k.Name); });
            }
            return TQErr::Ok;
        },
        __LINE__);
}

uint32_t CTQSorter::SortFolders(std::vector<uint32_t>& oids,
                                STQSortItemDefinition::ESortOrder order, bool reverse) {
    return SortByKey(oids, order, reverse,
                     [](const CTQCatalog& catalog, uint32_t oid, QString& key, QString&) {
                         const CTQFolder* folder = catalog.GetFolder(oid);
                         if (!folder)
                             return TQErr::NotFound;
                         // Only the address counts here, while a Folder criterion on files puts
                         // medium serial and medium id before it.
                         key = folder->URI().AsString();
                         return TQErr::Ok;
                     },
                     nullptr);
}

uint32_t CTQSorter::SortGroups(std::vector<uint32_t>& oids, STQSortItemDefinition::ESortOrder order,
                               bool reverse) {
    return SortByKey(oids, order, reverse, &GroupKey, nullptr);
}

uint32_t CTQSorter::SortGroups(std::vector<uint32_t>& oids, std::vector<QString>& fullNames,
                               STQSortItemDefinition::ESortOrder order, bool reverse) {
    return SortByKey(
        oids, order, reverse,
        [](const CTQCatalog& catalog, uint32_t oid, QString& key, QString& name) {
            // One walk up the parents serves both the sort key and the full name.
            TQGroupChain chain;
            if (const uint32_t code = WalkToRoot(catalog, oid, chain); code != TQErr::Ok)
                return code;
            ChainKey(chain, key);
            JoinGroupChain(chain, NamedGroupLevels(chain), name);
            return TQErr::Ok;
        },
        &fullNames);
}

// Replaces the engine and definition this sorter had. The key is the folder's medium serial,
// medium id and address joined; files of one folder keep their list order, or its reverse when
// reverse is set.
uint32_t CTQSorter::SortByDriveMediaFolder(CTQEngine* engine, std::vector<uint32_t>& oids,
                                           bool reverse) {
    CTQSortDefinition byFolder;
    byFolder.Items().emplace_back().Attribute = STQSortItemDefinition::Folder;
    if (!Create(engine, byFolder))
        return TQErr::Error;
    return Sort(oids, CQDLBlobDB::SSelector{}, reverse);
}
