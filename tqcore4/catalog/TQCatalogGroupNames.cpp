// Full category names ("Trips.2024.Sea") and lookups by them.
#include "TQCatalog.h"

#include "TQGroupParser.h"
#include "TQResultCodes.h"

#include <unordered_set>

uint32_t CTQCatalog::GetFullGroupName(uint32_t oid, QString& name) const {
    name.clear();
    QString full;
    // Stored records or a caller's UpdateGroup can make the parents run in a circle.
    std::unordered_set<uint32_t> visited;
    // A parent "@All" stands for none, as the stored record has it.
    for (uint32_t at = oid; at != 0 && (at == oid || at != AllGroupOid);) {
        if (!visited.insert(at).second)
            return TQFormulaErr::Circular;
        const auto it = m_groups.find(at);
        if (it == m_groups.end())
            return TQErr::NotFound;
        full = at == oid ? it->second.Name() : it->second.Name() + u'.' + full;
        at = it->second.Parent();
    }
    name = full;
    return TQErr::Ok;
}

uint32_t CTQCatalog::LookupGroup(const QString& fullName) const {
    QString name;
    for (const auto& [oid, group] : m_groups) {
        // A full name ends in the category's own name: most categories are passed over
        // without walking up their parents.
        if (!fullName.endsWith(group.Name()))
            continue;
        if (GetFullGroupName(oid, name) == TQErr::Ok && name == fullName)
            return oid;
    }
    return 0;
}
