#pragma once

#include <QString>
#include <cstdint>

class CDlgSortDefinition;

// One entry of a sort field list: the text shown, the criterion type and direction, the
// property column or XMP tag it stands for (empty for the fixed fields) with its id, and
// the dialog that owns the list.
struct SSortFieldItem {
    QString text;
    int32_t type = 0;
    int32_t direction = 0;
    QString key;
    CDlgSortDefinition* owner = nullptr;
    int64_t id = 0;
};
