#pragma once

#include "TQPropDB.h"
#include "TQTable.h"

#include <QString>

// The text a grid shows for one property of a record: the value's display text, the
// default's when the value shows nothing, and for a reference the link property of the
// record it points at (the default's record when the value holds none).
class CPropRecordText {
public:
    // Empty when the record holds no cell for the property.
    static QString CellText(CTQPropDB& db, const CTQPropDB::Record& cells, const CTQTable::STQColumn& column);
    static QString ReferenceText(CTQPropDB& db, const CTQTable::STQColumn& column, const CTQProperty& value);
};
