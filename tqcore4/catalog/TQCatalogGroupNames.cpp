// Full category names ("Trips.2024.Sea") and lookups by them.
#include "TQCatalog.h"

#include "TQGroupChain.h"
#include "TQGroupParser.h"
#include "TQResultCodes.h"

uint32_t CTQCatalog::GetFullGroupName(uint32_t oid, QString& name) const {
    name.clear();
    // A parent "@All" stands for none, as the stored record has it.
    TQGroupChain chain;
    if (const uint32_t code = WalkGroupChain(m_groups, oid, AllGroupOid, TQFormulaErr::Circular, chain);
        code != TQErr::Ok)
        return code;
    JoinGroupChain(chain, chain.size(), name);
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
