// The persistent selections of "b4ttqc10" and the passes that mark them out of date when
// the catalog changes.
#include "TQCatalog.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"

#include <ctime>

namespace {
constexpr char16_t Source[] = u"tqcatalog";

// The result of the store or stream call being handled: framework exceptions (ours
// included) give 10003, any other 10002.
uint32_t CaughtStoreCode(CQDLLogfile* log, int line) {
    try {
        throw;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, Source);
        return TQErr::Framework;
    } catch (...) {
        if (log)
            log->AddError(u"...", line, Source);
        return TQErr::Unknown;
    }
}

// Writes the entry and exit lines of an operation and logs its failing result.
class COperationLog {
public:
    COperationLog(CQDLLogfile* log, const char16_t* name, bool entry = true) : m_log(log), m_name(name) {
        if (m_log && entry)
            m_log->AddInformal(QStringLiteral("+ CTQCatalog::") + QString::fromUtf16(m_name), 3);
    }
    uint32_t End(uint32_t code, bool logFailure = true) {
        if (m_log && logFailure && code != TQErr::Ok)
            m_log->AddError(code, u"", 0, Source);
        if (m_log)
            m_log->AddInformal(QStringLiteral("- CTQCatalog::") + QString::fromUtf16(m_name), 3);
        return code;
    }

private:
    CQDLLogfile* m_log;
    const char16_t* m_name;
};
} // namespace

uint32_t CTQCatalog::ReadPersSel(uint32_t oid, CTQPersistantSelection& selection) {
    CTQMemFile mem(false, 8192, 4096);
    const uint32_t code = CTQSQLite::MapTQERR(m_stores[StorePersSel].Get(oid, mem));
    if (code == TQErr::Ok)
        mem >> selection;
    return code;
}

uint32_t CTQCatalog::WritePersSel(const CTQPersistantSelection& selection) {
    CTQMemFile mem(false, 16384, 4096);
    mem << selection;
    BeforeWrite(StorePersSel, selection.Oid());
    const uint32_t code = CTQSQLite::MapTQERR(m_stores[StorePersSel].Set(selection.Oid(), mem, true));
    if (code == TQErr::Ok)
        CacheSelection(selection);
    m_persSelValid = true;
    return code;
}

uint32_t CTQCatalog::AddPersSel(CTQPersistantSelection& selection) {
    COperationLog op(Log(), u"AddPersSel");
    if (!EngineOpen() || EngineReadOnly())
        return op.End(TQCoreErr::CatalogNotOpen);
    try {
        selection.Oid() = GeneratePersistantSelectionOID();
        if (selection.Oid() == 0)
            return op.End(TQCoreErr::OidsExhausted);
        Info(selection.Properties().Name, 4);
        return op.End(WritePersSel(selection));
    } catch (...) {
        return op.End(CaughtStoreCode(Log(), __LINE__));
    }
}

uint32_t CTQCatalog::UpdatePersSel(const CTQPersistantSelection& selection) {
    COperationLog op(Log(), u"UpdatePersSel");
    if (!EngineOpen() || EngineReadOnly())
        return op.End(TQCoreErr::CatalogNotOpen);
    try {
        Info(selection.Properties().Name, 4);
        m_persSelValid = true;
        return op.End(selection.Oid() == 0 ? TQErr::Ok : WritePersSel(selection));
    } catch (...) {
        return op.End(CaughtStoreCode(Log(), __LINE__));
    }
}

uint32_t CTQCatalog::GetPersSel(CTQPersistantSelection& selection) {
    COperationLog op(Log(), u"GetPersSel");
    if (!EngineOpen())
        return op.End(TQCoreErr::CatalogNotOpen);
    try {
        const uint32_t code = ReadPersSel(selection.Oid(), selection);
        if (code == TQErr::Ok)
            Info(selection.Properties().Name, 4);
        return op.End(code);
    } catch (...) {
        return op.End(CaughtStoreCode(Log(), __LINE__));
    }
}

