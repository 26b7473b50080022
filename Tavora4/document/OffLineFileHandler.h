#pragma once

#include "foundation/ServiceCreator.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CTQWinEngine;

// Brings files that lie on media not mounted now back on line: it asks the user for the
// medium and then runs a step over each file, telling the step whether the file can be
// used. The temporary copy serves readers of a file that stays off line.
class IOffLineFileHandler {
public:
    // The handler's record of one file; bit 0 of Flags: the file is usable.
    struct SFileState {
        static constexpr uint32_t FlagUsable = 0x1;
        uint32_t OID = 0;
        uint32_t Flags = 0;
        QString Path;
        // The file may be read but not written (a locked medium or file).
        bool ReadOnly = false;
    };
    // The step over one file; its result code ends the walk unless 10001.
    using Functor = std::function<uint32_t(const SFileState&)>;
    struct SOptions {
        bool AskForMedium = true;
        bool AllowTemporaryCopy = false;
    };
    using Creator = CServiceCreator<IOffLineFileHandler, CTQWinEngine*, int>;

    virtual ~IOffLineFileHandler() = default;
    virtual void AddOIDs(const std::vector<uint32_t>& oids) = 0;
    virtual uint32_t Process(const SOptions& options, const Functor& functor) = 0;
    // A readable copy of an off-line file in the temporary folder; empty when none.
    virtual QString GetTemporaryCopy(uint32_t oid) = 0;
};
