/*
 * Runs the sorter against a real catalog and compares the lists it returns with fixed orders or
 * with a plain stable sort written here. The fixture opens a log, attaches it to the engine and
 * adds a folder; tests then add files or groups, build a definition from criteria and sort OIDs or
 * result entries. Failing sorts are checked for three things: their code, an untouched list and,
 * in several tests, a line in the log. Stored manual orders are written with the engine closed, so
 * it has to be opened again before the next sort.
 */
#include "TQSorter.h"
#include "CatalogFixture.h"
#include "QDLLogfile.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQPropDB.h"
#include "TQXMPDB.h"
#include "TQException.h"
#include "../selection/TQSortKeys.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

namespace {

using Item = STQSortItemDefinition;
using Oids = std::vector<uint32_t>;

CTQSortDefinition Definition(std::initializer_list<Item> items) {
    CTQSortDefinition definition;
    definition.Items() = items;
    return definition;
}

// Sets only the attribute and the direction. Tests that sort by a property or an XMP tag fill in
// the name on the returned item.
Item Criterion(int32_t attribute, Item::ESortOrder order = Item::Ascending) {
    Item item;
    item.Attribute = attribute;
    item.Order = order;
    return item;
}

class SorterTest : public CatalogFixture {
protected:
    void SetUp() override {
        // The base goes first, since the directory, the engine and the catalog used below come
        // from it.
        CatalogFixture::SetUp();
        ASSERT_TRUE(m_log.Open(m_dir.Path(u"sort.log"), 9));
        m_engine.SetLogFile(&m_log);
        m_folder = AddFolder("/photos");
    }
    // The log is a member of this class and is destroyed before the members of the base, so the
    // engine must let go of the pointer first.
    void TearDown() override { m_engine.SetLogFile(nullptr); }
    bool LogContains(QStringView text) {
        // Flushing first brings lines still held in memory into the file that is read below.
        m_log.Flush();
        QFile file(m_log.GetFilename());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The first two bytes are skipped and the rest is read as UTF-16 in the byte order of the
        // machine, two bytes to a unit. A file that cannot be opened counts as not containing the
        // text.
        const QByteArray bytes = file.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2)
            .contains(text);
    }
    // Sorts the files by the definition; the list as the sorter left it.
    Oids Sorted(const CTQSortDefinition& definition, Oids oids, bool reverse = false,
                uint32_t expected = TQErr::Ok, CQDLBlobDB::SSelector key = {}) {
        // Each call has its own sorter and its own copy of the list, so the caller's list stays as
        // it was and can serve as the expected result of a failing sort.
        CTQSorter sorter;
        EXPECT_TRUE(sorter.Create(&m_engine, definition));
        EXPECT_EQ(sorter.Sort(oids, key, reverse), expected);
        return oids;
    }
    // Result entries of the files, each of the one score, sorted by the definition; their
    // OIDs in the order the sorter left them.
    Oids SortedAsEntries(const CTQSortDefinition& definition, const Oids& oids, double score, bool reverse) {
        // The entries share one folder and one score, which leaves the order to the criteria other
        // than similarity.
        std::vector<STQRSEntry> entries;
        for (uint32_t oid : oids)
            entries.push_back({oid, m_folder, score});
        CTQSorter sorter;
        sorter.Create(&m_engine, definition);
        EXPECT_EQ(sorter.Sort(entries, reverse), TQErr::Ok);
        Oids sorted;
        for (const STQRSEntry& entry : entries)
            sorted.push_back(entry.Oid);
        return sorted;
    }
    // The OIDs come back in the order of the names, so f[i] in a test is the file with the i-th
    // name.
    Oids Files(std::initializer_list<const char*> names) {
        Oids oids;
        for (const char* name : names)
            oids.push_back(AddFile(m_folder, name));
        return oids;
    }
    // Stores a manual order the way the windows store it, with the database closed.
    void StoreOrder(const char* table, uint32_t key, const QByteArray& bytes) {
        // The engine lets go of the database before a second connection writes to it.
        m_engine.Close();
        {
            CTQSQLite db;
            ASSERT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
            CTQBlobStore store;
            ASSERT_EQ(store.Attach(table, false, &db), 0);
            EXPECT_EQ(store.Set(key, bytes.constData(), uint32_t(bytes.size()), false), 0);
            // The store works on the connection, so it is closed before the database.
            store.Close();
            db.Close();
        }
        // The engine was closed above, and the sorts that follow need it open to find the new
        // order.
        ASSERT_EQ(Reopen(), TQErr::Ok);
    }
    static QByteArray OrderBytes(const Oids& order) {
        CTQMemFile file(false, 256, 256);
        file << order;
        // The byte array takes its own copy, as the buffer goes away with the memory file on
        // return.
        return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
    }
    // Parent 0 makes a group at the root. The new OID is returned so that it can serve as the
    // parent of the next group.
    uint32_t AddGroup(const QString& name, int32_t sequence = 0, uint32_t parent = 0) {
        CTQGroup group(Catalog().GenerateGroupOID());
        group.Name() = name;
        group.SortSequence() = sequence;
        group.Parent() = parent;
        EXPECT_EQ(Catalog().AddGroup(group), TQErr::Ok);
        return group.Oid();
    }

    CQDLLogfile m_log;
    uint32_t m_folder = 0;
};

// The files at the positions, in their order or turned round.
Oids AtPositions(const Oids& oids, const std::vector<uint32_t>& positions, bool reverse) {
    // Positions index the list and are not OIDs. With the list 5, 7, 9 the positions 2, 0, 1 give
    // 9, 5, 7, and reversed 7, 5, 9.
    Oids placed;
    for (uint32_t at : positions)
        placed.push_back(oids[at]);
    if (reverse)
        std::reverse(placed.begin(), placed.end());
    return placed;
}

} // namespace

TEST_F(SorterTest, EmptyListsAndDefinitionsWithoutCriteria) {
    EXPECT_TRUE(Sorted(Definition({Criterion(Item::FileName)}), {}).empty());
    const Oids files = Files({"c", "a", "b"});
    EXPECT_EQ(Sorted(CTQSortDefinition(), files), files);
    // With no criteria all files tie, and reverse still turns the whole list round.
    EXPECT_EQ(Sorted(CTQSortDefinition(), files, true), Oids(files.rbegin(), files.rend()));
}

