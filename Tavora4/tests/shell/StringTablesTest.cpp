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
