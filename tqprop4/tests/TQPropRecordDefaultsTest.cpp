#include "TQPropColumnData.h"
#include "TQTableColumn.h"

#include <gtest/gtest.h>

namespace {

TEST(TQPropRecords, NewCellHasNoColumnAndANullValue) {
    const STQPropColumnData cell;
    EXPECT_EQ(cell.coid, 0u);
    EXPECT_EQ(cell.value.GetType(), CTQProperty().GetType());
}

// A column added with only a name must come out as a one-line text column.
TEST(TQPropRecords, NewColumnIsAOneLineTextColumn) {
    const STQTableColumn column;
    EXPECT_EQ(column.columnOid, 0u);
    EXPECT_EQ(column.valueType, CTQProperty::eString);
    EXPECT_TRUE(column.name.isEmpty());
    EXPECT_TRUE(column.description.isEmpty());
    EXPECT_EQ(column.referencedSet, 0u);
    EXPECT_EQ(column.referencedColumn, 0u);
    EXPECT_EQ(column.defaultValue.GetType(), CTQProperty().GetType());
    EXPECT_EQ(column.displayHint, 1u);
    EXPECT_TRUE(column.format.isEmpty());
    EXPECT_TRUE(column.currencySymbol.isEmpty());
    EXPECT_EQ(column.displayOrder, 0);
}

} // namespace
