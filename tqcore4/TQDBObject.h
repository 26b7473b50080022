#pragma once

#include "TQBase.h"

#include <cstdint>

// The base of every catalog record: the object id under which the record is stored.
class CTQDBObject : public CTQBase {
public:
    CTQDBObject() = default;
    explicit CTQDBObject(uint32_t oid) : m_oid(oid) {}
    CTQDBObject(const CTQDBObject& other) = default;
    // Copies the OID only.
    CTQDBObject& operator=(const CTQDBObject& other) {
        m_oid = other.m_oid;
        return *this;
    }
    ~CTQDBObject() override = default;

    uint32_t Oid() const { return m_oid; }
    uint32_t& Oid() { return m_oid; }

private:
    uint32_t m_oid = 0;
};
