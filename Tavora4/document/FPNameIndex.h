#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// The file names of one folder under keys (beginnings of the names) that are the same when
// their upper-case forms are equal, as the buddy rules compare names. Built once per
// listing: names are added with their keys, then the index is sealed and asked. A name
// made of ASCII only is compared and hashed without building its upper-case form.
class CFPNameIndex {
public:
    // Adds the name; its keys are given after it by their lengths.
    void AddName(QString name);
    void AddKey(qsizetype length);
    const QString& LastName() const { return m_names.back(); }
    // Makes the index ready for look-ups; keys added later are not found.
    void Seal();
    // The names under the key, in the order they were added.
    void Find(QStringView key, QStringList& names) const;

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
    QStringView Key(const SEntry& entry) const;

    std::vector<QString> m_names;
    std::vector<SEntry> m_entries;
};
