#pragma once

#include <functional>
#include <memory>

// Where a part of the program made by a later component is created: the component (or a
// test) sets the creator once; until it does, Create gives null and its callers go on
// without the part.
template <class Product, class... Args>
class CServiceCreator {
public:
    using Function = std::function<std::unique_ptr<Product>(Args...)>;

    static void Set(Function creator) { Slot() = std::move(creator); }
    static std::unique_ptr<Product> Create(Args... args) { return Slot() ? Slot()(args...) : nullptr; }
    // Whether a component has set its creator, so that a command needing the part can show
    // itself disabled until then.
    static bool IsSet() { return bool(Slot()); }

private:
    static Function& Slot() {
        static Function creator;
        return creator;
    }
};
