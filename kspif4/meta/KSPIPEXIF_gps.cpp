// The GPS fields of an EXIF block, one by one and as one record.
#include "KSPIPEXIF.h"

#include "KSPIPEXIFCall.h"

// The text getters here empty t before asking the library and fill it only on an answer of 1, so
// after false t is empty and not stale. GetGPSInfo builds on this and ignores their results.
bool KSPIPEXIF::GetGPSVersionID(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSVersionID, t); }
// The text goes to the library as given, with no check of form or length here. An exception gives
// false just like a refused value.
bool KSPIPEXIF::SetGPSVersionID(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSVersionID(Handle(), t); }); }

// The hemisphere is stored apart from the angle. GetGPSInfo makes its decimal latitude negative
// when this text is "S" or "s"; another text, or none, leaves it positive.
bool KSPIPEXIF::GetGPSLatitudeRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSLatitudeRef, t); }
// A southern latitude needs this text as well as the three numbers of SetGPSLatitude, because
// Decimal takes the sign from the reference.
bool KSPIPEXIF::SetGPSLatitudeRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSLatitudeRef(Handle(), t); }); }

// "W" or "w" makes the decimal longitude of GetGPSInfo negative: 70 degrees 30 minutes west is
// read as -70.5.
bool KSPIPEXIF::GetGPSLongitudeRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSLongitudeRef, t); }
bool KSPIPEXIF::SetGPSLongitudeRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSLongitudeRef(Handle(), t); }); }

bool KSPIPEXIF::GetGPSSatellites(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSSatellites, t); }
bool KSPIPEXIF::SetGPSSatellites(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSSatellites(Handle(), t); }); }

bool KSPIPEXIF::GetGPSStatus(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSStatus, t); }
bool KSPIPEXIF::SetGPSStatus(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSStatus(Handle(), t); }); }

bool KSPIPEXIF::GetGPSMeasureMode(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSMeasureMode, t); }
bool KSPIPEXIF::SetGPSMeasureMode(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSMeasureMode(Handle(), t); }); }

// In EXIF this letter names the unit of the speed. Nothing here converts the number, so read and
// write it together with the speed itself.
bool KSPIPEXIF::GetGPSSpeedRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSSpeedRef, t); }
bool KSPIPEXIF::SetGPSSpeedRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSSpeedRef(Handle(), t); }); }

// In EXIF this tells whether the track is measured from true or magnetic north; the angle is
// passed on without correction.
bool KSPIPEXIF::GetGPSTrackRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSTrackRef, t); }
bool KSPIPEXIF::SetGPSTrackRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSTrackRef(Handle(), t); }); }

bool KSPIPEXIF::GetGPSImgDirectionRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSImgDirectionRef, t); }
bool KSPIPEXIF::SetGPSImgDirectionRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSImgDirectionRef(Handle(), t); }); }

bool KSPIPEXIF::GetGPSMapDatum(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSMapDatum, t); }
bool KSPIPEXIF::SetGPSMapDatum(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSMapDatum(Handle(), t); }); }

bool KSPIPEXIF::GetGPSDestLatitudeRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSDestLatitudeRef, t); }
bool KSPIPEXIF::SetGPSDestLatitudeRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestLatitudeRef(Handle(), t); }); }

bool KSPIPEXIF::GetGPSDestLongitudeRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSDestLongitudeRef, t); }
bool KSPIPEXIF::SetGPSDestLongitudeRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestLongitudeRef(Handle(), t); }); }

bool KSPIPEXIF::GetGPSDestBearingRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSDestBearingRef, t); }
bool KSPIPEXIF::SetGPSDestBearingRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestBearingRef(Handle(), t); }); }

// Names the unit of the destination distance. Changing it alone gives the stored number another
// meaning.
bool KSPIPEXIF::GetGPSDestDistanceRef(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSDestDistanceRef, t); }
bool KSPIPEXIF::SetGPSDestDistanceRef(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestDistanceRef(Handle(), t); }); }

// In EXIF this holds a date without a time, so it stays a text here and would not pass the
// 19-character check of StringToODT. The time is a field of its own, read by GetGPSTimeStamp.
bool KSPIPEXIF::GetGPSDateStamp(QString& t) { return KSPIPEXIFGetText(Handle(), cEXIF_GetGPSDateStamp, t); }
bool KSPIPEXIF::SetGPSDateStamp(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDateStamp(Handle(), t); }); }

// Numeric getters write straight into v and do not clear it first, unlike the text getters. Set v
// beforehand if the result is to be ignored, as GetGPSInfo does through Reset.
bool KSPIPEXIF::GetGPSAltitude(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSAltitude(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSAltitude(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSAltitude(Handle(), v); }); }

bool KSPIPEXIF::GetGPSDOP(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSDOP(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSDOP(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDOP(Handle(), v); }); }

bool KSPIPEXIF::GetGPSSpeed(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSSpeed(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSSpeed(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSSpeed(Handle(), v); }); }

bool KSPIPEXIF::GetGPSTrack(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSTrack(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSTrack(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSTrack(Handle(), v); }); }

