// The field calls of EXIF blocks. Each call reads the block's bytes afresh; a setter
// stores the changed bytes back into the block.
#include "PolyImagePro.h"

#include "PIPBlock.h"
#include "PIPSession.h"

#include "ImgExifBlock.h"
#include "ImgLoader.h"

#include <QStringList>

namespace {

using Ifd = EImgExifIfd;
using Type = CImgExifBlock::EType;

// The IFD is part of each key because tag numbers repeat between IFDs: 0x0001 is the
// interoperability index here and the latitude reference in the GPS IFD.
// CPIPFacts::DeclaresOptionalSpace looks up this field and the next by the same numbers, so the
// two places have to agree.
constexpr SImgExifField kColorSpace{Ifd::Exif, 0xA001};
constexpr SImgExifField kInteropIndex{Ifd::Interop, 0x0001};
constexpr SImgExifField kGamma{Ifd::Exif, 0xA500};
constexpr SImgExifField kWhitePoint{Ifd::Main, 0x013E};
constexpr SImgExifField kPrimaries{Ifd::Main, 0x013F};
constexpr SImgExifField kOrientation{Ifd::Main, 0x0112};
constexpr SImgExifField kXResolution{Ifd::Main, 0x011A};
constexpr SImgExifField kYResolution{Ifd::Main, 0x011B};
constexpr SImgExifField kPixelX{Ifd::Exif, 0xA002};
constexpr SImgExifField kPixelY{Ifd::Exif, 0xA003};
constexpr SImgExifField kMakerNote{Ifd::Exif, 0x927C};
constexpr SImgExifField kVersion{Ifd::Exif, 0x9000};
constexpr SImgExifField kMake{Ifd::Main, 0x010F};
constexpr SImgExifField kModel{Ifd::Main, 0x0110};
// The three date fields do not share an IFD: this one stands in the main IFD, the next two in the
// Exif IFD.
constexpr SImgExifField kDateTime{Ifd::Main, 0x0132};
constexpr SImgExifField kDateTimeOriginal{Ifd::Exif, 0x9003};
constexpr SImgExifField kDateTimeDigitized{Ifd::Exif, 0x9004};

// GPS tags are numbered from 0 in the order of the GPS IFD.
constexpr SImgExifField Gps(uint16_t tag) { return {Ifd::Gps, tag}; }

// Runs `read` on a block parsed for this call alone. A bad handle, a false from `read` and a
// failed allocation all come out as 0, so the result does not tell a missing field from a lost
// handle.
template <typename Fn>
int32_t Read(uint32_t block, Fn read) {
    const auto b = CPIPExifBlock::FromHandle(block);
    if (!b)
        return 0;
    try {
        return read(CImgExifBlock(b->Bytes())) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Counterpart of Read for changes. `write` edits a local CImgExifBlock, and the stored block sees
// nothing of it until the edited bytes are put back.
template <typename Fn>
int32_t Write(uint32_t block, Fn write) {
    const auto b = CPIPExifBlock::FromHandle(block);
    if (!b)
        return 0;
    try {
        CImgExifBlock exif(b->Bytes());
        if (!write(exif))
            return 0;
        // Storing comes last, once ToBytes has made the new bytes: a refusal by `write`, or an
        // allocation that fails while parsing, editing or serializing, leaves the old bytes in
        // place.
        b->SetBytes(exif.ToBytes());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t GetText(uint32_t block, SImgExifField field, QString* out) {
    // `out` is tested first because the lambda dereferences it; a null pointer gives 0 without a
    // look at the handle.
    return out ? Read(block, [&](const CImgExifBlock& exif) { return exif.Text(field, *out); }) : 0;
}

// The lambda returns true whatever the text is, so a 1 means that the handle was good and the
// changed block was stored.
int32_t PutText(uint32_t block, SImgExifField field, const QString& text) {
    return Write(block, [&](CImgExifBlock& exif) {
        exif.SetText(field, text);
        return true;
    });
}

int32_t GetReals(uint32_t block, SImgExifField field, std::initializer_list<double*> outs) {
    // All pointers are tested before the block is read, so a call fills every output or none: with
    // {d, m, s} and a null `m`, `d` stays untouched too.
    for (double* out : outs) {
        if (!out)
            return 0;
    }
    return Read(block, [&](const CImgExifBlock& exif) {
        std::vector<double> values;
        // The loop below takes one value per output, so it relies on a true result meaning at
        // least outs.size() values: six for the chromaticities, three for a GPS latitude, one for
        // gamma.
        if (!exif.Numbers(field, int(outs.size()), values))
            return false;
        auto value = values.begin();
        for (double* out : outs)
            *out = *value++;
        return true;
    });
}

// Unlike in PutText the setter's own result counts: when SetRationals returns false, nothing is
// stored. A single number arrives as `{v}`, which makes a vector holding v, not one of length v.
int32_t PutReals(uint32_t block, SImgExifField field, const std::vector<double>& values) {
    return Write(block, [&](CImgExifBlock& exif) { return exif.SetRationals(field, values); });
}

template <typename T>
int32_t GetInteger(uint32_t block, SImgExifField field, T* out) {
    return out ? Read(block, [&](const CImgExifBlock& exif) {
        // Fetched in 64 bits so that the range test sees the value before it is narrowed to T. A
        // ColorSpace of 0xFFFF fits its int32_t output as 65535, while a stored 40000 does not fit
        // an int16_t output and gives 0 with the output unchanged.
        int64_t value = 0;
        if (!exif.Integer(field, value) || value < std::numeric_limits<T>::min() ||
            value > std::numeric_limits<T>::max())
            return false;
        *out = T(value);
        return true;
    }) : 0;
}

// The integer fields are unsigned in the block.
int32_t PutInteger(uint32_t block, SImgExifField field, Type type, int64_t value) {
    // Tested before the cast below, which would turn -1 into 4294967295. The callers' int16_t and
    // int32_t widen to int64_t without loss, so the sign is still there to test.
    if (value < 0)
        return 0;
    return Write(block, [&](CImgExifBlock& exif) {
        exif.SetInteger(field, type, uint32_t(value));
        return true;
    });
}

int32_t GetBytes(uint32_t block, SImgExifField field, QByteArray* out) {
    return out ? Read(block, [&](const CImgExifBlock& exif) { return exif.Bytes(field, *out); }) : 0;
}

int32_t PutBytes(uint32_t block, SImgExifField field, const uint8_t* data, uint32_t size) {
    // A null pointer is accepted only with size 0, which hands SetBytes an empty array.
    if (!data && size > 0)
        return 0;
    // The constructor copies `size` bytes, so zero bytes within the data are kept and the caller's
    // buffer is needed only during the call.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    return Write(block, [&](CImgExifBlock& exif) {
        exif.SetBytes(field, Type::Undefined, bytes);
        return true;
    });
}

} // namespace

// The getter's pointer type picks the range test in GetInteger and the setter's Type picks the
// stored width (Byte one byte, Short two, Long four), so look at both when changing either.
int32_t cEXIF_GetColorSpace(uint32_t b, int32_t* v) { return GetInteger(b, kColorSpace, v); }
int32_t cEXIF_PutColorSpace(uint32_t b, int32_t v) { return PutInteger(b, kColorSpace, Type::Short, v); }
// CPIPFacts gives weight to the index "R03" only when ColorSpace is 0xFFFF, so declaring the
// optional colour space this way takes both setters.
int32_t cEXIF_GetInteropIndex(uint32_t b, QString* t) { return GetText(b, kInteropIndex, t); }
int32_t cEXIF_PutInteropIndex(uint32_t b, const QString& t) { return PutText(b, kInteropIndex, t); }
int32_t cEXIF_GetGamma(uint32_t b, double* v) { return GetReals(b, kGamma, {v}); }
int32_t cEXIF_PutGamma(uint32_t b, double v) { return PutReals(b, kGamma, {v}); }
// The pair is stored x before y; a D65 white point, for example, is 0.3127 and 0.3290.
int32_t cEXIF_GetWhitePoint(uint32_t b, double* x, double* y) { return GetReals(b, kWhitePoint, {x, y}); }
int32_t cEXIF_PutWhitePoint(uint32_t b, double x, double y) { return PutReals(b, kWhitePoint, {x, y}); }

int32_t cEXIF_GetPrimaryChromaticities(uint32_t b, double* rx, double* ry, double* gx, double* gy,
                                       double* bx, double* by) {
    // The order of this list is the order in the field: red, green, blue, each x before y. The
    // sRGB primaries read 0.64, 0.33, 0.30, 0.60, 0.15, 0.06. The setter below uses the same
    // order; if only one of them changed, a round trip would mix up the colours.
    return GetReals(b, kPrimaries, {rx, ry, gx, gy, bx, by});
}

int32_t cEXIF_PutPrimaryChromaticities(uint32_t b, double rx, double ry, double gx, double gy,
                                       double bx, double by) {
    return PutReals(b, kPrimaries, {rx, ry, gx, gy, bx, by});
}

int32_t cEXIF_GetOrientation(uint32_t b, int16_t* v) { return GetInteger(b, kOrientation, v); }
// Only the tag in the block changes; no pixels are turned here.
int32_t cEXIF_PutOrientation(uint32_t b, int16_t v) { return PutInteger(b, kOrientation, Type::Short, v); }
// The number carries no unit. EXIF keeps the unit in a separate tag, which the resolution calls
// neither read nor write.
int32_t cEXIF_GetXResolution(uint32_t b, double* v) { return GetReals(b, kXResolution, {v}); }
int32_t cEXIF_PutXResolution(uint32_t b, double v) { return PutReals(b, kXResolution, {v}); }
int32_t cEXIF_GetYResolution(uint32_t b, double* v) { return GetReals(b, kYResolution, {v}); }
int32_t cEXIF_PutYResolution(uint32_t b, double v) { return PutReals(b, kYResolution, {v}); }
int32_t cEXIF_GetPixelXDimension(uint32_t b, int32_t* v) { return GetInteger(b, kPixelX, v); }
// Long rather than Short lets a dimension above 65535 be stored. The setter describes the image in
// the block and resizes nothing.
int32_t cEXIF_PutPixelXDimension(uint32_t b, int32_t v) { return PutInteger(b, kPixelX, Type::Long, v); }
int32_t cEXIF_GetPixelYDimension(uint32_t b, int32_t* v) { return GetInteger(b, kPixelY, v); }
int32_t cEXIF_PutPixelYDimension(uint32_t b, int32_t v) { return PutInteger(b, kPixelY, Type::Long, v); }
int32_t cEXIF_GetMakerNote(uint32_t b, QByteArray* bytes) { return GetBytes(b, kMakerNote, bytes); }

int32_t cEXIF_PutMakerNote(uint32_t b, const uint8_t* data, uint32_t size) {
    return PutBytes(b, kMakerNote, data, size);
}

int32_t cEXIF_GetVersion(uint32_t b, QString* t) { return GetText(b, kVersion, t); }

int32_t cEXIF_PutVersion(uint32_t b, const QString& text) {
    // size() counts UTF-16 units and toLatin1 makes one byte of each, so this test ensures a value
    // of exactly four bytes: "0230" becomes 0x30 0x32 0x33 0x30.
    if (text.size() != 4)
        return 0;
    return Write(b, [&](CImgExifBlock& exif) {
        // Written as Undefined bytes, not through PutText, because EXIF defines this field as four
        // characters without a terminating zero.
        exif.SetBytes(kVersion, Type::Undefined, text.toLatin1());
        return true;
    });
}

int32_t cEXIF_GetMake(uint32_t b, QString* t) { return GetText(b, kMake, t); }
int32_t cEXIF_PutMake(uint32_t b, const QString& t) { return PutText(b, kMake, t); }
int32_t cEXIF_GetModel(uint32_t b, QString* t) { return GetText(b, kModel, t); }
int32_t cEXIF_PutModel(uint32_t b, const QString& t) { return PutText(b, kModel, t); }
// Date texts pass through these calls as they are, with no parsing or time zone. The caller
// supplies the EXIF form "YYYY:MM:DD HH:MM:SS", with colons in the date as well.
int32_t cEXIF_GetDateTimeOriginal(uint32_t b, QString* t) { return GetText(b, kDateTimeOriginal, t); }
int32_t cEXIF_PutDateTimeOriginal(uint32_t b, const QString& t) { return PutText(b, kDateTimeOriginal, t); }
int32_t cEXIF_GetDateTimeDigitized(uint32_t b, QString* t) { return GetText(b, kDateTimeDigitized, t); }
int32_t cEXIF_PutDateTimeDigitized(uint32_t b, const QString& t) { return PutText(b, kDateTimeDigitized, t); }
int32_t cEXIF_GetDateTime(uint32_t b, QString* t) { return GetText(b, kDateTime, t); }
int32_t cEXIF_PutDateTime(uint32_t b, const QString& t) { return PutText(b, kDateTime, t); }

// The version is four bytes, shown as "2.2.0.0".
int32_t cEXIF_GetGPSVersionID(uint32_t b, QString* text) {
    if (!text)
        return 0;
    return Read(b, [&](const CImgExifBlock& exif) {
        QByteArray bytes;
        // A field of another length is refused, so `text` is written only with a full four-part
        // version.
        if (!exif.Bytes(Gps(0x00), bytes) || bytes.size() != 4)
            return false;
        QStringList parts;
        // The cast to uchar keeps bytes above 127 positive where char is signed: 0xC8 shows as
        // 200, not -56.
        for (char c : bytes)
            parts << QString::number(uchar(c));
        *text = parts.join('.');
        return true;
    });
}

int32_t cEXIF_PutGPSVersionID(uint32_t b, const QString& text) {
    const QStringList parts = text.split('.');
    QByteArray bytes;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        // Without the upper limit 256 would wrap to 0 in the cast to char.
        if (!ok || value > 255)
            return 0;
        bytes.append(char(value));
    }
    // Catches texts whose parts are all valid but too few or too many, such as "2.2.0". The block
    // has not been touched yet.
    if (bytes.size() != 4)
        return 0;
    return Write(b, [&](CImgExifBlock& exif) {
        exif.SetBytes(Gps(0x00), Type::Byte, bytes);
        return true;
    });
}

int32_t cEXIF_GetGPSLatitudeRef(uint32_t b, QString* t) { return GetText(b, Gps(0x01), t); }
int32_t cEXIF_PutGPSLatitudeRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x01), t); }
// Degrees, minutes and seconds are three numbers of one field: 48.8583 degrees is 48, 51, 29.88.
// The hemisphere lies in the reference tag, so a full position takes four calls, two for latitude
// and two for longitude.
int32_t cEXIF_GetGPSLatitude(uint32_t b, double* d, double* m, double* s) { return GetReals(b, Gps(0x02), {d, m, s}); }
int32_t cEXIF_PutGPSLatitude(uint32_t b, double d, double m, double s) { return PutReals(b, Gps(0x02), {d, m, s}); }
int32_t cEXIF_GetGPSLongitudeRef(uint32_t b, QString* t) { return GetText(b, Gps(0x03), t); }
int32_t cEXIF_PutGPSLongitudeRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x03), t); }
int32_t cEXIF_GetGPSLongitude(uint32_t b, double* d, double* m, double* s) { return GetReals(b, Gps(0x04), {d, m, s}); }
int32_t cEXIF_PutGPSLongitude(uint32_t b, double d, double m, double s) { return PutReals(b, Gps(0x04), {d, m, s}); }
// The one GPS reference here that is a number and not a text. In EXIF it tells above (0) from
// below (1) sea level, so the altitude itself needs no sign.
int32_t cEXIF_GetGPSAltitudeRef(uint32_t b, int16_t* v) { return GetInteger(b, Gps(0x05), v); }
int32_t cEXIF_PutGPSAltitudeRef(uint32_t b, int16_t v) { return PutInteger(b, Gps(0x05), Type::Byte, v); }
int32_t cEXIF_GetGPSAltitude(uint32_t b, double* v) { return GetReals(b, Gps(0x06), {v}); }
int32_t cEXIF_PutGPSAltitude(uint32_t b, double v) { return PutReals(b, Gps(0x06), {v}); }
// This field holds the time of day only; its date is a text in tag 0x1D, so a complete moment
// needs the date stamp call as well.
int32_t cEXIF_GetGPSTimeStamp(uint32_t b, double* h, double* m, double* s) { return GetReals(b, Gps(0x07), {h, m, s}); }
int32_t cEXIF_PutGPSTimeStamp(uint32_t b, double h, double m, double s) { return PutReals(b, Gps(0x07), {h, m, s}); }
int32_t cEXIF_GetGPSSatellites(uint32_t b, QString* t) { return GetText(b, Gps(0x08), t); }
int32_t cEXIF_PutGPSSatellites(uint32_t b, const QString& t) { return PutText(b, Gps(0x08), t); }
int32_t cEXIF_GetGPSStatus(uint32_t b, QString* t) { return GetText(b, Gps(0x09), t); }
int32_t cEXIF_PutGPSStatus(uint32_t b, const QString& t) { return PutText(b, Gps(0x09), t); }
int32_t cEXIF_GetGPSMeasureMode(uint32_t b, QString* t) { return GetText(b, Gps(0x0A), t); }
int32_t cEXIF_PutGPSMeasureMode(uint32_t b, const QString& t) { return PutText(b, Gps(0x0A), t); }
int32_t cEXIF_GetGPSDOP(uint32_t b, double* v) { return GetReals(b, Gps(0x0B), {v}); }
int32_t cEXIF_PutGPSDOP(uint32_t b, double v) { return PutReals(b, Gps(0x0B), {v}); }
int32_t cEXIF_GetGPSSpeedRef(uint32_t b, QString* t) { return GetText(b, Gps(0x0C), t); }
int32_t cEXIF_PutGPSSpeedRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x0C), t); }
// The value has its unit in the reference tag: 50 is kilometres per hour with "K" and miles per
// hour with "M". Setting one leaves the other as it was; the destination distance works the same
// way.
int32_t cEXIF_GetGPSSpeed(uint32_t b, double* v) { return GetReals(b, Gps(0x0D), {v}); }
int32_t cEXIF_PutGPSSpeed(uint32_t b, double v) { return PutReals(b, Gps(0x0D), {v}); }
int32_t cEXIF_GetGPSTrackRef(uint32_t b, QString* t) { return GetText(b, Gps(0x0E), t); }
int32_t cEXIF_PutGPSTrackRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x0E), t); }
int32_t cEXIF_GetGPSTrack(uint32_t b, double* v) { return GetReals(b, Gps(0x0F), {v}); }
int32_t cEXIF_PutGPSTrack(uint32_t b, double v) { return PutReals(b, Gps(0x0F), {v}); }
int32_t cEXIF_GetGPSImgDirectionRef(uint32_t b, QString* t) { return GetText(b, Gps(0x10), t); }
int32_t cEXIF_PutGPSImgDirectionRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x10), t); }
int32_t cEXIF_GetGPSImgDirection(uint32_t b, double* v) { return GetReals(b, Gps(0x11), {v}); }
int32_t cEXIF_PutGPSImgDirection(uint32_t b, double v) { return PutReals(b, Gps(0x11), {v}); }
int32_t cEXIF_GetGPSMapDatum(uint32_t b, QString* t) { return GetText(b, Gps(0x12), t); }
int32_t cEXIF_PutGPSMapDatum(uint32_t b, const QString& t) { return PutText(b, Gps(0x12), t); }
// The destination repeats the layout of the position in tags 0x13 to 0x16: a reference text, then
// three numbers, for latitude and then longitude.
int32_t cEXIF_GetGPSDestLatitudeRef(uint32_t b, QString* t) { return GetText(b, Gps(0x13), t); }
int32_t cEXIF_PutGPSDestLatitudeRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x13), t); }
int32_t cEXIF_GetGPSDestLatitude(uint32_t b, double* d, double* m, double* s) { return GetReals(b, Gps(0x14), {d, m, s}); }
int32_t cEXIF_PutGPSDestLatitude(uint32_t b, double d, double m, double s) { return PutReals(b, Gps(0x14), {d, m, s}); }
int32_t cEXIF_GetGPSDestLongitudeRef(uint32_t b, QString* t) { return GetText(b, Gps(0x15), t); }
int32_t cEXIF_PutGPSDestLongitudeRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x15), t); }
int32_t cEXIF_GetGPSDestLongitude(uint32_t b, double* d, double* m, double* s) { return GetReals(b, Gps(0x16), {d, m, s}); }
int32_t cEXIF_PutGPSDestLongitude(uint32_t b, double d, double m, double s) { return PutReals(b, Gps(0x16), {d, m, s}); }
int32_t cEXIF_GetGPSDestBearingRef(uint32_t b, QString* t) { return GetText(b, Gps(0x17), t); }
int32_t cEXIF_PutGPSDestBearingRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x17), t); }
int32_t cEXIF_GetGPSDestBearing(uint32_t b, double* v) { return GetReals(b, Gps(0x18), {v}); }
int32_t cEXIF_PutGPSDestBearing(uint32_t b, double v) { return PutReals(b, Gps(0x18), {v}); }
int32_t cEXIF_GetGPSDestDistanceRef(uint32_t b, QString* t) { return GetText(b, Gps(0x19), t); }
int32_t cEXIF_PutGPSDestDistanceRef(uint32_t b, const QString& t) { return PutText(b, Gps(0x19), t); }
int32_t cEXIF_GetGPSDestDistance(uint32_t b, double* v) { return GetReals(b, Gps(0x1A), {v}); }
int32_t cEXIF_PutGPSDestDistance(uint32_t b, double v) { return PutReals(b, Gps(0x1A), {v}); }
// EXIF puts an eight-byte character code before the text of this field and of the area
// information. These calls neither add nor strip it, so callers see and supply it themselves.
int32_t cEXIF_GetGPSProcessingMethod(uint32_t b, QByteArray* bytes) { return GetBytes(b, Gps(0x1B), bytes); }

