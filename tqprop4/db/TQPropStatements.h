#pragma once

#include "TQSQLite.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The statements that property databases run once per record, compiled once and kept,
// so that writing or reading thousands of records does not compile the same text
// thousands of times. One cache serves the process: its statements are kept per owner
// (a property database), connection object, text and thread, so that a property
// database used directly on another thread (outside the engine's lock) never shares a
// compiled statement with it. Owners clear theirs before their connection closes, which
// refuses to close under a compiled statement.
class CTQPropStatements {
public:
    static CTQPropStatements& Instance();

    CTQPropStatements() = default;
    CTQPropStatements(const CTQPropStatements&) = delete;
    CTQPropStatements& operator=(const CTQPropStatements&) = delete;
    ~CTQPropStatements();

    // The calling thread's statement of the text (known by its address) on db for the
    // owner, compiled when first asked for; one that could not be compiled is tried again
    // on the next call. The caller resets it after use.
    CTQSQLite::CStatement& Get(const void* owner, CTQSQLite* db, const char16_t* sql);
    // Finalises the owner's statements.
    void Clear(const void* owner);

private:
    struct SEntry {
        const void* owner = nullptr;
        CTQSQLite* db = nullptr;
        const char16_t* sql = nullptr;
        std::thread::id thread;
        std::unique_ptr<CTQSQLite::CStatement> statement;
        bool compiled = false;
    };

    std::mutex m_lock;
    std::vector<SEntry> m_entries;
};
