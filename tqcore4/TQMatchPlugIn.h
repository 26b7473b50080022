#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTQMPISettings;

// What the engine asks of a loaded match plug-in: its identity and the blob file it keeps
// beside the database. The plug-in host implements it.
class CTQMatchPlugIn : public CTQBase {
public:
    ~CTQMatchPlugIn() override = default;

    // The selector feature key of the plug-in, under which the engine also records its file.
    virtual QString GetUnqiueID() const = 0;
    // The Type field of the plug-in's information header.
    virtual int32_t InfoType() const = 0;
    // The header's two version bytes: minor version low, major version high.
    virtual uint16_t InfoVersion() const = 0;
    virtual bool CreateDB(const QString& path) = 0;
    virtual bool OpenDB(const QString& path, bool readOnly) = 0;
    virtual bool HasDB() const = 0;
    virtual int32_t Shutdown() = 0;

    // The Flags word of the information header; bit 0: the plug-in scores candidates
    // alone, without a reference file.
    virtual uint32_t InfoFlags() const = 0;
    // Prepares a run with the criterion's settings and the reference files; 1 when ready.
    virtual int32_t MatchPrepare(const CTQMPISettings& settings, const std::vector<uint32_t>& references) = 0;
    // Scores a candidate: 200 with value set, 201 when the plug-in has no opinion.
    virtual int32_t Match(uint32_t reference, uint32_t candidate, float& value) = 0;
    // Ends a run's matching; 1 when done.
    virtual int32_t MatchFinish() { return 1; }
};
