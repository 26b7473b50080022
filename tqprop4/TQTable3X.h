#pragma once

#include "TQTableColumn.h"
#include "TQTableDefinition.h"

#include <vector>

class CTQFile;

// A column of the previous generation: the slot of its value in the stored records is
// kept beside the definition (-1 until one is assigned).
struct STQTable3XColumn : STQTableColumn {
    int32_t dataIndex = -1;
};

// The property set definition of the previous-generation property database, with the
// stored form that database keeps in its blob file.
class CTQTable3X : public CTQTableDefinition<STQTable3XColumn> {
public:
    using Cells = std::vector<STQPropColumnData>;

    explicit CTQTable3X(uint32_t oid = 0) : CTQTableDefinition(oid) {}

    bool GetColumnData(uint32_t columnOid, const Cells& cells, Cells::const_iterator& found) const {
        return FindCell(columnOid, cells, found);
    }
    bool GetColumnData(uint32_t columnOid, Cells& cells, Cells::iterator& found) const {
        return FindCell(columnOid, cells, found);
    }

    // Version 4: the columns in ascending column OID (the definition keeps its order).
    void Write(CTQFile& file) const;
    // Versions 1 to 4. Display orders missing or negative become the stored position;
    // the columns are then ordered by display order and renumbered 0, 1, 2 ...
    void Read(CTQFile& file);
};

CTQFile& operator<<(CTQFile& file, const CTQTable3X& table);
CTQFile& operator>>(CTQFile& file, CTQTable3X& table);
