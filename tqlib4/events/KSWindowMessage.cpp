/*
 * Gives each message name a number that stays the same while the process runs, and finds the name
 * again from the number. Both tables are filled together under one lock.
 */
#include "KSWindowMessage.h"

#include <QHash>
#include <mutex>

namespace {

constexpr uint32_t kFirstMessage = 0xC000;

struct Registry {
    std::mutex lock;
    QHash<QString, uint32_t> numbers;
    QHash<uint32_t, QString> names;
};

// Built on first use, so that other libraries' start-up code may register too.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

uint32_t KSWindowMessage::Register(const QString& name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.lock);
    const auto found = registry.numbers.constFind(name);
    if (found != registry.numbers.constEnd())
        return *found;
    // Entries are never removed, so the table's size yields an unused number: 0xC000 for the first
    // name, 0xC001 for the second.
    const uint32_t message = kFirstMessage + static_cast<uint32_t>(registry.numbers.size());
    registry.numbers.insert(name, message);
    registry.names.insert(message, name);
    return message;
}

QString KSWindowMessage::Name(uint32_t message) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.lock);
    // A number that was never given out yields a null string.
    return registry.names.value(message);
}
