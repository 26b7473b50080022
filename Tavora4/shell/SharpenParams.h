#pragma once

#include <cstdint>

// Display sharpening for one image: an unsharp mask with amount, radius and threshold
// when UseUSM is set, else the imaging library's plain sharpening.
struct SSharpenParams {
    int32_t Radius = 0;
    int32_t Amount = 0;
    int32_t Threshold = 0;
    bool UseUSM = false;
    int32_t Mode = 1;
};
