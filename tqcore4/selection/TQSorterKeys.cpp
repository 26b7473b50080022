#include "TQSorter.h"

#include "BitVector.h"
#include "CodeUnitOrder.h"
#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQSortKeys.h"
#include "TQSortSource.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <span>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Item = STQSortItemDefinition;
using namespace TQSortKeys;

// Files read from the catalog under one hold of the engine lock.
constexpr size_t LockChunk = 4096;

// A date or score that is not a number sorts as the smallest value, so the order of
// doubles stays a strict weak ordering.
double Orderable(double value) {
    return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

// Present values after absent ones; values that neither order nor equal each other
// (different types) by their type, so that no two values are each after the other.
int CompareProperties(const CTQProperty& a, const CTQProperty& b) {
    if (a.IsNull() != b.IsNull())
        return a.IsNull() ? -1 : 1;
    if (a.IsNull() || a == b)
        return 0;
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return Sign(int(a.GetType()), int(b.GetType()));
}

// The folder's text key: its friendly name when a criterion asks for it, else medium
// serial, medium id and address joined.
QString FolderText(const CTQFolder& folder, bool friendly) {
    if (friendly)
        return folder.FriendlyName();
    return folder.MediaSerial() + folder.MediaID() + folder.URI().AsString();
}

// A double's bits as an unsigned number in the double's order (-0 as 0).
uint64_t OrderedBits(double value) {
    constexpr uint64_t SignBit = uint64_t(1) << 63;
    const auto bits = std::bit_cast<uint64_t>(value == 0.0 ? 0.0 : value);
    return bits & SignBit ? ~bits : bits | SignBit;
}

// The criteria whose head holds their whole key, so that equal heads are equal keys.
bool HeadIsWhole(int32_t attribute) {
    switch (attribute) {
    case Item::Similarity:
    case Item::ImageDateTime:
    case Item::FileSize:
    case Item::ImageWidth:
    case Item::ImageHeight:
    case Item::FileDateTime:
    case Item::FileFormat:
        return true;
    default:
        return false;
    }
}

// The criteria that compare one text key and nothing else.
bool ComparesOneText(int32_t attribute) {
    switch (attribute) {
    case Item::FileName:
    case Item::SmartFileName:
    case Item::Folder:
    case Item::Categories:
    case Item::FriendlyFolderName:
        return true;
    default:
        return false;
    }
}

template <class Entry> bool SameHead(const Entry& a, const Entry& b) {
    return a.High == b.High && a.Low == b.Low && a.Middle == b.Middle;
}

template <class Entry> bool HeadBefore(const Entry& a, const Entry& b) {
    return std::tie(a.High, a.Low, a.Middle) < std::tie(b.High, b.Low, b.Middle);
}

// Qt's hardware hash returns with the upper halves of the wide vector registers in use;
// until they are cleared, every plain vector instruction after it (the text comparisons
// in Qt) pays a penalty, which made the hash and the comparison most of a name sort.
#if defined(__x86_64__)
__attribute__((target("avx"))) void ClearUpperHalves() {
    _mm256_zeroupper();
}

void ClearUpperVectorState() {
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide)
        ClearUpperHalves();
}
#else
void ClearUpperVectorState() {}
#endif

// The distinct names of the files of a sort, each kept once in a pool of its own (the
// records may change between two holds of the lock), so that a name a thousand folders
// share is folded once; a name's number among them, and whether it was new.
struct SDistinctNames {
    static constexpr uint32_t Free = std::numeric_limits<uint32_t>::max();
    struct SName {
        uint32_t Offset = 0;
        uint32_t Length = 0;
        size_t Hash = 0;
    };
    std::vector<char16_t> Pool;
    std::vector<SName> Names;
    std::vector<uint32_t> Slots = std::vector<uint32_t>(16, Free);

