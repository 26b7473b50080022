#pragma once

#include <cstdint>
#include <string>

namespace tqeditors {

// What the XMP grid may do with a property: whether it is edited in place, whether the
// thesaurus command chooses its items, and the IPTC datasets (record 2, 0 for none) whose
// user list and whose descriptor's value list its editor offers. Rows are searched in
// order and the first whose schema URI and path match wins; a property no row names is
// editable, without thesaurus and lists.
struct SXMPPropertyTraits {
    const char* schema;
    const char* path;
    bool editable;
    bool thesaurus;
    uint32_t userList;
    uint32_t valueList;

    // The row whose schema and path equal these, byte for byte; null for none.
    static const SXMPPropertyTraits* Exact(const std::string& schema, const std::string& path);
    // The row for editing: the path is cut before its last "/" first, so that the fields of
    // a structure go by the structure. Null for none.
    static const SXMPPropertyTraits* ForEdit(const std::string& schema, const std::string& path);
    // Editable unless a row says otherwise.
    static bool IsEditable(const std::string& schema, const std::string& path);
};

} // namespace tqeditors
