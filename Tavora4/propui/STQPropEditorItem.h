#pragma once

#include "TQProperty.h"
#include "TQTable.h"

#include <QString>
#include <cstdint>

class CTQPropDB;

// One row of the property record editor, copied by value in and out of it: a property of
// the record (kind 0), or one field of a referenced record shown under its reference row
// (kind 1, always read only). The column type, not the value's type, decides how the row
// is edited.
struct STQPropEditorItem {
    static constexpr int32_t KindProperty = 0;
    static constexpr int32_t KindSubRow = 1;

    int32_t kind = KindProperty;
    bool readOnly = false;
    QString label;
    CTQProperty value;
    uint32_t setOid = 0;
    CTQTable::STQColumn column;
    // Handed on to whoever needs the database of the row; not owned.
    CTQPropDB* database = nullptr;
    // Changed in the editor; shown as a red mark.
    bool modified = false;
    // Carried for the owner; the editor shows rows in the order it receives them.
    int32_t displayOrder = 0;
    // A reference row whose record is shown as sub-rows.
    bool expanded = false;
};
