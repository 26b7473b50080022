#pragma once

#include <QString>
#include <algorithm>

// Plain ordering of two texts by their UTF-16 code units, as stored keys and names sort.
inline bool CodeUnitLess(const QString& a, const QString& b) {
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}
