#pragma once

#include "TQBase.h"

#include <cstdint>

// The base of every catalog record: its 32-bit object id (0 = not yet assigned).
class CTQDBObject : public CTQBase {
public:
    CTQDBObject() = default;
    explicit CTQDBObject(uint32_t oid) : m_oid(oid) {}
    CTQDBObject(const CTQDBObject& other) = default;
    CTQDBObject& operator=(const CTQDBObject& other) = default;
    ~CTQDBObject() override = default;

    uint32_t Oid() const { return m_oid; }
    uint32_t& Oid() { return m_oid; }

private:
    uint32_t m_oid = 0;
};
