#include "TQMountTable.h"

CTQMountTable::CTQMountTable(std::vector<STQMount> mounts) : m_mounts(std::move(mounts)) {
    m_top.reserve(m_mounts.size());
    for (size_t i = 0; i < m_mounts.size(); ++i)
        m_top.insert_or_assign(m_mounts[i].mountPoint, i);
}

const STQMount* CTQMountTable::At(QStringView mountPoint) const {
    const auto it = m_top.find(mountPoint);
    return it == m_top.end() ? nullptr : &m_mounts[it->second];
}

const STQMount* CTQMountTable::Find(QStringView fullPath) const {
    if (!fullPath.startsWith(u'/'))
        return nullptr;
    if (const STQMount* mount = At(fullPath))
        return mount;
    // The path's folders, longest first; "/" sorts before the empty name a damaged table
    // may hold, which the slash at the path's start makes a folder too.
    for (qsizetype slash = fullPath.lastIndexOf(u'/'); slash > 0;
         slash = fullPath.left(slash).lastIndexOf(u'/'))
        if (const STQMount* mount = At(fullPath.left(slash)))
            return mount;
    if (const STQMount* mount = At(u"/"))
        return mount;
    return At(QStringView());
}