TEST_F(SorterTest, NameCriteria) {
    const Oids f = Files({"PIC10", "pic9", "2a", "10a", "x12y3", "X1y23", "A_", "AA"});
    // By value 9 comes before 10, so "pic9" leads; the plain name criterion next compares '1' with
    // '9' and gives the opposite order.
    EXPECT_EQ(Sorted(Definition({Criterion(Item::SmartFileName)}), {f[0], f[1]}),
              (Oids{f[1], f[0]}));
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileName)}), {f[1], f[0]}), (Oids{f[0], f[1]}));
    // Folding gives "a_" and "aa", and '_' is below 'a'. Folding to upper case would turn this
    // pair round.
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileName)}), {f[7], f[6]}), (Oids{f[6], f[7]}));
    const CTQSortDefinition numeric = Definition({Criterion(Item::NumericFileName)});
    // The leading numbers 2 and 10 decide here, where plain text would put "10a" first.
    EXPECT_EQ(Sorted(numeric, {f[3], f[2]}), (Oids{f[2], f[3]}));
    // Both begin with no number and hold the digits 123: the name decides.
    EXPECT_EQ(Sorted(numeric, {f[5], f[4]}), (Oids{f[4], f[5]}));
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileName, Item::Descending)}), {f[6], f[7]}),
              (Oids{f[7], f[6]}));
}

TEST_F(SorterTest, FortyDigitRunsCompareByValueInBothNameComparisons) {
    // Forty nines is one less than a 1 with forty zeros. Neither fits in 64 bits, and compared as
    // text the smaller number would come last.
    const QString big = QString(40, u'9');
    const uint32_t nines = AddFile(m_folder, "a" + big);
    const uint32_t power = AddFile(m_folder, "a1" + QString(40, u'0'));
    EXPECT_EQ(Sorted(Definition({Criterion(Item::SmartFileName)}), {power, nines}),
              (Oids{nines, power}));
    // As leading numbers both names stop at the 64-bit maximum, so the order has to come from the
    // full runs of digits.
    const uint32_t x = AddFile(m_folder, big + "x");
    const uint32_t y = AddFile(m_folder, "1" + QString(40, u'0') + "x");
    EXPECT_EQ(Sorted(Definition({Criterion(Item::NumericFileName)}), {y, x}), (Oids{x, y}));
}

TEST_F(SorterTest, NumbersAndTiesKeepListOrder) {
    Oids f = Files({"a", "b", "c", "d"});
    // Sizes 30, 10, 30, 20 leave "a" and "c" tied, so ascending order is b, d, a, c with the tie
    // in list order.
    const uint32_t sizes[] = {30, 10, 30, 20};
    for (size_t i = 0; i < f.size(); ++i) {
        CTQCatFile file = File(f[i]);
        file.Properties().FileSize = sizes[i];
        // Widths run from -2 to 1. Read as unsigned, the negative ones would be the largest and
        // the descending check below would fail.
        file.Properties().Width = int32_t(i) - 2;
        ASSERT_EQ(Catalog().UpdateFile(file), TQErr::Ok);
    }
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileSize)}), f), (Oids{f[1], f[3], f[0], f[2]}));
    // Descending turns the values but not the ties: "a" still precedes "c".
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileSize, Item::Descending)}), f),
              (Oids{f[0], f[2], f[3], f[1]}));
    // Reverse turns the ties round too.
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileSize)}), f, true),
              (Oids{f[2], f[0], f[3], f[1]}));
    EXPECT_EQ(Sorted(Definition({Criterion(Item::ImageWidth, Item::Descending)}), f),
              (Oids{f[3], f[2], f[1], f[0]}));
}

// Names that share long heads, differ in case, digit runs with leading zeros, punctuation
// below and above the digits, and a unit beyond the basic plane.
QString SeededName(std::mt19937& rng) {
    static const QString heads[] = {u""_qs,     u"IMG_"_qs, u"img_"_qs,     u"IMG_0"_qs,
                                    u"Photo "_qs, u"p-"_qs,  u"DSC"_qs,      u"\u00e9t\u00e9 "_qs,
                                    u"a"_qs,    u"A_"_qs,   u"\U0001F600x"_qs};
    static const QString units = u"aAbB09_- .~xYz5"_qs;
    // The head may be empty and there may be no parts, so an empty name can come out, and short
    // names repeat often.
    QString name = heads[rng() % std::size(heads)];
    const int parts = int(rng() % 4);
    for (int p = 0; p < parts; ++p) {
        // About half the parts are numbers with up to two extra zeros in front: two zeros and 7
        // give "007", equal in value to a plain 7.
        if (rng() % 2)
            name += QString(int(rng() % 3), u'0') + QString::number(rng() % (rng() % 2 ? 100 : 100'000));
        else
            name += units[rng() % units.size()];
    }
    return name;
}

// The order the sorter gave before it kept keys inline: a stable sort of the list by the
// full key comparison, the file size breaking ties.
Oids ReferenceOrder(const std::vector<std::pair<QString, uint32_t>>& files, int32_t attribute,
                    bool descending) {
    // The full keys are made once per file, so the comparison below works on finished text and
    // uses no heads.
    std::vector<std::pair<QString, uint32_t>> keyed;
    for (const auto& [name, size] : files)
        keyed.emplace_back(attribute == Item::SmartFileName ? TQSortKeys::Upper(name)
                                                             : TQSortKeys::Folded(name),
                           size);
    std::vector<uint32_t> positions(files.size());
    std::iota(positions.begin(), positions.end(), 0u);
    std::stable_sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
        int c = attribute == Item::SmartFileName
                    ? TQSortKeys::CompareNatural(keyed[a].first, keyed[b].first)
                    : TQSortKeys::CompareUnits(keyed[a].first, keyed[b].first);
        // Only the name comparison turns. Equal names still go by ascending size, which matches
        // the second criterion of the test that uses sizes.
        if (descending)
            c = -c;
        // Files equal in both name and size give false either way round, and the stable sort then
        // keeps their list order.
        return c != 0 ? c < 0 : keyed[a].second < keyed[b].second;
    });
    return positions;
}

