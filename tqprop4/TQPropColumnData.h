#pragma once

#include "TQProperty.h"

#include <cstdint>

// One cell of a property-set record: the column it belongs to and its value. A column OID
// of 0 marks an entry that is not stored.
struct STQPropColumnData {
    uint32_t coid = 0;
    CTQProperty value;
};
