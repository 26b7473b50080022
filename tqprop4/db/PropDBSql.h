#pragma once

#include "TQResultCodes.h"
#include "TQSQLite.h"

#include <cstdint>

namespace propdb {

using CStatement = CTQSQLite::CStatement;

constexpr int SqliteRow = 100;
constexpr int SqliteDone = 101;

// What a walk over a query's rows that ended at step result rc answers: only a walk that
// reached the last row read everything.
inline uint32_t WalkResult(int rc) {
    return rc == SqliteDone ? TQErr::Ok : CTQSQLite::MapTQERR(rc);
}
constexpr char16_t Source[] = u"tqpropdb";

// Runs a statement that yields no rows and resets it, so that it can be bound again.
inline uint32_t Run(CTQSQLite::CStatement& s) {
    const uint32_t code = CTQSQLite::MapTQERR(s.Execute());
    s.Reset();
    return code;
}

} // namespace propdb
