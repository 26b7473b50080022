/*
 * Holds the texts of all modules in one process-wide registry, keyed by module name and numeric
 * id. Register fills or extends a module's table, and the lookups search the tables under the same
 * lock. An unnamed lookup depends on the module scope of the calling thread, which ModuleScope
 * sets and restores.
 */
#include "TQStringTable.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct Table {
    QString module;
    std::unordered_map<uint32_t, QString> texts;
    // Ids given twice with different texts, or twice in one registration: the later
    // text replaced the earlier.
    std::vector<uint32_t> repeated;
    // Answers unnamed lookups only inside its own module scope.
    bool isPrivate = false;
};

struct Registry {
    std::mutex lock;
    std::vector<Table> tables;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Per thread, so it needs no lock, and a scope opened on one thread does not affect lookups on
// another.
thread_local QString currentModule;

// Returns a copy, which stays valid after the caller releases the registry lock.
std::optional<QString> Find(const Table& table, uint32_t id) {
    if (auto found = table.texts.find(id); found != table.texts.end())
        return found->second;
    return std::nullopt;
}

} // namespace

void TQStringTable::Register(const QString& module, std::initializer_list<Entry> entries,
                            Visibility visibility) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    Table* table = nullptr;
    for (auto& t : r.tables)
        if (t.module == module)
            table = &t;
    // The pointer stays good because nothing else in this call grows the vector.
    if (!table)
        table = &r.tables.emplace_back(Table{module, {}, {}, false});
    // One private registration makes the whole module private: its sources may register
    // in any order.
    table->isPrivate = table->isPrivate || visibility == Visibility::Private;
    // Registering the same list again records nothing, since the texts are equal. An id twice
    // within one list is recorded even with equal texts.
    std::unordered_set<uint32_t> given;
    for (const auto& [id, text] : entries) {
        QString value = QString::fromUtf16(text);
        const auto known = table->texts.find(id);
        if (!given.insert(id).second || (known != table->texts.end() && known->second != value))
            table->repeated.push_back(id);
        table->texts[id] = std::move(value);
    }
}

std::vector<std::pair<QString, uint32_t>> TQStringTable::RepeatedIds() {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    std::vector<std::pair<QString, uint32_t>> repeated;
    for (const Table& table : r.tables)
        for (const uint32_t id : table.repeated)
            repeated.emplace_back(table.module, id);
    return repeated;
}

std::optional<QString> TQStringTable::Lookup(uint32_t id) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    if (!currentModule.isEmpty())
        for (const auto& t : r.tables)
            if (t.module == currentModule)
                if (auto found = Find(t, id))
                    return found;
    // The module registered last wins. The order is that of each module's first registration;
    // adding entries later does not move its table.
    for (auto it = r.tables.rbegin(); it != r.tables.rend(); ++it)
        if (!it->isPrivate)
            if (auto found = Find(*it, id))
                return found;
    return std::nullopt;
}

// A named lookup ignores both the current scope and the private flag.
std::optional<QString> TQStringTable::Lookup(const QString& module, uint32_t id) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& t : r.tables)
        if (t.module == module)
            if (auto found = Find(t, id))
                return found;
    return std::nullopt;
}

// Scopes nest: each one keeps the name it replaced, so they must end in reverse order on the
// thread that opened them.
TQStringTable::ModuleScope::ModuleScope(const QString& module) : m_previous(currentModule) {
    currentModule = module;
}

TQStringTable::ModuleScope::~ModuleScope() { currentModule = m_previous; }

QString TQStringTable::ModuleScope::Current() { return currentModule; }
