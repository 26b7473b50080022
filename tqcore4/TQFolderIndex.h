#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

// The catalog's folders by address text, under the rule by which addresses compare
// (POSIX paths exactly, every other address without regard to case). Each text keeps
// the OIDs of its folders in ascending order, so that a lookup yields the folder that a
// walk over all folders in OID order would meet first, without walking.
class CTQFolderIndex {
public:
    void Add(uint32_t oid, const QString& text);
    void Remove(uint32_t oid, const QString& text);
    void Clear() { m_byText.clear(); }
    // The OIDs of the folders whose text equals the given one, ascending; null when none.
    const std::vector<uint32_t>* Find(const QString& text) const;

private:
    struct TextLess {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::map<QString, std::vector<uint32_t>, TextLess> m_byText;
};
