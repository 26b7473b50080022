#pragma once

#include <QStringView>
#include <cstdint>

class CQDLLogfile;

// For a catch-all handler of the document engine's library: logs the exception being
// handled under the source name and gives its result code. A CTQException gives its own
// code, a framework exception `framework`, anything else the other of 10002 and 10003.
uint32_t TQWinExceptionCode(CQDLLogfile* log, int line, QStringView source,
                            uint32_t framework) noexcept;