TEST_F(SorterTest, SeededNamesKeepTheFullComparisonOrder) {
    std::mt19937 rng(2604);
    std::vector<std::pair<QString, uint32_t>> files;
    Oids oids;
    for (int i = 0; i < 400; ++i) {
        // Only four sizes occur among 400 files, so some files can tie on name and size together
        // and fall back to list order.
        files.emplace_back(SeededName(rng), uint32_t(rng() % 4));
        oids.push_back(AddFile(m_folder, files.back().first, 0, files.back().second));
    }
    for (const int32_t attribute : {int32_t(Item::SmartFileName), int32_t(Item::FileName)})
        for (const Item::ESortOrder order : {Item::Ascending, Item::Descending}) {
            SCOPED_TRACE(testing::Message() << "attribute " << attribute << " order " << order);
            Oids expected;
            for (uint32_t at : ReferenceOrder(files, attribute, order == Item::Descending))
                expected.push_back(oids[at]);
            // The size criterion stays ascending in both directions of the name, as in the
            // reference.
            EXPECT_EQ(Sorted(Definition({Criterion(attribute, order), Criterion(Item::FileSize)}),
                             oids),
                      expected);
        }
}

// A name alone orders a list of OIDs in any order, one OID listed twice, as the full
// comparison orders it with ties in list order, and as the result entries of one score,
// which keep every key, order them; similarities before it order nothing.
TEST_F(SorterTest, NameAloneOrdersAListInAnyOrderAsTheFullComparisonAndTheResultEntrySort) {
    std::mt19937 rng(4410);
    std::vector<QString> names;
    Oids oids;
    for (int i = 0; i < 400; ++i) {
        names.push_back(SeededName(rng));
        oids.push_back(AddFile(m_folder, names.back()));
    }
    // Files share names, and distinct names fold alike.
    const std::set<QString> exact(names.begin(), names.end());
    std::set<QString> folded;
    for (const QString& name : exact)
        folded.insert(TQSortKeys::Folded(name));
    // Without repeated names, and names that differ only in case, the checks of tie order below
    // would prove nothing; the test stops if the seed yields none.
    ASSERT_LT(exact.size(), names.size());
    ASSERT_LT(folded.size(), exact.size());
    std::vector<uint32_t> order(oids.size());
    std::iota(order.begin(), order.end(), 0u);
    // After the shuffle the list no longer follows the order in which the files were added, so a
    // sort that breaks ties by that order fails.
    std::shuffle(order.begin(), order.end(), rng);
    // One file now stands in the list twice, 401 entries in all, and both entries must come
    // through.
    order.push_back(order[7]);
    Oids listed;
    std::vector<std::pair<QString, uint32_t>> files;
    for (uint32_t at : order) {
        listed.push_back(oids[at]);
        // Names are stored by place in the shuffled list, because the reference answers with
        // positions in that list.
        files.emplace_back(names[at], 0u);
    }
    for (const int32_t attribute : {int32_t(Item::FileName), int32_t(Item::SmartFileName)})
        for (const Item::ESortOrder direction : {Item::Ascending, Item::Descending})
            for (const bool similarityFirst : {false, true})
                for (const bool reverse : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "attribute " << attribute << " order " << direction
                                                    << " similarity first " << similarityFirst << " reverse " << reverse);
                    CTQSortDefinition definition;
                    if (similarityFirst)
                        definition.Items().push_back(Criterion(Item::Similarity));
                    definition.Items().push_back(Criterion(attribute, direction));
                    // The similarity criterion is left out of the reference: listed OIDs have no
                    // score, and the entries all have the same one.
                    const Oids expected =
                        AtPositions(listed, ReferenceOrder(files, attribute, direction == Item::Descending), reverse);
                    EXPECT_EQ(Sorted(definition, listed, reverse), expected);
                    EXPECT_EQ(SortedAsEntries(definition, listed, 0.5, reverse), expected);
                }
    // The file is removed only now, after the sorts above have used the list.
    const uint32_t removed = listed[123];
    ASSERT_EQ(Catalog().RemoveFile(removed), TQErr::Ok);
    EXPECT_EQ(Sorted(Definition({Criterion(Item::Similarity), Criterion(Item::FileName)}), listed, false, TQErr::NotFound),
              listed);
    EXPECT_TRUE(LogContains(QStringLiteral("LoadItem, OID %1").arg(removed)));
}

// Files that share names (in either case) and dates, some without a date, against a stable
// sort of the list by the full comparison of each criterion in turn.
struct SSharedKeys {
    QString Name;
    // 0 stands for no date and is ordered as a plain number, after -5 and before 86,400.
    int32_t Modified = 0;
    uint32_t Size = 0;
};

// Returns a negative, zero or positive answer for ascending order; the caller applies the
// direction. Keys are rebuilt on each call, which is slow but keeps the reference free of any
// stored state.
int CompareShared(int32_t attribute, const SSharedKeys& a, const SSharedKeys& b) {
    switch (attribute) {
    case Item::FileName:
        return TQSortKeys::CompareUnits(TQSortKeys::Folded(a.Name), TQSortKeys::Folded(b.Name));
    case Item::SmartFileName:
        return TQSortKeys::CompareNatural(TQSortKeys::Upper(a.Name), TQSortKeys::Upper(b.Name));
    case Item::FileDateTime:
        return TQSortKeys::Sign(a.Modified, b.Modified);
    case Item::FileSize:
        return TQSortKeys::Sign(a.Size, b.Size);
    default: // the similarity of listed files, 0 for each
        return 0;
    }
}

