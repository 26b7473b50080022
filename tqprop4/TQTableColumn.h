#pragma once

#include "TQProperty.h"

#include <QString>
#include <cstdint>

// One column of a property set definition: its OID, value type, texts, reference target,
// default value and display settings.
struct STQTableColumn {
    uint32_t columnOid = 0;
    CTQProperty::EType valueType = CTQProperty::eString;
    QString name;
    QString description;
    // Reference columns (value type 12): the set and the column referred to.
    uint32_t referencedSet = 0;
    uint32_t referencedColumn = 0;
    CTQProperty defaultValue;
    // How the windows show the column; stored and returned unchanged.
    uint32_t displayHint = 1;
    QString format;
    QString currencySymbol;
    int32_t displayOrder = 0;

    friend bool operator==(const STQTableColumn&, const STQTableColumn&) = default;
};
