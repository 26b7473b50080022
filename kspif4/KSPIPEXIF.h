#pragma once

#include "KSBlob.h"
#include "KSPIPEXIFGPSData.h"
#include "KSPIPMetaBlock.h"
#include "OleDateTime.h"
#include "PolyImagePro.h"

#include <QString>

// The EXIF data of an image or file as a block of the image library, with the fields the
// system reads and writes. Every accessor is true when the library answered 1 and never
// throws; a text getter empties its output first.
class KSPIPEXIF : public KSPIPMetaBlock<&cNewEXIF, &cDestroyEXIF> {
public:
    using SGPSData = KSPIPEXIFGPSData;
    enum EOrientation {
        eTopLeft = 1, eTopRight = 2, eBottomRight = 3, eBottomLeft = 4,
        eLeftTop = 5, eRightTop = 6, eRightBottom = 7, eLeftBottom = 8,
    };

    using KSPIPMetaBlock::KSPIPMetaBlock;

    bool GetColorSpace(int32_t& value);
    bool SetColorSpace(int32_t value);
    // Upper-cased.
    bool GetInteropIndex(QString& text);
    bool SetInteropIndex(const QString& text);
    bool GetGamma(double& value);
    bool SetGamma(double value);
    bool GetWhitePoint(double& x, double& y);
    bool SetWhitePoint(double x, double y);
    bool GetPrimaryChromaticities(double& redX, double& redY, double& greenX, double& greenY,
                                  double& blueX, double& blueY);
    bool SetPrimaryChromaticities(double redX, double redY, double greenX, double greenY,
                                  double blueX, double blueY);
    bool GetOrientation(int16_t& value);
    bool SetOrientation(int16_t& value);
    // 1 when the block has none; true only when it had one.
    bool GetOrientation(EOrientation& value);
    bool SetOrientation(EOrientation value);
    bool GetXResolution(double& value);
    bool SetXResolution(double value);
    bool GetYResolution(double& value);
    bool SetYResolution(double value);
    bool GetPixelXDimension(int32_t& value);
    bool SetPixelXDimension(int32_t value);
    bool GetPixelYDimension(int32_t& value);
    bool SetPixelYDimension(int32_t value);
    bool GetMakerNote(KSBlob& note);
    bool SetMakerNote(const uint8_t* data, uint32_t size);
    bool ClearMakerNote();

    // The GPS fields, named after their tags.
    bool GetGPSVersionID(QString& text);
    bool SetGPSVersionID(const QString& text);
    bool GetGPSLatitudeRef(QString& text);
    bool SetGPSLatitudeRef(const QString& text);
    bool GetGPSLatitude(double& degrees, double& minutes, double& seconds);
    bool SetGPSLatitude(const double& degrees, const double& minutes, const double& seconds);
    bool GetGPSLongitudeRef(QString& text);
    bool SetGPSLongitudeRef(const QString& text);
    bool GetGPSLongitude(double& degrees, double& minutes, double& seconds);
    bool SetGPSLongitude(const double& degrees, const double& minutes, const double& seconds);
    bool GetGPSAltitudeRef(int16_t& value);
    bool SetGPSAltitudeRef(int16_t value);
    bool GetGPSAltitude(double& value);
    bool SetGPSAltitude(double value);
    bool GetGPSTimeStamp(double& hours, double& minutes, double& seconds);
    bool SetGPSTimeStamp(const double& hours, const double& minutes, const double& seconds);
    bool GetGPSSatellites(QString& text);
    bool SetGPSSatellites(const QString& text);
    bool GetGPSStatus(QString& text);
    bool SetGPSStatus(const QString& text);
    bool GetGPSMeasureMode(QString& text);
    bool SetGPSMeasureMode(const QString& text);
    bool GetGPSDOP(double& value);
    bool SetGPSDOP(double value);
    bool GetGPSSpeedRef(QString& text);
    bool SetGPSSpeedRef(const QString& text);
    bool GetGPSSpeed(double& value);
    bool SetGPSSpeed(double value);
    bool GetGPSTrackRef(QString& text);
    bool SetGPSTrackRef(const QString& text);
    bool GetGPSTrack(double& value);
    bool SetGPSTrack(double value);
    bool GetGPSImgDirectionRef(QString& text);
    bool SetGPSImgDirectionRef(const QString& text);
    bool GetGPSImgDirection(double& value);
    bool SetGPSImgDirection(double value);
    bool GetGPSMapDatum(QString& text);
    bool SetGPSMapDatum(const QString& text);
    bool GetGPSDestLatitudeRef(QString& text);
    bool SetGPSDestLatitudeRef(const QString& text);
    bool GetGPSDestLatitude(double& degrees, double& minutes, double& seconds);
    bool SetGPSDestLatitude(const double& degrees, const double& minutes, const double& seconds);
    bool GetGPSDestLongitudeRef(QString& text);
    bool SetGPSDestLongitudeRef(const QString& text);
    bool GetGPSDestLongitude(double& degrees, double& minutes, double& seconds);
    bool SetGPSDestLongitude(const double& degrees, const double& minutes, const double& seconds);
    bool GetGPSDestBearingRef(QString& text);
    bool SetGPSDestBearingRef(const QString& text);
    bool GetGPSDestBearing(double& value);
    bool SetGPSDestBearing(double value);
    bool GetGPSDestDistanceRef(QString& text);
    bool SetGPSDestDistanceRef(const QString& text);
    bool GetGPSDestDistance(double& value);
    bool SetGPSDestDistance(double value);
    bool GetGPSProcessingMethod(KSBlob& bytes);
    bool SetGPSProcessingMethod(const KSBlob& bytes);
    bool GetGPSAreaInformation(KSBlob& bytes);
    bool SetGPSAreaInformation(const KSBlob& bytes);
    bool GetGPSDateStamp(QString& text);
    bool SetGPSDateStamp(const QString& text);
    bool GetGPSDifferential(int16_t& value);
    bool SetGPSDifferential(int16_t value);

    // The bytes the block takes in a JPEG file.
    uint32_t GetBlockSize();
    // Both 0 first; a four-character version text gives the numbers of its two halves.
    bool GetVersion(uint16_t& major, uint16_t& minor);
    // Always true.
    bool GetMakeAndModel(QString& make, QString& model);
    bool GetDateTimeOriginal(COleDateTime& date);
    bool GetDateTimeDigitized(COleDateTime& date);
    bool GetDateTime(COleDateTime& date);
    bool SetDateTimeOriginal(const COleDateTime& date);
    bool SetDateTimeDigitized(const COleDateTime& date);
    bool SetDateTime(const COleDateTime& date);
    // "YYYY:MM:DD HH:MM:SS" and back; true for a valid date.
    static bool StringToODT(const QString& text, COleDateTime& date);
    static bool StringFromODT(const COleDateTime& date, QString& text);
    // Every GPS field in the order of the record; always true.
    bool GetGPSInfo(SGPSData& data);
    // Every GPS field but the two decimal ones, stopping at the first that fails.
    bool SetGPSInfo(const SGPSData& data);
    // `out` takes the session of the block's thumbnail image.
    bool GetThumbnail(KSPIP* out);

    static void ConvertCoordinate(double decimal, double& degrees, double& minutes, double& seconds);
    static double ConvertCoordinate(double degrees, double minutes, double seconds,
                                    const QString& reference);
    static double ConvertCoordinate(SGPSData::SCoordinate& coordinate);
};