    QStringView TextOf(const SName& name) const {
        return QStringView(Pool.data() + name.Offset, qsizetype(name.Length));
    }
    size_t SlotOf(size_t hash, QStringView text) const {
        const size_t mask = Slots.size() - 1;
        size_t at = hash & mask;
        while (Slots[at] != Free && (Names[Slots[at]].Hash != hash || TextOf(Names[Slots[at]]) != text))
            at = (at + 1) & mask;
        return at;
    }
    // At most half full, so that a probe ends soon.
    void Grow() {
        Slots.assign(2 * Slots.size(), Free);
        for (size_t n = 0; n < Names.size(); ++n)
            Slots[SlotOf(Names[n].Hash, TextOf(Names[n]))] = uint32_t(n);
    }
    std::pair<uint32_t, bool> Find(QStringView text) {
        // Seeded as Qt's own tables are, which also lets Qt take its hardware hash where
        // the processor has one; unseeded it takes the slower portable one.
        const size_t hash = qHash(text, QHashSeed::globalSeed());
        ClearUpperVectorState();
        size_t at = SlotOf(hash, text);
        if (Slots[at] != Free)
            return {Slots[at], false};
        if (Pool.size() + size_t(text.size()) > std::numeric_limits<uint32_t>::max())
            throw std::length_error("sort keys beyond 4 G units");
        Names.push_back({uint32_t(Pool.size()), uint32_t(text.size()), hash});
        Pool.insert(Pool.end(), text.utf16(), text.utf16() + text.size());
        if (2 * Names.size() > Slots.size()) {
            Grow();
            at = SlotOf(hash, text);
        }
        Slots[at] = uint32_t(Names.size() - 1);
        return {Slots[at], true};
    }
};

// A record's 32-bit number as an unsigned one in the number's order.
template <class Number> uint32_t Ordered32(Number value) {
    static_assert(sizeof(Number) == sizeof(uint32_t));
    if constexpr (std::is_signed_v<Number>)
        return uint32_t(value) ^ (uint32_t(1) << 31);
    else
        return value;
}

uint32_t ReferenceOf(const CTQProperty& value) {
    uint32_t oid = 0;
    std::memcpy(&oid, value.Data().value.data(), sizeof oid);
    return oid;
}

// Orders the entries by the bytes of their keys from the given byte up, a byte at a time
// from the lowest, each pass keeping the order of equal bytes, so equal keys stay in list
// order as in the stable sort; a byte that is the same in every key (the high bytes of
// dates, of ranks) takes no pass.
template <class Entry, class Key> void RadixBy(std::vector<Entry>& entries, size_t from, Key key) {
    constexpr size_t Bytes = sizeof(uint64_t);
    std::vector<std::array<uint32_t, 256>> counts(Bytes, std::array<uint32_t, 256>{});
    for (const Entry& e : entries) {
        const uint64_t k = key(e);
        for (size_t b = from; b < Bytes; ++b)
            ++counts[b][(k >> (8 * b)) & 0xFF];
    }
    std::vector<Entry> placed;
    for (size_t b = from; b < Bytes; ++b) {
        std::array<uint32_t, 256>& start = counts[b];
        if (std::find(start.begin(), start.end(), uint32_t(entries.size())) != start.end())
            continue;
        std::exclusive_scan(start.begin(), start.end(), start.begin(), uint32_t(0));
        placed.resize(entries.size());
        for (const Entry& e : entries)
            placed[start[(key(e) >> (8 * b)) & 0xFF]++] = e;
        entries.swap(placed);
    }
}

template <class Entry> void RadixByHigh(std::vector<Entry>& entries) {
    RadixBy(entries, 0, [](const Entry& e) { return e.High; });
}

// Heads in High within 2^32 of the least, in list order, with nothing after them to
// compare: each entry goes as one word, its head's distance from the least above its
// position, so that a pass moves a third of the bytes and equal heads keep list order.
template <class Entry> void RadixAsWords(std::vector<Entry>& entries, uint64_t least) {
    std::vector<uint64_t> words(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        words[i] = (entries[i].High - least) << 32 | entries[i].Position;
    RadixBy(words, sizeof(uint32_t), [](uint64_t word) { return word; });
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].High = (words[i] >> 32) + least;
        entries[i].Position = uint32_t(words[i]);
    }
}

// Orders the words by their high halves, equal ones in list order, and writes the OIDs of
// their low halves into the list in that order, or turned round.
void PlaceWords(std::vector<uint64_t>& words, std::vector<uint32_t>& oids, bool reverse) {
    RadixBy(words, sizeof(uint32_t), [](uint64_t word) { return word; });
    for (size_t i = 0; i < words.size(); ++i)
        oids[reverse ? words.size() - 1 - i : i] = uint32_t(words[i]);
}

// Puts the listed OIDs in the order of their ranks (each below ranks), equal ranks in list
// order, or that order turned round: one count per rank, so each OID is placed once,
// where a sort by bytes passes over the list once per byte the ranks take.
void PlaceByRank(std::vector<uint32_t>& oids, const std::vector<uint32_t>& rankOf, size_t ranks, bool reverse) {
    std::vector<uint32_t> start(ranks + 1, 0);
    for (const uint32_t rank : rankOf)
        ++start[rank + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<uint32_t> placed(oids.size());
    for (size_t i = 0; i < oids.size(); ++i) {
        const uint32_t at = start[rankOf[i]]++;
        placed[reverse ? oids.size() - 1 - at : at] = oids[i];
    }
    oids.swap(placed);
}

} // namespace

