#pragma once

#include <QByteArray>
#include <QStringView>

// When a picture was taken, from the metadata blocks a decode kept: EXIF DateTimeOriginal,
// else DateTimeDigitized, else XMP exif:DateTimeOriginal, xmp:CreateDate or
// photoshop:DateCreated, else the EXIF DateTime. The clock time is taken as written (the
// local time of the camera); a zone offset in XMP is not applied. A value that is no valid
// date ("0000:00:00 00:00:00", blanks) counts as absent.
class CTQImgCaptureDate {
public:
    // The OLE date; 0.0 when no block names one.
    static double Of(const QByteArray& exif, const QByteArray& xmp);
    // "YYYY:MM:DD HH:MM:SS"; 0.0 when it is not a valid date.
    static double FromExifText(QStringView text);
    // ISO 8601 as XMP writes it: "YYYY", "YYYY-MM", "YYYY-MM-DD", then "Thh:mm", ":ss",
    // fractions and a zone; 0.0 when it is not a valid date.
    static double FromXmpText(QStringView text);

private:
    static double FromXmp(const QByteArray& xmp);
};
