#pragma once

#include "TQBase.h"

#include <QString>
#include <cstddef>
#include <cstdint>

// A small message record raised by background work and delivered in batches by an event
// queue: an identifier of two numbers, a priority, numeric data, two texts, a time stamp
// (seconds since 1970, set when the event is made) and a pointer the event does not own.
class KSEvent : public CTQBase {
public:
    struct SEventID {
        uint32_t Major = 0;
        uint32_t Minor = 0;
        bool operator==(const SEventID&) const = default;
    };

    KSEvent();
    KSEvent(const SEventID& id, uint32_t data1, uint32_t data2, const QString& string1,
            const QString& string2, void* dataPtr, int32_t priority);
    KSEvent(const SEventID& id, int64_t value, const QString& string1, const QString& string2,
            void* dataPtr, int32_t priority);
    KSEvent(const SEventID& id, uint64_t value, const QString& string1, const QString& string2,
            void* dataPtr, int32_t priority);

    const SEventID& ID() const { return m_id; }
    SEventID& ID() { return m_id; }
    uint32_t Major() const { return m_id.Major; }
    uint32_t& Major() { return m_id.Major; }
    uint32_t Minor() const { return m_id.Minor; }
    uint32_t& Minor() { return m_id.Minor; }
    int32_t Priority() const { return m_priority; }
    int32_t& Priority() { return m_priority; }
    uint32_t Data1() const { return m_data1; }
    uint32_t& Data1() { return m_data1; }
    uint32_t Data2() const { return m_data2; }
    uint32_t& Data2() { return m_data2; }
    uint64_t DataU64() const { return m_data64; }
    uint64_t& DataU64() { return m_data64; }
    int64_t DataI64() const { return static_cast<int64_t>(m_data64); }
    // The same 64 bits read as signed (a signed view of an unsigned object is allowed).
    int64_t& DataI64() { return reinterpret_cast<int64_t&>(m_data64); }
    const QString& String1() const { return m_string1; }
    QString& String1() { return m_string1; }
    const QString& String2() const { return m_string2; }
    QString& String2() { return m_string2; }
    int64_t Timestamp() const { return m_timestamp; }
    int64_t& Timestamp() { return m_timestamp; }
    void* DataPtr() const { return m_dataPtr; }
    void*& DataPtr() { return m_dataPtr; }

    // Every field but the time stamp: a repeat of an event raised later is the same event.
    bool operator==(const KSEvent& other) const;
    // Orders by priority alone.
    bool operator<(const KSEvent& other) const { return m_priority < other.m_priority; }

    // A hash that agrees with operator== (the time stamp is left out).
    size_t Hash() const;

private:
    SEventID m_id;
    int32_t m_priority = 0;
    uint32_t m_data1 = 0;
    uint32_t m_data2 = 0;
    uint64_t m_data64 = 0;
    QString m_string1;
    QString m_string2;
    int64_t m_timestamp;
    void* m_dataPtr = nullptr;
};
