#include "document/FPUriSet.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t MinSlots = 16;

// The folder part keeps its "/"; an address without one is a name in the empty folder.
qsizetype NameStart(QStringView uri) {
    return uri.lastIndexOf(u'/') + 1;
}

} // namespace

const CFPUriSet::SNames* CFPUriSet::Find(QStringView folder) const {
    if (m_lastNames && folder == m_lastFolder)
        return m_lastNames;
    const auto at = m_folders.find(folder);
    return at == m_folders.end() ? nullptr : &at->second;
}

size_t CFPUriSet::Probe(const SNames& names, QStringView uri, size_t hash) {
    const size_t mask = names.Slots.size() - 1;
    size_t at = hash & mask;
    // The addresses of one table share their folder, so equal texts are equal names.
    while (names.Slots[at].Used && (names.Slots[at].Hash != hash || names.Slots[at].Uri != uri))
        at = (at + 1) & mask;
    return at;
}

void CFPUriSet::Grow(SNames& names) {
    std::vector<SSlot> old(std::max(MinSlots, names.Slots.size() * 2));
    old.swap(names.Slots);
    for (SSlot& slot : old)
        if (slot.Used)
            names.Slots[Probe(names, slot.Uri, slot.Hash)] = std::move(slot);
}

bool CFPUriSet::Contains(QStringView uri) const {
    const qsizetype start = NameStart(uri);
    const SNames* names = Find(uri.left(start));
    return names && names->Count != 0 && names->Slots[Probe(*names, uri, qHash(uri.mid(start)))].Used;
}

bool CFPUriSet::Insert(const QString& uri) {
    const qsizetype start = NameStart(uri);
    const QStringView folder = QStringView(uri).left(start);
    if (!m_lastNames || folder != m_lastFolder) {
        const auto at = m_folders.try_emplace(folder.toString()).first;
        m_lastFolder = at->first;
        m_lastNames = &at->second;
    }
    SNames& names = *m_lastNames;
    // At most half of the slots are taken, so that a probe ends within a few slots.
    if ((names.Count + 1) * 2 > names.Slots.size())
        Grow(names);
    const size_t hash = qHash(QStringView(uri).mid(start));
    SSlot& slot = names.Slots[Probe(names, uri, hash)];
    if (slot.Used)
        return false;
    slot = SSlot{uri, hash, true};
    ++names.Count;
    return true;
}