uint32_t CTQCatalog::GetPersSel(const QString& name, CTQPersistantSelection& selection) {
    COperationLog op(Log(), u"GetPersSelByName", false);
    if (!EngineOpen())
        return op.End(TQCoreErr::CatalogNotOpen);
    std::vector<uint32_t> oids;
    if (const uint32_t code = GetPersistantSelections(oids); code != TQErr::Ok)
        return op.End(code);
    for (uint32_t oid : oids) {
        try {
            CTQPersistantSelection stored(oid);
            if (ReadPersSel(oid, stored) == TQErr::Ok && stored.Properties().Name == name) {
                selection = stored;
                return op.End(TQErr::Ok);
            }
        } catch (...) {
        }
    }
    Info(u"No persistent selection of that name", 3);
    return op.End(TQErr::NotFound, false);
}

uint32_t CTQCatalog::RemovePersSel(uint32_t oid) {
    COperationLog op(Log(), u"RemovePersSel");
    if (!EngineOpen() || EngineReadOnly())
        return op.End(TQCoreErr::CatalogNotOpen);
    try {
        for (const auto& [groupOid, group] : m_groups) {
            if (!group.HasReference(oid, CTQGroup::RefSelection))
                continue;
            if (CQDLLogfile* log = Log())
                log->AddWarning(TQFormat(u"Category %s has a reference to this selection!", group.Name()), 1,
                                __LINE__, Source);
            return op.End(TQErr::Error);
        }
        const uint32_t code = DeleteRecord(StorePersSel, oid);
        if (code == TQErr::Ok)
            ForgetSelection(oid);
        return op.End(code);
    } catch (...) {
        return op.End(CaughtStoreCode(Log(), __LINE__));
    }
}

uint32_t CTQCatalog::GetPersistantSelections(std::vector<uint32_t>& oids) {
    COperationLog op(Log(), u"GetPersistantSelections");
    oids.clear();
    if (!EngineOpen())
        return op.End(TQCoreErr::CatalogNotOpen);
    try {
        return op.End(CTQSQLite::MapTQERR(m_stores[StorePersSel].GetOids(oids)));
    } catch (...) {
        return op.End(CaughtStoreCode(Log(), __LINE__));
    }
}

// One invalidation pass. The flag says whether any stored selection may still be valid,
// so it is cleared only when a completed pass over all selections leaves every record it
// read dirty; a pass that stopped at a failed write, or that met a valid record it did not
// concern, leaves it set.
template <class Test>
uint32_t CTQCatalog::InvalidateWhere(const Test& concerns, bool mayClearFlag) {
    if (!m_persSelValid)
        return TQErr::Ok;
    std::vector<uint32_t> oids;
    if (const uint32_t code = GetPersistantSelections(oids); code != TQErr::Ok)
        return code;
    bool allDirty = true;
    uint32_t result = TQErr::Ok;
    for (uint32_t oid : oids) {
        CTQPersistantSelection selection(oid);
        try {
            if (ReadPersSel(oid, selection) != TQErr::Ok)
                continue;
        } catch (...) {
            continue;
        }
        if (selection.IsDirty())
            continue;
        if (!concerns(selection)) {
            allDirty = false;
            continue;
        }
        selection.Properties().Updated = int32_t(std::time(nullptr));
        selection.SetDirty(true);
        result = UpdatePersSel(selection);
        if (result != TQErr::Ok)
            break;
    }
    m_lastPersSelUpdate = std::time(nullptr);
    if (result == TQErr::Ok && allDirty && mayClearFlag)
        m_persSelValid = false;
    return result;
}

uint32_t CTQCatalog::InvalidatePersistantSelections(const CTQPersistantSelection* selection) {
    if (!selection)
        return InvalidateWhere([](const CTQPersistantSelection&) { return true; }, true);
    const uint32_t oid = selection->Oid();
    return InvalidateWhere([oid](const CTQPersistantSelection& stored) { return stored.Oid() == oid; },
                           false);
}

uint32_t CTQCatalog::InvalidatePersistantSelectionsForKey(const QString& key) {
    return InvalidateWhere(
        [&key](const CTQPersistantSelection& stored) {
            return stored.Properties().Selector.HasSelectorForKey(key);
        },
        true);
}

uint32_t CTQCatalog::InvalidatePersistantSelectionsForProps() {
    return InvalidateWhere(
        [](const CTQPersistantSelection& stored) {
            return stored.Properties().Selector.HasPropertySelector();
        },
        true);
}