TEST_F(SorterTest, SharedKeysAndCriteriaEqualForEveryFileKeepTheFullComparisonOrder) {
    // "IMG_9" and "IMG_10" change places between plain and natural order, and three of the eight
    // names are the same apart from case.
    static const char* const names[] = {"IMG_0001.JPG", "img_0001.jpg", "IMG_0002.JPG", "IMG_10.JPG",
                                        "IMG_9.JPG",    "a",            "",             "IMG_0001.JPG"};
    // 0 and 1,700,000,000 are listed twice to make ties more frequent, and -5 needs a signed
    // comparison.
    const int32_t dates[] = {0, 1'700'000'000, 1'700'000'000, -5, 86'400, 0, 1'600'000'000};
    std::mt19937 rng(2612);
    std::vector<SSharedKeys> keys;
    Oids oids;
    for (int i = 0; i < 500; ++i) {
        SSharedKeys k{QString::fromLatin1(names[rng() % std::size(names)]), dates[rng() % std::size(dates)],
                      uint32_t(rng() % 3)};
        // The size goes in when the file is added, while the date needs the update below.
        oids.push_back(AddFile(m_folder, k.Name, 0, k.Size));
        CTQCatFile file = File(oids.back());
        file.Properties().Modified = k.Modified;
        ASSERT_EQ(Catalog().UpdateFile(file), TQErr::Ok);
        keys.push_back(k);
    }
    // A second list in which every file has the same size and no date.
    Oids plain;
    // Size and date are constant in this list, so sorting by them alone must return it unchanged,
    // or simply turned round with reverse.
    std::vector<SSharedKeys> plainKeys;
    for (int i = 0; i < 40; ++i) {
        plainKeys.push_back({QString::fromLatin1(names[rng() % std::size(names)]), 0, 7});
        plain.push_back(AddFile(m_folder, plainKeys.back().Name, 0, 7));
        // A new record takes the time it is made, which can move on a second between files.
        CTQCatFile file = File(plain.back());
        file.Properties().Modified = 0;
        ASSERT_EQ(Catalog().UpdateFile(file), TQErr::Ok);
    }
    using Criteria = std::vector<std::pair<int32_t, Item::ESortOrder>>;
    // Similarity, equal for all these files, stands first, in the middle and alone, so dropping it
    // must not disturb the criteria around it.
    const Criteria cases[] = {
        {{Item::FileDateTime, Item::Ascending}},
        {{Item::FileDateTime, Item::Descending}},
        {{Item::FileDateTime, Item::Ascending}, {Item::FileName, Item::Descending}},
        {{Item::FileName, Item::Ascending}},
        {{Item::FileName, Item::Descending}, {Item::FileDateTime, Item::Ascending}},
        {{Item::Similarity, Item::Ascending}, {Item::FileName, Item::Ascending}, {Item::FileSize, Item::Ascending}},
        {{Item::SmartFileName, Item::Ascending}, {Item::FileDateTime, Item::Descending}},
        {{Item::FileSize, Item::Ascending}, {Item::Similarity, Item::Ascending}, {Item::FileName, Item::Ascending}},
        {{Item::Similarity, Item::Ascending}},
        {{Item::FileSize, Item::Descending}, {Item::FileDateTime, Item::Ascending}},
    };
    // Pointers let both lists run through the same loop without being copied.
    for (const auto& [list, listKeys] : {std::pair{&oids, &keys}, std::pair{&plain, &plainKeys}})
        for (const Criteria& criteria : cases)
            for (const bool reverse : {false, true}) {
                SCOPED_TRACE(testing::Message() << "files " << list->size() << " first criterion "
                                                << criteria.front().first << " of " << criteria.size()
                                                << " reverse " << reverse);
                CTQSortDefinition definition;
                for (const auto& [attribute, order] : criteria)
                    definition.Items().push_back(Criterion(attribute, order));
                std::vector<uint32_t> positions(list->size());
                std::iota(positions.begin(), positions.end(), 0u);
                std::stable_sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
                    // The first criterion that tells two files apart decides, in its own
                    // direction; later ones are not asked.
                    for (const auto& [attribute, order] : criteria)
                        if (const int c = CompareShared(attribute, (*listKeys)[a], (*listKeys)[b]))
                            return order == Item::Descending ? c > 0 : c < 0;
                    // No criterion differs, so neither file goes first and the stable sort keeps
                    // their places in the list.
                    return false;
                });
                Oids expected;
                for (uint32_t at : positions)
                    expected.push_back((*list)[at]);
                // Reverse applies to the finished list, ties included, and not to single criteria.
                if (reverse)
                    std::reverse(expected.begin(), expected.end());
                EXPECT_EQ(Sorted(definition, *list, reverse), expected);
            }
}

// Each 32-bit number a sort reads of the record, by the record as the engine reads it.
int64_t RecordNumber(int32_t attribute, const CTQCatFile::SData& data) {
    // The wide return type holds signed and unsigned fields alike: a width of -1 stays below 0,
    // and a size of 0xFFFFFFFF becomes 4,294,967,295 instead of -1.
    switch (attribute) {
    case Item::FileSize:
        return data.FileSize;
    case Item::ImageWidth:
        return data.Width;
    case Item::ImageHeight:
        return data.Height;
    case Item::FileDateTime:
        return data.Modified;
    default:
        return data.FormatId;
    }
}

TEST_F(SorterTest, NumberSortsOrderByTheValuesTheRecordReadGivesAndAgreeWithTheResultEntrySort) {
    constexpr int32_t Low = std::numeric_limits<int32_t>::min();
    constexpr int32_t High = std::numeric_limits<int32_t>::max();
    // With both limits present, an order worked out by subtracting 32-bit values would overflow:
    // High minus Low does not fit.
    const int32_t signedValues[] = {Low, -5, -1, 0, 0, 1, 86'400, 1'700'000'000, High};
    // 0x7FFFFFFF and 0x80000000 lie on either side of the sign bit. Read as signed, the second
    // would drop below 0.
    const uint32_t unsignedValues[] = {0, 0, 1, 7, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    static const char* const names[] = {"b.jpg", "A.JPG", "a.jpg", "c"};
    std::mt19937 rng(1017);
    Oids oids;
    for (int i = 0; i < 300; ++i) {
        oids.push_back(AddFile(m_folder, QString::fromLatin1(names[rng() % std::size(names)])));
        CTQCatFile file = File(oids.back());
        CTQCatFile::SData& data = file.Properties();
        data.FileSize = unsignedValues[rng() % std::size(unsignedValues)];
        data.FormatId = unsignedValues[rng() % std::size(unsignedValues)];
        data.Width = signedValues[rng() % std::size(signedValues)];
        data.Height = signedValues[rng() % std::size(signedValues)];
        // 0 is a file without a date.
        data.Modified = signedValues[rng() % std::size(signedValues)];
        ASSERT_EQ(Catalog().UpdateFile(file), TQErr::Ok);
    }
    for (const int32_t attribute : {Item::FileSize, Item::ImageWidth, Item::ImageHeight, Item::FileDateTime, Item::FileFormat}) {
        std::vector<int64_t> values;
        for (uint32_t oid : oids) {
            CTQCatFile file;
            // The expected order is built from the values the engine returns, not from those set
            // above, so it follows whatever the record really holds.
            ASSERT_EQ(m_engine.GetFile(oid, file), TQErr::Ok);
            values.push_back(RecordNumber(attribute, file.Properties()));
        }
        for (const Item::ESortOrder order : {Item::Ascending, Item::Descending})
            for (const bool similarityFirst : {false, true})
                for (const bool reverse : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "attribute " << attribute << " order " << order << " similarity first "
                                                    << similarityFirst << " reverse " << reverse);
                    CTQSortDefinition definition;
                    if (similarityFirst)
                        definition.Items().push_back(Criterion(Item::Similarity));
                    definition.Items().push_back(Criterion(attribute, order));
                    std::vector<uint32_t> positions(oids.size());
                    std::iota(positions.begin(), positions.end(), 0u);
                    std::stable_sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
                        // Descending swaps the operator and does not negate the ascending answer;
                        // negation would make equal values each precede the other.
                        return order == Item::Descending ? values[a] > values[b] : values[a] < values[b];
                    });
                    const Oids expected = AtPositions(oids, positions, reverse);
                    EXPECT_EQ(Sorted(definition, oids, reverse), expected);
                    // Result entries of equal scores sort by the key table.
                    EXPECT_EQ(SortedAsEntries(definition, oids, 0.0, reverse), expected);
                }
    }
    // A file removed after the list was taken fails the sort, which leaves the list and logs
    // the OID.
    const uint32_t removed = oids[17];
    ASSERT_EQ(Catalog().RemoveFile(removed), TQErr::Ok);
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileDateTime)}), oids, false, TQErr::NotFound), oids);
    EXPECT_TRUE(LogContains(QStringLiteral("LoadItem, OID %1").arg(removed)));
}

