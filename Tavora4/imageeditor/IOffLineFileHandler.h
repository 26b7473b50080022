#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// One file a handler of off-line media hands on: bit 0 of Flags says it can be read now.
struct SOffLineFile {
    enum : uint32_t { FlagAvailable = 0x1 };
    uint32_t Oid = 0;
    QString Path;
    uint32_t Flags = 0;
    bool ReadOnly = false;
};

// Brings the files of a database on line (asking for their medium where needed) and calls
// the functor once for each file added, in the order added.
class IOffLineFileHandler {
public:
    using Functor = std::function<uint32_t(const SOffLineFile& file)>;

    virtual ~IOffLineFileHandler() = default;
    virtual void AddFile(uint32_t oid) = 0;
    // 10001, or the code that stopped the run.
    virtual uint32_t Process(const Functor& functor) = 0;
};
