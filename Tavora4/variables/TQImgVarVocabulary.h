#pragma once

#include <span>

// One fixed variable of the table "Image": its name and the description that variable
// pickers show.
struct SImgVarRow {
    const char16_t* name;
    const char16_t* description;
};

// The fixed variables in the order they are created; "Image.EXIFDateTimeHHMM" stands
// twice, as it always has, the second replacing the first.
std::span<const SImgVarRow> ImgVarFixedRows();
// The GPS variables, created after the fixed ones.
std::span<const SImgVarRow> ImgVarGPSRows();
