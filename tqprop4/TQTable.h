#pragma once

#include "TQTableColumn.h"
#include "TQTableDefinition.h"

#include <vector>

// The definition of one property set of the property database: OID, name, description
// and columns, copied in and out of the database's cache.
class CTQTable : public CTQTableDefinition<STQTableColumn> {
public:
    using Cells = std::vector<STQPropColumnData>;

    explicit CTQTable(uint32_t oid = 0) : CTQTableDefinition(oid) {}

    static bool GetColumnData(uint32_t columnOid, const Cells& cells,
                              Cells::const_iterator& found) {
        return FindCell(columnOid, cells, found);
    }
    static bool GetColumnData(uint32_t columnOid, Cells& cells, Cells::iterator& found) {
        return FindCell(columnOid, cells, found);
    }
};
