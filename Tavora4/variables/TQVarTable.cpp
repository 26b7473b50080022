/*
 * Holds a named map of variables with a stack of saved maps, and reads or writes the live map as
 * one checksummed record. Saved and live maps share the variable objects through shared pointers,
 * so pushing copies pointers only. Store and Load must agree step by step on the stream layout and
 * on where the checksum starts and ends; Serialize wraps both and turns exceptions into a false
 * result.
 */
#include "variables/TQVarTable.h"

#include "TQFile.h"
#include "TQProperty.h"


namespace {

constexpr uint16_t TableVersion = 1;
// Version, kind, two empty texts, the smallest stored value and the flag.
constexpr uint64_t SmallestVarRecord = 2 + 4 + 4 + 4 + 26 + 4;
constexpr uint64_t CheckSumSize = 4;

} // namespace

bool CTQVarTable::SNameLess::operator()(QStringView a, QStringView b) const {
    // Qt compares UTF-16 code units, not code points.
    return a.compare(b, Qt::CaseSensitive) < 0;
}

CTQVarTable::CTQVarTable(const QString& name) : m_name(name) {}

CTQVarTable::~CTQVarTable() {
    RemoveAll();
}

bool CTQVarTable::HasVar(const QString& name) {
    return m_vars.find(name) != m_vars.end();
}

void CTQVarTable::SetVar(std::unique_ptr<CTQVar> var) {
    if (!var)
        return;
    // The name is copied first because the move below leaves var null.
    const QString name = var->GetName();
    m_vars.insert_or_assign(name, std::shared_ptr<CTQVar>(std::move(var)));
}

bool CTQVarTable::RemoveVar(const QString& name) {
    return m_vars.erase(name) > 0;
}

void CTQVarTable::PushState() {
    // Pop undoes names added, replaced or removed since the push, but a value changed through
    // SetVarValue stays changed, because both maps point to the same variable.
    m_savedMaps.push_back(m_vars);
}

bool CTQVarTable::PopState() {
    if (m_savedMaps.empty())
        return false;
    m_vars = std::move(m_savedMaps.back());
    m_savedMaps.pop_back();
    return true;
}

CTQVar* CTQVarTable::GetVar(const QString& name) {
    const auto found = m_vars.find(name);
    return found == m_vars.end() ? nullptr : found->second.get();
}

bool CTQVarTable::SetVarValue(const QString& name, const CTQProperty& value) {
    const auto found = m_vars.find(name);
    if (found == m_vars.end())
        return false;
    found->second->SetValue(value);
    return true;
}

void CTQVarTable::RemoveAll() {
    // The saved maps are untouched, so a later PopState still brings their variables back.
    m_vars.clear();
}

void CTQVarTable::ClearValues() {
    // By a list of the names: an override of SetVarValue may change the map.
    std::vector<QString> names;
    names.reserve(m_vars.size());
    for (const auto& entry : m_vars)
        names.push_back(entry.first);
    try {
        const CTQProperty empty;
        for (const QString& name : names)
            SetVarValue(name, empty);
    } catch (...) {
    }
}

bool CTQVarTable::Serialize(CTQFile* file, bool store) {
    if (!file)
        return false;
    if (store) {
        try {
            Store(*file);
            return true;
        } catch (...) {
            return false;
        }
    }
    try {
        return Load(*file);
    } catch (...) {
        RemoveAll();
        return false;
    }
}

void CTQVarTable::Store(CTQFile& file) const {
    file.BeginCheckSum();
    // Version and count follow BeginCheckSum, so the checksum covers them as well as the records.
    file << TableVersion << uint32_t(m_vars.size());
    for (const auto& entry : m_vars)
        file << *entry.second;
    file.WriteCheckSum();
}

bool CTQVarTable::Load(CTQFile& file) {
    RemoveAll();
    file.BeginCheckSum();
    uint16_t version = 0;
    uint32_t count = 0;
    file.CheckLength(2 + 4);
    file >> version >> count;
    // A damaged count must not start a walk over records the stream cannot hold.
    file.CheckLength(count * SmallestVarRecord + CheckSumSize);
    CTQVar read;
    for (uint32_t i = 0; i < count; ++i) {
        file >> read;
        // Stores a copy, since read is reused for the next record; when two records have the same
        // name, the later one replaces the earlier.
        SetVar(std::make_unique<CTQVar>(read));
    }
    // The sum is closed before the stored one is read, otherwise the stored bytes would count
    // towards it.
    const uint32_t computed = file.EndCheckSum();
    uint32_t stored = 0;
    file.CheckLength(CheckSumSize);
    file >> stored;
    return stored == computed;
}
