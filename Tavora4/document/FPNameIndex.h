#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// The file names of one folder under keys (beginnings of the names) that are the same when
// their upper-case forms are equal, as the buddy rules compare names. Built once per
// listing: names are added with their keys, then the index is sealed and asked. A name
// made of ASCII only is compared and hashed without building its upper-case form. The
// names lie one after another in one buffer, so a folder of thousands of files costs a
// few allocations, not one per name.
class CFPNameIndex {
public:
    // Adds the name; its keys are given after it by their lengths.
    void AddName(QStringView name);
    void AddKey(qsizetype length);
    // Makes the index ready for look-ups; keys added later are not found.
    void Seal();
    // The names under the key, in the order they were added.
    void Find(QStringView key, QStringList& names) const;
    // The same as views into the index, valid while it lives.
    void Find(QStringView key, std::vector<QStringView>& names) const;

private:
    struct SEntry {
        uint32_t Hash = 0;
        uint32_t Name = 0;
        uint32_t Length = 0;
        bool Ascii = true;
        bool operator<(const SEntry& other) const {
            return Hash != other.Hash ? Hash < other.Hash : Name < other.Name;
        }
    };
    static SEntry Describe(QStringView key);
    static bool SameKey(QStringView a, bool asciiA, QStringView b, bool asciiB);
    QStringView Name(uint32_t name) const;
    QStringView Key(const SEntry& entry) const;
    template <class Add> void ForEach(QStringView key, Add add) const;

    // The names' units end to end; name i runs from m_starts[i] to m_starts[i + 1].
    std::vector<char16_t> m_units;
    std::vector<uint32_t> m_starts{0};
    std::vector<SEntry> m_entries;
};