void CTQSorter::PlanCriteria(bool similarities) {
    m_criteria.clear();
    m_slots = 0;
    uint32_t properties = 0;
    for (const Item& item : m_definition.Items()) {
        if (item.Attribute < Item::Similarity || item.Attribute > Item::NumericFileName ||
            (item.Attribute == Item::Similarity && !similarities))
            continue;
        SCriterion criterion;
        criterion.Attribute =
            item.Attribute == Item::LightTable ? int32_t(Item::FileName) : item.Attribute;
        criterion.Descending = item.Order == Item::Descending;
        criterion.Slot = m_slots;
        criterion.Item = uint32_t(&item - m_definition.Items().data());
        if (item.Attribute == Item::Property)
            criterion.Index = properties++;
        m_slots += item.Attribute == Item::NumericFileName ? 2 : 1;
        m_criteria.push_back(criterion);
    }
}

size_t CTQSorter::SortBytesPerFile() {
    return 2 * sizeof(SSortEntry) + 2 * sizeof(uint32_t);
}

size_t CTQSorter::CacheBytes() const {
    return m_cache.capacity() * sizeof(SSortCacheItem) + m_keys.capacity() * sizeof(SKey) +
           m_texts.capacity() * sizeof(char16_t) + m_properties.capacity() * sizeof(CTQProperty);
}

CTQSorter::SKey CTQSorter::Text(QStringView text) {
    if (m_texts.size() + size_t(text.size()) > std::numeric_limits<uint32_t>::max())
        throw std::length_error("sort keys beyond 4 G units");
    SKey key;
    key.Offset = uint32_t(m_texts.size());
    key.Length = uint32_t(text.size());
    m_texts.insert(m_texts.end(), text.utf16(), text.utf16() + text.size());
    return key;
}

// The name folded straight into the text pool, with no text of its own in between.
CTQSorter::SKey CTQSorter::FoldedText(QStringView name) {
    // A folded unit is at most two.
    if (m_texts.size() + 2 * size_t(name.size()) > std::numeric_limits<uint32_t>::max())
        throw std::length_error("sort keys beyond 4 G units");
    SKey key;
    key.Offset = uint32_t(m_texts.size());
    AppendFolded(name, m_texts);
    key.Length = uint32_t(m_texts.size() - key.Offset);
    return key;
}

QStringView CTQSorter::TextOf(const SKey& key) const {
    return QStringView(m_texts.data() + key.Offset, qsizetype(key.Length));
}

uint32_t CTQSorter::SortCache(std::vector<uint32_t>& positions) {
    CTQSortSource source(*m_engine);
    if (m_hasProperty) {
        m_propertyTable = CTQTable();
        if (const uint32_t code = source.GetImagePropertiesTable(m_propertyTable);
            code != TQErr::Ok) {
            Error(code, u"GetImagePropertiesTable", __LINE__);
            return code;
        }
        m_propertyColumns.clear();
        for (const Item& item : m_definition.Items())
            m_propertyColumns.push_back(item.Attribute == Item::Property ? item.PropertyId : 0);
    }
    m_texts.clear();
    // Scores equal for every listed file order nothing: their criteria get no key.
    PlanCriteria(std::adjacent_find(m_cache.begin(), m_cache.end(), [](const SSortCacheItem& a, const SSortCacheItem& b) {
                     return a.Score != b.Score;
                 }) != m_cache.end());
    m_keys.assign(m_cache.size() * m_slots, SKey());
    for (const SCriterion& c : m_criteria)
        if (c.Attribute == Item::Similarity)
            for (size_t i = 0; i < m_cache.size(); ++i)
                KeyAt(i, c.Slot).Real = Orderable(m_cache[i].Score);
    uint32_t code = TQErr::Ok;
    if (m_needsFile || m_hasFolder || m_hasFriendlyFolder)
        code = LoadCatalogKeys(source);
    if (code == TQErr::Ok && m_hasCategories)
        code = LoadCategoryKeys(source);
    if (code == TQErr::Ok && m_hasProperty)
        code = LoadPropertyKeys(source);
    if (code == TQErr::Ok && m_xmpCount > 0)
        code = LoadXMPKeys(source);
    if (code != TQErr::Ok)
        return code;
    KeysLoaded();
    std::vector<SSortEntry> entries(m_cache.size());
    SortEntries(entries, LeadEntries(entries));
    positions.resize(entries.size());
    std::transform(entries.begin(), entries.end(), positions.begin(),
                   [](const SSortEntry& e) { return e.Position; });
    return TQErr::Ok;
}

