#pragma once

#include "TQSQLite.h"

#include <cstdint>

namespace propdb {

using CStatement = CTQSQLite::CStatement;

constexpr int SqliteRow = 100;
constexpr char16_t Source[] = u"tqpropdb";

// Runs a statement that yields no rows and resets it, so that it can be bound again.
inline uint32_t Run(CTQSQLite::CStatement& s) {
    const uint32_t code = CTQSQLite::MapTQERR(s.Execute());
    s.Reset();
    return code;
}

} // namespace propdb
