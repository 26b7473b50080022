/*
 * Reads and writes the fields of one EXIF block through library calls on its handle. The field
 * accessors go through KSPIPEXIFCall or the text and byte helpers built on it, so an exception or
 * an answer other than 1 becomes false. Dates are kept in the block as text and pass through
 * StringToODT and StringFromODT. A block taken from an image with KSPIP::GetEXIF goes back with
 * KSPIP::SetEXIF.
 */
#include "KSPIPEXIF.h"

#include "KSPIPEXIFCall.h"

#include "KSPIP.h"
#include "TQGPS.h"

#include <cstdio>

namespace {

// Reads a date text; an exception leaves it empty.
bool GetDate(uint32_t handle, int32_t (*get)(uint32_t, QString*), COleDateTime& date) {
    QString text;
    // The result can be ignored: a failed read leaves the text empty, and StringToODT refuses an
    // empty text and marks the date invalid.
    KSPIPEXIFGetText(handle, get, text);
    return KSPIPEXIF::StringToODT(text, date);
}

bool PutDate(uint32_t handle, int32_t (*put)(uint32_t, const QString&), const COleDateTime& date) {
    QString text;
    // The conversion comes first, so an invalid date returns false without touching the stored
    // field.
    return KSPIPEXIF::StringFromODT(date, text) && KSPIPEXIFCall([&] { return put(handle, text); });
}

} // namespace

// Numeric getters do not reset their output first. After false the caller must not use v unless it
// was set beforehand.
bool KSPIPEXIF::GetColorSpace(int32_t& v) { return KSPIPEXIFCall([&] { return cEXIF_GetColorSpace(Handle(), &v); }); }
bool KSPIPEXIF::SetColorSpace(int32_t v) { return KSPIPEXIFCall([&] { return cEXIF_PutColorSpace(Handle(), v); }); }

bool KSPIPEXIF::GetInteropIndex(QString& text) {
    const bool ok = KSPIPEXIFGetText(Handle(), cEXIF_GetInteropIndex, text);
    // Upper case lets callers compare without regard to the stored case: "r98" comes back as
    // "R98". After a failed read the text is empty.
    text = text.toUpper();
    return ok;
}

bool KSPIPEXIF::SetInteropIndex(const QString& t) { return KSPIPEXIFCall([&] { return cEXIF_PutInteropIndex(Handle(), t); }); }
bool KSPIPEXIF::GetGamma(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetGamma(Handle(), &v); }); }
bool KSPIPEXIF::SetGamma(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutGamma(Handle(), v); }); }
bool KSPIPEXIF::GetWhitePoint(double& x, double& y) { return KSPIPEXIFCall([&] { return cEXIF_GetWhitePoint(Handle(), &x, &y); }); }
bool KSPIPEXIF::SetWhitePoint(double x, double y) { return KSPIPEXIFCall([&] { return cEXIF_PutWhitePoint(Handle(), x, y); }); }

bool KSPIPEXIF::GetPrimaryChromaticities(double& rx, double& ry, double& gx, double& gy, double& bx,
                                         double& by) {
    // The order is an x and y pair for r, then g, then b, the same as in the setter, so values
    // read can be handed back unchanged.
    return KSPIPEXIFCall([&] { return cEXIF_GetPrimaryChromaticities(Handle(), &rx, &ry, &gx, &gy, &bx, &by); });
}

bool KSPIPEXIF::SetPrimaryChromaticities(double rx, double ry, double gx, double gy, double bx,
                                         double by) {
    return KSPIPEXIFCall([&] { return cEXIF_PutPrimaryChromaticities(Handle(), rx, ry, gx, gy, bx, by); });
}

bool KSPIPEXIF::GetOrientation(int16_t& v) { return KSPIPEXIFCall([&] { return cEXIF_GetOrientation(Handle(), &v); }); }
bool KSPIPEXIF::SetOrientation(int16_t& v) { return KSPIPEXIFCall([&] { return cEXIF_PutOrientation(Handle(), v); }); }

bool KSPIPEXIF::GetOrientation(EOrientation& value) {
    int16_t v = 1;
    const bool found = GetOrientation(v);
    // A stored number outside 1 to 8, such as 0 or 9, becomes eTopLeft, yet the result is still
    // true because the field was found. Only false tells that it could not be read.
    value = found && v >= 1 && v <= 8 ? EOrientation(v) : eTopLeft;
    return found;
}

bool KSPIPEXIF::SetOrientation(EOrientation value) {
    // The other overload takes a non-const reference, so the value needs a variable of its own to
    // bind to.
    int16_t v = int16_t(value);
    return SetOrientation(v);
}

bool KSPIPEXIF::GetXResolution(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetXResolution(Handle(), &v); }); }
bool KSPIPEXIF::SetXResolution(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutXResolution(Handle(), v); }); }
bool KSPIPEXIF::GetYResolution(double& v) { return KSPIPEXIFCall([&] { return cEXIF_GetYResolution(Handle(), &v); }); }
bool KSPIPEXIF::SetYResolution(double v) { return KSPIPEXIFCall([&] { return cEXIF_PutYResolution(Handle(), v); }); }
bool KSPIPEXIF::GetPixelXDimension(int32_t& v) { return KSPIPEXIFCall([&] { return cEXIF_GetPixelXDimension(Handle(), &v); }); }
bool KSPIPEXIF::SetPixelXDimension(int32_t v) { return KSPIPEXIFCall([&] { return cEXIF_PutPixelXDimension(Handle(), v); }); }
bool KSPIPEXIF::GetPixelYDimension(int32_t& v) { return KSPIPEXIFCall([&] { return cEXIF_GetPixelYDimension(Handle(), &v); }); }
bool KSPIPEXIF::SetPixelYDimension(int32_t v) { return KSPIPEXIFCall([&] { return cEXIF_PutPixelYDimension(Handle(), v); }); }
bool KSPIPEXIF::GetMakerNote(KSBlob& note) { return KSPIPEXIFGetBytes(Handle(), cEXIF_GetMakerNote, note); }