const CTQSorter::SCriterion* CTQSorter::OnlyNumberCriterion() const {
    if (m_criteria.size() != 1)
        return nullptr;
    switch (m_criteria.back().Attribute) {
    case Item::FileSize:
    case Item::ImageWidth:
    case Item::ImageHeight:
    case Item::FileDateTime:
    case Item::FileFormat:
        return &m_criteria.back();
    default:
        return nullptr;
    }
}

const CTQSorter::SCriterion* CTQSorter::OnlyNameCriterion() const {
    if (m_criteria.size() != 1)
        return nullptr;
    const int32_t attribute = m_criteria.back().Attribute;
    return attribute == Item::FileName || attribute == Item::SmartFileName ? &m_criteria.back() : nullptr;
}

uint32_t CTQSorter::SortByNumber(std::vector<uint32_t>& oids, const SCriterion& c, bool reverse) {
    // The number in the high half, ordered as the criterion orders; the OID below it.
    std::vector<uint64_t> words(oids.size());
    const uint32_t flip = c.Descending ? ~uint32_t(0) : 0;
    auto read = [&](auto member) {
        return CTQSortSource(*m_engine).ReadFiles(oids, LockChunk, [&](size_t i, const CTQCatFile::SData& data) {
            words[i] = uint64_t(Ordered32(data.*member) ^ flip) << 32 | oids[i];
        });
    };
    size_t done = 0;
    switch (c.Attribute) {
    case Item::FileSize:
        done = read(&CTQCatFile::SData::FileSize);
        break;
    case Item::ImageWidth:
        done = read(&CTQCatFile::SData::Width);
        break;
    case Item::ImageHeight:
        done = read(&CTQCatFile::SData::Height);
        break;
    case Item::FileDateTime:
        done = read(&CTQCatFile::SData::Modified);
        break;
    default:
        done = read(&CTQCatFile::SData::FormatId);
    }
    if (done != oids.size())
        return MissingFile(oids[done]);
    KeysLoaded();
    PlaceWords(words, oids, reverse);
    return TQErr::Ok;
}

uint32_t CTQSorter::SortByName(std::vector<uint32_t>& oids, const SCriterion& c, bool reverse) {
    m_texts.clear();
    // A name a thousand folders share is read into a key once; each file holds its name's
    // number among the distinct names until the ranks are known, then its name's rank.
    SDistinctNames names;
    std::vector<SKey> texts;
    std::vector<uint32_t> rankOf(oids.size());
    const bool natural = c.Attribute == Item::SmartFileName;
    const size_t done = CTQSortSource(*m_engine).ReadFiles(oids, LockChunk, [&](size_t i, const CTQCatFile::SData& data) {
        const auto [name, added] = names.Find(data.Name);
        if (added)
            texts.push_back(natural ? Text(Upper(data.Name)) : FoldedText(data.Name));
        rankOf[i] = name;
    });
    if (done != oids.size())
        return MissingFile(oids[done]);
    KeysLoaded();
    const std::vector<uint32_t> rankOfName = RankDistinct(c, texts);
    for (uint32_t& rank : rankOf)
        rank = rankOfName[rank];
    PlaceByRank(oids, rankOf, texts.size(), reverse);
    return TQErr::Ok;
}

uint32_t CTQSorter::MissingFile(uint32_t oid) const {
    Error(TQErr::NotFound, QStringLiteral("LoadItem, OID %1").arg(oid), __LINE__);
    return TQErr::NotFound;
}

