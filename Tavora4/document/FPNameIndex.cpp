/*
 * Finds names by a key, a leading part of the name, ignoring case. The names lie end to end in
 * m_units, bounded by the offsets in m_starts, and each entry holds a key's hash, its length and
 * the number of its name. AddName comes first, then AddKey for that name, and Seal once all are
 * added, because Find searches the entries by binary search.
 */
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
    // The length test holds for ASCII only: "ß" and "ss" differ in length yet are equal in upper
    // case.
    if (asciiA && asciiB)
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](QChar x, QChar y) { return AsciiUpper(x.unicode()) == AsciiUpper(y.unicode()); });
    return a.toString().toUpper() == b.toString().toUpper();
}

QStringView CFPNameIndex::Name(uint32_t name) const {
    // For "ab" and "cde" the offsets are 0, 2, 5, so name 1 covers units 2 to 4.
    return QStringView(m_units.data() + m_starts[name], qsizetype(m_starts[name + 1] - m_starts[name]));
}

QStringView CFPNameIndex::Key(const SEntry& entry) const {
    return Name(entry.Name).left(entry.Length);
}

void CFPNameIndex::AddName(QStringView name) {
    m_units.insert(m_units.end(), name.utf16(), name.utf16() + name.size());
    m_starts.push_back(uint32_t(m_units.size()));
}

void CFPNameIndex::AddKey(qsizetype length) {
    // The offsets number one more than the names, so this is the name added last.
    const uint32_t name = uint32_t(m_starts.size() - 2);
    SEntry entry = Describe(Name(name).left(length));
    entry.Name = name;
    m_entries.push_back(entry);
}

void CFPNameIndex::Seal() { std::sort(m_entries.begin(), m_entries.end()); }

template <class Add> void CFPNameIndex::ForEach(QStringView key, Add add) const {
    const SEntry wanted = Describe(key);
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), wanted.Hash,
                                        [](const SEntry& entry, uint32_t hash) { return entry.Hash < hash; });
    // Different keys can share a hash, so each candidate's text is compared too.
    for (auto at = first; at != m_entries.end() && at->Hash == wanted.Hash; ++at)
        if (SameKey(Key(*at), at->Ascii, key, wanted.Ascii))
            add(Name(at->Name));
}

void CFPNameIndex::Find(QStringView key, QStringList& names) const {
    names.clear();
    ForEach(key, [&](QStringView name) { names.push_back(name.toString()); });
}

// These views point into m_units and become invalid when AddName makes it grow.
void CFPNameIndex::Find(QStringView key, std::vector<QStringView>& names) const {
    names.clear();
    ForEach(key, [&](QStringView name) { names.push_back(name); });
}