// Makes building the keys throw what the test gives.
class ThrowingSorter : public CTQSorter {
public:
    // The function is run again on each sort, so one sorter can throw from both forms of Sort.
    explicit ThrowingSorter(std::function<void()> toThrow) : m_throw(std::move(toThrow)) {}

protected:
    // Overrides a hook of the sorter, so the exception starts inside the running sort and has to
    // be caught there.
    void KeysLoaded() override { m_throw(); }

private:
    std::function<void()> m_throw;
};

TEST_F(SorterTest, ExceptionsEndTheSortWithTheirCodeAndAreLogged) {
    const Oids f = Files({"b", "a"});
    // Each case pairs something to throw with the code that Sort must return for it; a thrown int,
    // which is no exception class, gives the unknown code.
    const struct {
        const char* name;
        std::function<void()> toThrow;
        uint32_t code;
    } cases[] = {
        {"own exception", [] { throw CTQException(10203, 1, u"x"_qs, 1); }, TQErr::Framework},
        {"framework exception", [] { throw std::bad_alloc(); }, TQErr::Framework},
        {"runtime error", [] { throw std::runtime_error("broken"); }, TQErr::Framework},
        {"anything else", [] { throw 7; }, TQErr::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same sorter takes the OID list and then the entries, so it must still work after the
        // first exception.
        ThrowingSorter sorter(c.toThrow);
        ASSERT_TRUE(sorter.Create(&m_engine, Definition({Criterion(Item::FileName)})));
        Oids oids = f;
        EXPECT_EQ(sorter.Sort(oids, CQDLBlobDB::SSelector{}, false), c.code);
        // The files are listed as "b", "a", so a list that had been sorted before the failure
        // would differ from f.
        EXPECT_EQ(oids, f);
        std::vector<STQRSEntry> entries(2);
        // Only the OIDs are set; the other fields keep the values the vector gave them.
        entries[0].Oid = f[0];
        entries[1].Oid = f[1];
        EXPECT_EQ(sorter.Sort(entries, false), c.code);
        EXPECT_EQ(entries[0].Oid, f[0]);
    }
    // The log is searched once after the loop, so this shows that the text was written but not by
    // which case.
    EXPECT_TRUE(LogContains(u"sorting"));
    EXPECT_TRUE(LogContains(u"CTQSorter::Sort"));
}

TEST_F(SorterTest, UnreadableFileFailsTheWholeSort) {
    const Oids f = Files({"b", "a"});
    // 9999 is no file of this catalog. It stands in the middle, so files that can be read lie on
    // both sides of it.
    const Oids listed = {f[0], 9999, f[1]};
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FileName)}), listed, false, TQErr::NotFound),
              listed);
    // Criteria that need no catalog record do not read it.
    EXPECT_EQ(Sorted(Definition({Criterion(Item::XMPValue)}), listed), listed);
}

TEST_F(SorterTest, ResultEntriesMoveWholeAndSimilarityPutsTheBestFirst) {
    const Oids f = Files({"b", "a", "c"});
    std::vector<STQRSEntry> entries = {{f[0], 11, 50.0}, {f[1], 12, 90.0}, {f[2], 13, 70.0}};
    CTQSorter sorter;
    // Similarity puts the highest score first even though the criterion is ascending: 90, 70, 50.
    sorter.Create(&m_engine, Definition({Criterion(Item::Similarity)}));
    ASSERT_EQ(sorter.Sort(entries, false), TQErr::Ok);
    EXPECT_EQ(entries[0].Oid, f[1]);
    // 12 is the folder that came with the score of 90, which shows that the whole entry moved and
    // not just its OID.
    EXPECT_EQ(entries[0].FolderOid, 12u);
    EXPECT_EQ(entries[1].Oid, f[2]);
    EXPECT_EQ(entries[2].Score, 50.0);
    // A light-table criterion orders result entries like the name.
    sorter.Create(&m_engine, Definition({Criterion(Item::LightTable)}));
    ASSERT_EQ(sorter.Sort(entries, false), TQErr::Ok);
    EXPECT_EQ(entries[0].Oid, f[1]);
    EXPECT_EQ(entries[1].Oid, f[0]);
    EXPECT_EQ(entries[2].Oid, f[2]);
}

TEST_F(SorterTest, ScoresEqualForEveryEntryLeaveTheOrderToTheNextCriterion) {
    const Oids f = Files({"b", "c", "a", "B"});
    // In the third case "c" and "B" share 90 and the name puts "B" first, then "a" and "b" follow
    // with 10. In the first two the scores tie and "b" and "B" fold alike, so list order keeps "b"
    // ahead.
    const struct {
        std::vector<double> scores;
        Oids expected;
    } cases[] = {
        {{50.0, 50.0, 50.0, 50.0}, {f[2], f[0], f[3], f[1]}},
        {{0.0, 0.0, 0.0, 0.0}, {f[2], f[0], f[3], f[1]}},
        {{10.0, 90.0, 10.0, 90.0}, {f[3], f[1], f[2], f[0]}},
    };
    for (const auto& c : cases) {
        std::vector<STQRSEntry> entries;
        for (size_t i = 0; i < f.size(); ++i)
            entries.push_back({f[i], m_folder, c.scores[i]});
        CTQSorter sorter;
        sorter.Create(&m_engine, Definition({Criterion(Item::Similarity), Criterion(Item::FileName)}));
        ASSERT_EQ(sorter.Sort(entries, false), TQErr::Ok);
        Oids sorted;
        for (const STQRSEntry& entry : entries)
            sorted.push_back(entry.Oid);
        EXPECT_EQ(sorted, c.expected) << c.scores.front();
    }
}

