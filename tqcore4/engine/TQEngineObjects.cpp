// The engine's operations on catalog objects: each takes the engine lock, checks that the
// database may be changed and has room, forwards to the catalog or the template store and
// turns exceptions into result codes.
#include "TQEngine.h"
#include "TQEngineFrame.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"

namespace {
// Serves file, folder, category, selection and template records, and decides which names they may
// have. Records are filled into the caller's object under the lock, so no pointer into the catalog
// is handed out. Additions and changes go through Write with the space check on, and so do
// removals. The group name check calls GetGroup and GetGroups while holding the lock they take
// again, so it depends on the lock being re-entrant for its thread.
constexpr char16_t Source[] = u"TQEngine";
} // namespace

uint32_t CTQEngine::GetFile(uint32_t oid, CTQCatFile& file) const {
    const uint32_t result = Read([&] {
        const CTQCatFile* found = m_catalog.GetFile(oid);
        if (!found)
            return TQErr::NotFound;
        // Copied while the lock is held, since found must not be used after it is released. On
        // NotFound the caller's file is left as it was.
        file = *found;
        return TQErr::Ok;
    });
    // Any failure, NotFound included, is logged here with the OID that was searched, which
    // FinalLog is not given. The log may be absent, so m_log is tested first.
    if (result != TQErr::Ok && m_log)
        m_log->AddFormat(u"Err %lu, OID searched: %lu", 1, __LINE__, Source, result, oid);
    return result;
}

uint32_t CTQEngine::GetFiles(CBitVector& set) const {
    return Read([&] {
        const CTQCatalog::FileTable& files = m_catalog.Files();
        // Sized once, by the largest OID, before the bits are set.
        if (!files.empty())
            set.Set(files.LastOid(), 0);
        // Drops the bit that was set just for sizing, and any the caller had. With OIDs 3 and 900,
        // bit 900 is set, cleared, and then set again by the loop after 3. With no files this is
        // the step that leaves the set empty.
        set.Clear();
        for (auto [oid, file] : files)
            set.Set(oid, 0);
        return TQErr::Ok;
    });
}

uint32_t CTQEngine::GetFolder(uint32_t oid, CTQFolder& folder) const {
    const uint32_t result = Read([&] { return m_catalog.LookupFolder(oid, folder); });
    // Called only for its logging: the caller gets result unchanged. OID 0 and NotFound are
    // ordinary questions and stay out of the log.
    if (oid != 0 && result != TQErr::Ok && result != TQErr::NotFound)
        FinalLog(result, __LINE__);
    return result;
}

bool CTQEngine::HasFolder(uint32_t oid) const {
    Lock lock(m_lock);
    // Presence is the negated uniqueness test, and 0 is refused before the catalog is asked.
    return oid != 0 && !m_catalog.IsUniqueFolderOID(oid);
}

bool CTQEngine::HasGroup(uint32_t oid) const {
    Lock lock(m_lock);
    return m_catalog.Groups().contains(oid);
}

