#pragma once

#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"

#include <cstring>
#include <gtest/gtest.h>

// Adds the file record to the catalog with a small thumbnail and a similarity record;
// gives its new id.
inline uint32_t AddCatalogFile(CTQEngine& core, CTQCatFile& file) {
    CTQThumb thumb;
    const unsigned char pixels[] = {1, 2, 3, 4};
    thumb.Create(160, 120, 1, sizeof pixels, pixels);
    STQDBRec_3 shape;
    std::memset(static_cast<void*>(&shape), 7, sizeof shape);
    EXPECT_EQ(core.AddFile(file, thumb, shape), TQErr::Ok);
    return file.Oid();
}
