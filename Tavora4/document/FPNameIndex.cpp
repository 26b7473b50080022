#include "document/FPNameIndex.h"

#include <algorithm>

namespace {

constexpr uint32_t FnvOffset = 2166136261u;
constexpr uint32_t FnvPrime = 16777619u;

char16_t AsciiUpper(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
}

bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The hash of a text already in upper case, unit by unit; an ASCII text is upper-cased
// on the way with the same result.
uint32_t UpperHash(QStringView text) {
    uint32_t hash = FnvOffset;
    for (const QChar c : text)
        hash = (hash ^ AsciiUpper(c.unicode())) * FnvPrime;
    return hash;
}

} // namespace

CFPNameIndex::SEntry CFPNameIndex::Describe(QStringView key) {
    SEntry entry;
    entry.Length = uint32_t(key.size());
    entry.Ascii = IsAscii(key);
    // Upper-casing may change the length or turn a letter into ASCII ("ß" gives "SS").
    entry.Hash = entry.Ascii ? UpperHash(key) : UpperHash(key.toString().toUpper());
    return entry;
}

bool CFPNameIndex::SameKey(QStringView a, bool asciiA, QStringView b, bool asciiB) {
    if (asciiA && asciiB)
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](QChar x, QChar y) { return AsciiUpper(x.unicode()) == AsciiUpper(y.unicode()); });
    return a.toString().toUpper() == b.toString().toUpper();
}

QStringView CFPNameIndex::Key(const SEntry& entry) const {
    return QStringView(m_names[entry.Name]).left(entry.Length);
}

void CFPNameIndex::AddName(QString name) { m_names.push_back(std::move(name)); }

void CFPNameIndex::AddKey(qsizetype length) {
    const uint32_t name = uint32_t(m_names.size() - 1);
    SEntry entry = Describe(QStringView(m_names.back()).left(length));
    entry.Name = name;
    m_entries.push_back(entry);
}

void CFPNameIndex::Seal() { std::sort(m_entries.begin(), m_entries.end()); }

void CFPNameIndex::Find(QStringView key, QStringList& names) const {
    names.clear();
    const SEntry wanted = Describe(key);
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), wanted.Hash,
                                        [](const SEntry& entry, uint32_t hash) { return entry.Hash < hash; });
    for (auto at = first; at != m_entries.end() && at->Hash == wanted.Hash; ++at)
        if (SameKey(Key(*at), at->Ascii, key, wanted.Ascii))
            names.push_back(m_names[at->Name]);
}
