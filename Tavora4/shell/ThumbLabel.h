#pragma once

#include <QString>
#include <cstdint>

// The label entry of one thumbnail layout: the variable template of its text and three
// numbers that the thumbnail control gives a meaning.
struct SThumbLabel {
    QString Text;
    int32_t First = 40;
    int32_t Second = 120;
    int32_t Third = 0;

    bool operator==(const SThumbLabel& other) const = default;
};
