#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// The SQL functions of every connection: "regexp" (pattern, text) and
// "xmp_convert_number" (an XMP number or rational as display text).
class CTQSQLFunctions {
public:
    // Registers both functions on the connection; SQLite's code.
    static int Register(sqlite3* db);

    // The value of an XMP number ("3.5") or rational ("1/4"); a denominator too close
    // to zero is replaced by 1e-8 with its sign kept away from a division by zero.
    static double ParseXMPNumber(const QString& text);

    // The display text of ParseXMPNumber's value in the user's number format.
    static QString ConvertNumber(const QString& text);

private:
    static void RegExp(sqlite3_context* context, int argc, sqlite3_value** argv);
    static void ConvertNumber(sqlite3_context* context, int argc, sqlite3_value** argv);
    static void DestroyState(void* state);
};
