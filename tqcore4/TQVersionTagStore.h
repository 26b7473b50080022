#pragma once

#include "TQBase.h"
#include "TQVersionTag.h"

#include <cstdint>
#include <vector>

class CTQMemFile;

// The list of version tags a user can give files, in the order it was loaded. Ids need
// not be unique. A list read empty is replaced by the built-in tags.
class CTQVersionTagStore : public CTQBase {
public:
    CTQVersionTagStore() = default;
    CTQVersionTagStore(const CTQVersionTagStore& other) = default;
    CTQVersionTagStore& operator=(const CTQVersionTagStore& other) = default;
    ~CTQVersionTagStore() override = default;

    const std::vector<CTQVersionTag>& Tags() const { return m_tags; }
    std::vector<CTQVersionTag>& Tags() { return m_tags; }

    // Writes version 16 (u16), the count (u32) and every tag at the stream's position.
    // 10001, or the code of the failure (memory, a closed stream).
    uint32_t Store(CTQMemFile& file) const;
    // Replaces the list by the one the stream holds, or by the built-in tags when it holds
    // none. Always 10001 unless something other than a stream or memory failure occurs
    // (10002): a damaged list keeps the tags read before the damage, without built-ins.
    uint32_t Load(CTQMemFile& file);

    // The twelve tags a new database starts with.
    static const std::vector<CTQVersionTag>& BuiltInTags();

private:
    std::vector<CTQVersionTag> m_tags;
};
