#pragma once

#include "SelCoreData.h"

#include <QString>

// GPS distance from a fixed point or from each original's position.
struct SSelDistance : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELDistance";
    static constexpr uint16_t OwnVersion = 1;

    enum : uint32_t { FromOriginals = 0x1, CompareAltitude = 0x4 };

    uint32_t Flags = 0;
    double Longitude = 0.0; // the fixed point, degrees
    double Latitude = 0.0;
    double Altitude = 0.0; // metres
    int32_t Unit = 0;      // handed to the GPS distance function
    double Radius = 0.0;   // in Unit
    double AltitudeTolerance = 0.0;
    QString LatitudeText; // the values as the user typed them
    QString LongitudeText;
    QString AltitudeText;

    // Sets the feature's own fields only; the common part stays as it is.
    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
