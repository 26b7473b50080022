#pragma once

#include "TQBase.h"
#include "TQPropColumnData.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

// What both generations of property set definitions share: the set's OID, texts and
// columns, and the look-ups over them. Column is the generation's column definition.
template <class Column> class CTQTableDefinition : public CTQBase {
public:
    using STQColumn = Column;

    struct SData {
        uint32_t oid = 0;
        QString name;
        QString description;
        std::vector<Column> columns;
        // True once the property database has loaded the set from its storage.
        bool stored = false;
    };

    explicit CTQTableDefinition(uint32_t oid = 0) { m_data.oid = oid; }

    SData& Properties() { return m_data; }
    const SData& Properties() const { return m_data; }
    const std::vector<Column>& Columns() const { return m_data.columns; }

    // The first column with the OID; false (out untouched) when there is none.
    bool GetColumn(uint32_t columnOid, Column& out) const {
        const auto it =
            std::find_if(m_data.columns.begin(), m_data.columns.end(),
                         [columnOid](const Column& c) { return c.columnOid == columnOid; });
        if (it == m_data.columns.end())
            return false;
        out = *it;
        return true;
    }

protected:
    // The first cell of the column; false when there is none.
    template <class Cells, class Iterator>
    static bool FindCell(uint32_t columnOid, Cells& cells, Iterator& found) {
        found = std::find_if(cells.begin(), cells.end(), [columnOid](const STQPropColumnData& c) {
            return c.coid == columnOid;
        });
        return found != cells.end();
    }

    SData m_data;
};
