/*
 * Keeps a named set of selection features as streams in a map sorted by code unit, and answers
 * questions about them by decoding on demand. A query turns a stream into the record it needs
 * through Decode, which works on a copy, so the stored streams stay as they were. The stream
 * operators write and read the same layout, and reading also folds the features' NeedsOriginals
 * flags into the selector's own.
 */
#include "TQSelector.h"

#include "CodeUnitOrder.h"
#include "SelCategories.h"
#include "SelCoreData.h"
#include "SelFolders.h"
#include "SelMask.h"
#include "SelProps.h"
#include "TQStoredCount.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t StoredVersion = 16;
// The smallest stored feature: an empty key (4 bytes) and an empty embedded stream (11).
constexpr uint32_t MinFeatureBytes = 4 + 11;

// A scratch copy of a stored feature, so that decoding never moves the stored stream.
CTQMemFile Scratch(const CTQMemFile& stored) {
    CTQMemFile scratch(stored);
    scratch.Rewind();
    return scratch;
}

// Resets the record first, so that loading starts from a known state. Reading any feature as
// SSelCoreData relies on every stored record starting with those common fields.
template <class Record> Record Decode(const CTQMemFile& stored) {
    Record record;
    record.Reset();
    CTQMemFile scratch = Scratch(stored);
    record.Load(&scratch, true);
    return record;
}

bool SameBytes(const CTQMemFile& a, const CTQMemFile& b) {
    const int64_t n = a.GetFileSize();
    return n == b.GetFileSize() && (n == 0 || std::memcmp(a.GetBuffer(), b.GetBuffer(), size_t(n)) == 0);
}

} // namespace

bool CTQSelector::KeyLess::operator()(const QString& a, const QString& b) const {
    return CodeUnitLess(a, b);
}

CTQSelector::CTQSelector(const CTQSelector& other) : CTQDBObject() {
    *this = other;
}

CTQSelector& CTQSelector::operator=(const CTQSelector& other) {
    if (this != &other) {
        CTQDBObject::operator=(other);
        m_data = other.m_data;
    }
    return *this;
}

// Drops the features and the flag but keeps the name and the object id.
void CTQSelector::Clear() {
    m_data.NeedsOriginals = false;
    m_data.Features.clear();
}

// Leaves out untouched when the key is missing; otherwise hands over a rewound copy, whatever
// position the stored stream has.
bool CTQSelector::GetFeature(const QString& key, CTQMemFile& out) const {
    const auto found = m_data.Features.find(key);
    if (found == m_data.Features.end())
        return false;
    out = found->second;
    out.Rewind();
    return true;
}

bool CTQSelector::SetFeature(const QString& key, const CTQMemFile& stream) {
    m_data.Features.insert_or_assign(key, stream);
    return true;
}

bool CTQSelector::HasSelectorForKey(const QString& key) const {
    const auto found = m_data.Features.find(key);
    return found != m_data.Features.end() && Decode<SSelCoreData>(found->second).Active;
}

// Matches keys that merely contain the property key, unlike HasSelectorForKey, which needs the
// exact key; one active match is enough.
bool CTQSelector::HasPropertySelector() const {
    const QString property = QString::fromUtf16(SSelProps::Key);
    return std::any_of(m_data.Features.begin(), m_data.Features.end(), [&](const auto& f) {
        return f.first.contains(property) && Decode<SSelCoreData>(f.second).Active;
    });
}

bool CTQSelector::HasActiveMask() const {
    const QString mask = QString::fromUtf16(SSelMask::Key);
    return std::any_of(m_data.Features.begin(), m_data.Features.end(), [&](const auto& f) {
        if (!f.first.contains(mask))
            return false;
        const SSelMask record = Decode<SSelMask>(f.second);
        return record.Active && record.InterActive;
    });
}

bool CTQSelector::NeedsTQShapeData() const {
    return HasSelectorForKey(u"TQSELColor"_qs) || HasSelectorForKey(u"TQSELMatch"_qs);
}

bool CTQSelector::IsInterActive() const {
    return std::any_of(m_data.Features.begin(), m_data.Features.end(), [](const auto& f) {
        const SSelCoreData common = Decode<SSelCoreData>(f.second);
        return common.Active && common.InterActive;
    });
}

// The first key in code-unit order that contains the folder key decides alone: if its record is
// inactive or has another mode, later matches are not looked at.
bool CTQSelector::WorksWithActiveFolder() const {
    const QString folders = QString::fromUtf16(SSelFolders::Key);
    for (const auto& [key, stream] : m_data.Features) {
        if (!key.contains(folders))
            continue;
        const SSelFolders record = Decode<SSelFolders>(stream);
        return record.Active && record.Mode == 0;
    }
    return false;
}

bool CTQSelector::WorksWithActiveCategory() const {
    const QString categories = QString::fromUtf16(SSelCategories::Key);
    for (const auto& [key, stream] : m_data.Features) {
        if (!key.contains(categories))
            continue;
        const SSelCategories record = Decode<SSelCategories>(stream);
        return record.Active && record.Mode == 2;
    }
    return false;
}

bool CTQSelector::operator==(const CTQSelector& other) const {
    if (Oid() != other.Oid() || m_data.Name != other.m_data.Name ||
        m_data.NeedsOriginals != other.m_data.NeedsOriginals ||
        m_data.Features.size() != other.m_data.Features.size())
        return false;
    // The sizes are equal by now, so finding each key of this side with the same bytes in the
    // other proves the maps equal.
    for (const auto& [key, stream] : m_data.Features) {
        const auto found = other.m_data.Features.find(key);
        if (found == other.m_data.Features.end() || !SameBytes(stream, found->second))
            return false;
    }
    // Whether a selector is interactive is read from its features, equal by now.
    return true;
}

CTQFile& operator<<(CTQFile& file, const CTQSelector& selector) {
    const CTQSelector::SData& d = selector.m_data;
    file << StoredVersion << selector.Oid() << StoredVersion << d.Name << d.NeedsOriginals
         << uint32_t(d.Features.size());
    for (const auto& [key, stream] : d.Features)
        file << key << stream;
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQSelector& selector) {
    CTQSelector::SData& d = selector.m_data;
    uint16_t version = 0;
    // The version is stored twice and the second read overwrites the first; neither value changes
    // how the rest is read.
    file >> version >> selector.Oid() >> version >> d.Name >> d.NeedsOriginals;
    const uint32_t count = ReadStoredCount(file, MinFeatureBytes);
    d.Features.clear();
    for (uint32_t i = 0; i < count; ++i) {
        QString key;
        CTQMemFile stream;
        file >> key >> stream;
        // When a key is repeated in the file, try_emplace keeps its first stream, where SetFeature
        // would keep the last.
        d.Features.try_emplace(std::move(key), std::move(stream));
    }
    // The features can only switch the flag on: a stored true stays true even when none of them
    // asks for originals.
    for (const auto& feature : d.Features)
        d.NeedsOriginals = Decode<SSelCoreData>(feature.second).NeedsOriginals || d.NeedsOriginals;
    return file;
}
