#pragma once

#include <QString>
#include <vector>

// The schema part of a property database XML file: its property sets, in file order.
struct STQXMLSchema {
    struct SPropertySet {
        QString Name;
        QString Description;
        // The set that holds the images' own properties (the set named "Image").
        bool IsImageSet = false;
    };

    std::vector<SPropertySet> Sets;
};
