#pragma once

#include <QStringView>
#include <cstdint>

class CTQWinEngine;

// The selection builder's log lines go to the engine's log file, when there is one.
namespace SelectLog {

// Inside a catch block: the exception being handled logged as an error of source, and
// its result code (a CTQException's own code, 10003 for the framework's, 10002 else).
uint32_t CurrentException(const CTQWinEngine* engine, QStringView source, int line);
void Error(const CTQWinEngine* engine, QStringView text, QStringView source, int line);
void Error(const CTQWinEngine* engine, uint32_t code, QStringView source, int line);
// A code with the text that names what failed.
void Error(const CTQWinEngine* engine, uint32_t code, QStringView text, QStringView source, int line);

} // namespace SelectLog
