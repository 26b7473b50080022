#include "TQSortDefinition.h"

#include "TQFile.h"

#include <algorithm>

namespace {

constexpr uint16_t StreamVersion = 16;
// Criteria of the first form carry no XMP tag.
constexpr uint16_t FirstTaggedVersion = 2;
// The smallest stored criterion: version, three numbers and an empty text's two words.
constexpr uint64_t MinItemBytes = 2 + 12 + 8;

} // namespace

CTQFile& operator<<(CTQFile& file, const STQSortItemDefinition& item) {
    file << StreamVersion << item.Attribute << int32_t(item.Order) << item.PropertyId;
    file << item.PropertyName << item.XMPTag;
    return file;
}

CTQFile& operator>>(CTQFile& file, STQSortItemDefinition& item) {
    uint16_t version = 0;
    int32_t order = 0;
    file >> version >> item.Attribute >> order >> item.PropertyId;
    item.Order = STQSortItemDefinition::ESortOrder(order);
    file.ReadWString(item.PropertyName);
    item.XMPTag.clear();
    if (version >= FirstTaggedVersion)
        file.ReadWString(item.XMPTag);
    return file;
}

bool CTQSortDefinition::IsLightTableSort() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const STQSortItemDefinition& item) { return item.IsLightTableSort(); });
}

void CTQSortDefinition::Save(CTQFile& file) const {
    file << StreamVersion << m_name << uint32_t(m_items.size());
    for (const STQSortItemDefinition& item : m_items)
        file << item;
}

void CTQSortDefinition::Load(CTQFile& file) {
    m_items.clear();
    uint16_t version = 0;
    uint32_t count = 0;
    file >> version;
    file.ReadWString(m_name);
    file >> count;
    file.CheckLength(count * MinItemBytes);
    for (uint32_t i = 0; i < count; ++i) {
        STQSortItemDefinition item;
        file >> item;
        m_items.push_back(std::move(item));
    }
}
