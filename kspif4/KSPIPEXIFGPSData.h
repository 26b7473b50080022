#pragma once

#include "KSBlob.h"

#include <QString>
#include <cstdint>

// The GPS fields of an EXIF block as one record (KSPIPEXIF::SGPSData), in the order of
// the GPS tags; the two decimal fields are computed from the coordinates.
struct KSPIPEXIFGPSData {
    struct SCoordinate {
        QString reference;  // "N", "S", "E", "W"
        double degrees = 0;
        double minutes = 0;
        double seconds = 0;
    };

    // Version "2.2.0.0", every number 0, every text and both buffers empty: the state a
    // new record starts in.
    void Reset();

    QString version = QStringLiteral("2.2.0.0");
    SCoordinate latitude;
    SCoordinate longitude;
    int16_t altitudeReference = 0;
    double altitude = 0;
    double latitudeDegrees = 0;   // negative in the south
    double longitudeDegrees = 0;  // negative in the west
    double timeHours = 0;
    double timeMinutes = 0;
    double timeSeconds = 0;
    QString satellites;
    QString status;
    QString measureMode;
    double dop = 0;
    QString speedReference;
    double speed = 0;
    QString trackReference;
    double track = 0;
    QString imageDirectionReference;
    double imageDirection = 0;
    QString mapDatum;
    SCoordinate destinationLatitude;
    SCoordinate destinationLongitude;
    QString destinationBearingReference;
    double destinationBearing = 0;
    QString destinationDistanceReference;
    double destinationDistance = 0;
    KSBlob processingMethod;
    KSBlob areaInformation;
    QString dateStamp;
    int16_t differential = 0;
};
