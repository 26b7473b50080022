/*
 * Fills a caller's save options with defaults once pointer and size check out.
 */
#include "LBaseFile.h"

int LBaseFile::GetDefaultSaveFileOption(SAVEFILEOPTION* options, uint32_t structSize) {
    if (!options || structSize != SAVEFILEOPTION::kStructSize)
        return Report(ErrorInvalidParameter);
    *options = SAVEFILEOPTION();
    return Success;
}
