#pragma once

#include "TQBase.h"

#include <cstdint>

// The base of every catalog record: the object id under which the record is stored.
// Assignment copies the id only; each record copies its own data.
class CTQDBObject : public CTQBase {
public:
    explicit CTQDBObject(uint32_t oid = 0) : m_oid(oid) {}
    CTQDBObject(const CTQDBObject& other) = default;
    CTQDBObject& operator=(const CTQDBObject& other);
    ~CTQDBObject() override;

    // 0 = not yet given by the catalog.
    uint32_t Oid() const { return m_oid; }
    uint32_t& Oid() { return m_oid; }

private:
    uint32_t m_oid;
};
