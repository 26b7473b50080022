#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <vector>

// The image attributes that the simple text export offers as columns: the string id of
// each attribute's display name and the name itself.
class CImageAttributes : public CTQBase {
public:
    struct SAttribute {
        int32_t id = 0;
        QString name;

        bool operator==(const SAttribute&) const = default;
    };

    // Replaces the list by the 27 attributes in their fixed order, names from the string
    // table.
    static void FillDefaultList(std::vector<SAttribute>& list);
};
