#pragma once

#include <cstdint>
#include <string>

namespace tqeditors {

// What one data row of the XMP grid stands for: its schema, the node's path as the
// iterator reports it and the path a variable names it by (both UTF-8), the row's role
// and kind, and the node's option bits.
struct SXMPGridRow {
    // role
    enum ERole : int32_t { RoleValue = 0, RoleContainer = 2, RoleAdd = 3 };
    // kind
    enum EKind : int32_t {
        KindAlternative = 1,
        KindArray = 3,
        KindSchema = 4,
        KindStruct = 5,
        KindValue = 6,
    };

    std::string schema;
    std::string path;
    std::string varPath;
    int32_t role = RoleValue;
    int32_t kind = KindValue;
    uint32_t options = 0;
};

} // namespace tqeditors
