#include "res/Tavora4Accelerators.h"

#include "foundation/TQResources.h"
#include "thumbs/ThumbControlResources.h"
#include "thumbs/ThumbPropHTMLResources.h"

#include <mutex>

namespace {

CTQResources::AccelTable Table(const std::vector<ThumbPropHTMLResources::SAccel>& keys) {
    CTQResources::AccelTable table;
    for (const ThumbPropHTMLResources::SAccel& key : keys)
        table.push_back({key.key, key.command});
    return table;
}

} // namespace

void RegisterTavora4Accelerators() {
    static std::once_flag once;
    std::call_once(once, [] {
        CTQResources::RegisterAccelTable(ThumbControlResources::ThumbAccelTable,
                                         Table(ThumbControlResources::ThumbAccelerators()));
        CTQResources::RegisterAccelTable(ThumbPropHTMLResources::EditAccelTable,
                                         Table(ThumbPropHTMLResources::EditAccelerators()));
    });
}
