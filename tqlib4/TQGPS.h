#pragma once

#include "TQBase.h"

#include <QString>

// Static functions for GPS positions in decimal degrees (positive north and east):
// reading coordinates typed or stored as text, splitting them into degrees, minutes
// and seconds, writing them as text, and great-circle distances.
class CTQGPS : public CTQBase {
public:
    enum EStrFormat {
        FormatDegreeSign = 0,     // 50°30'15.00"N
        FormatLetterD = 1,        // 50d30'15.00"N
        FormatHemisphereOnly = 2, // N
        FormatBlank = 3,          // 50 30'15.00"N
        FormatDecimalMinutes = 4, // 50°30.250'N
        FormatDecimal = 5,        // 50.5041666667
    };

    enum EUnits {
        UnitKilometres = 0,
        UnitStatuteMiles = 1,
        UnitNauticalMiles = 2,
    };

    // Reads "50°30'15''N", "50 30'15\"N", "S48.1234", "-12.5" and the like. The point
    // is the decimal separator whatever the user's locale is. False when the text is a
    // partial degrees-minutes-seconds form; value then keeps what was read.
    static bool ParseStrCoordinate(const QString& text, double& value);
    // Splits decimal degrees: degrees keep the sign (-0 for values between -1 and 0),
    // minutes and seconds are not negative.
    static void ConvertCoordinate(double value, double& degrees, double& minutes, double& seconds);
    // Joins degrees, minutes and seconds; negative for the reference "W" or "S".
    static double ConvertCoordinate(double degrees, double minutes, double seconds,
                                    const QString& reference);
    static QString ConvertCoordinateToStr(double degrees, double minutes, double seconds,
                                          bool latitude, EStrFormat format);
    static QString ConvertCoordinateToStr(double value, bool latitude, EStrFormat format);
    // Haversine distance on a sphere in the unit given; 0 for an unknown unit.
    static double GetDistance(double latitude1, double longitude1, double latitude2,
                              double longitude2, EUnits units);
};
