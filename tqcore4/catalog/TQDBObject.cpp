/*
 * Assignment copies the OID, so afterwards both objects carry the same one.
 */
#include "TQDBObject.h"

CTQDBObject& CTQDBObject::operator=(const CTQDBObject& other) {
    m_oid = other.m_oid;
    return *this;
}

CTQDBObject::~CTQDBObject() = default;