uint32_t CTQSorter::LoadCatalogKeys(CTQSortSource& source) {
    const bool folders = m_hasFolder || m_hasFriendlyFolder;
    // Many files share a folder: its text is stored once; and a name its keys.
    std::unordered_map<uint32_t, SKey> folderTexts;
    SDistinctNames names;
    const bool upper = std::any_of(m_criteria.begin(), m_criteria.end(), [](const SCriterion& c) {
        return c.Attribute == Item::SmartFileName;
    });
    std::vector<SKey> foldedOf;
    std::vector<SKey> upperOf;
    auto load = [&](const CTQCatalog& catalog, size_t i) {
        const CTQCatFile* file = catalog.GetFile(m_cache[i].Oid);
        if (!file)
            return TQErr::NotFound;
        const CTQCatFile::SData& data = file->Properties();
        const auto [name, added] = names.Find(data.Name);
        if (added) {
            foldedOf.push_back(FoldedText(data.Name));
            if (upper)
                upperOf.push_back(Text(Upper(data.Name)));
        }
        if (folders && !folderTexts.contains(data.FolderOid)) {
            const CTQFolder* folder = catalog.GetFolder(data.FolderOid);
            if (!folder)
                return TQErr::NotFound;
            folderTexts.emplace(data.FolderOid, Text(FolderText(*folder, m_hasFriendlyFolder)));
        }
        for (const SCriterion& c : m_criteria) {
            SKey& key = KeyAt(i, c.Slot);
            switch (c.Attribute) {
            case Item::FileName:
            case Item::LightTable:
                key = foldedOf[name];
                break;
            case Item::SmartFileName:
                key = upperOf[name];
                break;
            case Item::Folder:
            case Item::FriendlyFolderName:
                key = folderTexts.at(data.FolderOid);
                break;
            case Item::FileSize:
                key.Number = data.FileSize;
                break;
            case Item::ImageWidth:
                key.Number = data.Width;
                break;
            case Item::ImageHeight:
                key.Number = data.Height;
                break;
            case Item::FileDateTime:
                key.Number = data.Modified;
                break;
            case Item::FileFormat:
                key.Number = data.FormatId;
                break;
            case Item::ImageDateTime:
                key.Real = Orderable(CTQCatFile::SData(data).EffectiveDate());
                break;
            case Item::NumericFileName:
                key = Text(AllDigits(data.Name));
                key.Number = LeadingNumber(data.Name);
                KeyAt(i, c.Slot + 1) = foldedOf[name];
                break;
            default:
                break;
            }
        }
        return TQErr::Ok;
    };
    for (size_t first = 0; first < m_cache.size(); first += LockChunk) {
        const size_t end = std::min(m_cache.size(), first + LockChunk);
        const auto [code, at] = source.WithCatalog([&](const CTQCatalog& catalog) {
            for (size_t i = first; i < end; ++i)
                if (const uint32_t c = load(catalog, i); c != TQErr::Ok)
                    return std::pair{c, i};
            return std::pair{TQErr::Ok, end};
        });
        if (code != TQErr::Ok)
            return MissingFile(m_cache[at].Oid);
    }
    return TQErr::Ok;
}

uint32_t CTQSorter::LoadCategoryKeys(CTQSortSource& source) {
    // One list of categories per distinct listed file, filled in one pass over every
    // category's files, in ascending category order as the flat file-groups list is.
    std::unordered_map<uint32_t, uint32_t> dense;
    dense.reserve(m_cache.size());
    for (const SSortCacheItem& item : m_cache)
        dense.emplace(item.Oid, uint32_t(dense.size()));
    std::vector<std::vector<uint32_t>> groupsOf(dense.size());
    std::unordered_map<uint32_t, QString> names;
    source.WithCatalog([&](const CTQCatalog& catalog) {
        for (const auto& [oid, group] : catalog.Groups()) {
            bool member = false;
            group.Images().ForEachSet([&](uint32_t file) {
                if (const auto found = dense.find(file); found != dense.end()) {
                    groupsOf[found->second].push_back(oid);
                    member = true;
                }
            });
            QString name;
            if (member && catalog.GetFullGroupName(oid, name) == TQErr::Ok)
                names.emplace(oid, std::move(name));
        }
        return 0;
    });
    // Files with the same categories share one key.
    std::map<std::vector<uint32_t>, SKey> keys;
    std::vector<SKey> keyOf(groupsOf.size());
    for (size_t d = 0; d < groupsOf.size(); ++d) {
        auto [at, added] = keys.try_emplace(std::move(groupsOf[d]));
        if (added) {
            QStringList list;
            for (uint32_t group : at->first)
                if (const auto found = names.find(group); found != names.end())
                    list.push_back(found->second);
            std::sort(list.begin(), list.end(), CodeUnitLess);
            at->second = Text(Folded(list.join(u'.')));
        }
        keyOf[d] = at->second;
    }
    for (size_t i = 0; i < m_cache.size(); ++i)
        for (const SCriterion& c : m_criteria)
            if (c.Attribute == Item::Categories)
                KeyAt(i, c.Slot) = keyOf[dense.at(m_cache[i].Oid)];
    return TQErr::Ok;
}