int32_t cEXIF_PutGPSProcessingMethod(uint32_t b, const uint8_t* data, uint32_t size) {
    return PutBytes(b, Gps(0x1B), data, size);
}

int32_t cEXIF_GetGPSAreaInformation(uint32_t b, QByteArray* bytes) { return GetBytes(b, Gps(0x1C), bytes); }

int32_t cEXIF_PutGPSAreaInformation(uint32_t b, const uint8_t* data, uint32_t size) {
    return PutBytes(b, Gps(0x1C), data, size);
}

int32_t cEXIF_GetGPSDateStamp(uint32_t b, QString* t) { return GetText(b, Gps(0x1D), t); }
int32_t cEXIF_PutGPSDateStamp(uint32_t b, const QString& t) { return PutText(b, Gps(0x1D), t); }
int32_t cEXIF_GetGPSDifferential(uint32_t b, int16_t* v) { return GetInteger(b, Gps(0x1E), v); }
int32_t cEXIF_PutGPSDifferential(uint32_t b, int16_t v) { return PutInteger(b, Gps(0x1E), Type::Short, v); }

// `session` is an output here: on success it receives the handle of a new session that holds the
// decoded thumbnail.
int32_t cEXIF_GetThumbnail(uint32_t block, uint32_t* session) {
    const auto b = CPIPExifBlock::FromHandle(block);
    // Both are tested before the first write through `session`. The handle is then zeroed, so each
    // later failure leaves 0 there and not an old value.
    if (!b || !session)
        return 0;
    *session = 0;
    try {
        const QByteArray thumbnail = CImgExifBlock(b->Bytes()).Thumbnail();
        CImgImage image;
        if (thumbnail.isEmpty() ||
            CImgLoader::LoadBytes(thumbnail, "jpg", SImgDecodeRequest(), image) != EImgStatus::Ok)
            return 0;
        // The thumbnail gets a session of its own, so the calls that take a session handle can
        // work on it. It enters the handle table only after the image is in place, and a 0 from
        // Add counts as failure.
        auto s = std::make_shared<CPIPSession>();
        s->SetImage(std::move(image));
        *session = CPIPHandleTable::Instance().Add(std::move(s));
        return *session ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Tells the size of the whole JPEG segment and not just of the stored bytes: 500 bytes give 510.
uint32_t cEXIF_GetJPEGBlockSize(uint32_t block) {
    // Marker, length field and "Exif\0\0" come before the TIFF structure.
    constexpr uint32_t kSegmentHead = 2 + 2 + 6;
    const auto b = CPIPExifBlock::FromHandle(block);
    // An empty block gives 0 rather than 10, the size of a bare segment head.
    return b && !b->Bytes().isEmpty() ? kSegmentHead + uint32_t(b->Bytes().size()) : 0;
}
