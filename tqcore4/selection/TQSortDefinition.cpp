/*
 * Stores a sort definition, a name and an ordered list of criteria, in a binary stream and reads
 * it back. Save and Load handle the name and the list and leave each criterion to the item
 * operators, which carry a version of their own.
 */
#include "TQSortDefinition.h"

#include "TQFile.h"
#include "TQStoredCount.h"

#include <algorithm>

namespace {

constexpr uint16_t StoredVersion = 16;
// Criteria written before the XMP tag existed carry a version below this.
constexpr uint16_t VersionWithTag = 2;
// The smallest stored criterion: version, attribute, order, id and an empty text.
constexpr uint32_t MinItemBytes = 2 + 4 + 4 + 4 + 4;

} // namespace

CTQFile& operator<<(CTQFile& file, const STQSortItemDefinition& item) {
    file << StoredVersion << item.Attribute << int32_t(item.Order) << item.PropertyId
         << item.PropertyName << item.XMPTag;
    return file;
}

CTQFile& operator>>(CTQFile& file, STQSortItemDefinition& item) {
    uint16_t version = 0;
    int32_t order = 0;
    file >> version >> item.Attribute >> order >> item.PropertyId >> item.PropertyName;
    item.Order = STQSortItemDefinition::ESortOrder(order);
    // A criterion of version 1 ends after its name; clearing the tag then keeps a reused item from
    // showing its old one. Items written here carry version 16 and so always the tag.
    if (version >= VersionWithTag)
        file >> item.XMPTag;
    else
        item.XMPTag.clear();
    return file;
}

CTQSortDefinition::~CTQSortDefinition() = default;

bool CTQSortDefinition::IsLightTableSort() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const STQSortItemDefinition& item) { return item.IsLightTableSort(); });
}

void CTQSortDefinition::Save(CTQFile& file) const {
    file << StoredVersion << m_name << uint32_t(m_items.size());
    for (const STQSortItemDefinition& item : m_items)
        file << item;
}

void CTQSortDefinition::Load(CTQFile& file) {
    m_items.clear();
    uint16_t version = 0;
    file >> version >> m_name;
    // The minimum of 18 bytes leaves out the tag, which criteria below version 2 lack.
    const uint32_t count = ReadStoredCount(file, MinItemBytes);
    for (uint32_t i = 0; i < count; ++i) {
        STQSortItemDefinition item;
        file >> item;
        m_items.push_back(std::move(item));
    }
}