uint32_t CTQSorter::LoadPropertyKeys(CTQSortSource& source) {
    const size_t count =
        size_t(std::count_if(m_criteria.begin(), m_criteria.end(),
                             [](const SCriterion& c) { return c.Attribute == Item::Property; }));
    m_properties.assign(m_cache.size() * count, CTQProperty());
    for (const SCriterion& c : m_criteria)
        if (c.Attribute == Item::Property)
            for (size_t i = 0; i < m_cache.size(); ++i)
                KeyAt(i, c.Slot).Number = int64_t(i * count + c.Index);
    return source.WithProperties([&](CTQPropDB* props) {
        if (!props)
            return TQCoreErr::NotOpen;
        const std::shared_ptr<const CTQPropDB::RecordMap> held = props->GetBulkRecords();
        const CTQPropDB::RecordMap& rows = *held;
        // Per property criterion: its column among the held cells (none: every value
        // stays empty) and the record set and column a reference points into.
        struct SColumn {
            size_t Held = std::numeric_limits<size_t>::max();
            uint32_t ReferencedSet = 0;
            uint32_t ReferencedColumn = 0;
        };
        std::vector<SColumn> columns(count);
        for (const SCriterion& c : m_criteria) {
            const uint32_t id = c.Attribute == Item::Property ? m_propertyColumns[c.Item] : 0;
            CTQTable::STQColumn defined;
            if (id == 0 || !m_propertyTable.GetColumn(id, defined))
                continue;
            SColumn& column = columns[c.Index];
            column.ReferencedSet = defined.referencedSet;
            column.ReferencedColumn = defined.referencedColumn;
            for (size_t k = 0; k < rows.ColumnCount(); ++k)
                if (rows.ColumnOid(k) == id && column.Held == std::numeric_limits<size_t>::max())
                    column.Held = k;
        }
        // Referenced values, read once per referenced record and column.
        std::map<std::tuple<uint32_t, uint32_t, uint32_t>, CTQProperty> referenced;
        auto follow = [&](const SColumn& column, const CTQProperty& value) -> const CTQProperty& {
            const auto key =
                std::tuple{column.ReferencedSet, column.ReferencedColumn, ReferenceOf(value)};
            auto [at, added] = referenced.try_emplace(key);
            CTQPropDB::Record cells;
            CTQTable::Cells::const_iterator cell;
            if (added &&
                props->GetRecord(column.ReferencedSet, std::get<2>(key), cells) == TQErr::Ok &&
                CTQTable::GetColumnData(column.ReferencedColumn, cells, cell))
                at->second = cell->value;
            return at->second;
        };
        for (size_t i = 0; i < m_cache.size(); ++i) {
            const size_t row = rows.FindRow(m_cache[i].Oid);
            if (row >= rows.size())
                continue; // no row: every value stays empty
            for (size_t p = 0; p < count; ++p) {
                const SColumn& column = columns[p];
                if (column.Held >= rows.ColumnCount())
                    continue;
                CTQProperty value = rows.Value(row, column.Held);
                const bool reference = column.ReferencedSet != 0 && column.ReferencedColumn != 0;
                m_properties[i * count + p] =
                    reference && !value.IsNull() ? follow(column, value) : std::move(value);
            }
        }
        return TQErr::Ok;
    });
}

uint32_t CTQSorter::LoadXMPKeys(CTQSortSource& source) {
    // The first cache entry of each OID receives the OID's values.
    std::unordered_map<uint32_t, uint32_t> first;
    first.reserve(m_cache.size());
    CBitVector files;
    for (size_t i = 0; i < m_cache.size(); ++i) {
        first.emplace(m_cache[i].Oid, uint32_t(i));
        files.Set(m_cache[i].Oid);
    }
    for (const SCriterion& c : m_criteria) {
        if (c.Attribute != Item::XMPValue)
            continue;
        const Item& item = m_definition.Items()[c.Item];
        std::vector<SFTISortItem> pairs;
        const uint32_t code =
            source.FTIGetSorted(item.XMPTag, pairs, item.Order == Item::Ascending, files);
        if (code != TQErr::Ok) {
            Error(code, u"FTIGetSorted", __LINE__);
            return code;
        }
        for (const SFTISortItem& pair : pairs) {
            const auto found = first.find(pair.oid);
            if (found == first.end())
                continue;
            const qsizetype zero = pair.value.indexOf(QChar(u'\0'));
            SKey key =
                Text(zero < 0 ? QStringView(pair.value) : QStringView(pair.value).left(zero));
            key.Number = 1;
            KeyAt(found->second, c.Slot) = key;
        }
    }
    return TQErr::Ok;
}

