#include "document/FPUriSet.h"

namespace {

// The folder part keeps its "/"; an address without one is a name in the empty folder.
qsizetype NameStart(QStringView uri) {
    return uri.lastIndexOf(u'/') + 1;
}

} // namespace

const CFPUriSet::Names* CFPUriSet::Find(QStringView folder) const {
    if (m_lastNames && folder == m_lastFolder)
        return m_lastNames;
    const auto at = m_folders.find(folder);
    return at == m_folders.end() ? nullptr : &at->second;
}

bool CFPUriSet::Contains(QStringView uri) const {
    const qsizetype start = NameStart(uri);
    const Names* names = Find(uri.left(start));
    return names && names->find(uri.mid(start)) != names->end();
}

void CFPUriSet::Insert(QStringView uri) {
    const qsizetype start = NameStart(uri);
    const QStringView folder = uri.left(start);
    if (!m_lastNames || folder != m_lastFolder) {
        const auto at = m_folders.try_emplace(folder.toString()).first;
        m_lastFolder = at->first;
        m_lastNames = &at->second;
    }
    const QStringView name = uri.mid(start);
    if (m_lastNames->find(name) == m_lastNames->end())
        m_lastNames->insert(name.toString());
}
