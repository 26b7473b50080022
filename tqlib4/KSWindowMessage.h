#pragma once

#include <QString>
#include <cstdint>

// Process-wide registry of named messages between components: a name always gives the
// same number (from 0xC000 up), so sender and receiver agree without sharing a header.
class KSWindowMessage {
public:
    static uint32_t Register(const QString& name);
    // The registered name of a number, or an empty string.
    static QString Name(uint32_t message);
};