// Fills the entries with the heads of the first criterion that tells the files apart and
// gives the first criterion that equal heads still compare. A criterion whose key is the
// same for every listed file (a size they all have) orders nothing, so the next one gives
// the heads; a text criterion's head is its text's rank, which holds the whole key.
CTQSorter::SLead CTQSorter::LeadEntries(std::vector<SSortEntry>& entries) const {
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].Position = uint32_t(i);
    for (size_t lead = 0; lead < m_criteria.size(); ++lead) {
        const SCriterion& c = m_criteria[lead];
        if (ComparesOneText(c.Attribute)) {
            RankTexts(c, entries);
        } else {
            for (size_t i = 0; i < entries.size(); ++i)
                entries[i] = EntryOf(m_keys[i * m_slots + c.Slot], uint32_t(i), c);
            if (!HeadIsWhole(c.Attribute))
                return {lead, false};
        }
        if (std::any_of(entries.begin(), entries.end(), [&](const SSortEntry& e) { return !SameHead(e, entries.front()); }))
            return {lead + 1, true};
    }
    return {m_criteria.size(), true};
}

// Whole heads are placed by their bytes, and only the files of one head compare the
// criteria after it.
void CTQSorter::SortEntries(std::vector<SSortEntry>& entries, const SLead& lead) const {
    auto before = [this, &lead](const SSortEntry& a, const SSortEntry& b) {
        if (!SameHead(a, b))
            return HeadBefore(a, b);
        return lead.From < m_criteria.size() && Compare(a.Position, b.Position, lead.From) < 0;
    };
    if (!lead.Whole) {
        std::stable_sort(entries.begin(), entries.end(), before);
        return;
    }
    if (lead.From == m_criteria.size()) {
        const auto [least, most] = std::minmax_element(entries.begin(), entries.end(), [](const SSortEntry& a, const SSortEntry& b) {
            return a.High < b.High;
        });
        if (entries.empty() || most->High - least->High > std::numeric_limits<uint32_t>::max())
            RadixByHigh(entries);
        else
            RadixAsWords(entries, least->High);
        return;
    }
    RadixByHigh(entries);
    for (auto first = entries.begin(); first != entries.end();) {
        const auto last = std::find_if(first, entries.end(), [&](const SSortEntry& e) { return e.High != first->High; });
        std::stable_sort(first, last, before);
        first = last;
    }
}

// Each file's head is the rank of its text among the distinct texts of the list, texts the
// criterion compares as equal ranked alike: the distinct texts are sorted once, however
// many files share one (a camera's "IMG_0001.JPG" in every folder), and the sort of the
// files then compares numbers. Files of one text share its place in the text pool (one
// per name, per folder, per set of categories), so the places tell the texts apart without
// reading them; two places of equal texts are ranked alike below.
void CTQSorter::RankTexts(const SCriterion& c, std::vector<SSortEntry>& entries) const {
    constexpr uint32_t Free = std::numeric_limits<uint32_t>::max();
    const size_t count = entries.size();
    auto placeAt = [&](size_t position) {
        const SKey& key = m_keys[position * m_slots + c.Slot];
        return uint64_t(key.Offset) << 32 | key.Length;
    };
    // Open addressing, grown to stay at most half full, so that the table of a list of few
    // distinct texts stays in the cache; a slot holds the distinct text's number.
    std::vector<uint32_t> table(16, Free);
    int shift = 64 - std::countr_zero(table.size());
    std::vector<uint32_t> distinctOf(count);
    std::vector<uint32_t> firstFile;
    std::vector<uint64_t> places;
    auto slotOf = [&](uint64_t place) {
        size_t at = size_t((place * 0x9E3779B97F4A7C15ull) >> shift);
        while (table[at] != Free && places[table[at]] != place)
            at = (at + 1) & (table.size() - 1);
        return at;
    };
    for (size_t i = 0; i < count; ++i) {
        const uint64_t place = placeAt(i);
        size_t at = slotOf(place);
        if (table[at] == Free) {
            places.push_back(place);
            firstFile.push_back(uint32_t(i));
            if (2 * places.size() > table.size()) {
                table.assign(2 * table.size(), Free);
                --shift;
                for (size_t d = 0; d + 1 < places.size(); ++d)
                    table[slotOf(places[d])] = uint32_t(d);
                at = slotOf(place);
            }
            table[at] = uint32_t(places.size() - 1);
        }
        distinctOf[i] = table[at];
    }
    places = {};
    table = {};
    std::vector<SKey> texts(firstFile.size());
    for (size_t d = 0; d < texts.size(); ++d)
        texts[d] = m_keys[size_t(firstFile[d]) * m_slots + c.Slot];
    firstFile = {};
    const std::vector<uint32_t> rankOf = RankDistinct(c, texts);
    for (size_t i = 0; i < count; ++i)
        entries[i] = {rankOf[distinctOf[i]], 0, 0, uint32_t(i)};
}

