#include "TQStringTable.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Table {
    QString module;
    std::unordered_map<uint32_t, QString> texts;
};

struct Registry {
    std::mutex lock;
    std::vector<Table> tables;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void TQStringTable::Register(const QString& module, std::initializer_list<Entry> entries) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    Table* table = nullptr;
    for (auto& t : r.tables)
        if (t.module == module)
            table = &t;
    if (!table)
        table = &r.tables.emplace_back(Table{module, {}});
    for (const auto& [id, text] : entries)
        table->texts[id] = QString::fromUtf16(text);
}

std::optional<QString> TQStringTable::Lookup(uint32_t id) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (auto it = r.tables.rbegin(); it != r.tables.rend(); ++it) {
        if (auto found = it->texts.find(id); found != it->texts.end())
            return found->second;
    }
    return std::nullopt;
}

std::optional<QString> TQStringTable::Lookup(const QString& module, uint32_t id) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& t : r.tables) {
        if (t.module != module)
            continue;
        if (auto found = t.texts.find(id); found != t.texts.end())
            return found->second;
    }
    return std::nullopt;
}