bool KSPIPEXIF::GetGPSImgDirection(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSImgDirection(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSImgDirection(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSImgDirection(Handle(), v); }); }

bool KSPIPEXIF::GetGPSDestBearing(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSDestBearing(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSDestBearing(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestBearing(Handle(), v); }); }

bool KSPIPEXIF::GetGPSDestDistance(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSDestDistance(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSDestDistance(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestDistance(Handle(), v); }); }

// The three outputs are degrees, minutes and seconds, as GetGPSInfo uses them. They come from one
// call, and the hemisphere has to be read separately.
bool KSPIPEXIF::GetGPSLatitude(double& a, double& b, double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_GetGPSLatitude(Handle(), &a, &b, &c); });
}
// Takes the angle in parts, not as decimal degrees: 33.51 is passed as 33, 30 and 36.
bool KSPIPEXIF::SetGPSLatitude(const double& a, const double& b, const double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSLatitude(Handle(), a, b, c); });
}

bool KSPIPEXIF::GetGPSLongitude(double& a, double& b, double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_GetGPSLongitude(Handle(), &a, &b, &c); });
}
// Writes the parts only. The reference for east or west stays as it was, so moving to the other
// side also needs SetGPSLongitudeRef.
bool KSPIPEXIF::SetGPSLongitude(const double& a, const double& b, const double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSLongitude(Handle(), a, b, c); });
}

// The outputs are hours, minutes and seconds. EXIF gives this time in UTC, so it can differ from
// the camera's local time in GetDateTimeOriginal.
bool KSPIPEXIF::GetGPSTimeStamp(double& a, double& b, double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_GetGPSTimeStamp(Handle(), &a, &b, &c); });
}
bool KSPIPEXIF::SetGPSTimeStamp(const double& a, const double& b, const double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSTimeStamp(Handle(), a, b, c); });
}

// Same three parts as GetGPSLatitude, but for the destination, with a reference of its own.
bool KSPIPEXIF::GetGPSDestLatitude(double& a, double& b, double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_GetGPSDestLatitude(Handle(), &a, &b, &c); });
}
bool KSPIPEXIF::SetGPSDestLatitude(const double& a, const double& b, const double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestLatitude(Handle(), a, b, c); });
}

bool KSPIPEXIF::GetGPSDestLongitude(double& a, double& b, double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_GetGPSDestLongitude(Handle(), &a, &b, &c); });
}
bool KSPIPEXIF::SetGPSDestLongitude(const double& a, const double& b, const double& c) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSDestLongitude(Handle(), a, b, c); });
}

// The reference is a number, not a text. In EXIF 0 means above and 1 below sea level; the altitude
// itself is not negated here, so 12 metres below reads as 12 with reference 1.
bool KSPIPEXIF::GetGPSAltitudeRef(int16_t& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSAltitudeRef(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSAltitudeRef(int16_t v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSAltitudeRef(Handle(), v); }); }

bool KSPIPEXIF::GetGPSDifferential(int16_t& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGPSDifferential(Handle(), &v); }); }
bool KSPIPEXIF::SetGPSDifferential(int16_t v) { return KSPIPEXIFCall([&] { return cEXIF_PutGPSDifferential(Handle(), v); }); }

// Byte getters fill the blob only after a successful call. After a failed one the blob keeps its
// old contents, so a reused blob should be cleared first.
bool KSPIPEXIF::GetGPSProcessingMethod(KSBlob& b) { return KSPIPEXIFGetBytes(Handle(), cEXIF_GetGPSProcessingMethod, b); }
// The bytes are passed with their count, so zero bytes inside them do not end the value.
bool KSPIPEXIF::SetGPSProcessingMethod(const KSBlob& blob) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSProcessingMethod(Handle(), blob.Buffer(), blob.Size()); });
}

bool KSPIPEXIF::GetGPSAreaInformation(KSBlob& b) { return KSPIPEXIFGetBytes(Handle(), cEXIF_GetGPSAreaInformation, b); }
// Works on raw bytes like SetGPSProcessingMethod; a text must be turned into bytes by the caller.
bool KSPIPEXIF::SetGPSAreaInformation(const KSBlob& blob) {
    return KSPIPEXIFCall([&] { return cEXIF_PutGPSAreaInformation(Handle(), blob.Buffer(), blob.Size()); });
}

namespace {

// Combines the parts into signed degrees: 33 degrees, 30 minutes, 36 seconds with reference "S"
// give 33 + 0.5 + 0.01, so -33.51. The parts themselves are expected to be positive, since the
// sign comes from the reference.
double Decimal(const KSPIPEXIF::SGPSData::SCoordinate& c, const char* negative) {
    const double value = c.degrees + c.minutes / 60 + c.seconds / 3600;
    // Only an exact match, apart from case, flips the sign; a longer text such as "South" would
    // leave the value positive.
    return c.reference.compare(QLatin1String(negative), Qt::CaseInsensitive) == 0 ? -value : value;
}

} // namespace