std::vector<uint32_t> CTQSorter::RankDistinct(const SCriterion& c, const std::vector<SKey>& texts) const {
    std::vector<SSortEntry> distinct(texts.size());
    for (size_t d = 0; d < distinct.size(); ++d)
        distinct[d] = EntryOf(texts[d], uint32_t(d), c);
    auto order = [&](const SSortEntry& a, const SSortEntry& b) {
        if (!SameHead(a, b))
            return HeadBefore(a, b) ? -1 : 1;
        const int r = CompareBy(c, &texts[a.Position], &texts[b.Position]);
        return c.Descending ? -r : r;
    };
    std::sort(distinct.begin(), distinct.end(), [&](const SSortEntry& a, const SSortEntry& b) { return order(a, b) < 0; });
    std::vector<uint32_t> rankOf(distinct.size());
    uint32_t rank = 0;
    for (size_t k = 0; k < distinct.size(); ++k) {
        if (k > 0 && order(distinct[k - 1], distinct[k]) != 0)
            ++rank;
        rankOf[distinct[k].Position] = rank;
    }
    return rankOf;
}

CTQSorter::SSortEntry CTQSorter::EntryOf(const SKey& key, uint32_t position, const SCriterion& c) const {
    SSortEntry entry;
    entry.Position = position;
    auto pack = [&entry](const Head& head) {
        for (size_t u = 0; u < 4; ++u) {
            entry.High = entry.High << 16 | head[u];
            entry.Low = entry.Low << 16 | head[4 + u];
        }
        entry.Middle = uint32_t(head[8]) << 16 | head[9];
    };
    switch (c.Attribute) {
    case Item::FileName:
    case Item::Folder:
    case Item::Categories:
    case Item::FriendlyFolderName:
        pack(UnitsHead(TextOf(key)));
        break;
    case Item::SmartFileName:
        pack(NaturalHead(TextOf(key)));
        break;
    case Item::Similarity: // the best score first
        entry.High = ~OrderedBits(key.Real);
        break;
    case Item::ImageDateTime:
        entry.High = OrderedBits(key.Real);
        break;
    case Item::FileSize:
    case Item::ImageWidth:
    case Item::ImageHeight:
    case Item::FileDateTime:
    case Item::FileFormat:
        entry.High = uint64_t(key.Number) ^ (uint64_t(1) << 63);
        break;
    default: // no head: the full comparison decides
        return entry;
    }
    if (c.Descending) {
        entry.High = ~entry.High;
        entry.Low = ~entry.Low;
        entry.Middle = ~entry.Middle;
    }
    return entry;
}

int CTQSorter::Compare(size_t a, size_t b, size_t from) const {
    const SKey* x = m_keys.data() + a * m_slots;
    const SKey* y = m_keys.data() + b * m_slots;
    for (const SCriterion& c : std::span(m_criteria).subspan(from))
        if (const int r = CompareBy(c, x + c.Slot, y + c.Slot))
            return c.Descending ? -r : r;
    return 0;
}

int CTQSorter::CompareBy(const SCriterion& criterion, const SKey* a, const SKey* b) const {
    switch (criterion.Attribute) {
    case Item::Similarity:
        return Sign(b->Real, a->Real);
    case Item::FileName:
    case Item::Folder:
    case Item::Categories:
    case Item::FriendlyFolderName:
        return CompareUnits(TextOf(*a), TextOf(*b));
    case Item::SmartFileName:
        return CompareNatural(TextOf(*a), TextOf(*b));
    case Item::ImageDateTime:
        return Sign(a->Real, b->Real);
    case Item::Property:
        return CompareProperties(m_properties[size_t(a->Number)], m_properties[size_t(b->Number)]);
    case Item::XMPValue:
        if (a->Number != b->Number)
            return a->Number ? 1 : -1;
        return a->Number ? CompareUnits(TextOf(*a), TextOf(*b)) : 0;
    case Item::NumericFileName:
        if (const int c = Sign(a->Number, b->Number))
            return c;
        if (const int c = CompareDigitRuns(TextOf(*a), TextOf(*b)))
            return c;
        return CompareUnits(TextOf(a[1]), TextOf(b[1]));
    default: // the plain numbers: size, width, height, file time, format
        return Sign(a->Number, b->Number);
    }
}
