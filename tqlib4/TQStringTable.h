#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// The compiled-in string tables of the deliverables (id -> text). Each deliverable
// registers its table once, usually from a static registrar in one of its sources;
// a lookup without a module name searches every shared table, the most recently
// registered first, so a later (higher) deliverable's text wins for an id both define.
// A component that reads its strings by its own name registers them private: its ids
// then never answer another module's unnamed lookup (a dialog's control id that happens
// to be one of them would otherwise take its text as a tip). While a ModuleScope is
// alive on the thread, its module's table, private or not, is searched before all others.
class TQStringTable {
public:
    using Entry = std::pair<uint32_t, const char16_t*>;
    enum class Visibility { Shared, Private };

    static void Register(const QString& module, std::initializer_list<Entry> entries,
                         Visibility visibility = Visibility::Shared);
    static std::optional<QString> Lookup(uint32_t id);
    static std::optional<QString> Lookup(const QString& module, uint32_t id);
    // The module and id of every entry given twice, in one registration or with another
    // text than the module's table held (the later text replaced the earlier): a table
    // written with a slip. Registering the same texts again repeats nothing.
    static std::vector<std::pair<QString, uint32_t>> RepeatedIds();

    // Registers a table when a deliverable's library is loaded:
    //   static const TQStringTable::Registrar reg(u"tqprop4", {{15002, u"Yes"}});
    struct Registrar {
        Registrar(const QString& module, std::initializer_list<Entry> entries,
                  Visibility visibility = Visibility::Shared) {
            Register(module, entries, visibility);
        }
    };

    // Makes a library the resource module of the thread for as long as it lives, as a
    // component's run does with its own strings; scopes nest, the innermost wins.
    class ModuleScope {
    public:
        explicit ModuleScope(const QString& module);
        ~ModuleScope();
        ModuleScope(const ModuleScope&) = delete;
        ModuleScope& operator=(const ModuleScope&) = delete;

        // The innermost scope's module on this thread, empty outside every scope.
        static QString Current();

    private:
        QString m_previous;
    };
};
