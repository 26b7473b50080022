/*
 * Checks how a CTQFilterContainer combines stored filters, switched on by name, with its own
 * interactive filter when it is applied to a list of file ids. The fixture fills a database with
 * files and swaps its stored filters for three known ones; most tests then switch filters on in a
 * container and compare the list that Run returns. The container remembers which filters are
 * enabled apart from the store, so a filter deleted there still counts as enabled until
 * LoadFilters is called.
 */
#include "TQFilterContainer.h"
#include "TQFilterStore.h"
#include "WinEngineFixture.h"

namespace {

using List = std::vector<unsigned long>;

// A database with files A to D and stored filters by name mask: "a" keeps A and B,
// "b" keeps B and C, "c" keeps D.
class FilterContainerTest : public WinEngineFolderTest {
protected:
    void SetUp() override {
        WinEngineFolderTest::SetUp();
        for (const char16_t* name : {u"A", u"B", u"C", u"D"})
            m_file.push_back(AddFile(QString::fromUtf16(name)));
        std::vector<CTQFilter> defaults;
        m_engine.Filters()->GetFilters(defaults);
        // Filters the opened database already holds must go first. Ids count from 0 in name order,
        // so only then do a, b and c get 0, 1 and 2. The loop walks a copy of the list, so
        // deleting does not disturb it.
        for (const CTQFilter& filter : defaults)
            m_engine.Filters()->DeleteFilter(filter.Name());
        Store(u"a"_qs, u"^A$;^B$"_qs);
        Store(u"b"_qs, u"^B$;^C$"_qs);
        Store(u"c"_qs, u"^D$"_qs);
    }
    void Store(const QString& name, const QString& mask) {
        CTQFilter filter(&m_engine);
        filter.Name() = name;
        filter.FileNameMask() = mask;
        m_engine.Filters()->SetFilter(filter);
    }
    unsigned long F(char c) const { return m_file[size_t(c - 'A')]; }
    // The list is taken by value because Apply rewrites it in place; the caller's own list stays
    // whole for the comparison and for further runs.
    List Run(CTQFilterContainer& container, List files) {
        EXPECT_EQ(container.Apply(files, nullptr), TQErr::Ok);
        return files;
    }

    std::vector<uint32_t> m_file;
};

TEST_F(FilterContainerTest, SwitchesDecideWhatFilters) {
    CTQFilterContainer container(&m_engine);
    const List list{F('D'), F('B'), F('A'), F('B')};
    container.EnableFilter(u"a"_qs, true);
    EXPECT_TRUE(container.HasEnabledFilter(false));
    EXPECT_EQ(Run(container, list), list); // not enabled
    container.Enable(true);
    // The interactive filter alone keeps order and repetitions.
    container.EnableFilter(false);
    container.EnableInteractive(true);
    container.GetInterActiveFilter()->FileNameMask() = u"^[ABD]$"_qs;
    EXPECT_EQ(Run(container, list), list);
    container.EnableFilter(u"a"_qs, true);
    // With a stored filter on, the result is ascending and free of repeats: D, B, A, B all pass
    // the interactive mask, filter a drops D, and the second B goes.
    EXPECT_EQ(Run(container, list), (List{F('A'), F('B')}));
}

TEST_F(FilterContainerTest, ModesAndAndOr) {
    CTQFilterContainer container(&m_engine);
    container.Enable(true);
    container.EnableFilter(std::vector<QString>{u"a"_qs, u"b"_qs}, true);
    const List all{F('D'), F('C'), F('B'), F('A')};
    // A new container joins its filters with And: {A, B} and {B, C} share only B.
    EXPECT_EQ(Run(container, all), List{F('B')});
    container.OpMode() = CTQFilter::ModeOr;
    EXPECT_EQ(Run(container, all), (List{F('A'), F('B'), F('C')}));
    container.EnableFilter(u"c"_qs, true);
    container.OpMode() = CTQFilter::ModeAnd;
    EXPECT_EQ(Run(container, all), List{});
}

TEST_F(FilterContainerTest, DeletedFiltersAreSkippedAndReloadingRenumbers) {
    CTQFilterContainer container(&m_engine);
    container.Enable(true);
    container.EnableFilter(std::vector<QString>{u"a"_qs, u"c"_qs}, true);
    EXPECT_EQ(container.GetID(u"c"_qs), 2u);
    EXPECT_TRUE(container.HasFilter(0x1, true));
    ASSERT_EQ(m_engine.Filters()->DeleteFilter(u"c"_qs), TQErr::Ok);
    // c is gone from the store but still switched on here. It is left out of the And; if it
    // counted as a filter that matches nothing, the result would be empty instead of A.
    EXPECT_EQ(Run(container, {F('D'), F('A')}), List{F('A')});
    EXPECT_TRUE(container.IsFilterEnabled(u"c"_qs));
    container.LoadFilters(true);
    EXPECT_FALSE(container.IsFilterEnabled(u"c"_qs));
    EXPECT_TRUE(container.IsFilterEnabled(u"a"_qs));
    EXPECT_FALSE(container.IsFilterEnabled(u"b"_qs));
    EXPECT_EQ(container.GetID(u"b"_qs), 1u);
    // Passing false drops the enabled marks, where true kept the one on a. The filters themselves
    // stay loaded, so HasFilter still finds them when its second argument does not ask for enabled
    // ones.
    container.LoadFilters(false);
    EXPECT_FALSE(container.HasEnabledFilter(false));
    EXPECT_FALSE(container.HasFilter(0x1, true));
    EXPECT_TRUE(container.HasFilter(0x1, false));
    EXPECT_FALSE(container.HasFilter(0x2, false));
}

TEST_F(FilterContainerTest, CopiesOwnTheirInteractiveFilter) {
    CTQFilterContainer container(&m_engine);
    container.GetInterActiveFilter()->FileNameMask() = u"^A$"_qs;
    CTQFilterContainer copy(container);
    copy.GetInterActiveFilter()->FileNameMask() = u"^B$"_qs;
    EXPECT_EQ(container.GetInterActiveFilter()->FileNameMask(), u"^A$"_qs);
    container = copy;
    EXPECT_EQ(container.GetInterActiveFilter()->FileNameMask(), u"^B$"_qs);
    EXPECT_NE(container.GetInterActiveFilter(), copy.GetInterActiveFilter());
}

} // namespace
