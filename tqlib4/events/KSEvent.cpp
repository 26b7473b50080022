/*
 * Builds, compares and hashes events. Each constructor stamps the event with the current time, but
 * equality and hash leave that time out, so the same event raised later still counts as a repeat.
 */
#include "KSEvent.h"

#include <QHashFunctions>
#include <ctime>

KSEvent::KSEvent() : m_timestamp(std::time(nullptr)) {}

KSEvent::KSEvent(const SEventID& id, uint32_t data1, uint32_t data2, const QString& string1,
                 const QString& string2, void* dataPtr, int32_t priority)
    : m_id(id), m_priority(priority), m_data1(data1), m_data2(data2), m_string1(string1),
      m_string2(string2), m_timestamp(std::time(nullptr)), m_dataPtr(dataPtr) {}

// The signed value is stored as its unsigned equivalent: -1 becomes 18446744073709551615, and a
// cast back to int64_t restores it.
KSEvent::KSEvent(const SEventID& id, int64_t value, const QString& string1, const QString& string2,
                 void* dataPtr, int32_t priority)
    : KSEvent(id, static_cast<uint64_t>(value), string1, string2, dataPtr, priority) {}

KSEvent::KSEvent(const SEventID& id, uint64_t value, const QString& string1, const QString& string2,
                 void* dataPtr, int32_t priority)
    : m_id(id), m_priority(priority), m_data64(value), m_string1(string1), m_string2(string2),
      m_timestamp(std::time(nullptr)), m_dataPtr(dataPtr) {}

bool KSEvent::operator==(const KSEvent& other) const {
    return m_id == other.m_id && m_priority == other.m_priority && m_data1 == other.m_data1 &&
           m_data2 == other.m_data2 && m_data64 == other.m_data64 && m_string1 == other.m_string1 &&
           m_string2 == other.m_string2 && m_dataPtr == other.m_dataPtr;
}

// Covers the same fields as operator==. A field hashed here but not compared there could give
// equal events different hashes, and the queue would miss the repeat.
size_t KSEvent::Hash() const {
    return qHashMulti(0, m_id.Major, m_id.Minor, m_priority, m_data1, m_data2, m_data64, m_string1,
                      m_string2, m_dataPtr);
}
