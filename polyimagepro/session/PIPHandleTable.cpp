/*
 * Hands out numeric handles for shared objects and turns them back into those objects. Add fills a
 * freed or new slot and packs its index and generation into the handle; Find and Remove check
 * both, and the object's kind, through SlotOf. Remove moves the slot to its next generation before
 * offering it for reuse, which is what makes old handles fail. One mutex guards the slots and the
 * free list together.
 */
#include "PIPHandleTable.h"

CPIPHandleTable& CPIPHandleTable::Instance() {
    static CPIPHandleTable table;
    return table;
}

uint32_t CPIPHandleTable::Add(std::shared_ptr<CPIPObject> object) {
    std::lock_guard lock(m_mutex);
    uint32_t index = 0;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else if (m_slots.size() <= kIndexMask) {
        // The size check lets the table grow to 1048576 slots, so the largest index, 0xFFFFF,
        // still fits the low 20 bits.
        index = uint32_t(m_slots.size());
        m_slots.emplace_back();
    } else {
        return 0;
    }
    SSlot& slot = m_slots[index];
    slot.object = std::move(object);
    // Generation 3 in slot 5 gives 0x00300005. As generations start at 1, even slot 0 gives a
    // handle other than 0, which leaves 0 free to mean failure.
    return slot.generation << kIndexBits | index;
}

// The caller must hold m_mutex and keep it while using the result: Add may grow the vector and
// move the slots. It does not lock by itself, since the mutex is not recursive.
const CPIPHandleTable::SSlot* CPIPHandleTable::SlotOf(uint32_t handle,
                                                     CPIPObject::EKind kind) const {
    const uint32_t index = handle & kIndexMask;
    if (handle == 0 || index >= m_slots.size())
        return nullptr;
    const SSlot& slot = m_slots[index];
    if (slot.generation != handle >> kIndexBits || !slot.object || slot.object->Kind() != kind)
        return nullptr;
    return &slot;
}

std::shared_ptr<CPIPObject> CPIPHandleTable::Find(uint32_t handle, CPIPObject::EKind kind) const {
    std::lock_guard lock(m_mutex);
    const SSlot* slot = SlotOf(handle, kind);
    return slot ? slot->object : nullptr;
}

std::shared_ptr<CPIPObject> CPIPHandleTable::Remove(uint32_t handle, CPIPObject::EKind kind) {
    std::lock_guard lock(m_mutex);
    if (!SlotOf(handle, kind))
        return nullptr;
    const uint32_t index = handle & kIndexMask;
    SSlot& slot = m_slots[index];
    // The object is moved out and returned, so if this was the last reference, its destructor runs
    // in the caller after the lock is released and may use the table itself.
    std::shared_ptr<CPIPObject> object = std::move(slot.object);
    slot.object.reset();
    // Generation 4095 is followed by 1, not by 4096, which would not fit the 12 bits, nor by 0,
    // which could produce the handle 0.
    slot.generation = slot.generation + 1 == kGenerations ? 1 : slot.generation + 1;
    m_free.push_back(index);
    return object;
}