// A list of OIDs is ordered without its similarity criterion; the same sorter, and a copy of
// it, still order result entries of differing scores by it, and entries of one score by the
// name after it.
TEST_F(SorterTest, OneSorterOrdersOidsAndResultEntriesOfDifferingScoresInTurn) {
    const Oids f = Files({"b", "c", "a"});
    // The steps alternate between lists and entries, so anything one sort leaves behind in the
    // sorter would spoil the next.
    const struct {
        const char* step;
        bool entries;
        std::vector<double> scores;
        Oids expected;
    } steps[] = {
        {"oids", false, {}, {f[2], f[0], f[1]}},
        {"differing scores", true, {10.0, 90.0, 50.0}, {f[1], f[2], f[0]}},
        {"oids again", false, {}, {f[2], f[0], f[1]}},
        {"one score", true, {50.0, 50.0, 50.0}, {f[2], f[0], f[1]}},
        {"differing scores again", true, {90.0, 10.0, 50.0}, {f[0], f[2], f[1]}},
    };
    CTQSorter sorter;
    ASSERT_TRUE(sorter.Create(&m_engine, Definition({Criterion(Item::Similarity), Criterion(Item::FileName)})));
    // Takes the sorter as an argument so that the original and its copy go through the same check.
    // The list starts from f each time, so no step sees the order of an earlier one.
    auto run = [&](CTQSorter& on, const auto& s) {
        SCOPED_TRACE(s.step);
        Oids sorted = f;
        if (s.entries) {
            std::vector<STQRSEntry> entries;
            for (size_t i = 0; i < f.size(); ++i)
                entries.push_back({f[i], m_folder, s.scores[i]});
            ASSERT_EQ(on.Sort(entries, false), TQErr::Ok);
            for (size_t i = 0; i < entries.size(); ++i)
                sorted[i] = entries[i].Oid;
        } else {
            ASSERT_EQ(on.Sort(sorted, CQDLBlobDB::SSelector{}, false), TQErr::Ok);
        }
        EXPECT_EQ(sorted, s.expected);
    };
    for (const auto& s : steps)
        run(sorter, s);
    // The copy is made straight after a sort of OIDs, which ignores similarity; it must still put
    // scores 90, 50, 10 in that order.
    run(sorter, steps[0]);
    CTQSorter copy = sorter;
    run(copy, steps[1]);
}

TEST_F(SorterTest, LightTableOrder) {
    Oids ids = Files({"n3", "n5", "n7", "n8", "n9", "a"});
    // Names and variables carry the same number, so name order can be read off the variables:
    // three, five, seven, eight, nine, with "a" before them all.
    const uint32_t three = ids[0], five = ids[1], seven = ids[2], eight = ids[3], nine = ids[4];
    const CTQSortDefinition light = Definition({Criterion(Item::LightTable)});
    // No stored order: by name, whatever reverse says.
    EXPECT_EQ(Sorted(light, {nine, ids[5], three}, true, TQErr::Ok, {1, 42}),
              (Oids{ids[5], three, nine}));
    // The digit that ends the table name is the first value of the selector, and the key is the
    // second: this order is found by {2, 42}.
    StoreOrder("b4ttqlt2", 42, OrderBytes({seven, three, nine}));
    // Stored files come first in stored order, three then nine; seven is not in the list and is
    // passed over. Five and eight have no stored place and follow at the end. Reverse changes
    // nothing.
    for (bool reverse : {false, true})
        EXPECT_EQ(Sorted(light, {nine, five, three, eight}, reverse, TQErr::Ok, {2, 42}),
                  (Oids{three, nine, five, eight}));
    // Another store, or key 0, has no order.
    EXPECT_EQ(Sorted(light, {nine, three}, false, TQErr::Ok, {1, 42}), (Oids{three, nine}));
    EXPECT_EQ(Sorted(light, {nine, three}, false, TQErr::Ok, {2, 0}), (Oids{three, nine}));
    // A file named twice by the stored order still comes out once.
    StoreOrder("b4ttqlt3", 1, OrderBytes({nine, three, nine}));
    EXPECT_EQ(Sorted(light, {three, nine}, false, TQErr::Ok, {3, 1}), (Oids{nine, three}));
    // A damaged stored order fails the sort and leaves the list.
    StoreOrder("b4ttqlt1", 5, QByteArray::fromHex("FFFFFF7F01000000"));
    // By name, three would come first, so nine in front shows that the sort did not fall back to
    // names and left the list alone.
    EXPECT_EQ(Sorted(light, {nine, three}, false, TQErr::FileRead, {1, 5}), (Oids{nine, three}));
}

TEST_F(SorterTest, FolderCriteria) {
    const uint32_t other = AddFolder("/archive", "cd");
    const uint32_t a = AddFile(m_folder, "a");
    const uint32_t b = AddFile(other, "b");
    const uint32_t c = AddFile(m_folder, "c");
    // "cd/archive/" before "disk/photos/": the medium comes first.
    EXPECT_EQ(Sorted(Definition({Criterion(Item::Folder), Criterion(Item::FileName)}), {c, a, b}),
              (Oids{b, a, c}));
    CTQSorter sorter;
    Oids list = {c, a, b};
    // The engine is passed in, so this sorter needs no Create. Folder order with ties as listed is
    // b, c, a; turned round it is a, c, b.
    ASSERT_EQ(sorter.SortByDriveMediaFolder(&m_engine, list, true), TQErr::Ok);
    EXPECT_EQ(list, (Oids{a, c, b}));
    // The friendly name wins for both criteria when both are asked for.
    CTQFolder named = Folder(other);
    // By address the folder of "b" comes first; with "zz" as its friendly name it goes last, so
    // the expected lists show which of the two was used.
    named.SetFriendlyName(u"zz"_qs);
    ASSERT_EQ(Catalog().UpdateFolder(named), TQErr::Ok);
    EXPECT_EQ(Sorted(Definition({Criterion(Item::FriendlyFolderName)}), {b, a}), (Oids{a, b}));
    EXPECT_EQ(
        Sorted(Definition({Criterion(Item::Folder), Criterion(Item::FriendlyFolderName)}), {b, a}),
        (Oids{a, b}));
}