bool KSPIPEXIF::SetMakerNote(const uint8_t* data, uint32_t size) {
    return KSPIPEXIFCall([&] { return cEXIF_PutMakerNote(Handle(), data, size); });
}

// Clearing is a write of no bytes. KSPIP::CopyImageMetaData uses it when its first attempt to
// write fails.
bool KSPIPEXIF::ClearMakerNote() { return SetMakerNote(nullptr, 0); }

uint32_t KSPIPEXIF::GetBlockSize() {
    try {
        return cEXIF_GetJPEGBlockSize(Handle());
    } catch (...) {
        // A size of 0 stands for failure here, as there is no separate result.
        return 0;
    }
}

bool KSPIPEXIF::GetVersion(uint16_t& major, uint16_t& minor) {
    major = minor = 0;
    QString text;
    if (!KSPIPEXIFGetText(Handle(), cEXIF_GetVersion, text))
        return false;
    // Four characters are split in pairs: "0221" gives major 2 and minor 21. A text of another
    // length leaves both at 0 but still returns true, so check the numbers too.
    if (text.size() == 4) {
        major = uint16_t(text.left(2).toUInt());
        minor = uint16_t(text.right(2).toUInt());
    }
    return true;
}

// The result is true even if neither field exists; a missing one shows as an empty text.
bool KSPIPEXIF::GetMakeAndModel(QString& make, QString& model) {
    KSPIPEXIFGetText(Handle(), cEXIF_GetMake, make);
    KSPIPEXIFGetText(Handle(), cEXIF_GetModel, model);
    return true;
}

bool KSPIPEXIF::GetDateTimeOriginal(COleDateTime& d) { return GetDate(Handle(), cEXIF_GetDateTimeOriginal, d); }
bool KSPIPEXIF::GetDateTimeDigitized(COleDateTime& d) { return GetDate(Handle(), cEXIF_GetDateTimeDigitized, d); }
bool KSPIPEXIF::GetDateTime(COleDateTime& d) { return GetDate(Handle(), cEXIF_GetDateTime, d); }
bool KSPIPEXIF::SetDateTimeOriginal(const COleDateTime& d) { return PutDate(Handle(), cEXIF_PutDateTimeOriginal, d); }
bool KSPIPEXIF::SetDateTimeDigitized(const COleDateTime& d) { return PutDate(Handle(), cEXIF_PutDateTimeDigitized, d); }
bool KSPIPEXIF::SetDateTime(const COleDateTime& d) { return PutDate(Handle(), cEXIF_PutDateTime, d); }

// Expects the EXIF form YYYY:MM:DD HH:MM:SS, which is exactly 19 characters, and returns true only
// if the date ends up valid.
bool KSPIPEXIF::StringToODT(const QString& text, COleDateTime& date) {
    // The status is set to invalid first, so each early return leaves a date that cannot be
    // mistaken for a real one.
    date.SetStatus(COleDateTime::invalid);
    if (text.size() >= 1024 || text.size() != 19)
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.toLatin1().constData(), "%d:%d:%d %d:%d:%d", &year, &month, &day, &hour,
                    &minute, &second) != 6)
        return false;
    // Cameras with no clock set may write zeros throughout; these parse as six numbers but are
    // kept from SetDateTime, so the date stays invalid. Upper limits, such as month 13, are left
    // to SetDateTime and its status.
    if (year > 0 && month > 0 && day > 0 && hour >= 0 && minute >= 0 && second >= 0)
        date.SetDateTime(year, month, day, hour, minute, second);
    return date.GetStatus() == COleDateTime::valid;
}

bool KSPIPEXIF::StringFromODT(const COleDateTime& date, QString& text) {
    // An invalid date returns before text is assigned, so the caller's text keeps its old
    // contents.
    if (date.GetStatus() != COleDateTime::valid)
        return false;
    // Zero padding gives the fixed 19 characters that StringToODT demands for a four-digit year.
    text = QString::asprintf("%04d:%02d:%02d %02d:%02d:%02d", date.GetYear(), date.GetMonth(),
                             date.GetDay(), date.GetHour(), date.GetMinute(), date.GetSecond());
    return true;
}

bool KSPIPEXIF::GetThumbnail(KSPIP* out) {
    if (!out)
        return false;
    uint32_t session = 0;
    // The library delivers the thumbnail as an image session of its own. On failure out has not
    // been touched and keeps its image.
    if (!KSPIPEXIFCall([&] { return cEXIF_GetThumbnail(Handle(), &session); }))
        return false;
    // The new session is handed to out, and its Assign decides the result.
    return out->Assign(session, true);
}

void KSPIPEXIF::ConvertCoordinate(double decimal, double& degrees, double& minutes, double& seconds) {
    CTQGPS::ConvertCoordinate(decimal, degrees, minutes, seconds);
}

double KSPIPEXIF::ConvertCoordinate(double degrees, double minutes, double seconds,
                                    const QString& reference) {
    return CTQGPS::ConvertCoordinate(degrees, minutes, seconds, reference);
}

// Unpacks the record and uses the overload with four arguments' counterpart in CTQGPS, so the
// reference text takes part in the conversion.
double KSPIPEXIF::ConvertCoordinate(SGPSData::SCoordinate& c) {
    return CTQGPS::ConvertCoordinate(c.degrees, c.minutes, c.seconds, c.reference);
}
