// The program's string tables, as every library and area of the program registers them:
// no id is given twice, so no text silently replaces another.
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringTablesTest, NoModuleGivesAnIdTwice) {
    RegisterTavora4Strings();
    std::string repeated;
    for (const auto& [module, id] : TQStringTable::RepeatedIds())
        repeated += module.toStdString() + ":" + std::to_string(id) + " ";
    EXPECT_TRUE(repeated.empty()) << repeated;
}

// The menus show a prompt for every user tool, not only for the first one.
TEST(StringTablesTest, EveryUserToolCommandHasThePromptAndTheRangeEndsThere) {
    RegisterTavora4Strings();
    const QString prompt = u"Executes the selected application with the current selection"_qs;
    for (uint32_t id = 35050; id <= 35350; ++id)
        ASSERT_EQ(TQStringTable::Lookup(u"Tavora4"_qs, id), prompt) << id;
    EXPECT_NE(TQStringTable::Lookup(u"Tavora4"_qs, 35351), prompt);
    EXPECT_NE(TQStringTable::Lookup(u"Tavora4"_qs, 35049), prompt);
}
