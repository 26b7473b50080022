#pragma once

// The root of the system's own classes. It holds nothing: copying copies nothing and
// the virtual destructor lets owners delete through the base.
class CTQBase {
public:
    CTQBase() = default;
    CTQBase(const CTQBase&) {}
    CTQBase& operator=(const CTQBase&) { return *this; }
    virtual ~CTQBase() = default;
};