uint32_t CTQEngine::AddPersSel(CTQPersistantSelection& selection) {
    return FinalLog(Write(true, false, [&] {
                        const uint32_t code = m_catalog.AddPersSel(selection);
                        // SetUpdated runs only after the catalog reports Ok, so a refused or
                        // failed add does not mark the database.
                        if (code == TQErr::Ok)
                            SetUpdated();
                        return code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::UpdatePersSel(const CTQPersistantSelection& selection) {
    return FinalLog(Write(true, false, [&] {
                        const uint32_t code = m_catalog.UpdatePersSel(selection);
                        if (code == TQErr::Ok)
                            SetUpdated();
                        return code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::RemovePersSel(uint32_t oid) {
    return FinalLog(Write(true, false, [&] {
                        const uint32_t code = m_catalog.RemovePersSel(oid);
                        if (code == TQErr::Ok)
                            SetUpdated();
                        return code;
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetPersSel(const QString& name, CTQPersistantSelection& selection) {
    const uint32_t result = Read([&] { return m_catalog.GetPersSel(name, selection); });
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

// Takes no separate key, so whatever identifies the wanted record must already be in selection.
uint32_t CTQEngine::GetPersSel(CTQPersistantSelection& selection) {
    const uint32_t result = Read([&] { return m_catalog.GetPersSel(selection); });
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

uint32_t CTQEngine::GetPersistantSelections(std::vector<uint32_t>& oids) const {
    // The cast drops the const this method puts on m_catalog. The call still runs under the lock,
    // which must cover anything it changes.
    return FinalLog(Read([&] { return const_cast<CTQCatalog&>(m_catalog).GetPersistantSelections(oids); }),
                    __LINE__);
}

uint32_t CTQEngine::AddSelectionTemplate(CTQSelector& selector) {
    const uint32_t result = Write(true, false, [&] {
        SetUpdated();
        uint32_t oid = 0;
        const uint32_t code = m_templates.AddTemplate(selector, oid);
        // The new OID goes to a local first and reaches selector only on Ok, so this method
        // assigns no OID after a failed add.
        if (code == TQErr::Ok)
            selector.Oid() = oid;
        return code;
    });
    // A template that already exists is an answer for the caller to handle, so it bypasses
    // FinalLog.
    return result == TQCoreErr::TemplateExists ? result : FinalLog(result, __LINE__);
}

uint32_t CTQEngine::RemoveSelectionTemplate(uint32_t oid) {
    return FinalLog(Write(true, false, [&] {
                        SetUpdated();
                        return m_templates.RemoveTemplate(oid);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetSelectionTemplate(uint32_t oid, CTQSelector& selector) const {
    return FinalLog(Read([&] { return m_templates.GetTemplate(oid, selector); }), __LINE__);
}

uint32_t CTQEngine::SetSelectionTemplate(const CTQSelector& selector) {
    return FinalLog(Write(true, false, [&] {
                        SetUpdated();
                        // The selector's own OID picks the template to be written, so it must be
                        // set before the call.
                        return m_templates.SetTemplate(selector.Oid(), selector);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetSelectionTemplates(std::vector<uint32_t>& oids) const {
    return FinalLog(Read([&] { return m_templates.GetTemplates(oids); }), __LINE__);
}

uint32_t CTQEngine::GetGroup(uint32_t oid, CTQGroup& group) const {
    const uint32_t result = Read([&] { return m_catalog.LookupGroup(oid, group); });
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

uint32_t CTQEngine::CountGroupFiles(uint32_t oid, const CBitVector& files, uint32_t& count) const {
    // Zeroed before Read, so count has a defined value even when the catalog fails before writing
    // it.
    count = 0;
    const uint32_t result = Read([&] { return m_catalog.CountGroupImages(oid, files, count); });
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

// Refuses empty names and the four characters double quote, at sign, backslash and bar. It reads
// nothing but its argument and therefore takes no lock.
bool CTQEngine::IsValidName(const QString& name) const {
    static const QString forbidden = QStringLiteral("\"@\\|");
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (forbidden.contains(c))
            return false;
    return true;
}

uint32_t CTQEngine::IsValidSelectionTemplateName(const QString& name) const {
    Lock lock(m_lock);
    return IsValidName(name) ? TQErr::Ok : TQCoreErr::InvalidName;
}

// Applies the general name rules, then stricter ones for categories, then looks for the same name
// on the same level. The answer holds only while nothing else changes the categories, as the lock
// is released on return.
uint32_t CTQEngine::IsValidGroupName(const QString& name, uint32_t parentOid) const {
    static const QString forbidden = QStringLiteral("=.;[]@<>");
    Lock lock(m_lock);
    if (!IsValidName(name))
        return TQCoreErr::InvalidName;
    // Trip.1 passes IsValidName but is refused here because of the dot.
    for (QChar c : name)
        if (forbidden.contains(c))
            return TQCoreErr::InvalidName;
    if (parentOid != 0) {
        CTQGroup parent;
        // Any failure to read the parent, not just a missing one, is reported as NotFound.
        if (GetGroup(parentOid, parent) != TQErr::Ok)
            return TQErr::NotFound;
        for (uint32_t child : parent.Children()) {
            CTQGroup sibling;
            if (GetGroup(child, sibling) != TQErr::Ok)
                return TQErr::NotFound;
            // Only siblings compete, and the comparison is case-sensitive: under a parent with
            // children Red and Blue, Red is a duplicate and red is not. No OID is passed in to be
            // left out, so a category's own present name counts as a duplicate as well.
            if (sibling.Name() == name)
                return TQCoreErr::DuplicateName;
        }
        return TQErr::Ok;
    }
    std::vector<uint32_t> all;
    if (GetGroups(all) != TQErr::Ok)
        return TQErr::NotFound;
    // Read in place: a copy of each record would copy its file set.
    for (uint32_t oid : all) {
        const auto it = m_catalog.Groups().find(oid);
        // An OID without a record ends the check, because the iterator must not be dereferenced at
        // the end of the table.
        if (it == m_catalog.Groups().end())
            return TQErr::NotFound;
        // Parent 0 marks the top level, so a Red below some other category does not block a
        // top-level Red.
        if (it->second.Parent() == 0 && it->second.Name() == name)
            return TQCoreErr::DuplicateName;
    }
    return TQErr::Ok;
}
