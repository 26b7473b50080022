#pragma once

#include <array>
#include <bit>
#include <cstdint>

// The multi-value dialog's parameter record: the kind, the start values, the values Reset
// restores and the range of each row. Its default state is kind 0, all values 0 and every
// range 0..100.
struct STQImgMultiParams {
    int32_t kind = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t default1 = 0;
    int32_t default2 = 0;
    int32_t default3 = 0;
    int32_t min1 = 0;
    int32_t max1 = 100;
    int32_t min2 = 0;
    int32_t max2 = 100;
    int32_t min3 = 0;
    int32_t max3 = 100;

    using Record = std::array<int32_t, 13>;
    static STQImgMultiParams FromRecord(const Record& record) { return std::bit_cast<STQImgMultiParams>(record); }
    Record ToRecord() const { return std::bit_cast<Record>(*this); }
};
static_assert(sizeof(STQImgMultiParams) == 13 * sizeof(int32_t));