TEST_F(SorterTest, CategoriesCriterion) {
    const uint32_t root = AddGroup(u"People"_qs);
    const uint32_t anna = AddGroup(u"anna"_qs, 0, root);
    const uint32_t places = AddGroup(u"Places"_qs);
    const Oids f = Files({"a", "b", "c", "d"});
    // "a" gets the category that sorts last and "d" gets none, so the expected result is the list
    // turned round. "People.anna" precedes "People.anna.Places" because it is the beginning of it.
    ASSERT_EQ(Catalog().SetFileGroups(f[0], {places}, true), TQErr::Ok);
    ASSERT_EQ(Catalog().SetFileGroups(f[1], {anna, places}, true), TQErr::Ok);
    ASSERT_EQ(Catalog().SetFileGroups(f[2], {anna}, true), TQErr::Ok);
    // Keys: "Places", "People.anna.Places", "People.anna", "" (no category).
    EXPECT_EQ(Sorted(Definition({Criterion(Item::Categories)}), f), (Oids{f[3], f[2], f[1], f[0]}));
}

TEST_F(SorterTest, PropertyCriterion) {
    CTQPropDB* props = m_engine.GetPropertyDatabase();
    CTQTable set(CTQPropDB::ImageSet);
    set.Properties().name = u"Images"_qs;
    CTQTable::STQColumn rating;
    rating.name = u"Rating"_qs;
    rating.valueType = CTQProperty::eInt;
    set.Properties().columns = {rating};
    ASSERT_EQ(props->AddTable(set), TQErr::Ok);
    // The database gives the column its OID, so the table is read back to learn it.
    CTQTable stored(CTQPropDB::ImageSet);
    ASSERT_EQ(props->GetTable(stored), TQErr::Ok);
    const uint32_t column = stored.Columns().at(0).columnOid;
    const Oids f = Files({"a", "b", "c"});
    // "c" gets no record, so its empty value must sort before 2 and 5.
    for (auto [file, value] : {std::pair{f[0], 5}, std::pair{f[1], 2}}) {
        CTQPropDB::Record cells(1);
        cells[0].coid = column;
        cells[0].value.SetInt(int32_t(value));
        uint32_t record = file;
        ASSERT_EQ(props->AddRecord(CTQPropDB::ImageSet, record, cells, true), TQErr::Ok);
    }
    Item item = Criterion(Item::Property);
    item.PropertyName = u"Rating"_qs;
    // This id is deliberately not that of the column. Create must find the column by its name and
    // put the real id into its definition.
    item.PropertyId = 777;
    CTQSorter sorter;
    sorter.Create(&m_engine, Definition({item}));
    EXPECT_EQ(sorter.GetSortDef().Items()[0].PropertyId, column);
    EXPECT_EQ(Sorted(Definition({item}), f), (Oids{f[2], f[1], f[0]}));
    // An unknown column leaves every value empty: the list keeps its order.
    item.PropertyName = u"rating"_qs;
    // The name is matched with regard to case, so "rating" finds nothing. The sort still succeeds
    // and only logs the missing column.
    EXPECT_EQ(Sorted(Definition({item}), f), f);
    EXPECT_TRUE(LogContains(u"Referenced property not found for sort"));
}

TEST_F(SorterTest, XMPCriterionTakesTheLastListedValue) {
    const Oids f = Files({"a", "b", "c"});
    auto value = [](const char* text) {
        SFTIRecord record;
        record.tag = "dc:title";
        record.value = text;
        record.schema = 1;
        return record;
    };
    // "a" holds two values, and the one listed last counts: ascending that is "z", so "a" follows
    // "m", and "c" with no value leads.
    ASSERT_EQ(m_engine.XMPDB()->FTISetU(f[0], {value("b"), value("z")}), 0);
    ASSERT_EQ(m_engine.XMPDB()->FTISetU(f[1], {value("m")}), 0);
    Item item = Criterion(Item::XMPValue);
    item.XMPTag = u"dc:title"_qs;
    EXPECT_EQ(Sorted(Definition({item}), f), (Oids{f[2], f[1], f[0]}));
    // Descending lists "z" before "b": "b" wins, and the order turns.
    item.Order = Item::Descending;
    // With "b" as the value of "a", descending order is "m", "b" and then the file with no value.
    EXPECT_EQ(Sorted(Definition({item}), f), (Oids{f[1], f[0], f[2]}));
    // Only the first entry of an OID listed twice gets its value.
    item.Order = Item::Ascending;
    // The first entry of "b" has "m" and its repeat counts as empty, so the order is "c", the
    // repeat, then the first entry.
    EXPECT_EQ(Sorted(Definition({item}), {f[1], f[2], f[1]}), (Oids{f[2], f[1], f[1]}));
}

TEST_F(SorterTest, GroupsSortBySequenceAndNameFromTheRoot) {
    const uint32_t b = AddGroup(u"b"_qs, -5);
    const uint32_t a = AddGroup(u"A"_qs, 0);
    const uint32_t first = AddGroup(u"z"_qs, 1);
    // A child's key begins with its parent's, which places it directly after "b" and ahead of the
    // root group with sequence 1.
    const uint32_t child = AddGroup(u"a"_qs, 0, b);
    CTQSorter sorter;
    sorter.Create(&m_engine, CTQSortDefinition());
    Oids list = {first, child, b, a};
    // "000A", "000b", "000b000a", "001z": a negative sequence counts as 0.
    ASSERT_EQ(sorter.SortGroups(list, Item::Ascending, false), TQErr::Ok);
    EXPECT_EQ(list, (Oids{a, b, child, first}));
    ASSERT_EQ(sorter.SortGroups(list, Item::Descending, false), TQErr::Ok);
    EXPECT_EQ(list, (Oids{first, child, b, a}));
    // Descending and reverse cancel out here, as no two keys are equal.
    ASSERT_EQ(sorter.SortGroups(list, Item::Descending, true), TQErr::Ok);
    EXPECT_EQ(list, (Oids{a, b, child, first}));
    list = {a, 4242};
    EXPECT_EQ(sorter.SortGroups(list, Item::Ascending, false), TQErr::NotFound);
    EXPECT_EQ(list, (Oids{a, 4242}));
}

