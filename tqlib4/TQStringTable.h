#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

// The compiled-in string tables of the deliverables (id -> text). Each deliverable
// registers its table once, usually from a static registrar in one of its sources;
// a lookup without a module name searches every table, the most recently registered
// first, so a later (higher) deliverable's text wins for an id both define.
class TQStringTable {
public:
    using Entry = std::pair<uint32_t, const char16_t*>;

    static void Register(const QString& module, std::initializer_list<Entry> entries);
    static std::optional<QString> Lookup(uint32_t id);
    static std::optional<QString> Lookup(const QString& module, uint32_t id);

    // Registers a table when a deliverable's library is loaded:
    //   static const TQStringTable::Registrar reg(u"tqprop4", {{15002, u"Yes"}});
    struct Registrar {
        Registrar(const QString& module, std::initializer_list<Entry> entries) {
            Register(module, entries);
        }
    };
};
