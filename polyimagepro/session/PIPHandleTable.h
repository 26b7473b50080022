#pragma once

#include "PIPObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The one table of the library's handles. A handle is a slot index (low 20 bits) and
// the slot's generation (high 12 bits, never 0), so a handle of a destroyed object is
// refused even after its slot is reused. Objects are shared: a call that found one
// keeps it alive while another thread destroys its handle.
class CPIPHandleTable {
public:
    static CPIPHandleTable& Instance();

    // 0 when every slot is taken.
    uint32_t Add(std::shared_ptr<CPIPObject> object);
    std::shared_ptr<CPIPObject> Find(uint32_t handle, CPIPObject::EKind kind) const;
    // Frees the handle; null when it was not one of that kind.
    std::shared_ptr<CPIPObject> Remove(uint32_t handle, CPIPObject::EKind kind);

    template <class T>
    std::shared_ptr<T> FindAs(uint32_t handle) const {
        return std::static_pointer_cast<T>(Find(handle, T::kKind));
    }

private:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerations = 1u << (32 - kIndexBits);

    struct SSlot {
        uint32_t generation = 1;
        std::shared_ptr<CPIPObject> object;
    };
    const SSlot* SlotOf(uint32_t handle, CPIPObject::EKind kind) const;

    mutable std::mutex m_mutex;
    std::vector<SSlot> m_slots;
    std::vector<uint32_t> m_free;
};