// Collects the fields that can be read and skips over failures, so the result is true even for a
// block without GPS data. Callers must look at the fields, for example an empty latitude
// reference, to tell a missing position from a real 0.
bool KSPIPEXIF::GetGPSInfo(SGPSData& d) {
    // This must come first: the numeric and byte getters leave their outputs alone on failure, and
    // values of an earlier block would otherwise remain in the record.
    d.Reset();
    GetGPSVersionID(d.version);
    GetGPSLatitudeRef(d.latitude.reference);
    GetGPSLatitude(d.latitude.degrees, d.latitude.minutes, d.latitude.seconds);
    GetGPSLongitudeRef(d.longitude.reference);
    GetGPSLongitude(d.longitude.degrees, d.longitude.minutes, d.longitude.seconds);
    GetGPSAltitudeRef(d.altitudeReference);
    GetGPSAltitude(d.altitude);
    // Computed only after the references and parts above have been read. If the parts are missing,
    // the decimal value comes from what Reset left in them.
    d.latitudeDegrees = Decimal(d.latitude, "S");
    d.longitudeDegrees = Decimal(d.longitude, "W");
    GetGPSTimeStamp(d.timeHours, d.timeMinutes, d.timeSeconds);
    GetGPSSatellites(d.satellites);
    GetGPSStatus(d.status);
    GetGPSMeasureMode(d.measureMode);
    GetGPSDOP(d.dop);
    GetGPSSpeedRef(d.speedReference);
    GetGPSSpeed(d.speed);
    GetGPSTrackRef(d.trackReference);
    GetGPSTrack(d.track);
    GetGPSImgDirectionRef(d.imageDirectionReference);
    GetGPSImgDirection(d.imageDirection);
    GetGPSMapDatum(d.mapDatum);
    // The destination is kept in parts only; no decimal form is computed for it as for the
    // position.
    GetGPSDestLatitudeRef(d.destinationLatitude.reference);
    GetGPSDestLatitude(d.destinationLatitude.degrees, d.destinationLatitude.minutes, d.destinationLatitude.seconds);
    GetGPSDestLongitudeRef(d.destinationLongitude.reference);
    GetGPSDestLongitude(d.destinationLongitude.degrees, d.destinationLongitude.minutes,
                        d.destinationLongitude.seconds);
    GetGPSDestBearingRef(d.destinationBearingReference);
    GetGPSDestBearing(d.destinationBearing);
    GetGPSDestDistanceRef(d.destinationDistanceReference);
    GetGPSDestDistance(d.destinationDistance);
    GetGPSProcessingMethod(d.processingMethod);
    GetGPSAreaInformation(d.areaInformation);
    GetGPSDateStamp(d.dateStamp);
    GetGPSDifferential(d.differential);
    return true;
}

// Writes the record field by field and stops at the first failure. Fields before that point are
// already in the block and are not taken back, so after false the block may hold a mix of old and
// new values. Fields are not skipped when empty: a record read from a block without GPS data sends
// empty texts too. The decimal latitudeDegrees and longitudeDegrees are not written; to move a
// position, change the parts and the reference.
bool KSPIPEXIF::SetGPSInfo(const SGPSData& d) {
    return SetGPSVersionID(d.version) && SetGPSLatitudeRef(d.latitude.reference) &&
           SetGPSLatitude(d.latitude.degrees, d.latitude.minutes, d.latitude.seconds) &&
           SetGPSLongitudeRef(d.longitude.reference) &&
           SetGPSLongitude(d.longitude.degrees, d.longitude.minutes, d.longitude.seconds) &&
           SetGPSAltitudeRef(d.altitudeReference) && SetGPSAltitude(d.altitude) &&
           SetGPSTimeStamp(d.timeHours, d.timeMinutes, d.timeSeconds) &&
           SetGPSSatellites(d.satellites) && SetGPSStatus(d.status) &&
           SetGPSMeasureMode(d.measureMode) && SetGPSDOP(d.dop) &&
           SetGPSSpeedRef(d.speedReference) && SetGPSSpeed(d.speed) &&
           SetGPSTrackRef(d.trackReference) && SetGPSTrack(d.track) &&
           SetGPSImgDirectionRef(d.imageDirectionReference) && SetGPSImgDirection(d.imageDirection) &&
           SetGPSMapDatum(d.mapDatum) && SetGPSDestLatitudeRef(d.destinationLatitude.reference) &&
           SetGPSDestLatitude(d.destinationLatitude.degrees, d.destinationLatitude.minutes,
                              d.destinationLatitude.seconds) &&
           SetGPSDestLongitudeRef(d.destinationLongitude.reference) &&
           SetGPSDestLongitude(d.destinationLongitude.degrees, d.destinationLongitude.minutes,
                               d.destinationLongitude.seconds) &&
           SetGPSDestBearingRef(d.destinationBearingReference) &&
           SetGPSDestBearing(d.destinationBearing) &&
           SetGPSDestDistanceRef(d.destinationDistanceReference) &&
           SetGPSDestDistance(d.destinationDistance) && SetGPSProcessingMethod(d.processingMethod) &&
           SetGPSAreaInformation(d.areaInformation) && SetGPSDateStamp(d.dateStamp) &&
           SetGPSDifferential(d.differential);
}