TEST_F(SorterTest, GroupsSortWithTheirFullNamesInTheSameOrder) {
    const uint32_t b = AddGroup(u"b"_qs, -5);
    const uint32_t a = AddGroup(u"A"_qs, 0);
    const uint32_t child = AddGroup(u"a"_qs, 0, b);
    const uint32_t grandchild = AddGroup(u"x"_qs, 2, child);
    // A parent that stands for all groups must not show up in the names checked at the end of this
    // test.
    const uint32_t top = AddGroup(u"Top"_qs, 0, AllGroupOid);
    const uint32_t below = AddGroup(u"Below"_qs, 0, top);
    CTQSorter sorter;
    sorter.Create(&m_engine, CTQSortDefinition());
    struct Case {
        Item::ESortOrder order;
        bool reverse;
    };
    for (const Case c : {Case{Item::Ascending, false}, Case{Item::Descending, false}, Case{Item::Descending, true}}) {
        // Both forms of the call start from the same mixed order, so their results can be compared
        // directly.
        Oids plain = {below, grandchild, b, top, child, a};
        ASSERT_EQ(sorter.SortGroups(plain, c.order, c.reverse), TQErr::Ok);
        Oids named = {below, grandchild, b, top, child, a};
        std::vector<QString> names;
        ASSERT_EQ(sorter.SortGroups(named, names, c.order, c.reverse), TQErr::Ok);
        EXPECT_EQ(named, plain) << int(c.order) << c.reverse;
        ASSERT_EQ(names.size(), named.size());
        for (size_t i = 0; i < named.size(); ++i) {
            QString full;
            ASSERT_EQ(Catalog().GetFullGroupName(named[i], full), TQErr::Ok);
            // The names must move together with the OIDs: names[i] belongs to the group now at
            // place i, not to the one that stood there before.
            EXPECT_EQ(names[i], full) << i;
        }
    }
    // The names themselves: a parent "@All" is left out of the name.
    Oids list = {below, grandchild};
    std::vector<QString> names;
    ASSERT_EQ(sorter.SortGroups(list, names, Item::Ascending, false), TQErr::Ok);
    // "b" precedes "Top" only without regard to case, since by units 'T' is below 'b'.
    EXPECT_EQ(list, (Oids{grandchild, below}));
    EXPECT_EQ(names, (std::vector<QString>{u"b.a.x"_qs, u"Top.Below"_qs}));
    // An unknown category fails the sort: the list stays and no name is given.
    list = {a, 4242};
    // The names of the sort above are still in the vector; clearing it lets the last check show
    // that the failed sort added none.
    names.clear();
    EXPECT_EQ(sorter.SortGroups(list, names, Item::Ascending, false), TQErr::NotFound);
    EXPECT_EQ(list, (Oids{a, 4242}));
    EXPECT_TRUE(names.empty());
}

TEST_F(SorterTest, FoldersSortByAddressWithoutRegardToCase) {
    const uint32_t upper = AddFolder("/B");
    // Folded, "/a_" precedes "/aa" and both precede "/b". With regard to case, "/B" would come
    // before "/aa".
    const uint32_t under = AddFolder("/A_");
    const uint32_t lower = AddFolder("/aa");
    CTQSorter sorter;
    sorter.Create(&m_engine, CTQSortDefinition());
    Oids list = {lower, upper, under};
    ASSERT_EQ(sorter.SortFolders(list, Item::Ascending, false), TQErr::Ok);
    EXPECT_EQ(list, (Oids{under, lower, upper}));
    ASSERT_EQ(sorter.SortFolders(list, Item::Descending, true), TQErr::Ok);
    EXPECT_EQ(list, (Oids{under, lower, upper}));
    // 777 is no folder of this catalog, so the sort cannot build its key and reports it as not
    // found.
    list = {lower, 777};
    EXPECT_EQ(sorter.SortFolders(list, Item::Ascending, false), TQErr::NotFound);
}

TEST_F(SorterTest, EqualKeysSortSafelyInBothOrders) {
    const uint32_t group = AddGroup(u"same"_qs);
    CTQSorter sorter;
    sorter.Create(&m_engine, CTQSortDefinition());
    for (auto order : {Item::Ascending, Item::Descending}) {
        // Ten thousand equal keys expose a comparison that calls equal items smaller, as a
        // descending order made by negating "less" would. A standard sort may then run past the
        // ends of the list.
        Oids folders(10000, m_folder);
        ASSERT_EQ(sorter.SortFolders(folders, order, false), TQErr::Ok);
        EXPECT_EQ(folders, Oids(10000, m_folder));
        Oids groups(10000, group);
        ASSERT_EQ(sorter.SortGroups(groups, order, true), TQErr::Ok);
        EXPECT_EQ(groups, Oids(10000, group));
    }
}

TEST_F(SorterTest, CopiesKeepTheDefinitionAndWithoutEngineNothingSorts) {
    CTQSorter sorter;
    Oids list = {2, 1};
    // Create was never called, so the sorter has no engine. It returns a code instead of using
    // one, and the list stays as it was.
    EXPECT_EQ(sorter.Sort(list, {}, false), 10502u);
    EXPECT_EQ(list, (Oids{2, 1}));
    sorter.Create(&m_engine, Definition({Criterion(Item::FileName)}));
    const CTQSorter copy = sorter;
    EXPECT_EQ(copy.GetSortDef().Items().size(), 1u);
}

TEST_F(SorterTest, GroupParentLoopEndsWithItsCode) {
    const uint32_t a = AddGroup(u"a"_qs);
    const uint32_t b = AddGroup(u"b"_qs, 0, a);
    CTQGroup looped;
    ASSERT_EQ(Catalog().LookupGroup(a, looped), TQErr::Ok);
    // "b" is already a child of "a", so this closes the ring: a to b and back to a, with no root
    // to reach.
    looped.Parent() = b;
    if (Catalog().UpdateGroup(looped) != TQErr::Ok)
        GTEST_SKIP() << "the catalog refuses the loop";
    CTQSorter sorter;
    sorter.Create(&m_engine, CTQSortDefinition());
    Oids list = {b, a};
    // The climb from a group to its root must stop with this code and not run on for ever, and the
    // list stays in its given order.
    EXPECT_EQ(sorter.SortGroups(list, Item::Ascending, false), 15014u);
    EXPECT_EQ(list, (Oids{b, a}));
}
