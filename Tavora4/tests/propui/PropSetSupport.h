/*
 * Builds columns and property sets and passes them through a CTQPropDB, expecting code 10001 each
 * time; the checks do not stop the test, so a value is returned even after a failure.
 */
#pragma once

#include "TQPropDB.h"
#include "TQTable.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// Property sets made by the tests.
inline CTQTable::STQColumn MakeColumn(const QString& name, CTQProperty::EType type, int32_t order) {
    CTQTable::STQColumn c;
    c.name = name;
    c.valueType = type;
    c.displayOrder = order;
    return c;
}

inline uint32_t AddPropertySet(CTQPropDB& db, const QString& name, std::vector<CTQTable::STQColumn> columns) {
    CTQTable set;
    set.Properties().name = name;
    set.Properties().columns = std::move(columns);
    EXPECT_EQ(db.AddTable(set), 10001u);
    // Read after AddTable, from the same object that was added.
    return set.Properties().oid;
}

inline CTQTable ReadPropertySet(CTQPropDB& db, uint32_t oid) {
    CTQTable set(oid);
    EXPECT_EQ(db.GetTable(set), 10001u);
    return set;
}
